// Command lines (a file, several files, a switch) and a saved bar layout.

#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/src/BarLayout.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace std::string_literals;
  std::vector<Seed> seeds = {
      TextSeed("one-file", "\0Pelmora\0/data/take 1.pkv"s),
      TextSeed("files", "\0Pelmora\0a.pkv\0\0relative/b.pkv\0" "\xE6\x97\xA5.pkv"s),
      TextSeed("switch", "\0Pelmora\0/p\0a.pkv"s),
      TextSeed("versions", "\0" "1.3.2.0\0" "1.3.10"s),
  };
  pelmora::detail::BarLayout layout;
  layout.bars = {{100, true, false, pelmora::detail::DockSide::Top, 0, 0, 400, 30},
                 {101, false, true, pelmora::detail::DockSide::Left, 50, 60, 200, 300}};
  layout.state = "AAAA/wAAAAD9AAAAAA==";
  const std::string path = fuzz::TempFolder() + "/seed-layout.ini";
  pelmora::detail::SaveBarLayout(path, pelmora::kBarStateProfile, layout);
  Seed saved{"layout.ini", {1}};
  const std::vector<uint8_t> bytes = fuzz::FileBytes(path);
  saved.bytes.insert(saved.bytes.end(), bytes.begin(), bytes.end());
  seeds.push_back(std::move(saved));
  return seeds;
}
