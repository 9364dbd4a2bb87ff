// A camera table written by the class: cameras of several series, with and without heads.

#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "common/CameraTable.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  pelmora::CTormavexJdTbl table;
  const char* const types[][3] = {{"front", "192.168.0.10", "jdr5"}, {"side", "192.168.0.11", "qv5 "},
                                  {"top", "10.0.0.2", "wk1 "}, {"lab", "10.0.0.3", "voka"}};
  int n = 0;
  for (const auto& t : types) {
    pelmora::CTormavexJdtblParam p;
    p.name = t[0], p.ipAddress = t[1], p.devType = t[2], p.cid = "CID" + std::to_string(n);
    p.camNo = n, p.camNoText = std::to_string(n), p.flag = n & 1, p.reachable = 1;
    p.SetHeadKind(n + 1);
    p.id = "H" + std::to_string(100 + n);
    table.entries.push_back(p);
    ++n;
  }
  const std::string path = fuzz::TempFolder() + "/seed-TORMAVEX.tbl";
  std::vector<Seed> seeds;
  if (table.Save(path)) seeds.push_back({"table.tbl", fuzz::FileBytes(path)});
  return seeds;
}
