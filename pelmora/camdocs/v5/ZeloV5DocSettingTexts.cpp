// The recording (R_) and playback (P_) settings of a QV camera as the texts the windows, lists
// and dialogs show. Without a camera each text is the one the document kept from the last
// parameter set of the camera, or "---".
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/QvSettingParse.h"
#include "pelmora/camdocs/v5/SettingIds.h"
#include "pelmora/camdocs/v5/SettingTextUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/Conversions.h"
#include "pelmora/camdocs/v5/SettingValueTexts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace v5text;

namespace {

constexpr const char* kMonochrome = "BW";

// The camera keeps a colour temperature as its number; the keywords stay as they are.
std::string WhiteBalanceShown(const std::string& text) {
  if (text == "AUTO" || text == "REG" || text == "SET") return text;
  return text + "K";
}

std::string Replaced(const std::string& text, const char* from, const char* to) {
  return text == from ? std::string(to) : text;
}

std::string ChromaShown(int16_t value) { return Printf("%3ld%%", static_cast<long>(value)); }

// A string-table text used as a format: the literal fallback when the table has no entry.
std::string FormatOfTable(int stringId, const char* fallback) {
  std::string text = LoadString(stringId);
  return text.empty() ? std::string(fallback) : text;
}

}  // namespace

// "%0.1fus" of nanoseconds for a custom shutter counted in nanoseconds, else "%ldus" of the
// rounded microseconds.
std::string CZeloV5Doc::CustomShutterShown(const std::string& text) {
  bool nanoseconds = false;
  const int32_t amount = QvCustomShutterAmount(text, nanoseconds);
  if (nanoseconds)
    return FormatText(FormatOfTable(v5set::kStringTenthMicroseconds, "%0.1fus").c_str(),
                      amount / 1000.0);
  return FormatText(FormatOfTable(v5set::kStringMicroseconds, "%ldus").c_str(),
                    static_cast<long>(amount));
}

std::string CZeloV5Doc::GetRecSceneText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecSceneText();
  return Printf("%ld", static_cast<long>(GetParamLong(v5set::kRecScene)));
}

std::string CZeloV5Doc::GetPlaySceneText() {
  if (!IsCameraConnected()) return "---";
  return Printf("%ld", static_cast<long>(GetParamLong(v5set::kPlayScene)));
}

std::string CZeloV5Doc::GetRecGainText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecGainText();
  return GetParamText(v5set::kRecGain);
}

std::string CZeloV5Doc::GetPlayGainText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayGainText();
  return GetParamText(v5set::kPlayGain);
}

std::string CZeloV5Doc::GetRecWhiteBalanceText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecWhiteBalanceText();
  if (m_strColourKind == kMonochrome) return "---";
  return WhiteBalanceShown(GetParamText(v5set::kRecWhiteBalance));
}

std::string CZeloV5Doc::GetPlayWhiteBalanceText() {
  if (m_strPlayFilter == kMonochrome) return "---";
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayWhiteBalanceText();
  return WhiteBalanceShown(GetParamText(v5set::kPlayWhiteBalance));
}

std::string CZeloV5Doc::GetRecEnhanceText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecEnhanceText();
  return Replaced(GetParamText(v5set::kRecEnhance), "MID", "NORMAL");
}

std::string CZeloV5Doc::GetPlayEnhanceText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayEnhanceText();
  return Replaced(GetParamText(v5set::kPlayEnhance), "MID", "NORMAL");
}

std::string CZeloV5Doc::GetRecGammaText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecGammaText();
  return GetParamText(v5set::kRecGamma);
}

std::string CZeloV5Doc::GetPlayGammaText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayGammaText();
  return GetParamText(v5set::kPlayGamma);
}

// The camera's colour type decides both sides of the chroma.
std::string CZeloV5Doc::GetRecChromaText() {
  if (m_strColourKind == kMonochrome) return "---";
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecChromaText();
  return ChromaShown(GetParamShort(v5set::kRecChroma));
}

std::string CZeloV5Doc::GetPlayChromaText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayChromaText();
  if (m_strColourKind == kMonochrome) return "---";
  return ChromaShown(GetParamShort(v5set::kPlayChroma));
}

std::string CZeloV5Doc::GetRecKneeText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecKneeText();
  return Replaced(GetParamText(v5set::kRecKnee), "NORMAL", "ON");
}

std::string CZeloV5Doc::GetPlayKneeText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayKneeText();
  return Replaced(GetParamText(v5set::kPlayKnee), "NORMAL", "ON");
}

std::string CZeloV5Doc::GetRecMessageText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecMessageText();
  return GetParamText(v5set::kRecMessage);
}

std::string CZeloV5Doc::GetPlayMessageText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayMessageText();
  return GetParamText(v5set::kPlayMessage);
}

std::string CZeloV5Doc::GetRecTriggerSelectText() {
  if (!IsCameraConnected()) return GetOfflineTriggerText();
  return GetParamText(v5set::kRecTriggerSelect);
}

