// Feeds arbitrary bytes as what a camera sends on one of the node's three connections, read by
// the connection's socket thread as it reads a reply: a command reply packet (CmdSock), a
// recording-data reply and its continued read (PKVDSock), a streamed download that keeps PKVD
// requests ahead of their replies until the announced total is in and writes their data to a
// file (PKVDSock), and a live reply (LiveSock). The connection is one end of a socket pair, not
// a network connection; the other end takes the requests and carries the input, then closes.
// The first byte chooses the reader and the buffer sizes (and, for the download, the second its
// total and how many requests go ahead). A read must end when the bytes do, with the thread's
// error or a result within its buffers: never more bytes taken than a buffer holds, a stream
// that wrote no more data bytes than came, and the end status one of the stream's own.

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/zelov56/IdleNode.h"
#include "ulvolib/image/ReplacingFile.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/SIO/SockClientThread.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/ZeloThManage.h"

using namespace zelov56;

namespace {

using fuzz::zelonode::Check;

// The socket threads with a connection handed to them. They are never started: the harness
// calls their reads itself, and what they post goes nowhere (no channels are connected).
template <class Thread>
class SocketReadsThread : public Thread {
 public:
  using Thread::Thread;
  void Adopt(int fd) { this->m_hSocket = fd; }
};

// A node that is never started: its settings give the threads their time-outs. The server's key
// names command tables that do not exist (the node then answers every command as unsupported).
CZeloThreadManager& SocketReadsNode() {
  static CZeloTcpThreadManager* node = fuzz::zelonode::MakeIdleNode(ServerConfig::V6(), "wk3 ");
  return *node;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)SocketReadsNode();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CZeloThreadManager& node = SocketReadsNode();
  static SocketReadsThread<CCmdClientThread> cmd(&node);
  static SocketReadsThread<CPkvdClientThread> pkvd(&node);
  static SocketReadsThread<CLiveClientThread> live(&node);
  const uint8_t choice = data[0];
  const int reader = choice & 0x03;
  // Buffers of 8 to 1024 bytes.
  const uint32_t capacity = 8u << ((choice >> 2) & 0x07);
  // A streamed download takes its total from the second byte.
  const size_t skip = reader == 2 ? 2 : 1;
  const uint8_t* bytes = data + skip;
  const size_t count = size - skip;

  int fds[2];
  Check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0);
  CSockClientThread& thread = reader == 0 ? static_cast<CSockClientThread&>(cmd)
                              : reader == 3 ? static_cast<CSockClientThread&>(live)
                                            : static_cast<CSockClientThread&>(pkvd);
  if (reader == 0) cmd.Adopt(fds[0]);
  if (reader == 1 || reader == 2) pkvd.Adopt(fds[0]);
  if (reader == 3) live.Adopt(fds[0]);
  // The camera's end: the input goes out, the requests are read and dropped.
  std::thread camera([&] {
    size_t sent = 0;
    while (sent < count) {
      const ssize_t n = ::send(fds[1], bytes + sent, count - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::shutdown(fds[1], SHUT_WR);
    uint8_t request[256];
    while (::recv(fds[1], request, sizeof request, 0) > 0) {
    }
  });

  try {
    if (reader == 0) {
      // A command's whole exchange (CCmdClientThread::Exchange): the text goes out, the reply
      // comes back in the same text, cut at its first zero byte.
      std::string text = "'S' 'S' 1 5 \"L_MODE\" 1502 \"VIEW\"";
      CMsgObject message("SIO", 1027, 0, &text);
      thread.Exchange(message);
      Check(text.size() <= count);
    } else if (reader == 1 || reader == 3) {
      // One exchange, then (recording data) the rest of a reply longer than the buffer.
      ZeloBdpParam record(capacity);
      std::memcpy(record.buffer, reader == 1 ? "PKVD" : "DREQ", 4);
      record.requestLength = 4;
      CMsgObject message("SIO", 1027, 0, &record);
      thread.Exchange(message);
      Check(record.receivedLength <= record.bufferSize);
      if (reader == 1) {
        record.requestLength = capacity / 2;
        thread.ReadMore(message);
        Check(record.receivedLength == capacity / 2);
      }
    } else {
      // A download of the total the second byte gives, read through a buffer of `capacity`
      // bytes into a file (never given its name: it goes with the object).
      static const std::string path = std::filesystem::temp_directory_path() / "socket_reads_fuzzer.pkv";
      ulvo::ReplacingFile file(path);
      ZeloBdpParam buffer(capacity);
      ZeloBdpStream stream;
      stream.total = int64_t{data[1]} * 37;
      stream.requestsOut = 1u + (data[1] & 0x07);
      stream.replyRoom = 3 * capacity;
      stream.buffer = &buffer;
      stream.file = &file;
      CMsgObject message("SIO", 1050, 0, &stream);
      try {
        thread.Stream(message);
        const int32_t end = stream.end.nStatus;
        Check(end == ZeloBdpStream::kComplete || end == ZeloBdpStream::kStopped ||
              end == ZeloBdpStream::kEmptyReply || end == ZeloBdpStream::kWriteFailed);
        Check(end != ZeloBdpStream::kComplete || stream.received >= stream.total);
      } catch (const ulvoException&) {
      }
      Check(stream.received <= static_cast<int64_t>(count));
    }
  } catch (const ulvoException&) {
    // The thread's own errors: a broken header, a short reply, the camera gone.
  }
  thread.Close(true);
  camera.join();
  ::close(fds[1]);
  return 0;
}
