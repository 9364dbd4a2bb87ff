// WK dialog files as the dialog writes them, each behind the byte that picks its loader, and
// broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "\x00" "4,2,1 2 3,7 8 9\r\n0,1,5 6 7",
      "\x00" "1,0\n2,0",
      "\x00" "4,3,1 2 3\r\n0,0",
      "\x01" "3\r\n100\r\n200\r\n300\r\n",
      "\x01" "9\r\n1\r\n",
      "\x02" "500\r\nON\r\n2\r\n0,0,1024,256\r\n0,512,1024,256\r\n",
      "\x02" "1\r\nOFF\r\n4294967295\r\n",
      "\x03" "3\r\n0\r\n16\r\n4095\r\n",
      "\x03" "200\r\n1\r\n2\r\n",
      "\x03" "4097\r\n",
      // Lists without entries read back as written; a carriage return inside a LUT line is refused.
      "\x01" "0\r\n",
      "\x02" "481\r\nOFF\r\n0\r\n",
      "\x03" "2\r\n1\r2\r\n",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) {
    // The picking byte of the first text is a zero: keep it.
    const std::string body(text[0] == '\0' ? std::string(1, '\0') + (text + 1) : std::string(text));
    seeds.push_back(TextSeed("wkfile" + std::to_string(n++), body));
  }
  return seeds;
}
