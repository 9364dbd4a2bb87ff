// Feeds arbitrary bytes as a conversion-parameter text to TFcv::loadText. A load either fails
// with FcvError and leaves the reader as it was, or succeeds and names the text; then the cut
// rectangle, the flags and Apply work on what was read, and Apply puts no absent value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lkb/core/Fcv.h"

using namespace lkb;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

class Recorder : public FcvTarget {
 public:
  explicit Recorder(int lut) : lut_(lut) {}
  void put(std::string_view, double value) override {
    Check(value != kFcvAbsent && value != kFcvAbsentFloat);
  }
  int conversionClass() override { return lut_ == 2 ? 1 : 2; }
  int lutSel() override { return lut_; }
  void convert() override { ++converts; }
  int converts = 0;

 private:
  int lut_;
};

bool SameValues(const TFcv& a, const TFcv& b) {
  return a.fileName() == b.fileName() && a.convertType == b.convertType && a.cutSel == b.cutSel &&
         a.crectX == b.crectX && a.crectW == b.crectW && a.gainSel == b.gainSel &&
         a.knee == b.knee && a.rgbMatrix == b.rgbMatrix && a.wbRGain == b.wbRGain &&
         a.wbYGGain == b.wbYGGain && a.lutSel == b.lutSel && a.customLutGamma == b.customLutGamma;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // TFcv::load refuses files above this size before loadText sees them.
  if (size > kMaxFcvFileSize) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TFcv fcv;
  fcv.loadText("CONVERT_TYPE=1\nCUT_SEL=2\nCRECT_X=4\nKNEE=3\nGAIN_SEL=LOW\nWB_RGAIN=1.5\nLUT_SEL=LINEAR\n",
               "before.fcv");
  const TFcv before = fcv;
  try {
    fcv.loadText(text, "fuzz.fcv");
  } catch (const FcvError&) {
    Check(SameValues(fcv, before));
    return 0;
  }
  Check(fcv.fileName() == "fuzz.fcv");
  Check(fcv.lutSel >= 0 && fcv.lutSel <= 2);
  const CutRect rect = fcv.cutOutRect();
  if (fcv.crectX == kFcvAbsent || fcv.crectY == kFcvAbsent || fcv.crectW == kFcvAbsent ||
      fcv.crectH == kFcvAbsent)
    Check(rect == CutRect{});
  Check(fcv.scale() == 0.5 || fcv.scale() == 1.0);
  (void)fcv.flip();
  (void)fcv.mirror();
  (void)fcv.cutOutPresent();
  Check(fcv.angle() != kFcvAbsent);
  for (int lut : {0, 2}) {
    Recorder server(lut);
    fcv.apply(server, lut == 2);
    Check(server.converts == (lut == 2 ? 1 : 0));
  }
  return 0;
}
