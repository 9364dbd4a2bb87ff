// A recording of 64 MiB downloaded from the camera stand-in on loopback: through the server's
// Save (the recording-data channel's requests, replies in slots, the file written under a
// temporary name) and, for comparison, a plain socket copy of the same bytes with the same
// requests and replies, in one thread, written to a file. The difference is what the server's
// threads, messages and slots cost.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/com/connection_point.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace {

using namespace platform::com;
using zelov56::testing::ZeloTestEnv;

constexpr int kFrames = 64;
constexpr int kSide = 1024;

struct Camera {
  Camera() {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    v6cam::Options options;
    options.ttdbFolder = ZeloTestEnv::TtdbFolder();
    camera = std::make_unique<v6cam::V6Camera>(options);
    camera->Start();
    camera->tt.frameWidth = camera->tt.frameHeight = kSide;
    camera->tt.Record(kFrames);
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", camera->SearchPort());
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
    folder = env.Folder("bench");
  }
  std::unique_ptr<v6cam::V6Camera> camera;
  std::string folder;
};

Camera& TheCamera() {
  static Camera camera;
  return camera;
}

void BM_ServerDownload(benchmark::State& state) {
  Camera& c = TheCamera();
  c.camera->data.chunkBytes = static_cast<uint32_t>(state.range(0));
  zelov56::testing::EventLog log;
  auto control = makeObject<zelov56::CZeloV6Ctrl>();
  control->finalConstruct();
  auto sink = makeObject<zelov56::testing::ControlEvents>(log);
  uint32_t cookie = 0;
  advise(control->asUnknown(), zelov56::DIID__IZeloV6CtrlEvents, sink->asUnknown(), &cookie);
  control->Connect("wk3 ", 1);
  if (log.WaitFor("Connected(0)") < 0) {
    state.SkipWithError("no connection");
    return;
  }
  const std::string path = c.folder + "/server.pkv";
  for (auto _ : state) {
    const size_t mark = log.Size();
    int32_t status = 0;
    control->Save(path, &status);
    if (log.WaitFor("SaveEnd()", mark, std::chrono::seconds(120)) < 0) {
      state.SkipWithError("no end");
      break;
    }
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(state.iterations() * c.camera->tt.RecordingBytes());
  unadvise(control->asUnknown(), zelov56::DIID__IZeloV6CtrlEvents, cookie);
}

// The same exchange with the camera (OPEN, PKVD requests until every byte is in, CLOS) on one
// socket in one thread: each reply read into one buffer and its data written to a file.
bool Exchange(int fd, const char* tag, std::vector<uint8_t>& reply) {
  uint8_t packet[36] = {};
  packet[3] = 36;
  std::memcpy(packet + 4, "veyp", 4);
  packet[8] = 2;
  std::memcpy(packet + 32, tag, 4);
  if (::send(fd, packet, sizeof packet, MSG_NOSIGNAL) != sizeof packet) return false;
  uint8_t head[32];
  if (::recv(fd, head, sizeof head, MSG_WAITALL) != sizeof head) return false;
  const uint32_t length = (uint32_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
  reply.resize(length - 32);
  return reply.empty() || ::recv(fd, reply.data(), reply.size(), MSG_WAITALL) == ssize_t(reply.size());
}

void BM_PlainSocketCopy(benchmark::State& state) {
  Camera& c = TheCamera();
  c.camera->data.chunkBytes = static_cast<uint32_t>(state.range(0));
  const int64_t total = c.camera->tt.RecordingBytes();
  const std::string path = c.folder + "/plain.pkv";
  std::vector<uint8_t> reply;
  reply.reserve(size_t(total) + 8);
  for (auto _ : state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(c.camera->DataPort());
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    FILE* out = std::fopen(path.c_str(), "wb");
    int64_t received = 0;
    bool ok = Exchange(fd, "OPEN", reply);
    while (ok && received < total) {
      ok = Exchange(fd, "PKVD", reply) && reply.size() > 8;
      if (ok) {
        std::fwrite(reply.data() + 8, 1, reply.size() - 8, out);
        received += int64_t(reply.size()) - 8;
      }
    }
    ok = ok && Exchange(fd, "CLOS", reply);
    std::fclose(out);
    ::close(fd);
    if (!ok) {
      state.SkipWithError("exchange failed");
      break;
    }
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(state.iterations() * total);
}

// Replies of 64 KiB, 1 MiB and 4 MiB, and all of it in one reply (read on in slot-sized pieces).
BENCHMARK(BM_ServerDownload)->Arg(65536)->Arg(1 << 20)->Arg(4 << 20)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSocketCopy)->Arg(65536)->Arg(1 << 20)->Arg(4 << 20)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
