// Replies on the command connection for both camera families: inquiry and set replies, a
// notification, time-stamp answers, a refusal and error replies that quote the refused command
// (one with escaped quotes inside).

#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/zelov56/TtReplySeed.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::string stamp =
      "\"1\" \"0\" \"5\" \"0102\" \"0304\" \"0506\" \"0708\" \"090A\" \"0B0C\" \"0D0E\" \"0F10\" \"1112\" \"1314\" "
      "\"1516\" \"1718\" \"191A\" \"1B1C\" \"1D1E\" \"1F20\"";
  const std::string replies[] = {
      TtReply('L', 'I', "L_MODE", 2, "\"VIEW\""),
      TtReply('L', 'S', "L_MODE", 2, "0 \"OK\""),
      TtReply('R', 'I', "R_CFSZ", 1, "\"3\" \"0\" \"2000\" \"1\" \"1280\" \"1024\" \"1280\" \"1024\" \"0\" \"0\" \"0\" "
                                     "\"0\" \"0\" \"0\""),
      TtReply('P', 'I', "P_BLOCK_INFO", 9, "\"0\" \"24/01/02\" \"03:04:05\" \"000\" \"0\" \"99\" \"0\" \"99\" \"0\" \"49\" "
                                           "\"COMP\""),
      TtReply('P', 'I', "P_TMSDAT", 42, stamp),
      TtReply('L', 'N', "L_ATTENTION", 5, "\"0000000000000002\" 0 0 \"24/01/02 03:04:05.000000\" \"ARM\""),
      TtReply('R', 'S', "R_GAIN", 10, "3 \"refused\""),
      TtReply('R', 'I', "R_IFSZ", 2, "\"@ERR\" 2 \"no such index\""),
      "40 'E' 99 \"ERROR\" \"'L' 'I' 7 5 \\\"L_MODE\\\" 2\"\r",
      "52 'E' 99 \"ERROR\" \"'R' 'S' 9 5 \\\"R_GAIN\\\" 10 \\\"5\\\"\"\r",
      "44 'E' 99 \"ERROR\" \"27 'L' 'I' 7 5 \\\"L_MODE\\\" 2\"\r",
      "20 'E' 99 \"ERROR\"\r",
  };
  std::vector<Seed> seeds;
  int i = 0;
  for (const std::string& reply : replies)
    for (const char family : {'\0', '\1'})
      seeds.push_back(TextSeed((family ? "qv_" : "wk_") + std::to_string(i), std::string(1, family) + reply)), ++i;
  return seeds;
}
