// The information file beside a converted AVI and the AVI's own text, as the writers leave them,
// each alone and both.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::string stream =
      "; Recording ------------------------\nCamera : JDR5\nRec_Time: 24/03/05 06:07:08.009000\n"
      "; File Information ------------------------\nFile Type : AVI\nFrame_Rate: 250\n"
      "Conversion Range : 0  -> 99\nTrigger Frame : 5\nVideo codec : MJPG\n";
  const std::string file =
      "File Type : PKV\nFrame_Rate: 1000\nFile T0 : 3\nTrigger Frame : 9\nBlock(1) : 240305060708 0..99\n"
      "Event(1) : 12\nTopFrame: 0\nBottomFrame: 99\n";
  return {TextSeed("both", file + std::string(1, '\0') + stream), TextSeed("stream-only", std::string(1, '\0') + stream),
          TextSeed("file-only", file)};
}
