// The seed writer of a fuzz target: stores its seeds as files of the corpus folder given on
// the command line (created when missing).

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/common/FuzzSeeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  int written = 0;
  for (const fuzz::Seed& seed : fuzz::Seeds()) {
    std::ofstream out(std::filesystem::path(argv[1]) / ("seed-" + seed.name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write seed %s\n", seed.name.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d seeds\n", written);
  return 0;
}
