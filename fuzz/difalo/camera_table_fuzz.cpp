// Feeds arbitrary bytes as the diagnostician's camera table file (TORMAVEXjd.tbl), keeps only
// the cameras whose code begins with "jd" (what its dialogs list and write back), saves and
// loads the table again: the lines it kept must come back as kept lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/CameraTable.h"
#include "fuzz/common/FuzzTemp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz::TempFolder() + "/TORMAVEXjd.tbl";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  pelmora::CTormavexJdTbl table(pelmora::CTormavexJdTblRules::Diagnostician());
  if (!table.Load(file)) return 0;
  std::vector<pelmora::CTormavexJdtblParam> jd;
  for (const auto& e : table.entries)
    if (e.devType.compare(0, 2, "jd") == 0) jd.push_back(e);
  table.entries = jd;
  if (!table.Save(file)) return 0;
  pelmora::CTormavexJdTbl again(pelmora::CTormavexJdTblRules::Diagnostician());
  if (!again.Load(file)) std::abort();
  if (again.heldLines.size() != table.heldLines.size()) std::abort();
  return 0;
}
