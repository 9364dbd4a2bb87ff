// tt replies as a QV camera sends them: the commands whose values the QV store takes apart
// (mode, attentions of several heads, frame sizes, blocks, record times, file list, display),
// a set reply and a refusal of R_CFSZ, whose rows include one that stands twice in the table.

#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

// "<length> 'category' 'type' sequence 5 "NAME" number params...\r", the length counting the
// whole reply.
std::string Reply(char category, char type, const std::string& name, int number, const std::string& params) {
  const std::string body = std::string("'") + category + "' '" + type + "' 7 5 \"" + name + "\" " +
                           std::to_string(number) + (params.empty() ? "" : " " + params) + "\r";
  return std::to_string(body.size() + 4) + " " + body;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("l_mode", Reply('L', 'I', "L_MODE", 2, "\"VIEW\"")),
      TextSeed("l_mch_attentions", Reply('L', 'I', "L_MCH_ATTENTIONS", 42,
                                         "\"1,0000000000010002,0,5,24/01/02 03:04:05.000000,ARM\"")),
      TextSeed("r_nfsz", Reply('R', 'I', "R_NFSZ", 6, "2")),
      TextSeed("r_ifsz", Reply('R', 'I', "R_IFSZ", 2, "\"1\" \"2000\" \"768\" \"576\"")),
      TextSeed("r_cfsz_refused", Reply('R', 'I', "R_CFSZ", 1, "\"@ERR\" 3 \"busy\"")),
      TextSeed("p_block_info", Reply('P', 'I', "P_BLOCK_INFO", 9, "\"0\" \"-100\" \"99\" \"1\" \"0\" \"49\"")),
      TextSeed("p_rtime2", Reply('P', 'I', "P_RTIME2", 26, "\"24/01/02 03:04:05.123456\"")),
      TextSeed("p_playfrmrange", Reply('P', 'I', "P_PLAYFRMRANGE", 12, "\"-1 -50 50\"")),
      TextSeed("l_filelist", Reply('L', 'I', "L_FILELIST", 31, "\"1 a.pkv 100\"")),
      TextSeed("g_idisp", Reply('G', 'I', "G_IDISP", 18, "\"STOP\"")),
      TextSeed("set_ok", Reply('R', 'S', "R_SHUTTER", 16, "0 \"OK\"")),
  };
}
