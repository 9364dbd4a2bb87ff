// The replay tests of the fuzz targets of one folder: `<program> [--seeds] <target> [folder...]`
// runs the named target's seeds and every input saved in the folders given (the reproducers of
// past findings) through its entry point. With --seeds the target must have seeds (the build
// passes it for targets made with some), so that seeds that cannot be found fail the run rather
// than being left out. A finding crashes or aborts the run; a clean run prints what it replayed.
//
// The build compiles each target's code with its entry points renamed after the target
// (LLVMFuzzerTestOneInput to tvx_replay_<target>_TestOneInput, LLVMFuzzerInitialize to
// tvx_replay_<target>_Initialize, fuzz::Seeds to fuzz::tvx_replay_<target>_Seeds) and exports
// those names from the program; the target is found by them.

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

using TestOneInputFn = int (*)(const uint8_t* data, size_t size);
using InitializeFn = int (*)(int* argc, char*** argv);
using SeedsFn = std::vector<fuzz::Seed> (*)();

struct ReplayTarget {
  TestOneInputFn testOneInput = nullptr;
  InitializeFn initialize = nullptr;  // null when the target has none
  SeedsFn seeds = nullptr;            // null when the target has no seeds
};

// The target's name as the build puts it into symbol names: characters other than letters,
// digits and '_' become '_', and a leading digit gets a '_' before it.
std::string ReplaySymbolStem(const std::string& name) {
  std::string stem;
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) stem += '_';
  for (const char c : name) stem += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
  return "tvx_replay_" + stem;
}

template <typename Fn>
Fn LookUpReplaySymbol(const std::string& symbol) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, symbol.c_str()));
}

ReplayTarget FindReplayTarget(const std::string& name) {
  const std::string stem = ReplaySymbolStem(name);
  const std::string seeds = stem + "_Seeds";
  ReplayTarget target;
  target.testOneInput = LookUpReplaySymbol<TestOneInputFn>(stem + "_TestOneInput");
  target.initialize = LookUpReplaySymbol<InitializeFn>(stem + "_Initialize");
  // fuzz::<seeds>() as the C++ ABI names it.
  target.seeds = LookUpReplaySymbol<SeedsFn>("_ZN4fuzz" + std::to_string(seeds.size()) + seeds + "Ev");
  return target;
}

void Run(const ReplayTarget& target, const std::vector<uint8_t>& bytes) {
  // A private copy sized exactly, so that reads past the end are caught where checked.
  std::vector<uint8_t> copy(bytes);
  target.testOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
  const bool needsSeeds = argc >= 2 && std::string(argv[1]) == "--seeds";
  if (needsSeeds) {
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s [--seeds] <fuzz target> [folder...]\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const ReplayTarget target = FindReplayTarget(name);
  if (target.testOneInput == nullptr) {
    std::fprintf(stderr, "%s: no fuzz target %s in this program\n", argv[0], name.c_str());
    return 2;
  }
  if (needsSeeds && target.seeds == nullptr) {
    std::fprintf(stderr, "%s: the seeds of fuzz target %s are not in this program\n", argv[0], name.c_str());
    return 2;
  }
  // The target sees the command line it would see as a program of its own: the program's name
  // and the folders.
  argv[1] = argv[0];
  --argc;
  ++argv;
  if (target.initialize != nullptr) target.initialize(&argc, &argv);
  std::size_t seeds = 0, saved = 0;
  if (target.seeds != nullptr) {
    for (const fuzz::Seed& seed : target.seeds()) {
      Run(target, seed.bytes);
      ++seeds;
    }
  }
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
      Run(target, bytes);
      ++saved;
    }
  }
  std::printf("%s: %zu seeds and %zu saved inputs replayed\n", name.c_str(), seeds, saved);
  return 0;
}
