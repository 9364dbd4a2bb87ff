// A recording of 1 GiB downloaded from the camera stand-in on loopback through each server's
// Save (OPEN, PKVD replies read straight into the download slots, the file written under a
// temporary name), beside a plain copy of the same bytes measured in the same run: one thread
// that asks the camera for the same replies on one socket and writes their data to a file.
// Each case alternates the two and reports the median rates and the median of the ratios of
// each pair (server / plain), so that a burst of other load on the machine spoils one pair only.
// The V6 server downloads from the stand-in's WK profile, the V5 server from its QV profile.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/com/connection_point.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace {

using namespace platform::com;
using Clock = std::chrono::steady_clock;
using zelov56::testing::ZeloTestEnv;

constexpr int kFrames = 1024;  // of 1024 x 1024 bytes: 1 GiB
constexpr int kSide = 1024;
constexpr auto kSaveLimit = std::chrono::seconds(300);

// What each server downloads from: its family's stand-in profile.
template <class Control>
struct Family;
template <>
struct Family<zelov56::CZeloV6Ctrl> {
  static const zelov56::ServerConfig& Config() { return zelov56::ServerConfig::V6(); }
  static constexpr v6cam::Family kFamily = v6cam::Family::V6;
  static constexpr const char* kDevice = "wk3 ";
  static std::string TtdbFolder() { return ZeloTestEnv::TtdbFolder(); }
  static constexpr v6cam::RecordingBuilder kRecording = nullptr;  // WK recordings
};
template <>
struct Family<zelov56::CZeloV5Ctrl> {
  static const zelov56::ServerConfig& Config() { return zelov56::ServerConfig::V5(); }
  static constexpr v6cam::Family kFamily = v6cam::Family::V5;
  static constexpr const char* kDevice = "qv5 ";
  static std::string TtdbFolder() { return ZeloTestEnv::V5TtdbFolder(); }
  static constexpr v6cam::RecordingBuilder kRecording = v5cam::BuildQvFile;
};

struct Camera {
  Camera(v6cam::Family family, const std::string& device, const std::string& ttdb,
         v6cam::RecordingBuilder recording) {
    v6cam::Options options;
    options.family = family;
    options.recording = recording;
    options.deviceType = device;
    options.ttdbFolder = ttdb;
    camera = std::make_unique<v6cam::V6Camera>(options);
    camera->Start();
    camera->tt.frameWidth = camera->tt.frameHeight = kSide;
    camera->tt.Record(kFrames);
    folder = ZeloTestEnv::Get().Folder("bench");
  }
  std::unique_ptr<v6cam::V6Camera> camera;
  std::string folder;
};

template <class Control>
Camera& TheCamera() {
  using F = Family<Control>;
  static Camera camera(F::kFamily, F::kDevice, F::TtdbFolder(), F::kRecording);
  ZeloTestEnv& env = ZeloTestEnv::Get();
  env.SetDword(F::Config().registryKey, "FindUDPPort", camera.camera->SearchPort());
  env.SetDword(F::Config().registryKey, "FindWait", 200);
  return camera;
}

// One request of the recording-data connection and its reply's data.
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
  if (length < 32) return false;
  reply.resize(length - 32);
  return reply.empty() || ::recv(fd, reply.data(), reply.size(), MSG_WAITALL) == ssize_t(reply.size());
}

// The plain copy: OPEN, PKVD requests until every byte is in, CLOS, on one socket in one
// thread, each reply's data written to the file. Its time in seconds, or -1.
double PlainCopy(Camera& c, const std::string& path) {
  const int64_t total = c.camera->tt.RecordingBytes();
  std::vector<uint8_t> reply;
  const auto start = Clock::now();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(c.camera->DataPort());
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  FILE* out = std::fopen(path.c_str(), "wb");
  int64_t received = 0;
  ok = ok && out && Exchange(fd, "OPEN", reply);
  while (ok && received < total) {
    ok = Exchange(fd, "PKVD", reply) && reply.size() > 8 &&
         std::fwrite(reply.data() + 8, 1, reply.size() - 8, out) == reply.size() - 8;
    received += int64_t(reply.size()) - 8;
  }
  ok = ok && Exchange(fd, "CLOS", reply);
  if (out) ok = std::fclose(out) == 0 && ok;
  ::close(fd);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::remove(path.c_str());
  return ok ? seconds : -1;
}

// The server's Save from the call to SaveEnd. Its time in seconds, or -1.
template <class Control>
double ServerSave(Control& control, zelov56::testing::EventLog& log, const std::string& path) {
  const size_t mark = log.Size();
  int32_t status = 0;
  const auto start = Clock::now();
  control.Save(path, &status);
  const int end = log.WaitFor("SaveEnd()", mark, kSaveLimit);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const bool ok = end >= 0 && log.WaitFor("CommandEnd(5004,0,", mark, std::chrono::milliseconds(1)) >= 0 &&
                  std::remove(path.c_str()) == 0;
  return ok && status == 0 ? seconds : -1;
}

template <class Control>
void BM_DownloadBesidePlainCopy(benchmark::State& state) {
  using F = Family<Control>;
  const platform::com::IID events = F::Config().eventsIid;
  Camera& c = TheCamera<Control>();
  c.camera->data.chunkBytes = static_cast<uint32_t>(state.range(0));
  zelov56::testing::EventLog log;
  auto control = makeObject<Control>();
  control->finalConstruct();
  auto sink = makeObject<zelov56::testing::ControlEvents>(log, events);
  uint32_t cookie = 0;
  advise(control->asUnknown(), events, sink->asUnknown(), &cookie);
  control->Connect(F::kDevice, 1);
  if (log.WaitFor("Connected(0)") < 0) {
    state.SkipWithError("no connection");
    return;
  }
  std::vector<double> plain, server, ratio;
  for (auto _ : state) {
    const double p = PlainCopy(c, c.folder + "/plain.pkv");
    const double s = ServerSave(*control, log, c.folder + "/server.pkv");
    if (p <= 0 || s <= 0) {
      state.SkipWithError(p <= 0 ? "plain copy failed" : "server download failed");
      break;
    }
    plain.push_back(p);
    server.push_back(s);
    ratio.push_back(p / s);
    state.SetIterationTime(p + s);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double bytes = double(c.camera->tt.RecordingBytes());
  if (!ratio.empty()) {
    state.counters["plain_MBps"] = bytes / median(plain) / 1e6;
    state.counters["server_MBps"] = bytes / median(server) / 1e6;
    state.counters["ratio"] = median(ratio);
  }
  control->Disconnect();
  log.WaitFor("Disconnected(", 0, std::chrono::seconds(10));
  unadvise(control->asUnknown(), events, cookie);
}

// Replies of 64 KiB (the camera's default), 1 MiB and 4 MiB, and all of it in one reply.
BENCHMARK_TEMPLATE(BM_DownloadBesidePlainCopy, zelov56::CZeloV6Ctrl)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_DownloadBesidePlainCopy, zelov56::CZeloV5Ctrl)
    ->Arg(65536)
    ->Arg(4 << 20)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
