// One text of each form the readers take.

#include <string>
#include <string_view>

#include "fuzz/common/FuzzSeeds.h"

namespace {

fuzz::Seed Text(const std::string& name, char selector, char arg, std::string_view text) {
  std::string s{selector, arg};
  s.append(text);
  return fuzz::TextSeed(name, s);
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace std::string_literals;
  return {
      Text("date-short", 0, 0, "24/03/14 10:20:30.123456789"),
      Text("date-long", 0, 8 | 2, "2024/03/14 10:20:30 123456789"),
      Text("date-block", 0, 5, "240314102030\x00" "123\x00" "456\x00" "789"s),
      Text("scan", 1, 0, "12/34 56:78\x00%2d/%2d %02d:%02d"s),
      Text("decimal", 1, 0, "  -12.5e3 "),
      Text("integer", 1, 0, " 9223372036854775807"),
      Text("size", 2, 0, "1280x1024"),
      Text("arrow", 2, 0, "12 -> 34"),
      Text("address", 2, 0, "192.168.001.010"),
      Text("frames", 2, 0, "1 5 -3 2147483648 7x"),
      Text("hex", 3, 0, "00FFa5c3"),
      Text("guid", 3, 0, "{6B29FC40-CA47-1067-B31D-00DD010662DA}"),
  };
}
