// Camera tables as users keep them: comments, entries with and without an address, a head
// camera's fifth field, runs of commas and blank fields.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("TORMAVEX.tbl",
               "# cameras\n; old\n\nLeft,10.0.0.1,qv5 ,21\nHead,10.0.0.2,jdu5,7,1\n"
               "Gap,,10.0.0.3,qv1 ,3\nBlank, ,qva0,9\n ,10.0.0.4,qv5,4\r\n,,NoName\n"),
  };
}
