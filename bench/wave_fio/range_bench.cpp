// One channel of a 16-channel, 1,000,000-sample block read as a range (rows read and the
// channel's values picked out), beside a plain read of the same 128 MB of rows.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "addin/wave_fio/WAFile.h"
#include "addin/wave_fio/tests/VwfFixture.h"

namespace {

using namespace fiowvwf::test;

constexpr std::uint32_t kChannels = 16;
constexpr std::uint32_t kSamples = 1000000;
constexpr std::uint32_t kRate = 100000;

// The file, written once into a private temporary folder.
const std::string& BenchFile() {
  static TempFolder dir;
  static const std::string path = [] {
    const std::string p = dir / "bench.vwf";
    WriteFile(p, MakeFile({MakeBlock({0, kChannels, kRate, 0, kSamples, "dev", {}})}, {}, ""));
    return p;
  }();
  return path;
}

void RangeReadOneChannel(benchmark::State& state) {
  auto file = fiowvwf::WAFile::Open(BenchFile());
  if (!file) {
    state.SkipWithError("the file did not open");
    return;
  }
  std::vector<double> values(kSamples);
  const double t1 = static_cast<double>(kSamples - 1) / kRate;
  for (auto _ : state) {
    if (!file->ReadRange(0, 5, 0.0, t1, values.data())) state.SkipWithError("range read failed");
    benchmark::DoNotOptimize(values.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{8} * kChannels * kSamples);
}

void PlainReadOfTheRows(benchmark::State& state) {
  const std::string& path = BenchFile();
  const std::size_t bytes = std::size_t{8} * kChannels * kSamples;
  const off_t offset = 32 + 96 + 160 * kChannels;
  std::vector<unsigned char> rows(bytes);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes) {
      const ssize_t n = ::pread(fd, rows.data() + done, bytes - done, offset + static_cast<off_t>(done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    if (done != bytes) state.SkipWithError("plain read failed");
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

BENCHMARK(RangeReadOneChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadOfTheRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
