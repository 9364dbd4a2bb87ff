// The replay test of a fuzz target: runs the target's seeds and every input saved in the
// folders given on the command line (the reproducers of past findings) through its entry
// point. A finding crashes or aborts the run; a clean run prints what it replayed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(TVX_FUZZ_SEEDS)
#include "fuzz/common/FuzzSeeds.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void Run(const std::vector<uint8_t>& bytes) {
  // A private copy sized exactly, so that reads past the end are caught where checked.
  std::vector<uint8_t> copy(bytes);
  LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::size_t seeds = 0, saved = 0;
#if defined(TVX_FUZZ_SEEDS)
  for (const fuzz::Seed& seed : fuzz::Seeds()) {
    Run(seed.bytes);
    ++seeds;
  }
#endif
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[i], ec)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::fprintf(stderr, "replaying %s\n", file.filename().c_str());
      Run(bytes);
      ++saved;
    }
  }
  std::printf("%zu seeds and %zu saved inputs replayed\n", seeds, saved);
  return 0;
}
