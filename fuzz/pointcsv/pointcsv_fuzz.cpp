// Feeds arbitrary bytes as a coordinates file: the header check, a load (both layouts) and a
// save that writes back what was read.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "pelmora/pointdata/TotalFrameData.h"

namespace {

// The private temporary folder of this process, removed at exit.
const std::string& scratchFolder() { return fuzz::TempFolder(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const std::string folder = scratchFolder();
  // Backups of converted files pile up otherwise.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove(entry.path(), ec);
  const std::string file = folder + "/points.csv";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    (void)pelmora::CTotalFrameData::CheckCsvHeader(file, "item", 640, 480);
  } catch (...) {
  }
  pelmora::CTotalFrameData points;
  points.SetPath(file);
  if (points.Load()) (void)points.Save();
  return 0;
}
