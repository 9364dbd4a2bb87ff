// Feeds arbitrary bytes as a luminance-encoding table file read from disk as the recorded-file
// frame loads it (ReadLutTableFile), and a table taken written back as the frame saves it
// (WriteLutTableFile) and read once more.
//
// Checked: a refused file leaves the table as it was and says why; a taken one holds 4096
// entries, and written and read again it is the same table.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/pkvdfiles/LutTableFile.h"

namespace {

void LutFileCheck(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::TempFile("table.lut", data, size);
  std::vector<uint16_t> values(3, 9);
  const std::string error = pelmora::ReadLutTableFile(path, values);
  if (!error.empty()) {
    LutFileCheck(values == std::vector<uint16_t>(3, 9));
    return 0;
  }
  LutFileCheck(values.size() == static_cast<size_t>(pelmora::kLutEntries));
  const std::string copy = fuzz::TempFolder() + "/table-written.lut";
  LutFileCheck(pelmora::WriteLutTableFile(copy, values.data(), static_cast<int>(values.size())).empty());
  std::vector<uint16_t> again;
  LutFileCheck(pelmora::ReadLutTableFile(copy, again).empty() && again == values);
  return 0;
}
