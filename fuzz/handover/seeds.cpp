// Hand-over messages of one file, several files (one with non-ASCII characters) and none.

#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/shell/SingleInstance.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  const std::vector<std::vector<std::string>> lists = {
      {"/data/take 1.pkv"}, {"/a.pkv", "/b/c.avi", "/d/\xE6\x97\xA5\xE6\x9C\xAC.pkv"}, {}};
  int n = 0;
  for (const auto& files : lists) {
    const QByteArray bytes = pelmora::SingleInstance::EncodeHandOver(files);
    seeds.push_back({"handover" + std::to_string(n++), {bytes.begin(), bytes.end()}});
  }
  return seeds;
}
