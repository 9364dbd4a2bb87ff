// A diagnostician's camera table: JD cameras, one without an address, a camera of another
// series, a comment and a line of five fields.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::string table =
      "# cameras\n"
      "front,192.168.0.10,jdt4,12\n"
      "noaddr,,jdzr5,3\n"
      "side,10.0.0.2,qv5 ,4\n"
      "unit,10.0.0.3,jdp5,5,1\n"
      "back,10.0.0.4,jdzr3,6\n";
  return {{"table.tbl", std::vector<std::uint8_t>(table.begin(), table.end())}};
}
