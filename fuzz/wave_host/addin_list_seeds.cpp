// Scripts of three add-ins as the host's handshake reads them: all playing along with wave-file,
// acquisition and other tables, one refusing each step in turn, and ones that write back other
// interface versions, no name or no procedures.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

// One add-in's script: AddinMain, bind, info, export (with the table's entries), import, init,
// term, each step's byte(s) in the order the add-in reads them.
std::vector<uint8_t> AddinScript(uint8_t main, uint8_t bind, uint8_t info, uint8_t exportHow, uint8_t entries,
                                 uint8_t kind, uint8_t init) {
  std::vector<uint8_t> s = {main, bind, info, exportHow};
  if (exportHow % 4 != 0) {
    s.push_back(entries);
    for (int i = 0; i < entries % 48; ++i) s.push_back(1);
    s.push_back(0);     // tag: the wave-file one
    s.push_back(kind);  // kind
  }
  s.push_back(1);     // import
  s.push_back(init);  // init (the kind from its low bits)
  s.push_back(1);     // term
  return s;
}

std::vector<uint8_t> AddinListSeed(const std::vector<std::vector<uint8_t>>& scripts) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(scripts[0].size()), static_cast<uint8_t>(scripts[1].size())};
  for (const auto& s : scripts) bytes.insert(bytes.end(), s.begin(), s.end());
  return bytes;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  const auto good = [](uint8_t kindPick, uint8_t initPick) { return AddinScript(0, 0, 0, 1, 21, kindPick, initPick); };
  return {
      {"three_playing_along", AddinListSeed({good(0, 0), good(1, 1), good(3, 2)})},
      {"refusals", AddinListSeed({AddinScript(1, 0, 0, 1, 21, 0, 0), AddinScript(0, 1, 0, 1, 21, 0, 0),
                                  AddinScript(0, 0, 1, 1, 21, 0, 0)})},
      {"failed_steps", AddinListSeed({AddinScript(0, 0, 0, 0x41, 5, 1, 8), AddinScript(0, 0, 0, 0, 0, 0, 0),
                                      AddinScript(0, 0, 0x10 | 0x20 | 0x40 | 0x80, 1, 3, 0, 0)})},
      {"versions_and_names", AddinListSeed({AddinScript(0x10, 0, 2, 1, 2, 0, 0), AddinScript(0x20, 0, 4, 1, 1, 0, 1),
                                            AddinScript(0x08, 2, 8, 1, 40, 2, 3)})},
  };
}
