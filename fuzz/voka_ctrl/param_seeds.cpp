// Lines of parameter writes as a client sends them: ranges, positions, rotations, shutters and
// frame rates, the trigger delay, modes and balances, each preceded by its id's place in the
// list and a state.

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/voka_ctrl/ParamHost.h"

namespace {

std::string Line(int id, int mode, const std::string& text) {
  size_t index = 0;
  while (fuzz::kParamIds[index] != id) ++index;
  return std::string(1, static_cast<char>(index)) + static_cast<char>(mode) + text + "\n";
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("ranges", Line(3012, 1, "0 -10 10") + Line(3047, 1, "0 -60 59") + Line(3001, 1, "-60") +
                             Line(1553, 1, "PLAY") + Line(3012, 1, "0 10 5")),
      TextSeed("camera", Line(2502, 2, "1500000") + Line(2026, 2, "333k") + Line(2033, 2, "50 1") +
                             Line(6202, 1, "12.5") + Line(6202, 1, "-1e300") + Line(2072, 1, "270 b") +
                             Line(1066, 2, "TRIG1 NEGA")),
      TextSeed("modes", Line(1502, 1, "VIEW") + Line(2021, 1, "SET") + Line(3021, 1, "SET") + Line(2057, 6, "ON") +
                            Line(1016, 1, "-1") + Line(2004, 1, "99999999999") + Line(1801, 1, "-5")),
  };
}
