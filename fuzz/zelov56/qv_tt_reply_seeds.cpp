// tt replies as a QV camera sends them: the commands whose values the QV store takes apart
// (mode, attentions of several heads, frame sizes, blocks, record times, file list, display),
// a set reply and a refusal of R_CFSZ, whose rows include one that stands twice in the table.

#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/zelov56/TtReplySeed.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("l_mode", TtReply('L', 'I', "L_MODE", 2, "\"VIEW\"")),
      TextSeed("l_mch_attentions", TtReply('L', 'I', "L_MCH_ATTENTIONS", 42,
                                           "\"1,0000000000010002,0,5,24/01/02 03:04:05.000000,ARM\"")),
      TextSeed("r_nfsz", TtReply('R', 'I', "R_NFSZ", 6, "2")),
      TextSeed("r_ifsz", TtReply('R', 'I', "R_IFSZ", 2, "\"1\" \"2000\" \"768\" \"576\"")),
      TextSeed("r_cfsz_refused", TtReply('R', 'I', "R_CFSZ", 1, "\"@ERR\" 3 \"busy\"")),
      TextSeed("p_block_info", TtReply('P', 'I', "P_BLOCK_INFO", 9, "\"0\" \"-100\" \"99\" \"1\" \"0\" \"49\"")),
      TextSeed("p_rtime2", TtReply('P', 'I', "P_RTIME2", 26, "\"24/01/02 03:04:05.123456\"")),
      TextSeed("p_playfrmrange", TtReply('P', 'I', "P_PLAYFRMRANGE", 12, "\"-1 -50 50\"")),
      TextSeed("l_filelist", TtReply('L', 'I', "L_FILELIST", 31, "\"1 a.pkv 100\"")),
      TextSeed("g_idisp", TtReply('G', 'I', "G_IDISP", 18, "\"STOP\"")),
      TextSeed("set_ok", TtReply('R', 'S', "R_SHUTTER", 16, "0 \"OK\"")),
  };
}
