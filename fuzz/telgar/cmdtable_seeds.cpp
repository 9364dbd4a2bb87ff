// The installed table's form, with quoted cells, carriage returns, a row without a name and
// numbers with signs and trailing text.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("table.csv", "0,CAMSTATE\n1,CAM_MODE\n51,TRS_MODE\n63,DISP_OUT\n1001,SERIALID\n"),
      TextSeed("quoted.csv", "\"51\",\"TRS,MODE\"\r\n300,\"\"\n,\n"),
      TextSeed("odd.csv", "1\n+63x,DISP_OUT,extra\n-1,minus\n\n\n1199"),
  };
}
