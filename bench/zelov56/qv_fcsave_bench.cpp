// FcSave of full-size DE-5 (B1S4 head) frames with a time-stamp block after each image, from
// the QV camera stand-in on loopback into a motion-JPEG AVI developed on the processor, beside
// converting the same recording from memory through the same QV converter. Each iteration runs
// the two in turn; the case reports frames per second of both and the median ratio
// (download / direct), which should stay under 1.2.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/com/connection_point.h"
#include "platform/registry/registry.h"
#include "testpeers/v5cam/QvModelRecording.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/FcDL/QvFcDlConverter.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace {

using namespace platform::com;
using Clock = std::chrono::steady_clock;
using zelov56::testing::ZeloTestEnv;

constexpr int kQvFrames = 8;
constexpr auto kQvSaveLimit = std::chrono::seconds(120);
constexpr auto kQvBlocksLimit = std::chrono::seconds(20);

zelov56::CFcParams QvSettings(const std::string& folder) {
  zelov56::CFcParams p;
  p.savePath = folder;
  p.saveName = "bench.avi";
  p.FcType = 2;
  p.FcFileType = 0;
  p.FcAviSoftMjpg = 1;
  p.FcAviFcc = 0x47504A4D;  // "MJPG"
  p.FcSiType = 0;
  return p;
}

struct QvSetup {
  QvSetup() {
    const zelov56::ServerConfig& config = zelov56::ServerConfig::V5();
    ZeloTestEnv& env = ZeloTestEnv::Get();
    platform::registry::Key key;
    platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
    key.setString("", std::string(TVX_BIN_DIR) + "/JD_PKVD_FC.so");
    zelov56::SetImcConverterFactory(zelov56::QvFcDlConverterFactory());
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = "qv5 ";
    options.headKinds = {2, 4};
    options.ttdbFolder = ZeloTestEnv::V5TtdbFolder();
    camera = std::make_unique<v6cam::V6Camera>(options);
    camera->Start();
    v5cam::QvModelOptions o = v5cam::QvModelPreset("QV5_B1S4");
    o.width = 1280, o.height = 1024, o.bits = 8, o.frames = kQvFrames, o.timeStampWord = 4;
    recording = v5cam::BuildQvModelRecording(o);
    camera->tt.RecordBuilt(recording);
    camera->data.chunkBytes = 1 << 20;
    env.SetDword(config.registryKey, "FindUDPPort", camera->SearchPort());
    env.SetDword(config.registryKey, "FindWait", 200);
    control = makeObject<zelov56::CZeloV5Ctrl>();
    control->finalConstruct();
    sink = makeObject<zelov56::testing::ControlEvents>(log, config.eventsIid);
    advise(control->asUnknown(), config.eventsIid, sink->asUnknown(), &cookie);
    control->Connect("qv5 ", 1);
    ready = log.WaitFor("Connected(0)") >= 0;
    if (!ready) return;
    control->ThreadManager()->GetNode(0)->Update(zelov56::ZeloFuncParamS(3073, "2/1 B1S4/2 P1V1", 0));
    for (int16_t id : {int16_t(3035), int16_t(3015)}) {
      int32_t seq = 0;
      control->Inquiry(id, "", &seq);
    }
    const auto until = Clock::now() + kQvBlocksLimit;
    while (control->ThreadManager()->GetNode(0)->NoBlockInUse() && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ready = !control->ThreadManager()->GetNode(0)->NoBlockInUse();
    control->put_FcType(2);
    control->put_FcFileType(0);
    control->put_FcAviSoftMjpg(1);
    control->put_FcAviFcc(0x47504A4D);
    control->put_FcSiType(0);  // no superimposition: the benchmark has no GUI application object
    control->put_FcSiComment(0);
    folder = env.Folder("qv-fcsave-bench");
  }
  std::unique_ptr<v6cam::V6Camera> camera;
  std::shared_ptr<v6cam::WkRecording> recording;
  ComPtr<zelov56::CZeloV5Ctrl> control;
  zelov56::testing::EventLog log;
  ComPtr<zelov56::testing::ControlEvents> sink;
  uint32_t cookie = 0;
  bool ready = false;
  std::string folder;
};

QvSetup& GetQv() {
  static QvSetup setup;
  return setup;
}

double QvDirect(const v6cam::WkRecording& r, const std::string& folder) {
  const auto start = Clock::now();
  zelov56::CQvFcDlConverter c(zelov56::MakeQvConverter(QvSettings(folder), "QV5", "B1S4"));
  size_t used = 0;
  c.AddHeader(r.file.data(), r.file.size(), used);
  c.AddFrames(r.file.data() + used, r.file.size() - used);
  c.End();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double QvDownload(QvSetup& s) {
  const auto start = Clock::now();
  const size_t mark = s.log.Size();
  s.control->FcSave(s.folder + "/", "bench.avi");
  if (s.log.WaitFor("FcEnd()", mark, kQvSaveLimit) < 0) return -1;
  // A save that failed to start ends without its frames.
  const auto events = s.log.Events();
  bool started = false;
  for (size_t i = mark; i < events.size(); ++i) started = started || events[i].rfind("FcStart(", 0) == 0;
  if (!started) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_QvFcSaveMotionJpeg(benchmark::State& state) {
  QvSetup& s = GetQv();
  if (!s.ready) {
    state.SkipWithError("the control did not connect to the stand-in or learn its recording");
    return;
  }
  std::vector<double> ratios;
  double down = 0, direct = 0;
  for (auto _ : state) {
    const double d = QvDownload(s);
    double m = 0;
    try {
      m = QvDirect(*s.recording, ZeloTestEnv::Get().Folder("qv-fcsave-bench-direct"));
    } catch (const ulvo::ulvoException& e) {
      state.SkipWithError(("the conversion from memory failed: " + e.message).c_str());
      return;
    }
    if (d < 0) {
      state.SkipWithError("FcSave did not convert the recording");
      return;
    }
    down += d, direct += m;
    ratios.push_back(d / m);
    state.SetIterationTime(d);
  }
  std::sort(ratios.begin(), ratios.end());
  const double n = double(ratios.size());
  state.counters["download_fps"] = kQvFrames * n / down;
  state.counters["direct_fps"] = kQvFrames * n / direct;
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
}

BENCHMARK(BM_QvFcSaveMotionJpeg)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
