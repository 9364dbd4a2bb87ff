// A recording downloaded from the V3 camera stand-in on loopback through the control (Save into
// a recorded file: mode SAVE, L_BDP_START, block requests through the transport, each block
// written to the file as it arrives), against a plain copy of the same bytes over one loopback
// socket into a file, read in blocks of the token size. The two run in turn, round after round,
// in one process, and the benchmark reports the medians of both and their ratio
// (download / copy).
//
// The download's rate is that of its transfer: the bytes after the first block over the time
// from the progress event of the first block to that of the last. What comes before is the
// start of the protocol, not the transfer: the mode change and the start command travel with
// the paced command lists, and requests that reached the camera before it started are answered
// empty and asked again 200 ms later. The camera's end notice after the last block is not
// counted either.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/PlainCopy.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace {

using namespace zeloax3;
using namespace zeloax3::testing;
using namespace std::chrono_literals;

constexpr std::size_t kRecordingBytes = std::size_t{60} << 20;  // below the stand-in's memory
constexpr int kRounds = 7;

// Times a download's progress as the control fires it (no copying of recorded events while it
// runs): the first progress event and its bytes, the one that reports the total, and SaveEnd.
class ProgressClock {
 public:
  using Clock = std::chrono::steady_clock;
  void OnEvent(DISPID id, const std::vector<Variant>& args) {
    const auto now = Clock::now();
    std::lock_guard guard(lock_);
    if (id == DISPID_Saving && args.size() > 1) {
      const std::string bytes = args[1].bstr();
      if (first_ == Clock::time_point{}) {
        first_ = now;
        firstBytes_ = std::stod(bytes);
      }
      if (bytes == total_) last_ = now;
    }
    // Only the end wakes the waiting thread: a wake per block would put the bench's own
    // thread among the download's threads competing for a processor.
    if (id == DISPID_SaveEnd) {
      ended_ = true;
      changed_.notify_all();
    }
  }
  void Expect(std::size_t total) {
    std::lock_guard guard(lock_);
    total_ = std::to_string(total);
    first_ = last_ = Clock::time_point{};
    firstBytes_ = 0;
    ended_ = false;
  }
  // Waits (running the application's events) until SaveEnd; the transfer's bytes per second
  // from the first progress event to the last, or -1.
  double Wait(std::size_t total, std::chrono::seconds timeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
      {
        std::unique_lock guard(lock_);
        if (ended_) break;
        if (Clock::now() > end) return -1;
        changed_.wait_for(guard, std::chrono::milliseconds(5));
      }
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::lock_guard guard(lock_);
    if (last_ == Clock::time_point{} || last_ <= first_) return -1;
    return (static_cast<double>(total) - firstBytes_) / std::chrono::duration<double>(last_ - first_).count();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::string total_;
  Clock::time_point first_{}, last_{};
  double firstBytes_ = 0;
  bool ended_ = false;
};

// The control connected to one camera that serves `kRecordingBytes` in tokens of `token` bytes.
struct ControlRig {
  explicit ControlRig(std::uint32_t token) {
    TestEnv::Get();
    App();
    camera = StartLoopbackCamera(63, [&](v3cam::Options& o) {  // 127.63.x.y
      o.syntheticBytes = kRecordingBytes;
      o.maxTokenSize[1] = token;
    });
    if (!camera.camera) return;
    const std::string nodes = TestEnv::Get().Folder("nodes") + "/bench.txt";
    std::ofstream(nodes) << "cam1,jdt4,1," << camera.address << "\n";
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, nodes);
    control = CZeloAx3Ctrl::Create();
    driver.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control.get())));
    sink = ComPtr<RecordingSink>(new RecordingSink());
    sink->onEvent = [this](DISPID id, const std::vector<Variant>& args) { progress.OnEvent(id, args); };
    std::uint32_t cookie = 0;
    advise(static_cast<IDispatch*>(control.get()), DIID_DZeloAx3Events, static_cast<IDispatch*>(sink.get()),
           &cookie);
    boxes.answer(platform::window::IDOK);
    driver.invoke("Connect", DISPATCH_METHOD, {Variant(int16_t{0})});
    connected = sink->WaitCount(DISPID_Connected, 1);
    driver.invoke("Select", DISPATCH_PROPERTYPUT, {Variant(int16_t{1})});
    driver.invoke("InqAll", DISPATCH_METHOD);
    connected = connected && sink->WaitCount(DISPID_InqAllEnd, 1);
  }
  ~ControlRig() {
    if (control && control->NodeManager()) driver.invoke("Disconnect", DISPATCH_METHOD);
  }
  // One download into `path`: the bytes per second of its transfer (first to last block), or a
  // negative number when it did not complete.
  double Download(const std::string& path) {
    sink->Clear();
    progress.Expect(kRecordingBytes);
    driver.invoke("Save", DISPATCH_METHOD, {Variant(path), Variant(false)});
    return progress.Wait(kRecordingBytes, 60s);
  }

  platform::window::MessageBoxScript boxes;
  LoopbackCamera camera;
  ComPtr<CZeloAx3Ctrl> control;
  DispatchDriver driver;
  ComPtr<RecordingSink> sink;
  ProgressClock progress;
  bool connected = false;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Rounds of a download through the control and a plain copy in turn, with tokens (and copy
// blocks) of state.range(0) bytes.
void BM_DownloadAgainstPlainCopy(benchmark::State& state) {
  const auto token = static_cast<std::uint32_t>(state.range(0));
  ControlRig rig(token);
  if (!rig.connected) {
    state.SkipWithError("no connection to the camera stand-in");
    return;
  }
  const std::vector<std::uint8_t>& recording = rig.camera.camera->Recording();
  const std::string folder = TestEnv::Get().Folder("bench");
  std::vector<double> download, copy;  // bytes per second
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const double d = rig.Download(folder + "/download.pkv");
      if (d < 0) {
        state.SkipWithError("the download did not complete");
        return;
      }
      download.push_back(d);
      const double seconds = bench::PlainCopy(recording, token, folder + "/plain.bin");
      if (seconds <= 0) {
        state.SkipWithError("the plain copy failed");
        return;
      }
      copy.push_back(static_cast<double>(recording.size()) / seconds);
    }
    state.SetIterationTime(static_cast<double>(recording.size()) / Median(download));
  }
  const double d = Median(download) / 1e6, c = Median(copy) / 1e6;
  state.counters["download_MBps"] = d;
  state.counters["copy_MBps"] = c;
  state.counters["ratio"] = d / c;
  std::printf("token %u: download %.0f MB/s, plain copy %.0f MB/s, ratio %.2f (medians of %d rounds)\n", token, d, c,
              d / c, kRounds);
  std::filesystem::remove(folder + "/download.pkv");
  std::filesystem::remove(folder + "/plain.bin");
}
BENCHMARK(BM_DownloadAgainstPlainCopy)->Arg(65536)->Arg(1 << 20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
