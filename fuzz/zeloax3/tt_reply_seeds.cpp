// Seeds: replies of each kind the camera sends, as its command side writes them.
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> Seeds() {
  auto reply = [](const std::string& text) { return std::to_string(text.size()) + " " + text; };
  return {
      TextSeed("set-ok", reply("'L' 'S' 3 5 \"L_MODE\" 24 0 \"OK\"\n")),
      TextSeed("inquiry-err", reply("'R' 'I' 4 5 \"R_GAIN\" 69 \"@ERR\" 3 \"refused\"\n")),
      TextSeed("frame-size", reply("'R' 'I' 5 5 \"R_CFSZ\" 64 2 1000 \"1000\" \"512x512\" 512 512 "
                                   "1024 1024 8192 0 0 0 0 0\n")),
      TextSeed("frame-size-row", reply("'R' 'I' 6 5 \"R_IFSZ\" 66 3 2000 \"2000\" \"1024x512\" 1024 "
                                       "512 0 0\n")),
      TextSeed("block", reply("'P' 'I' 7 5 \"P_SEGMENT_INFO\" 123 1 \"2024/01/02\" \"03:05:06\" "
                              "\"000\" 200 299 200 299 \"COMP\"\n")),
      TextSeed("play-range", reply("'P' 'I' 8 5 \"P_PLAYFRMRANGE\" 127 0 10 $32\n")),
      TextSeed("notification", reply("'L' 'N' 0 5 \"L_WARNING\" 55 $5 \"lens\" \"hot\"\n")),
      TextSeed("apirot", reply("'G' 'I' 9 5 \"G_APIROT\" 1 \"R\" 5 -7\n")),
      TextSeed("error", reply("'E' 97 \"L_MODE\" 3 5 24\n")),
  };
}

}  // namespace fuzz
