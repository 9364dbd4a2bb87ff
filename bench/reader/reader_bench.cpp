// Reads every frame of a generated WK recording (four blocks of 1280 × 1024 8-bit frames)
// through JdIPKVD::ReadFrame, and the same file with plain sequential reads of one frame
// length, and reports bytes per second for both.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace {

using namespace jd_pkvd_fc;
using testing::RecordBuilder;

constexpr uint32_t kWidth = 1280, kHeight = 1024, kFrame = kWidth * kHeight;
constexpr int kBlocks = 4, kPerBlock = 50;

struct Recording {
  testing::TempDir dir;
  std::string path;
  uint64_t frameData = 0;

  Recording() {
    RecordBuilder gen(768);
    gen.CommonHeader("GENP", 768, "WKGN").Chars(80, "wkx1").U8(346, 8);
    RecordBuilder play(3328);
    const size_t cond = 2928;
    play.CommonHeader("PLAY", 3328, "WKCM").U8(168, kBlocks).U8(169, kBlocks);
    for (int b = 0; b < kBlocks; ++b) {
      const size_t o = 1384 + 72 * static_cast<size_t>(b);
      play.BE16(o + 2, 1);
      for (size_t f : {4, 12, 20}) play.S32(o + f, 0).S32(o + f + 4, kPerBlock - 1);
    }
    play.BE32(cond + 4, 1000).BE16(cond + 8, kWidth).BE16(cond + 10, kHeight);
    play.BE16(cond + 16, kWidth).BE16(cond + 18, kHeight).BE32(cond + 52, kFrame).BE16(cond + 60, 8);
    RecordBuilder fpn(128);
    fpn.CommonHeader("FPNP", 128, "FPN4");
    std::vector<uint8_t> frames(static_cast<size_t>(kFrame) * kBlocks * kPerBlock);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<uint8_t>(i * 31);
    testing::PkvdFileBuilder f;
    f.Add("GENP", 0x50000, gen.Build()).Add("PLAY", 0x50000, play.Build());
    f.Add("FPNP", 0x50000, fpn.Build()).Add("FRAM", 0x50000, std::move(frames));
    path = f.WriteTo(dir.File("bench.pkv"));
    JdIPKVD probe(path, false);
    frameData = probe.GetFrameDataPosition();
  }
};

Recording& Shared() {
  static Recording r;
  return r;
}

void BM_ReadFrameByBlockAndFrame(benchmark::State& state) {
  Recording& rec = Shared();
  JdIPKVD reader(rec.path, false);
  for (auto _ : state) {
    for (int16_t b = 0; b < kBlocks; ++b)
      for (int32_t f = 0; f < kPerBlock; ++f) benchmark::DoNotOptimize(reader.ReadFrame(b, f));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrame * kBlocks * kPerBlock);
}

void BM_PlainSequentialRead(benchmark::State& state) {
  Recording& rec = Shared();
  std::vector<uint8_t> buffer(kFrame);
  const int fd = ::open(rec.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    state.SkipWithError("cannot open the recording");
    return;
  }
  for (auto _ : state) {
    ::lseek(fd, static_cast<off_t>(rec.frameData), SEEK_SET);
    for (int i = 0; i < kBlocks * kPerBlock; ++i)
      if (::read(fd, buffer.data(), kFrame) != static_cast<ssize_t>(kFrame)) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrame * kBlocks * kPerBlock);
}

BENCHMARK(BM_ReadFrameByBlockAndFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
