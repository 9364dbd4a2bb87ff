// Feeds arbitrary bytes as the camera table file, then saves and loads the table again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "common/CameraTable.h"

namespace {

// The private temporary folder of this process, removed at exit.
const std::string& scratchFolder() { return fuzz::TempFolder(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = scratchFolder() + "/TORMAVEX.tbl";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  pelmora::CTormavexJdTbl table;
  if (!table.Load(file)) return 0;
  if (table.Save(file)) {
    pelmora::CTormavexJdTbl again;
    if (!again.Load(file)) std::abort();
  }
  return 0;
}
