// Feeds arbitrary bytes as "FcParams.ini" to CFcParams::LoadIni. No server folder is
// registered in the harness, so the file is read from the working folder: the harness works in
// its private temporary folder. Switches read as 0 or 1, the picture size, position and widths
// keep their range rules, and the fields the file does not set keep their values.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "zelov56/Util/FcParams.h"

using namespace zelov56;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
bool Switch(uint8_t v) { return v == 0 || v == 1; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!KeptServerFolder().empty() || ::chdir(fuzz::TempFolder().c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(fuzz::TempFolder() + "/FcParams.ini", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CFcParams p;
  p.FcSiImgWS = 55;
  p.LoadIni();
  for (uint8_t v : {p.FcCutSw, p.FcSiComment, p.FcSiID, p.FcSiScene, p.FcSiTrg, p.FcSiTrgTim,
                    p.FcSiFrame, p.FcSiName, p.FcSiCID, p.FcSiRRate, p.FcSiShut, p.FcSiDevType,
                    p.FcSiEvMark, p.FcSiT0Mark, p.FcSiIrigLockEV2, p.FcSiImgSw})
    Check(Switch(v));
  Check(p.FcAviSoftMjpg <= 1);
  Check(p.FcSiImgSize <= 3);
  Check(p.FcSiImgPos >= 1 && p.FcSiImgPos <= 4);
  Check(p.FcSiImgWS > 1 && p.FcSiImgWM > 1 && p.FcSiImgWL > 1);
  Check(p.savePath == "nopath" && p.saveName == "noname" && p.FcConvPps == 0 && p.FcTxtOut == 1);
  Check(p.FcAviCompState.empty());
  (void)p.OutputPath();
  (void)p.BitsPerPixel();
  return 0;
}
