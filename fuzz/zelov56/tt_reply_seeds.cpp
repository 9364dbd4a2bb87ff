// tt replies as a V6 camera sends them: inquiry replies of the commands the converter turns into
// records (mode, attention, frame sizes, blocks, record times, display), a set reply, a refusal
// and an error reply that quotes the command it refuses.

#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/zelov56/TtReplySeed.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("l_mode", TtReply('L', 'I', "L_MODE", 2, "\"VIEW\"")),
      TextSeed("l_attention", TtReply('L', 'I', "L_ATTENTION", 5,
                                      "\"0000000000000002\" 0 0 \"24/01/02 03:04:05.000000\" \"ARM\"")),
      TextSeed("r_cfsz", TtReply('R', 'I', "R_CFSZ", 1, "\"3\" \"0\" \"2000\" \"1\" \"1280\" \"1024\" \"1280\" "
                                                        "\"1024\" \"0\" \"0\" \"0\" \"0\" \"0\" \"0\"")),
      TextSeed("r_nfsz", TtReply('R', 'I', "R_NFSZ", 6, "12")),
      TextSeed("r_ifsz", TtReply('R', 'I', "R_IFSZ", 2, "\"2\" \"4000\" \"640\" \"480\"")),
      TextSeed("p_block_info", TtReply('P', 'I', "P_BLOCK_INFO", 9, "\"0\" \"-100\" \"99\" \"1\" \"0\" \"49\"")),
      TextSeed("p_rtime2", TtReply('P', 'I', "P_RTIME2", 26, "\"24/01/02 03:04:05.123456\"")),
      TextSeed("g_idisp", TtReply('G', 'I', "G_IDISP", 18, "\"STOP\"")),
      TextSeed("g_devtyp_hex", TtReply('G', 'I', "G_DEVTYP", 5, "$1f -5 \"wk3 \"")),
      TextSeed("set_ok", TtReply('L', 'S', "L_MODE", 2, "0 \"OK\"")),
      TextSeed("refused", TtReply('R', 'I', "R_IFSZ", 2, "\"@ERR\" 2 \"no such index\"")),
      TextSeed("error", "40 'E' 99 \"ERROR\" \"'L' 'I' 7 5 \\\"L_MODE\\\" 2\"\r"),
  };
}
