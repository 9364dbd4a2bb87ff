// One frame of a save of the camera memory: the black-level correction and crop of a 594,800-
// byte raw record with its black record (296,640 bytes out), and the same with the write into a
// version-4 file, as SaveRawFrame runs it once per frame. The raw samples are spread over the
// whole 16-bit range, so that they fall into the curves' segments at random. The aim is at most 2 ms per frame on
// one core, so that a save stays bound by the camera link (a record takes longer to arrive).
// Bytes per second are frame-record bytes read.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "voka_ctrl/AplRecord.h"
#include "voka_ctrl/CameraBlocks.h"
#include "voka_ctrl/FrameCorrection.h"
#include "voka_ctrl/WV4Pkvd.h"

namespace {

using namespace voka_ctrl;

constexpr int kFramesPerFile = kMemoryFrames;

std::vector<uint8_t> Record(uint32_t seed, int16_t bias) {
  std::vector<uint8_t> r(kFrameRecordBytes, 0);
  PutLe16(r.data(), FrameHead::kWidth, 360);
  PutLe16(r.data(), FrameHead::kHeight, 412);
  uint32_t x = seed;
  for (size_t i = 0; i < size_t{360} * 412; ++i) {
    x = x * 1664525u + 1013904223u;
    PutLe16(r.data(), FrameHead::kSamples + 2 * i, static_cast<uint16_t>(bias < 0 ? x >> 16 : (x >> 25) + bias));
  }
  return r;
}

// Curves with five different segments in every column group, as a camera's are.
std::vector<uint8_t> Settings() {
  std::vector<uint8_t> s(kSetBytes, 0);
  for (int g = 0; g < 3; ++g) {
    const size_t group = Setd::kCalibration + 8 + 260 * size_t(g);
    PutLe16(s.data(), group, static_cast<uint32_t>(g));
    for (int r = 0; r < 8; ++r) {
      const size_t row = group + 4 + 32 * size_t(r);
      PutLe16(s.data(), row, static_cast<uint32_t>(r));
      for (size_t k = 0; k < 5; ++k) {
        PutLe16(s.data(), row + 2 + 2 * k, 1000 + 30 * uint32_t(k) + 10 * uint32_t(r));
        PutLe16(s.data(), row + 22 + 2 * k, static_cast<uint16_t>(-40 - 600 * int(k)));
        if (k < 4) PutLe16(s.data(), row + 12 + 2 * k, 16000 * uint32_t(k + 1));
      }
    }
  }
  return s;
}

struct Save {
  Save() : raw(Record(1, -1)), black(Record(2, -20)), settings(Settings()) {
    const char* shm = "/dev/shm";
    folder = (std::filesystem::exists(shm) ? std::string(shm) : std::filesystem::temp_directory_path().string()) +
             "/voka-save-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    CV4Settings s;
    s.saveEnd = s.plyEnd = kFramesPerFile - 1;
    FillAplRecord(s, apl.data());
    PutLe16(defects.data(), 16, 1);
  }
  ~Save() {
    writer.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // A fresh file after every full memory's worth of frames, so that the file stays the size of a save.
  CWV4Pkvd& Writer() {
    if (!writer || writer->FramesWritten() == kFramesPerFile) {
      writer.reset();
      CV4SaveSources src{apl.data(), cinfo.data(), raw.data() + FrameHead::kHead, raw.data() + FrameHead::kInfo,
                         settings.data() + Setd::kHeadBlock, defects.data(), settings.data() + Setd::kCalibration};
      writer = std::make_unique<CWV4Pkvd>(folder + "/memory.pkv", src);
      if (writer->WriteHead() == 0) std::abort();
    }
    return *writer;
  }

  std::vector<uint8_t> raw, black, settings;
  std::array<uint8_t, kAplBytes> apl{};
  std::array<uint8_t, 48> cinfo{};
  std::array<uint8_t, kDefectBlockBytes> defects{};
  std::string folder;
  std::unique_ptr<CWV4Pkvd> writer;
};

void BM_CorrectFrame(benchmark::State& state) {
  Save save;
  CorrectionTables tables;
  LoadCorrectionTables(save.settings.data() + Setd::kCalibration, 0, tables);
  const CFrameCorrector corrector(tables);  // prepared once per save, as the writer does
  std::vector<uint8_t> out(kSavedFrameBytes);
  for (auto _ : state) {
    if (!corrector.Correct(save.raw.data(), kFrameRecordBytes, save.black.data(), kFrameRecordBytes, out.data()))
      std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrameRecordBytes);
}
BENCHMARK(BM_CorrectFrame)->Unit(benchmark::kMillisecond);

void BM_CorrectAndWriteFrame(benchmark::State& state) {
  Save save;
  for (auto _ : state) {
    state.PauseTiming();
    CWV4Pkvd& w = save.Writer();
    state.ResumeTiming();
    if (w.WriteFrame(save.raw.data(), save.black.data()) == 0) std::abort();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrameRecordBytes);
}
BENCHMARK(BM_CorrectAndWriteFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
