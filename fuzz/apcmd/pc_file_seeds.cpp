// PC command files as the editor writes them and as users write them: quoted texts, comments,
// faults of each kind and a closing JUMP.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("editor.APF", "STOP -1 \r\nUPDATE_DRIVE \r\nBLOCK 1F \r\nCAMSEL_VIDEO 4 00000101 \r\nJUMP 1 \r\n"),
      TextSeed("faults.APF",
               "; faults\nSTOP  -1\nFLY 1\nP_COMMENT \"a b c d e f g h\"\nJUMP \"\"\nJUMP 9\nSTOP \t-2\n// end\n"),
  };
}
