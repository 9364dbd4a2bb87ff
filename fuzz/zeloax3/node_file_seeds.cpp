// Camera address files: units with head numbers and comments, a comment and a ';' line, CR LF
// line ends, a line without an address, a line of seven fields and a line over the limit.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::string longLine(300, 'n');
  const std::string texts[] = {
      "cam1 , jdu5 , 12 , 127.0.0.1 , 2 # head two\ncam2,jdu5,12,127.0.0.1,1\n",
      "# node file\n;old,jdt4,1,10.1.1.1\n\ncam,jd3,7,127.0.0.2,9\n",
      "a,jhq5,3,127.0.0.3,1\r\nb,jhq5,3,127.0.0.3,2\r\n",
      "noaddr,jdt4,4,,\nseven,jdp5,1,127.0.0.4,3,x,y\n",
      longLine + ",jdt4,1,127.0.0.5\nafter,jdt4,2,127.0.0.6",
  };
  std::vector<Seed> seeds;
  int i = 0;
  for (const std::string& text : texts)
    seeds.push_back(TextSeed("nodefile_" + std::to_string(i++), text));
  return seeds;
}
