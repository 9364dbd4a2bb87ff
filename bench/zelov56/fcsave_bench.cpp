// FcSave of 2624 x 1928 12-bit WK-1 frames from the camera stand-in on loopback into a
// motion-JPEG AVI, developed on the processor, beside developing and writing the same frames
// from the recording in memory through the same converter. Each iteration runs the two in turn;
// the case reports frames per second of both and the median ratio (download / direct), which
// should stay under 1.2.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/com/connection_point.h"
#include "platform/registry/registry.h"
#include "testpeers/v6cam/Recording.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/FcDL/FcDlConverter.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace {

using namespace platform::com;
using Clock = std::chrono::steady_clock;
using zelov56::testing::ZeloTestEnv;

constexpr int kFrames = 8;
constexpr auto kSaveLimit = std::chrono::seconds(120);

zelov56::CFcParams Settings(const std::string& folder) {
  zelov56::CFcParams p;
  p.savePath = folder;
  p.saveName = "bench.avi";
  p.FcType = 2;
  p.FcFileType = 0;
  p.FcAviSoftMjpg = 1;
  p.FcAviFcc = 0x47504A4D;  // "MJPG"
  return p;
}

void ApplyTo(zelov56::CZeloV6Ctrl& c) {
  c.put_FcType(2);
  c.put_FcFileType(0);
  c.put_FcAviSoftMjpg(1);
  c.put_FcAviFcc(0x47504A4D);
  c.put_FcSiType(0);  // no superimposition: the benchmark has no GUI application object
  c.put_FcSiComment(0);
}

struct Setup {
  Setup() {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    platform::registry::Key key;
    platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
    key.setString("", std::string(TVX_BIN_DIR) + "/JD_PKVD_FC.so");
    zelov56::SetImcConverterFactory(zelov56::FcDlConverterFactory());
    v6cam::Options options;
    options.ttdbFolder = ZeloTestEnv::TtdbFolder();
    camera = std::make_unique<v6cam::V6Camera>(options);
    camera->Start();
    v6cam::WkRecordingOptions o;
    o.width = 2624, o.height = 1928, o.bits = 12, o.blockFrames = {kFrames};
    camera->tt.RecordWk(o);
    camera->data.chunkBytes = 1 << 20;
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", camera->SearchPort());
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
    control = makeObject<zelov56::CZeloV6Ctrl>();
    control->finalConstruct();
    sink = makeObject<zelov56::testing::ControlEvents>(log);
    advise(control->asUnknown(), zelov56::DIID__IZeloV6CtrlEvents, sink->asUnknown(), &cookie);
    control->Connect("wk3 ", 1);
    ready = log.WaitFor("Connected(0)") >= 0;
    ApplyTo(*control);
    folder = env.Folder("fcsave-bench");
  }
  std::unique_ptr<v6cam::V6Camera> camera;
  ComPtr<zelov56::CZeloV6Ctrl> control;
  zelov56::testing::EventLog log;
  ComPtr<zelov56::testing::ControlEvents> sink;
  uint32_t cookie = 0;
  bool ready = false;
  std::string folder;
};

Setup& Get() {
  static Setup setup;
  return setup;
}

double Direct(const v6cam::WkRecording& r, const std::string& folder) {
  const auto start = Clock::now();
  zelov56::CFcDlConverter c(zelov56::MakeWk1Converter(Settings(folder)));
  size_t used = 0;
  c.AddHeader(r.file.data(), r.file.size(), used);
  c.AddFrames(r.file.data() + used, r.file.size() - used);
  c.End();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Download(Setup& s) {
  const auto start = Clock::now();
  const size_t mark = s.log.Size();
  s.control->FcSave(s.folder + "/", "bench.avi");
  if (s.log.WaitFor("FcEnd()", mark, kSaveLimit) < 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FcSaveMotionJpeg(benchmark::State& state) {
  Setup& s = Get();
  if (!s.ready) {
    state.SkipWithError("the control did not connect to the stand-in");
    return;
  }
  const auto recording = s.camera->tt.WkRecordingData();
  std::vector<double> ratios;
  double down = 0, direct = 0;
  for (auto _ : state) {
    const double d = Download(s);
    const double m = Direct(*recording, ZeloTestEnv::Get().Folder("fcsave-bench-direct"));
    if (d < 0) {
      state.SkipWithError("FcSave did not end");
      return;
    }
    down += d, direct += m;
    ratios.push_back(d / m);
    state.SetIterationTime(d);
  }
  std::sort(ratios.begin(), ratios.end());
  const double n = double(ratios.size());
  state.counters["download_fps"] = kFrames * n / down;
  state.counters["direct_fps"] = kFrames * n / direct;
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
}

BENCHMARK(BM_FcSaveMotionJpeg)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
