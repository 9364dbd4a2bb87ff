// Feeds arbitrary bytes as a luminance-encoding table file. A table is taken only with exactly
// 4096 entries; a refused file leaves the table as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "pelmora/pkvdfiles/LutTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<uint16_t> values(3, 9);
  const std::string error = pelmora::ReadLutTable(in, values);
  if (error.empty() ? values.size() != pelmora::kLutEntries : values != std::vector<uint16_t>(3, 9)) std::abort();
  return 0;
}
