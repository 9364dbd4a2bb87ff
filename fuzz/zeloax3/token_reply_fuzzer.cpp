// Feeds arbitrary bytes as what a camera sends on one of the TCP data connections, read the
// way the control's socket threads read replies: token after token from a socket (here one end
// of a socket pair whose other end wrote the input and closed), each into the buffer of its
// request; a command reply's payload is then taken apart in place as the packet list it should
// be. The first input byte chooses the connection (command, recorded data, live image), the
// next two the capacity of the request's buffer.
//
// Every token read must describe a payload that fits the buffer and was read whole; a head that
// fails its checks or a reply cut short ends with the read's own errors.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "v3link/PacketList.h"
#include "v3link/Token.h"
#include "zeloax3/DATAP/Datap.h"
#include "zeloax3/SIO/SockErrors.h"
#include "zeloax3/SIO/TokenSocket.h"

namespace {

constexpr std::size_t kMaxInput = 60000;  // below a socket pair's buffer: written at once
constexpr int kMaxTokens = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > kMaxInput) return 0;
  const int stream = data[0] % 3;
  const std::uint32_t capacity = (static_cast<std::uint32_t>(data[1]) << 8 | data[2]) + 1;
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 0;
  const int sndbuf = 1 << 20;
  ::setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf);
  const ssize_t sent = ::send(pair[1], data + 3, size - 3, MSG_NOSIGNAL);
  ::close(pair[1]);
  if (sent != static_cast<ssize_t>(size - 3)) {
    ::close(pair[0]);
    return 0;
  }

  zeloax3::CTokenSocket socket(zeloax3::kFdClose, zeloax3::kDataReadTexts);
  socket.Attach(pair[0]);
  socket.m_dwRecvTimeout = 50;
  // The command connection reads into the packet list's own text area (the largest block the
  // packet channel accepts); the others into the request's buffer.
  v3link::CPacketList list(zeloax3::CDatap::kMaxBlockSize, zeloax3::CDatap::kMaxPacketLimit);
  std::vector<std::uint8_t> buffer(capacity);
  const std::uint8_t type = stream == 0 ? v3link::kTokenCommand : stream == 1 ? v3link::kTokenPkvd : v3link::kTokenLive;
  char* const into = stream == 0 ? list.Text() : reinterpret_cast<char*>(buffer.data());
  const std::uint32_t room = stream == 0 ? list.BlockSize() : capacity;
  for (int i = 0; i < kMaxTokens; ++i) {
    v3link::CTcpToken token;
    token.head = v3link::CTokenHead(v3link::CTcpTokenDevCtrl(type, 0, 0), 0);
    token.SetData(reinterpret_cast<std::uint8_t*>(into), room);
    std::size_t bytes = 0;
    try {
      if (socket.ReadToken(token, room, bytes) != zeloax3::CTokenSocket::ReadResult::Complete) std::abort();
    } catch (const zeloax3::InvalidTokenException&) {
      // Reported; the connection stays and reads on.
      if (bytes != 0) std::abort();
      continue;
    } catch (const zeloax3::SockOSException&) {
      break;  // the connection ends
    }
    if (bytes < v3link::kTokenHeadSize) break;
    const std::uint32_t length = token.head.Length();
    if (bytes != length || length < v3link::kTokenHeadSize || length - v3link::kTokenHeadSize > room) std::abort();
    const std::uint32_t payload = length - v3link::kTokenHeadSize;
    if (stream == 0 && token.head.Status() != v3link::kTokenStatusDrop) {
      // The answer block taken apart in place, as the transport does before the packet channel
      // reads its packets.
      if (list.Deserialize(list.Text(), payload)) {
        for (std::uint32_t p = 0; p < list.Count(); ++p) {
          v3link::CDatapPacketV3 packet;
          if (!list.ReadPacket(p, packet)) continue;
          if (packet.text == nullptr || packet.text < list.Text() ||
              packet.text + packet.textLength > list.Text() + list.BlockSize())
            std::abort();
        }
      }
    }
  }
  return 0;
}
