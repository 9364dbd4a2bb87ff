// Feeds arbitrary bytes as a camera's value text to every value class of the camera parameter
// model (every reader gets the whole text). Each reader must keep its
// lists within what the text can hold, and the classes whose text form is exact must read
// their own output back to the same object.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pelmora/camparam/ChipSelParam.h"
#include "pelmora/camparam/Conversions.h"
#include "pelmora/camparam/DisplayParams.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/ListParams.h"
#include "pelmora/camparam/LutParams.h"
#include "pelmora/camparam/ShutterValue.h"

using namespace pelmora;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  CAESettingParam ae(text);
  (void)ae.Format();
  (void)ae.GetArea();
  ImageTriggerParam trigger(text);
  WKImgTrgParam wk(text);
  Check(trigger.Format() == wk.Format());
  CItCustomParam custom;
  if (custom.Parse(text)) {
    CItCustomParam again;
    Check(again.Parse(custom.Format()) && again.Format() == custom.Format());
  }

  // Valid three-keyword settings read their own text back.
  CESTParam est(text);
  CTrigIFParam trigIf(text);
  CDIOParam dio(text);
  for (const std::string& formatted : {est.Format(), trigIf.Format(), dio.Format()}) {
    if (formatted.empty()) continue;
    CDIOParam a(formatted);
    CTrigIFParam b(formatted);
    CESTParam c(formatted);
    Check(a.Format() == formatted || b.Format() == formatted || c.Format() == formatted);
  }

  CLiveSettingParam live(text);
  Check(CLiveSettingParam(live.Format()).Format() == live.Format());
  CVideoSettingParam video(text);
  Check(CVideoSettingParam(video.Format()).Format() == video.Format());
  std::vector<CDispModeLstParam> modes;
  ParseDispModeList(text, modes);
  Check(modes.size() <= size);

  CCustomLutParam lut(text);
  (void)lut.Format();
  CCustomDresParam dres;
  if (dres.Parse(text)) {
    CCustomDresParam again;
    Check(again.Parse(dres.Format()) && again.Format() == dres.Format());
  }
  CLutDataTable table(text);
  Check(table.values.size() <= size);
  (void)table.Format();

  CChpSelParam chips;
  chips.Parse(text);
  for (int32_t chip : chips.chips) Check(chip >= 1 && chip <= 8);
  if (chips.IsInUse()) {
    CChpSelParam again;
    again.Parse(chips.Format());
    Check(again.Format() == chips.Format());
  }

  CDualRecParam dual;
  if (dual.Parse(text)) {
    CDualRecParam again;
    Check(again.Parse(dual.Format()) && again.Format() == dual.Format());
  }
  CWindowingParam windows;
  if (windows.Parse(text)) {
    Check(windows.windows.size() <= size);
  }
  if (!windows.windows.empty()) {  // without windows the text ends in an empty, dropped field
    CWindowingParam again;
    Check(again.Parse(windows.Format()) && again.Format() == windows.Format());
  }
  CSegDivParam seg;
  if (seg.Parse(text)) {
    Check(seg.values.size() <= size);
    (void)seg.AnyDiffers();
    (void)seg.Format();
  }
  int32_t a = 0, b = 0, c = 0;
  ParseShutterCustom(text, a, b, c);

  jdShtVal shutter;
  shutter.ParseShutterInfo(text, a, b);
  Check(shutter.limits.size() <= size);
  for (const auto& [position, limit] : shutter.limits) Check(limit >= 1);
  (void)shutter.FormatValue();

  Check(FormatPlayRate(ParsePlayRate(FormatPlayRate(ParsePlayRate(text)))) == FormatPlayRate(ParsePlayRate(text)));
  (void)FrameBytesFromSize(text, 48);
  (void)CompareVersion(text, "1.24");
  (void)DownloadOverheadBytes(text, true);
  return 0;
}
