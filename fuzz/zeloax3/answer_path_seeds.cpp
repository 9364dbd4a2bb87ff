// Seeds: answer blocks as the camera's command pair sends them, one packet or several.
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "v3link/PacketList.h"
#include "v3link/V3Packet.h"

namespace fuzz {

namespace {

std::string Block(const std::vector<std::string>& texts) {
  v3link::CPacketList list(65535, 255);
  std::vector<v3link::CDatapPacketV3> packets;
  for (const std::string& text : texts) list.Append(v3link::CDatapPacketV3(text.c_str()));
  std::string block(70000, '\0');
  std::size_t written = 0;
  list.Serialize(block.data(), block.size(), written);
  block.resize(written);
  return block;
}

std::string Reply(const std::string& line) { return std::to_string(line.size()) + " " + line; }

}  // namespace

std::vector<Seed> Seeds() {
  return {
      TextSeed("inquiry", Block({Reply("'L' 'I' 1 5 \"L_MODE\" 24 \"READY\"\n")})),
      TextSeed("set-and-notice", Block({Reply("'G' 'S' 2 5 \"G_DTIME\" 5 0 \"OK\"\n"),
                                        Reply("'G' 'N' 0 5 \"G_DTIME\" 5 \"2024/01/02 03:04:05\"\n")})),
      TextSeed("error", Block({Reply("'E' 97 \"G_DTIME\" 3 5 5\n")})),
      TextSeed("error-with-command",
               Block({Reply("'E' 97 \"G_DTIME\" 0 24 'G' 'I' 12 5 \"G_DTIME\" 5\n")})),
      TextSeed("segments", Block({Reply("'P' 'I' 7 5 \"P_SEGMENT_INFO\" 123 1 \"2024/01/02\" "
                                        "\"03:05:06\" \"000\" 200 299 200 299 \"COMP\"\n"),
                                  Reply("'P' 'I' 8 5 \"P_SEGCNTSTS\" 120 2\n")})),
      TextSeed("empty", ""),
  };
}

}  // namespace fuzz
