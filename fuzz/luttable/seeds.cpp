// Luminance-encoding tables: a whole table as the recorded-file frame writes it, the same with
// CRLF line ends and blanks before the entries, one entry out of range, and a table one line
// short.

#include <string>

#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/pkvdfiles/LutTableFile.h"

namespace {

std::string Table(int entries, const char* lineEnd, const char* before, int outOfRangeAt) {
  std::string text = std::to_string(pelmora::kLutEntries) + lineEnd;
  for (int i = 0; i < entries; ++i) {
    const int value = i == outOfRangeAt ? 65536 : (i * 16) & 0xffff;
    text += before + std::to_string(value) + lineEnd;
  }
  return text;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  const int n = pelmora::kLutEntries;
  return {
      TextSeed("table", Table(n, "\n", "", -1)),
      TextSeed("table-crlf", Table(n, "\r\n", "  ", -1)),
      TextSeed("value-out-of-range", Table(n, "\n", "", 1000)),
      TextSeed("one-line-short", Table(n - 1, "\n", "", -1)),
  };
}
