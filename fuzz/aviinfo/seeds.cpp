// An AVI's information text and the information file beside it, as the writers leave them.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::string avi =
      "; Recording ------------------------\nCamera : JDR5\n; File Information ------------------------\n"
      "File Type : AVI\nFrame_Rate: 250\nConversion Range : 0 TO 99\nTrigger Frame : 5\nVideo codec : MJPG\n";
  const std::string file =
      "File Type : PKV\nFile T0 : 3\nFile T0 2 : 4\nTrigger Frame : 9\nBlock(1) : 240305060708 0..99\n"
      "Event(1) : 12\n";
  std::string both = avi;
  both.push_back('\0');
  both += file;
  return {TextSeed("avi-and-file.txt", both), TextSeed("avi-only.txt", avi)};
}
