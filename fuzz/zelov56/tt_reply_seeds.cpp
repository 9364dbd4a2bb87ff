// tt replies as a V6 camera sends them: inquiry replies of the commands the converter turns into
// records (mode, attention, frame sizes, blocks, record times, display), a set reply, a refusal
// and an error reply that quotes the command it refuses.

#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

// "<length> 'category' 'type' sequence 5 "NAME" number params...\r", the length counting the
// whole reply.
std::string Reply(char category, char type, const std::string& name, int number, const std::string& params) {
  const std::string body = std::string("'") + category + "' '" + type + "' 7 5 \"" + name + "\" " +
                           std::to_string(number) + (params.empty() ? "" : " " + params) + "\r";
  std::string text = std::to_string(body.size() + 4) + " " + body;
  return text;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("l_mode", Reply('L', 'I', "L_MODE", 2, "\"VIEW\"")),
      TextSeed("l_attention", Reply('L', 'I', "L_ATTENTION", 5,
                                    "\"0000000000000002\" 0 0 \"24/01/02 03:04:05.000000\" \"ARM\"")),
      TextSeed("r_cfsz", Reply('R', 'I', "R_CFSZ", 1, "\"3\" \"0\" \"2000\" \"1\" \"1280\" \"1024\" \"1280\" "
                                                      "\"1024\" \"0\" \"0\" \"0\" \"0\" \"0\" \"0\"")),
      TextSeed("r_nfsz", Reply('R', 'I', "R_NFSZ", 6, "12")),
      TextSeed("r_ifsz", Reply('R', 'I', "R_IFSZ", 2, "\"2\" \"4000\" \"640\" \"480\"")),
      TextSeed("p_block_info", Reply('P', 'I', "P_BLOCK_INFO", 9, "\"0\" \"-100\" \"99\" \"1\" \"0\" \"49\"")),
      TextSeed("p_rtime2", Reply('P', 'I', "P_RTIME2", 26, "\"24/01/02 03:04:05.123456\"")),
      TextSeed("g_idisp", Reply('G', 'I', "G_IDISP", 18, "\"STOP\"")),
      TextSeed("g_devtyp_hex", Reply('G', 'I', "G_DEVTYP", 5, "$1f -5 \"wk3 \"")),
      TextSeed("set_ok", Reply('L', 'S', "L_MODE", 2, "0 \"OK\"")),
      TextSeed("refused", Reply('R', 'I', "R_IFSZ", 2, "\"@ERR\" 2 \"no such index\"")),
      TextSeed("error", "40 'E' 99 \"ERROR\" \"'L' 'I' 7 5 \\\"L_MODE\\\" 2\"\r"),
  };
}
