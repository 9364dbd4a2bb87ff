// One 2624 x 1928 frame of 12 bits read as a bitmap through the server's frame access
// (GetFrameDIB: MCLI, the header and the frame over the recording-data connection, developed on
// the processor through Develix and copied into the caller's buffer) from the camera stand-in on
// loopback, beside what it cannot do without: the same header and frame fetched from a second
// stand-in over a plain socket in one thread (MCLI, PKVD replies, CLOS) and developed from memory
// through the processor engine. Each iteration runs the two in turn; the case reports the medians
// of both, of the development alone and of the ratio of each pair (frame access / plain), so that
// a burst of other load on the machine spoils one pair only.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/com/connection_point.h"
#include "platform/registry/registry.h"
#include "testpeers/v6cam/Recording.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace {

using namespace platform::com;
using Clock = std::chrono::steady_clock;
using zelov56::testing::ZeloTestEnv;

constexpr int kWidth = 2624, kHeight = 1928;
constexpr int32_t kFirstFrame = -5;  // the first frame of block 0 in the stand-in's recording
constexpr int kFrames = 4;
constexpr auto kReplyLimit = std::chrono::seconds(20);

v6cam::WkRecordingOptions Options() {
  v6cam::WkRecordingOptions o;
  o.width = kWidth, o.height = kHeight, o.bits = 12, o.blockFrames = {kFrames};
  return o;
}

std::unique_ptr<v6cam::V6Camera> StartCamera() {
  v6cam::Options options;
  options.ttdbFolder = ZeloTestEnv::TtdbFolder();
  auto camera = std::make_unique<v6cam::V6Camera>(options);
  camera->Start();
  return camera;
}

