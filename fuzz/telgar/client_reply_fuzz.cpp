// The VOKA Eye client's side of a request: the request engine (as the controller uses it through
// Telgar.so) sends a read request over TCP to a camera on loopback that answers with arbitrary
// bytes, cut into chunks whose sizes the input's first bytes choose, and closes. The request
// ends (an answer, a refusal or an error; never a wait past the time-out), and an answer's data
// lies inside the receive area and is no larger than an answer may be. The engine's answer
// time-out is short and its exchanges run back to back, so that an incomplete answer costs a
// few milliseconds and the target runs hundreds of inputs a second.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include "telgar/CmdCtrl.h"
#include "telgar/SdkCtrl.h"

namespace {

// Bounds of one exchange (milliseconds): the client's answer time-out, short since the camera
// answers at once on loopback and an incomplete answer waits it out, and the camera's waits.
constexpr uint32_t kAnswerTimeoutMs = 5;
constexpr int kAcceptWaitMs = 2000;
constexpr int kRequestWaitMs = 500;
// The longest a request may take: the time-out, then the end of the exchange it aborts (bounded
// by the transport's abort wait), with the engine's pauses around them.
constexpr auto kLongestRequest = std::chrono::milliseconds(2 * kAnswerTimeoutMs + telgar::CTcpCtrl::kAbortWaitMs);
// Read requests of a 4-byte value and of blocks (DEF_DATA, CIN_DATA).
constexpr int kIds[] = {1001, 61, 59, 27};

int g_listener = -1;
int g_requestOver = -1;  // an eventfd: the request has returned, the camera waits no longer
std::unique_ptr<telgar::CSdkCtrl> g_engine;

// Waits for `fd` to be readable, at most `ms`; false when the request is over first.
bool WaitReadable(int fd, int ms) {
  pollfd p[2] = {{fd, POLLIN, 0}, {g_requestOver, POLLIN, 0}};
  return ::poll(p, 2, ms) > 0 && (p[0].revents & POLLIN) != 0 && (p[1].revents & POLLIN) == 0;
}

// The camera: takes one connection, reads the request, sends the answer in chunks and closes.
void Answer(const uint8_t* bytes, size_t n, const uint8_t* chunks, size_t chunkCount) {
  if (!WaitReadable(g_listener, kAcceptWaitMs)) return;
  const int c = ::accept(g_listener, nullptr, nullptr);
  if (c < 0) return;
  char request[256];
  if (WaitReadable(c, kRequestWaitMs)) (void)::recv(c, request, sizeof request, 0);
  size_t at = 0, k = 0;
  while (at < n) {
    size_t step = chunkCount == 0 ? n - at : static_cast<size_t>(chunks[k++ % chunkCount]) + 1;
    if (step > n - at) step = n - at;
    if (::send(c, bytes + at, step, MSG_NOSIGNAL) < 0) break;
    at += step;
  }
  ::shutdown(c, SHUT_WR);
  ::close(c);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (g_listener < 0 || ::bind(g_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(g_listener, 4) != 0 || ::getsockname(g_listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    std::abort();
  g_requestOver = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (g_requestOver < 0) std::abort();
  g_engine = std::make_unique<telgar::CSdkCtrl>();
  char address[16] = "127.0.0.1";
  if (g_engine->sdkStartup() != 0 || g_engine->sdkSetDstIpAddr(address, sizeof address) != 0 ||
      g_engine->sdkSetDstPort(ntohs(a.sin_port)) != 0 || g_engine->sdkSetResponseTimeout(kAnswerTimeoutMs) != 0 ||
      g_engine->tcpSetNextRequestPause(0) != 0)  // the exchanges run back to back
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the request; the second tells how many of the following bytes are
  // chunk sizes.
  const int id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
  const size_t chunkCount = data[1] % 8;
  if (size < 2 + chunkCount) return 0;
  const uint8_t* chunks = data + 2;
  const uint8_t* bytes = data + 2 + chunkCount;
  const size_t n = size - 2 - chunkCount;
  // A connection left from an exchange that ended before the camera took it is not this one's.
  for (pollfd p{g_listener, POLLIN, 0}; ::poll(&p, 1, 0) == 1;) {
    const int stale = ::accept(g_listener, nullptr, nullptr);
    if (stale < 0) break;
    ::close(stale);
  }
  std::thread camera(Answer, bytes, n, chunks, chunkCount);
  char* answer = nullptr;
  int length = -1;
  const auto start = std::chrono::steady_clock::now();
  const int result = g_engine->sdkRequestCommand(id, 0, 0, &answer, &length);
  const auto took = std::chrono::steady_clock::now() - start;
  const uint64_t one = 1;
  if (::write(g_requestOver, &one, sizeof one) != sizeof one) std::abort();
  camera.join();
  uint64_t count = 0;
  (void)::read(g_requestOver, &count, sizeof count);
  if (took > kLongestRequest) std::abort();
  if (result == 0) {
    if (length < 0 || static_cast<uint32_t>(length) > telgar::CCmdCtrl::kMaxRecvData) std::abort();
    if (length > 0 && answer == nullptr) std::abort();
    volatile uint8_t sum = 0;  // every data byte is read (the sanitizers watch the reads)
    for (int i = 0; i < length; ++i) sum = sum + static_cast<uint8_t>(answer[i]);
  }
  return 0;
}
