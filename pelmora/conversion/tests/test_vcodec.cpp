// A codec-choice plug-in for the tests. TVX_TEST_VCODEC picks the user's answer: "cancel" gives
// up, "dib" chooses uncompressed frames, anything else confirms the compressor it was given
// with quality 6000, a key frame every 5 frames and 12000 bytes per second.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/vfw/vfw.h"

extern "C" __attribute__((visibility("default"))) int DoCompChoose(void*,
                                                                   platform::vfw::COMPVARS* vars,
                                                                   uint32_t) {
  const char* answer = std::getenv("TVX_TEST_VCODEC");
  if (answer && std::strcmp(answer, "cancel") == 0) return 0;
  if (answer && std::strcmp(answer, "dib") == 0) {
    vars->fccHandler = 0;
    return 1;
  }
  vars->lQ = 6000;
  vars->lKey = 5;
  vars->lDataRate = 12;
  return 1;
}
