// A 1 GiB recording downloaded from the camera stand-in on loopback through each server's Save
// (the server created by its ProgID from its installed library, as any client creates it),
// against a plain TCP copy of the same bytes into a file: one thread sends the recording as one
// stream over a loopback connection and the receiver writes what it reads, in blocks of the
// camera's reply size, to a file. The two run in turn, round after round, in one process; the
// benchmark prints the medians of both rates and their ratio (download / copy).
//
// The download is timed from the call of Save to SaveEnd: opening the recording-data
// connection, OPEN, every PKVD reply written, CLOS and the file taking its name. The copy is
// timed from its connect to the close of its file. The V6 server downloads from the stand-in's
// WK profile, the V5 server from its QV profile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/PlainCopy.h"
#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/ZeloV5Ids.h"
#include "zelov56/ZeloV6Ids.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace {

using namespace platform::com;
using Clock = std::chrono::steady_clock;
using zelov56::testing::ControlEvents;
using zelov56::testing::EventLog;
using zelov56::testing::ZeloTestEnv;

constexpr int kFrames = 1024;  // of 1024 x 1024 bytes: 1 GiB
constexpr int kSide = 1024;
constexpr int kRounds = 7;
constexpr auto kSaveLimit = std::chrono::seconds(300);

// One server and the stand-in profile it downloads from.
struct Server {
  const char* name;
  const char* library;  // its installed library
  const char* progId;
  IID events;
  const char* registryKey;
  v6cam::Family family;
  const char* device;
  std::string ttdb;
  v6cam::RecordingBuilder recording;  // null: WK recordings
};

const Server& V6() {
  static const Server s{"V6", TVX_ZELOV6_SERVER, zelov56::kZeloV6IndependentProgId,
                        zelov56::DIID__IZeloV6CtrlEvents, "SOFTWARE\\VEY\\ZELO_V6", v6cam::Family::V6,
                        "wk3 ", ZeloTestEnv::TtdbFolder(), nullptr};
  return s;
}
const Server& V5() {
  static const Server s{"V5", TVX_ZELOV5_SERVER, zelov56::kZeloV5IndependentProgId,
                        zelov56::DIID__IZeloV5CtrlEvents, "SOFTWARE\\VEY\\ZELO_V5", v6cam::Family::V5,
                        "qv5 ", ZeloTestEnv::V5TtdbFolder(), v5cam::BuildQvFile};
  return s;
}

// The camera of the case that runs (one at a time: each holds its 1 GiB recording).
std::unique_ptr<v6cam::V6Camera> TheCamera(const Server& server) {
  v6cam::Options options;
  options.family = server.family;
  options.recording = server.recording;
  options.deviceType = server.device;
  options.ttdbFolder = server.ttdb;
  auto camera = std::make_unique<v6cam::V6Camera>(options);
  if (!camera->Start()) return nullptr;
  camera->tt.frameWidth = camera->tt.frameHeight = kSide;
  camera->tt.Record(kFrames);
  ZeloTestEnv::SetDword(server.registryKey, "FindUDPPort", camera->SearchPort());
  ZeloTestEnv::SetDword(server.registryKey, "FindWait", 200);
  return camera;
}

