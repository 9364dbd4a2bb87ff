// Replies of the aux port and the debug shell as the V3 control hands them over: console output
// in pieces with its prompt, a line cut over two replies, aux-port texts for the JD camera and
// for another node.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace std::string_literals;
  const std::string dbg(1, static_cast<char>(3 << 1));
  const std::string aux(1, static_cast<char>((3 << 1) | 1));
  const std::string auxOther(1, static_cast<char>((1 << 1) | 1));
  return {TextSeed("console", dbg + "jdt4 version 1.20\n> " + "\0"s + dbg + "mode\nREADY\n> "),
          TextSeed("cut_line", dbg + "unknown com" + "\0"s + dbg + "mand: xyz\n"),
          TextSeed("aux", aux + "OK 12 34" + "\0"s + auxOther + "E1" + "\0"s + aux + ""),
          TextSeed("mixed", aux + "STATUS\r\n" + "\0"s + dbg + "echo a\n\n" + "\0"s + dbg + "> ")};
}