std::string CZeloV5Doc::GetPlayTriggerSelectText() {
  if (!IsCameraConnected()) return "---";
  if (IsMemoryEmpty()) return {};
  return GetParamText(v5set::kPlayTriggerSelect);
}

std::string CZeloV5Doc::GetRecShutterText() {
  if (!IsCameraConnected()) return GetOfflineShutterText();
  const std::string text = GetParamText(v5set::kRecShutter);
  return text == "CUSTOM" ? GetRecCustomShutterText() : text;
}

std::string CZeloV5Doc::GetPlayShutterText() {
  if (!IsCameraConnected()) return "---";
  const std::string text = GetParamText(v5set::kPlayShutter);
  return text == "CUSTOM" ? GetPlayCustomShutterText() : text;
}

// Without a camera the empty text gives "0us".
std::string CZeloV5Doc::GetRecCustomShutterText() {
  const std::string text = IsCameraConnected() ? GetParamText(v5set::kRecCustomShutter) : std::string();
  return CustomShutterShown(text);
}

std::string CZeloV5Doc::GetPlayCustomShutterText() {
  if (m_shutterValues.valid == 0) return "---";
  return CustomShutterShown(GetParamText(v5set::kPlayCustomShutter));
}

std::string CZeloV5Doc::GetRecAutoExposureText() {
  if (!IsCameraConnected()) return "---";
  return TrimBlanks(GetParamText(v5set::kRecAutoExposure));
}

bool CZeloV5Doc::HasStatusText() {
  return IsCameraConnected() && !TrimBlanks(GetParamText(v5set::kRecAutoExposure)).empty();
}

std::string CZeloV5Doc::GetPlayAutoExposureText() {
  if (!IsCameraConnected()) return "---";
  return TrimBlanks(GetParamText(v5set::kPlayAutoExposure));
}

std::string CZeloV5Doc::GetPlayRecRateText() {
  if (!IsCameraConnected()) return "---";
  return GetParamText(v5set::kPlayRateText);
}

std::string CZeloV5Doc::GetPlayFrameSizeText() {
  if (!IsCameraConnected()) return "---";
  return GetParamText(v5set::kPlaySizeText);
}

std::string CZeloV5Doc::GetPlayRecTimeText() {
  if (!IsCameraConnected()) return "---";
  if (IsMemoryEmpty()) return {};
  return GetParamText(v5set::kPlayRecTime);
}

// The custom frame setting R_IFSZC reads "<rate> <n> <width>x<height> ..."; missing numbers
// count as 0.
bool CZeloV5Doc::ReadCustomFrameTexts(std::string& rate, std::string& size) {
  if (GetParamText(v5set::kCustomFrameInUse) != "TRUE") return false;
  int32_t first = 0, width = 0, height = 0;
  ReadCustomFrameSize(GetParamText(v5set::kRecCustomFrame), first, width, height);
  rate = Printf("%ld*", static_cast<long>(first));
  size = Printf("%ldx%ld*", static_cast<long>(width), static_cast<long>(height));
  return true;
}

std::string CZeloV5Doc::GetRecRateText() {
  if (!IsCameraConnected()) return GetOfflineRecRateText();
  std::string rate, size;
  if (ReadCustomFrameTexts(rate, size)) return rate;
  return GetParamText(v5set::kRecRateText);
}

std::string CZeloV5Doc::GetFrameSizeText() {
  if (!IsCameraConnected()) return GetOfflineFrameSizeText();
  std::string rate, size;
  if (ReadCustomFrameTexts(rate, size)) return size;
  return GetParamText(v5set::kRecSizeText);
}

// A frame period in microseconds.
int32_t CZeloV5Doc::GetLowLightPeriod() {
  if (!IsCameraConnected()) return 0;
  if (UsesRecLowLight()) {
    const std::string text = GetParamText(v5set::kRecLowLight);
    return text.empty() ? 0 : LeadingLong(text);
  }
  return GetParamLong(v5set::kLowLight);
}

std::string CZeloV5Doc::GetLowLightRateText() {
  const int32_t period = GetLowLightPeriod();
  if (period < 0) return {};
  return Printf("%ldpps", period == 0 ? 0L : static_cast<long>(1000000 / period));
}

int32_t CZeloV5Doc::GetTriggerValue() {
  if (!IsCameraConnected()) return 0;
  return GetParamLong(v5set::kRecTriggerValue);
}

// Microseconds for a custom shutter (2500us gives 2 as the dialogs count it), else the
// leading number of the shutter text, in thousands when it holds a "k".
int32_t CZeloV5Doc::GetRecShutterNumber() {
  if (!IsCameraConnected()) return -1;
  const std::string text = GetParamText(v5set::kRecShutter);
  if (text == "CUSTOM") return LeadingLong(GetRecCustomShutterText()) / 1000;
  const int64_t value = LeadingLong(text);
  if (!Contains(text, "k")) return static_cast<int32_t>(value);
  const int64_t thousands = value * 1000;
  return thousands > INT32_MAX ? INT32_MAX : thousands < INT32_MIN ? INT32_MIN : static_cast<int32_t>(thousands);
}

}  // namespace pelmora