// The server's Save from the call to SaveEnd; its time in seconds, or -1 when it failed or the
// file does not hold the recording's size.
double ServerSave(const DispatchDriver& control, EventLog& log, const std::string& path, uint64_t size) {
  const size_t mark = log.Size();
  const auto start = Clock::now();
  const int32_t status = control.call(zelov56::DISPID_Save, {Variant(path)}).i4();
  const int end = log.WaitFor("SaveEnd()", mark, kSaveLimit);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::error_code error;
  const bool ok = status == 0 && end >= 0 &&
                  log.WaitFor("CommandEnd(5004,0,", mark, std::chrono::milliseconds(1)) >= 0 &&
                  std::filesystem::file_size(path, error) == size;
  std::remove(path.c_str());
  return ok ? seconds : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Rounds of a Save and a plain copy in turn, with PKVD replies (and copy blocks) of
// state.range(0) bytes.
void BM_DownloadAgainstPlainCopy(benchmark::State& state, const Server& server) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  if (registerServerLibrary(server.library) != S_OK) {
    state.SkipWithError("the server library does not register");
    return;
  }
  const auto reply = static_cast<uint32_t>(state.range(0));
  std::unique_ptr<v6cam::V6Camera> camera = TheCamera(server);
  if (!camera) {
    state.SkipWithError("the camera stand-in does not start");
    return;
  }
  camera->data.chunkBytes = reply;
  const std::shared_ptr<const std::vector<uint8_t>> recording = camera->tt.Recording();
  const std::string folder = env.Folder("bench");

  EventLog log;
  DispatchDriver control;
  if (control.createDispatch(server.progId) != S_OK) {
    state.SkipWithError("no server by its ProgID");
    return;
  }
  auto sink = makeObject<ControlEvents>(log, server.events);
  uint32_t cookie = 0;
  advise(control.dispatch(), server.events, sink->asUnknown(), &cookie);
  control.call(zelov56::DISPID_Connect, {Variant(std::string(server.device)), Variant(int16_t{1})});
  if (log.WaitFor("Connected(0)") < 0) {
    state.SkipWithError("no connection");
    return;
  }
  std::vector<double> download, copy, pairs;  // bytes per second; download / copy of each round
  const double bytes = static_cast<double>(recording->size());
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const double c = bench::PlainCopy(*recording, reply, folder + "/plain.bin");
      const double d = ServerSave(control, log, folder + "/download.pkv", recording->size());
      if (c <= 0 || d <= 0) {
        state.SkipWithError(c <= 0 ? "the plain copy failed" : "the download failed");
        break;
      }
      copy.push_back(bytes / c);
      download.push_back(bytes / d);
      pairs.push_back(c / d);
    }
    state.SetIterationTime(bytes / std::max(Median(download), 1.0));
  }
  if (!download.empty()) {
    const double d = Median(download) / 1e6, c = Median(copy) / 1e6;
    state.counters["download_MBps"] = d;
    state.counters["copy_MBps"] = c;
    state.counters["ratio"] = d / c;
    // The median of the rounds' own ratios too: a burst of other load spoils one round only.
    std::printf("%s, %u-byte replies: download %.0f MB/s, plain copy %.0f MB/s, ratio %.2f "
                "(medians of %d rounds; median of the rounds' ratios %.2f)\n",
                server.name, reply, d, c, d / c, kRounds, Median(pairs));
  }
  const size_t mark = log.Size();
  control.call(zelov56::DISPID_Disconnect);
  log.WaitFor("Disconnected(", mark, std::chrono::seconds(10));
  unadvise(control.dispatch(), server.events, cookie);
}

// The machine the figures come from: its vector instruction sets and its load.
void PrintMachine() {
  __builtin_cpu_init();
  const auto has = [](bool yes) { return yes ? "yes" : "no"; };
  std::printf("vector instruction sets: SSE4.2 %s, AVX2 %s, AVX-512F %s\n", has(__builtin_cpu_supports("sse4.2")),
              has(__builtin_cpu_supports("avx2")), has(__builtin_cpu_supports("avx512f")));
  std::ifstream load("/proc/loadavg");
  std::string text;
  std::getline(load, text);
  std::printf("load average: %s\n", text.c_str());
}

// The cameras' default of 64 KiB replies, and 1 MiB replies.
BENCHMARK_CAPTURE(BM_DownloadAgainstPlainCopy, V6, V6())
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DownloadAgainstPlainCopy, V5, V5())
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PrintMachine();
  benchmark::RunSpecifiedBenchmarks();
  PrintMachine();
  benchmark::Shutdown();
  return 0;
}
