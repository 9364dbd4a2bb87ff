// Coordinates files of both layouts: the current one with gaps, reference columns and colours,
// and the older measurement-log one.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("current.csv",
               "Frame No.,Time,X,Y,X0,Y0,Block No.,Point No.,Status,2026/03/16,14:30:05,cam1,640,480,1.50,2.50,R,G,B\n"
               "5,0.005,10.00,20.00,1.00,2.00,1,0,1,,,,,,3.00,4.00,,,\n"
               "5,0.005,11.00,21.00,1.00,2.00,1,2,0\n"
               "7,0.007,12.00,22.00,0.00,0.00,2,1,1,,,,,,,,10,20,30\n"),
      TextSeed("older.csv", "Frame No.,Time,X,Y,X0,Y0,2026/01/02,03:04:05,camA\n1,0.001,5.00,6.00,0.00,0.00\n"
                            "2,0.002,7.50,8.25,1.00,1.00\n"),
  };
}
