// Frames per second of a download conversion's per-frame step at 1024 x 1024 on the processor
// (Develix, conversion type 2): the recorded-file converter (develop, write) into a motion-JPEG
// AVI, turned by 90 degrees and mirrored, and at half size; beside it the conversion library's
// converter developing the same frame alone, and developing it and handing it to the same
// writer directly. The difference is what the converter adds around development and writing.
//
//   build/bench/fcdl_converter_bench --benchmark_counters_tabular=true
//
// 2026-12-17, an 8-core machine under other builds (load 7), taskset -c 4-7, TORMAVEX_THREADS=4,
// minimum time 2 s: the converter upright 48 frames/s, the library's converter and the writer
// called directly 55 frames/s, development alone about 105; turned and mirrored 32, half size 78.

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fcdl/FcConverterFactory.h"
#include "fcdl/FcDstAvi.h"
#include "fcdl/HeaderLayout.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"
#include "jd_pkvd_fc/testing/JdFixture.h"
#include "ulvolib/Utility/ulvoException.h"

using namespace jd_pkvd_fc::testing;

namespace {

constexpr int kSide = 1024;
constexpr int kFramesPerOutput = 60;  // the AVI is restarted so the disk use stays small

struct Source {
  Source() {
    UseRegistry(registry.Path(), TVX_BIN_DIR);
    JdFixtureOptions o;
    o.deviceType = "jdr5";
    o.width = o.height = kSide;
    o.sensorWidth = kSide + 8;
    o.sensorHeight = kSide + 4;
    // One stored frame, converted again and again: the block list announces one output's worth.
    o.blocks = EvenBlocks(1, kFramesPerOutput, false);
    JdRecording probe(o);
    std::vector<std::array<uint16_t, 3>> bars;
    for (int i = 0; i < 8; ++i) bars.push_back({uint16_t(100 + 100 * i), uint16_t(800 - 90 * i), uint16_t(300 + 40 * i)});
    o.frames = {probe.Mosaic(bars)};
    rec = std::make_unique<JdRecording>(o);
    file = JdRecordingBuilder(o).Bytes();
  }
  TempDir registry;
  TempDir out;
  std::unique_ptr<JdRecording> rec;
  std::vector<uint8_t> file;
};

Source& TheSource() {
  static Source s;
  return s;
}

fcdl::FcConvParams MjpegParams(const std::string& folder) {
  fcdl::FcConvParams p;
  p.FcType = 2;
  p.FcFileType = 0;
  p.FcAviSoftMjpg = 1;
  p.FcAviFcc = fcdl::kFourCcMjpg;
  p.FcTxtOut = 0;
  p.outputFolder = folder;
  p.outputName = "bench.avi";
  return p;
}

struct Converter {
  Converter(const Source& s, int16_t angle, int16_t flip, uint32_t resize) {
    fcdl::FcConvParams p = MjpegParams(s.out.Path());
    p.FcResizeType = resize;
    made = fcdl::CreateFcConverter("jdr5", p, angle, flip);
    fcdl::CPkvHedBuf& h = made.converter->Header();
    size_t at = fcdl::FileU32(s.file.data(), fcdl::kHeaderLengthOffset);
    h.AddData(s.file.data(), static_cast<uint32_t>(at));
    h.AddData(s.file.data() + at, static_cast<uint32_t>(h.HeaderSize() - at));
    record = s.file.data() + h.FindSection("FRAM")->start;
    made.converter->Prepare();
    made.converter->BeginOutput();
  }
  fcdl::FcConverterMade made;
  const uint8_t* record = nullptr;
};

// The converter's step; args: angle, flip, resize type.
void BM_ConverterFrame(benchmark::State& state) {
  Source& s = TheSource();
  try {
    auto c = std::make_unique<Converter>(s, int16_t(state.range(0)), int16_t(state.range(1)), uint32_t(state.range(2)));
    int n = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(c->made.converter->ConvertFrame(0, 0, c->record, 0, false, false));
      if (++n % kFramesPerOutput == 0) {
        state.PauseTiming();
        c->made.converter->EndOutput();
        c = std::make_unique<Converter>(s, int16_t(state.range(0)), int16_t(state.range(1)), uint32_t(state.range(2)));
        state.ResumeTiming();
      }
    }
    c->made.converter->EndOutput();
  } catch (const ulvo::ulvoException& e) {
    state.SkipWithError(e.message.c_str());
    return;
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConverterFrame)->Args({0, 0, 0})->Args({90, 1, 0})->Args({0, 0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// The library's converter on the same frame; arg 1 also hands the bitmap to the writer.
void BM_LibraryFrame(benchmark::State& state) {
  Source& s = TheSource();
  const bool write = state.range(0) != 0;
  try {
    jd_pkvd_fc::JdSDCFc fc(s.rec->Sections(), 0, 1);
    fc.init();
    const auto& frame = s.rec->PackFrame(s.rec->options.frames[0]);
    std::vector<uint8_t> bits(size_t(kSide) * kSide * 3);
    fcdl::FrameHeader h;
    h.biWidth = kSide;
    h.biHeight = kSide;
    h.biBitCount = 24;
    h.biSizeImage = static_cast<uint32_t>(bits.size());
    const fcdl::FcConvParams p = MjpegParams(s.out.Path());
    auto writer = std::make_unique<fcdl::CFcDstMjpeg>(fcdl::FcDstParamsOf(p));
    if (write && writer->Open(kSide, kSide, kFramesPerOutput) < 0) throw ulvo::ulvoException("", 0, 0, 0, "open");
    int n = 0;
    for (auto _ : state) {
      fc.SetImage(frame);
      fc.conv(bits.data());
      if (!write) continue;
      benchmark::DoNotOptimize(writer->WriteFrame(0, 0, h, bits.data()));
      if (++n % kFramesPerOutput == 0) {
        state.PauseTiming();
        writer->Close();
        writer = std::make_unique<fcdl::CFcDstMjpeg>(fcdl::FcDstParamsOf(p));
        writer->Open(kSide, kSide, kFramesPerOutput);
        state.ResumeTiming();
      }
    }
    writer->Close();
  } catch (const ulvo::ulvoException& e) {
    state.SkipWithError(e.message.c_str());
    return;
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LibraryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
