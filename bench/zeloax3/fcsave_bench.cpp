// Conversion while downloading against converting the recorded file: 1024 x 1024 JD frames of
// the camera stand-in on loopback converted on the processor into a motion-JPEG AVI through the
// control (FcSave: each block cut into frames as it arrives, each frame developed and written),
// beside the same recording converted as a whole file by the same recorded-file converter. Both
// report frames per second; the download's time runs from FcStart (the header is in and the
// output open) to the progress event of the last frame (the camera's end notice, which travels
// with the paced command lists, is not counted), the file's from the converter's first frame to
// its closed output. The aim is a download conversion costing under a fifth more than the
// file's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fcdl/FcConverterFactory.h"
#include "fcdl/HeaderBytes.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/IMC/FcParams.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace {

using namespace zeloax3;
using namespace zeloax3::testing;
using namespace std::chrono_literals;

constexpr int kSide = 1024;
constexpr int kFrames = 24;
constexpr std::uint32_t kMjpg = 0x47504A4D;  // "MJPG"

void UseConversionEngine() {
  namespace reg = platform::registry;
  reg::Key key;
  reg::createKey(reg::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  key.setString("", std::string(bin ? bin : ".") + "/JD_PKVD_FC.so");
}

void PrepareCamera(v3cam::Options& o) {
  o.deviceType = "jdr5";
  o.jdBlocks = 1;
  o.jdFramesPerBlock = kFrames;
  o.jdWidth = kSide;
  o.jdHeight = kSide;
  o.maxTokenSize[1] = 1 << 20;
}

CFcParams BenchSettings(const std::string& folder) {
  CFcParams p;
  p.outputFolder = folder + "/";
  p.outputName = "bench";
  p.FcType = 2;
  p.FcFileType = 0;
  p.FcAviSoftMjpg = 1;
  p.FcAviFcc = kMjpg;
  return p;
}

// The control connected to one camera serving the 1024 x 1024 recording.
struct FcRig {
  FcRig() {
    TestEnv::Get();
    App();
    UseConversionEngine();
    camera = StartLoopbackCamera(65, PrepareCamera);  // 127.65.x.y
    if (!camera.camera) return;
    const std::string nodes = TestEnv::Get().Folder("nodes") + "/fcbench.txt";
    std::ofstream(nodes) << "cam1,jdr5,1," << camera.address << "\n";
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, nodes);
    control = CZeloAx3Ctrl::Create();
    driver.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control.get())));
    sink = ComPtr<RecordingSink>(new RecordingSink());
    std::uint32_t cookie = 0;
    advise(static_cast<IDispatch*>(control.get()), DIID_DZeloAx3Events, static_cast<IDispatch*>(sink.get()),
           &cookie);
    boxes.answer(platform::window::IDOK);
    driver.invoke("Connect", DISPATCH_METHOD, {Variant(int16_t{0})});
    connected = sink->WaitCount(DISPID_Connected, 1);
    driver.invoke("Select", DISPATCH_PROPERTYPUT, {Variant(int16_t{1})});
    driver.invoke("InqAll", DISPATCH_METHOD);
    connected = connected && sink->WaitCount(DISPID_InqAllEnd, 1);
    const CFcParams p = BenchSettings("");
    driver.invoke("FcType", DISPATCH_PROPERTYPUT, {Variant(static_cast<int16_t>(p.FcType))});
    driver.invoke("FcFileType", DISPATCH_PROPERTYPUT, {Variant(static_cast<int16_t>(p.FcFileType))});
    driver.invoke("FcAviSoftMjpg", DISPATCH_PROPERTYPUT, {Variant(true)});
    driver.invoke("FcAviFcc", DISPATCH_PROPERTYPUT, {Variant(kMjpg)});
  }
  ~FcRig() {
    if (control && control->NodeManager()) driver.invoke("Disconnect", DISPATCH_METHOD);
  }
  // One conversion into `folder`: the seconds from FcStart to the progress of the last frame,
  // negative when it failed.
  double Convert(const std::string& folder) {
    sink->Clear();
    std::chrono::steady_clock::time_point begin{}, end{};
    driver.invoke("FcSave", DISPATCH_METHOD, {Variant(int16_t{1}), Variant(folder + "/"), Variant("bench")});
    const bool done = sink->WaitFor(
        [&](const std::vector<Event>& all) {
          for (const Event& e : all) {
            if (e.id == DISPID_FcStart && begin == std::chrono::steady_clock::time_point{})
              begin = std::chrono::steady_clock::now();
            if (e.id == DISPID_FcIng && e.args.size() > 1 &&
                e.args[1].bstr().rfind(std::to_string(kFrames) + " ", 0) == 0) {
              end = std::chrono::steady_clock::now();
              return true;
            }
          }
          return false;
        },
        120s);
    // Back in Ready for the next one: the camera's end notice travels with the command lists.
    if (done && !sink->WaitCount(DISPID_FcEnd, 1, 60s)) return -1;
    for (const Event& e : sink->Of(DISPID_DrpError))
      std::fprintf(stderr, "DrpError %s\n", e.args.size() > 3 ? e.args[3].bstr().c_str() : "");
    if (!done || !sink->Of(DISPID_DrpError).empty() || begin == std::chrono::steady_clock::time_point{}) return -1;
    return std::chrono::duration<double>(end - begin).count();
  }

  platform::window::MessageBoxScript boxes;
  LoopbackCamera camera;
  ComPtr<CZeloAx3Ctrl> control;
  DispatchDriver driver;
  ComPtr<RecordingSink> sink;
  bool connected = false;
};

void BM_ConversionWhileDownloading(benchmark::State& state) {
  FcRig rig;
  if (!rig.connected) {
    state.SkipWithError("no connection to the camera stand-in");
    return;
  }
  const std::string folder = TestEnv::Get().Folder("fcbench-download");
  for (auto _ : state) {
    const double seconds = rig.Convert(folder);
    if (seconds < 0) {
      state.SkipWithError("the conversion did not complete");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConversionWhileDownloading)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same recording as a file: the header read at once, then every frame record developed and
// written by the same converter class with the same settings.
void BM_ConversionOfRecordedFile(benchmark::State& state) {
  TestEnv::Get();
  App();
  UseConversionEngine();
  v3cam::Options o;
  PrepareCamera(o);
  const std::vector<std::uint8_t> file = v3cam::JdRecording(o);
  const std::uint32_t headerSize = fcdl::HeaderBytes(file.data(), file.size(), 1u << 26).bytes;
  const std::string folder = TestEnv::Get().Folder("fcbench-file");
  for (auto _ : state) try {
    fcdl::FcConverterMade made = fcdl::CreateFcConverter("jdr5", fcdl::FcConvParamsOf(BenchSettings(folder)), 0, 0);
    if (!made.converter) {
      state.SkipWithError(made.message.c_str());
      break;
    }
    fcdl::CPkvFcBase& c = *made.converter;
    c.Header().AddData(file.data(), headerSize);
    c.Prepare();
    c.BeginOutput();
    const auto begin = std::chrono::steady_clock::now();
    const std::uint32_t record = c.GetRecordSize();
    for (int f = 0; f < kFrames; ++f) {
      std::int64_t output = 0;
      bool mark = false;
      if (c.IsFrameSelected(0, f, output, mark))
        c.ConvertFrame(0, f, file.data() + headerSize + static_cast<std::size_t>(f) * record, 0, f == 0, mark);
    }
    c.WriteInfoText();
    c.EndOutput();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  } catch (const ulvo::ulvoException& e) {
    state.SkipWithError(e.message.c_str());
    break;
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConversionOfRecordedFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
