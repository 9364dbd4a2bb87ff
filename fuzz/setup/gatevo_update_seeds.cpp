// Gatevo's settings: a setting naming the update file beside it (well formed, and with a wrong
// check value), one with CR LF and a second line, one naming a missing file, an empty one and one
// whose path is too long.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace std::string_literals;
  // The CRC-32 of the bytes 00 to 0f and ff is 0x1cadc5f0.
  const std::string logic = "KTRB-PLD\n00 01 02 03 04 05 06 07\n08090a0b0c0d0e0f\r\n\tFF\nEND 17 1cadc5f0\n";
  std::string damaged = logic;
  damaged[damaged.find("FF")] = 'E';
  return {TextSeed("setting_and_file", "update.pld\n\0\0"s + logic),
          TextSeed("damaged_file", "update.pld\0\0"s + damaged),
          TextSeed("crlf_second_line", "update.pld\r\nother.pld\r\n\0\0"s + logic),
          TextSeed("missing_file", "none.pld\n"),
          TextSeed("empty", ""),
          TextSeed("too_long", std::string(300, 'a') + "\n")};
}