// The plain side: a request with its payload on the recording-data connection and the reply's
// bytes after the packet header.
bool Exchange(int fd, const std::vector<uint8_t>& payload, std::vector<uint8_t>& reply) {
  std::vector<uint8_t> packet(32 + payload.size(), 0);
  const auto length = static_cast<uint32_t>(packet.size());
  for (int i = 0; i < 4; ++i) packet[size_t(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
  std::memcpy(packet.data() + 4, "veyp", 4);
  packet[8] = 2;
  std::memcpy(packet.data() + 32, payload.data(), payload.size());
  if (::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) != ssize_t(packet.size())) return false;
  uint8_t head[32];
  if (::recv(fd, head, sizeof head, MSG_WAITALL) != sizeof head) return false;
  const uint32_t total = (uint32_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
  if (total < 32) return false;
  reply.resize(total - 32);
  return reply.empty() || ::recv(fd, reply.data(), reply.size(), MSG_WAITALL) == ssize_t(reply.size());
}

std::vector<uint8_t> Tag(const char* tag) { return std::vector<uint8_t>(tag, tag + 4); }

// MCLI for one frame, the header and the frame into `data`. Its time in seconds, or -1.
double PlainFetch(uint16_t port, int32_t frame, std::vector<uint8_t>& data) {
  const auto start = Clock::now();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  std::vector<uint8_t> request = Tag("MCLI"), reply;
  request.resize(20, 0);
  const auto f = static_cast<uint64_t>(static_cast<int64_t>(frame));
  for (int i = 0; i < 8; ++i) request[8 + size_t(i)] = static_cast<uint8_t>(f >> (56 - 8 * i));
  request[19] = 1;  // one frame of block 0
  ok = ok && Exchange(fd, request, reply) && reply.size() >= 16 && reply[4] == 'O';
  uint64_t size = 0;
  for (int i = 0; ok && i < 8; ++i) size = (size << 8) | reply[8 + size_t(i)];
  data.clear();
  while (ok && data.size() < size) {
    ok = Exchange(fd, Tag("PKVD"), reply) && reply.size() > 8;
    if (ok) data.insert(data.end(), reply.begin() + 8, reply.end());
  }
  ok = ok && Exchange(fd, Tag("CLOS"), reply);
  ::close(fd);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return ok ? seconds : -1;
}

struct Setup {
  Setup() {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    // The engine loads Develix from the registered conversion server's folder.
    platform::registry::Key key;
    platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
    key.setString("", std::string(TVX_BIN_DIR) + "/JD_PKVD_FC.so");

    served = StartCamera();
    plain = StartCamera();
    plain->tt.RecordWk(Options());
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", served->SearchPort());
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
    control = makeObject<zelov56::CZeloV6Ctrl>();
    control->finalConstruct();
    sink = makeObject<zelov56::testing::ControlEvents>(log);
    advise(control->asUnknown(), zelov56::DIID__IZeloV6CtrlEvents, sink->asUnknown(), &cookie);
    control->Connect("wk3 ", 1);
    if (log.WaitFor("Connected(0)") < 0) return;
    for (int16_t id : {int16_t(1017), int16_t(1032)}) {
      int32_t seq = 0;
      control->Inquiry(id, "", &seq);
      if (log.WaitFor("CommandEnd(" + std::to_string(id) + ",0,", 0, kReplyLimit) < 0) return;
    }
    served->tt.RecordWk(Options());
    const auto until = Clock::now() + kReplyLimit;
    while (control->ThreadManager()->GetNode(0)->NoBlockInUse() && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int32_t sts = -1;
    control->PkvdLiveStart(&sts);
    if (sts != 0) return;
    control->SetFrameSetting(0, &sts);
    if (sts != 0) return;

    // The reference engine, made from the same recording as a file.
    path = env.Folder("bench") + "/frame-access.pkv";
    const auto wk = plain->tt.WkRecordingData();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wk->file.data()), std::streamsize(wk->file.size()));
    reader = std::make_unique<jd_pkvd_fc::FcRecording>(path);
    engine = reader->CreateConverter(2);
    headerBytes = wk->headerBytes;
    ready = true;
  }
  ~Setup() {
    int32_t sts = 0;
    control->PkvdLiveStop(&sts);
    control->Disconnect();
    log.WaitFor("Disconnected(", 0, std::chrono::seconds(10));
    unadvise(control->asUnknown(), zelov56::DIID__IZeloV6CtrlEvents, cookie);
    engine.reset();
    reader.reset();
    std::remove(path.c_str());
  }

  std::unique_ptr<v6cam::V6Camera> served, plain;
  zelov56::testing::EventLog log;
  ComPtr<zelov56::CZeloV6Ctrl> control;
  ComPtr<zelov56::testing::ControlEvents> sink;
  uint32_t cookie = 0;
  std::string path;
  std::unique_ptr<jd_pkvd_fc::FcRecording> reader;
  std::unique_ptr<jd_pkvd_fc::BaseFc> engine;
  uint32_t headerBytes = 0;
  bool ready = false;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_GetFrameDibBesidePlainFetchAndDevelopment(benchmark::State& state) {
  Setup s;
  if (!s.ready) {
    state.SkipWithError("frame access could not be opened");
    return;
  }
  std::vector<uint8_t> dib(40 + size_t(kWidth) * kHeight * 3), bits(size_t(kWidth) * kHeight * 3), raw;
  std::vector<double> served, plain, develop, ratio;
  int32_t frame = kFirstFrame;
  for (auto _ : state) {
    // Frame access.
    int32_t length = 0, sts = -1;
    auto start = Clock::now();
    s.control->GetFrameDIB(0, frame, 1, dib.data(), int32_t(dib.size()), &length, &sts);
    const double f = std::chrono::duration<double>(Clock::now() - start).count();
    // The same frame fetched plainly and developed from memory.
    const double fetch = PlainFetch(s.plain->DataPort(), frame, raw);
    start = Clock::now();
    const bool whole = raw.size() >= s.headerBytes + uint64_t(kWidth) * kHeight * 12 / 8;
    if (whole) {
      s.engine->SetCurrentFrame(0, frame);
      s.engine->SetImage({raw.data() + s.headerBytes, raw.size() - s.headerBytes});
      s.engine->conv(bits.data());
    }
    const double d = std::chrono::duration<double>(Clock::now() - start).count();
    if (sts != 0 || length != int32_t(dib.size()) || fetch < 0 || !whole) {
      state.SkipWithError(sts != 0 ? "GetFrameDIB failed" : "the plain fetch failed");
      break;
    }
    served.push_back(f);
    plain.push_back(fetch + d);
    develop.push_back(d);
    ratio.push_back(f / (fetch + d));
    state.SetIterationTime(f + fetch + d);
    frame = frame + 1 < kFirstFrame + kFrames ? frame + 1 : kFirstFrame;
  }
  if (!ratio.empty()) {
    state.counters["frame_access_ms"] = Median(served) * 1e3;
    state.counters["plain_fetch_and_develop_ms"] = Median(plain) * 1e3;
    state.counters["develop_ms"] = Median(develop) * 1e3;
    state.counters["ratio"] = Median(ratio);
  }
}

BENCHMARK(BM_GetFrameDibBesidePlainFetchAndDevelopment)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
