// The camera texts of the value classes' tables: keyword settings, windows, display modes,
// LUT blocks, chip selections, WK-1 lists, shutter texts and number texts.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "ON CENTER",
      "  on full high 5 ",
      "OFF FULL  7",
      "TRIG1 POSI NEGA",
      "TRIG1  POSI NEGA",
      "EST1 NEGA POSI",
      "RATE 70000 1",
      "10 20 640 480 2 2",
      "2/0 1920 1080 32 60/1 1280 720 32 60",
      "100 200 300",
      "2 1 100 3 50",
      "128,3,10 20 30 ",
      "1 00000101",
      "1 0000012",
      "1,2,10 20 30 11 21 31 ",
      "0,ON,1,0 0 640 480 ",
      "0,OFF,0,",
      "3,10 20 30",
      "-1 10 0",
      "1064 1000 500 250",
      "1/30",
      "1280x1024",
      "1.9",
      " qv8 ",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("value" + std::to_string(n++), text));
  return seeds;
}
