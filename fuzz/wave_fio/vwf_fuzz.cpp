// Feeds arbitrary bytes as a VWF file: the open, then every read of blocks, items, ranges and
// properties that the host can ask for. What opens must answer every read within its sizes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "addin/wave_fio/WAFile.h"
#include "fuzz/common/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  auto file = fiowvwf::WAFile::Open(path);
  if (!file) return 0;
  std::vector<uint8_t> buffer;
  for (int i = 0; i < file->BlockCount(); ++i) {
    const fiowvwf::KeptBlock* block = file->Block(i);
    if (block == nullptr || block->bytes.size() < 128) std::abort();
    const int bytes = file->BlockDataSize(i);
    // Sizes come from a file that has that many bytes.
    if (bytes < 0 || static_cast<size_t>(bytes) > size + block->bytes.size()) std::abort();
    if (bytes > 0) {
      buffer.assign(static_cast<size_t>(bytes), 0);
      if (!file->ReadBlockData(i, buffer.data())) std::abort();
    }
    for (int channel = -1; channel <= static_cast<int>(block->channels) && channel < 4; ++channel) {
      for (const double t : {-1.0e300, -0.5, 0.0, 0.001, 1.0e300}) {
        const int range = file->RangeSize(i, channel, t, t + 0.01);
        if (range < 0 || range % 8 != 0 || static_cast<size_t>(range) > size) std::abort();
        if (range > 0) {
          std::vector<double> values(static_cast<size_t>(range) / 8);
          if (!file->ReadRange(i, channel, t, t + 0.01, values.data())) std::abort();
        }
      }
    }
  }
  for (int i = 0; i < file->ItemCount(); ++i) {
    const auto* item = file->Item(i);
    if (item == nullptr || item->size() < 176 || item->size() > size) std::abort();
  }
  for (const auto& section : file->Sections()) {
    for (const auto& [key, value] : section.entries) {
      (void)fiowvwf::GetLongProperty(file->Sections(), section.name, key, 0);
      (void)fiowvwf::GetDoubleProperty(file->Sections(), section.name, key, 0.0);
    }
  }
  return 0;
}
