// A status file that sets every key, one with odd values and an empty one.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("full", "[CSTS_GEN]\nCSTS_FONT=Sans\n"
                       "[CSTS_ERROR]\nCSTS_STR_COL=255\nCSTS_BG_COL=0\nCSTS_BEEP=1\nCSTS_BLINK=500\n"
                       "[CSTS_UNCONNECT]\nCSTS_STR=UNCONNECTED\nCSTS_STR_COL=16777215\nCSTS_BG_COL=0\nCSTS_BEEP=0\n"
                       "[CSTS_STANDBY]\nCSTS_STR=STANDBY\nCSTS_BG_COL=16776960\n"
                       "[CSTS_VALID]\nCSTS_STR=VALID\nCSTS_BG_COL=65280\n"
                       "[CSTS_NOIMAGE]\nCSTS_STR=NO IMAGE\nCSTS_BG_COL=12632256\n"
                       "[CSTS_NOTRIG]\nCSTS_STR=WAITING TRIGGER\nCSTS_BG_COL=33023\n"
                       "[CSTS_REC]\nCSTS_STR=TRIGGERED\nCSTS_BG_COL=65535\nCSTS_BEEP=1\n"
                       "[CSTS_ARM]\nCSTS_STR=ARM\nCSTS_BG_COL=255\n"
                       "[CSTS_VIEW]\nCSTS_STR=VIEW\nCSTS_BG_COL=16711680\n"
                       "[CSTS_DETACH]\nCSTS_STR=DETACH\nCSTS_STR_COL=16777215\n"),
      TextSeed("odd", "[CSTS_GEN]\nCSTS_FONT=\"A face name far longer than any font record holds\"\n"
                      "[CSTS_ERROR]\nCSTS_STR_COL=-1\nCSTS_BLINK=-20\n"
                      "[CSTS_ARM]\nCSTS_STR=\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\nCSTS_BG_COL=4294967295\n"),
      TextSeed("empty", ""),
  };
}
