// Frames per second of PkvdConv's numbered-image destinations and sources at 1024 x 1024: a
// 24-bit frame written as a BMP, JPEG and TIFF sequence through the destination converters, and
// the sequences read back through the source converters, each beside a plain write (and read)
// of the same bytes into as many numbered files. The plain runs are what the file system costs;
// the gap to them is the converters' own work (coding, row order, headers, checks).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/converters/ConverterFromSeq.h"
#include "pkvdconv/converters/ConverterToSeq.h"
#include "platform/gdi/Dib.h"

namespace {

namespace gdi = platform::gdi;

constexpr int kSide = 1024;
constexpr int kFrames = 16;

struct Setup {
  std::string folder;
  std::vector<uint8_t> frame;  // one packed 24-bit bitmap

  Setup() {
    char tmpl[] = "/tmp/tvx-sequence-bench-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (made == nullptr) std::abort();
    folder = made;
    gdi::Dib dib(kSide, kSide, 24);
    // A picture with detail, so that the JPEG coder has work of a real frame.
    for (int y = 0; y < kSide; ++y) {
      uint8_t* row = dib.bits() + dib.stride() * static_cast<size_t>(y);
      for (int x = 0; x < kSide; ++x) {
        row[3 * x] = static_cast<uint8_t>(x + y);
        row[3 * x + 1] = static_cast<uint8_t>((x * 7) ^ (y * 3));
        row[3 * x + 2] = static_cast<uint8_t>(y + ((x * y) >> 9));
      }
    }
    frame = dib.toPacked();
  }
  ~Setup() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

std::string NumberedFile(const std::string& folder, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "/plain_%08d.raw", n);
  return folder + name;
}

// ---- writing ----

template <class Destination>
void WriteSequence(benchmark::State& state, const char* name) {
  Setup& s = Shared();
  const std::string folder = s.folder + "/" + name;
  pkvdconv::CConvParam parameters;  // defaults: colour, JPEG quality 7500
  Destination destination;
  destination.SetParameters(parameters);
  if (!destination.Open(folder)) {
    state.SkipWithError("the sequence folder cannot be made");
    return;
  }
  destination.SetOutputRange(0, kFrames - 1);
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n)
      if (!destination.WriteFrame(n, s.frame.data(), static_cast<uint32_t>(s.frame.size()))) {
        state.SkipWithError("a frame was not written");
        return;
      }
  }
  destination.Close();
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * kFrames * static_cast<int64_t>(s.frame.size()));
}

void BM_WriteBmpSequence(benchmark::State& state) { WriteSequence<pkvdconv::ConverterToBmp>(state, "bmp"); }
void BM_WriteJpegSequence(benchmark::State& state) { WriteSequence<pkvdconv::ConverterToJpeg>(state, "jpeg"); }
void BM_WriteTiffSequence(benchmark::State& state) { WriteSequence<pkvdconv::ConverterToTiff>(state, "tiff"); }

void BM_PlainWrite(benchmark::State& state) {
  Setup& s = Shared();
  const std::string folder = s.folder + "/plain";
  std::filesystem::create_directories(folder);
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) {
      const int fd = ::open(NumberedFile(folder, n).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0 || ::write(fd, s.frame.data(), s.frame.size()) != static_cast<ssize_t>(s.frame.size())) {
        state.SkipWithError("a plain file was not written");
        if (fd >= 0) ::close(fd);
        return;
      }
      ::close(fd);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * kFrames * static_cast<int64_t>(s.frame.size()));
}

// ---- reading (the folders the writers left) ----

template <class Source>
void ReadSequence(benchmark::State& state, const char* name) {
  Setup& s = Shared();
  Source source("");
  source.Open(s.folder + "/" + name);
  if (source.Files().size() != static_cast<size_t>(kFrames)) {
    state.SkipWithError("no sequence to read (run the writer first)");
    return;
  }
  std::vector<uint8_t> buffer(s.frame.size() + 4096);
  for (auto _ : state) {
    for (const auto& [number, file] : source.Files()) {
      int32_t frame = number;
      uint32_t size = static_cast<uint32_t>(buffer.size());
      if (!source.ReadFrame(frame, buffer.data(), size)) {
        state.SkipWithError("a frame was not read");
        return;
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * kFrames * static_cast<int64_t>(s.frame.size()));
}

void BM_ReadBmpSequence(benchmark::State& state) { ReadSequence<pkvdconv::ConverterFromBmp>(state, "bmp"); }
void BM_ReadJpegSequence(benchmark::State& state) { ReadSequence<pkvdconv::ConverterFromJpeg>(state, "jpeg"); }
void BM_ReadTiffSequence(benchmark::State& state) { ReadSequence<pkvdconv::ConverterFromTiff>(state, "tiff"); }

void BM_PlainRead(benchmark::State& state) {
  Setup& s = Shared();
  const std::string folder = s.folder + "/plain";
  std::vector<uint8_t> buffer(s.frame.size());
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) {
      const int fd = ::open(NumberedFile(folder, n).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size())) {
        state.SkipWithError("no plain file to read (run the plain write first)");
        if (fd >= 0) ::close(fd);
        return;
      }
      ::close(fd);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * kFrames * static_cast<int64_t>(s.frame.size()));
}

// Registered in this order: each reader finds the files its writer left.
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBmpSequence)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteJpegSequence)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteTiffSequence)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBmpSequence)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadJpegSequence)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTiffSequence)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
