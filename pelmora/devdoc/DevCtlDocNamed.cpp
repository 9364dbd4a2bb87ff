// The named operations of CDevCtlDoc that are more than one call of the interface.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "common/CameraModels.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {

bool CDevCtlDoc::SetCustomFrame(int32_t rate, int32_t width, int32_t height, bool apply) {
  if (SetCustomFrameSize(rate, width, height) == 0) return false;
  if (apply && !IsCustomFrameSizeMode()) return SetCustomFrameSizeMode(true) != 0;
  return true;
}

// The JD models whose heads each have a document.
constexpr std::array<const char*, 6> kJdHeadModels = {"jdu5", "jdp5", "jhu5", "jhp5", "jdq5", "jhq5"};

bool CDevCtlDoc::HasCameraHeads() const {
  const CTormavexJdtblParam& entry = m_tableEntry;
  if (entry.IsQvSeries()) return entry.headKind >= 2 && entry.headKind <= 4;
  if (!entry.IsJdSeries()) return false;
  const size_t first = entry.devType.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::string code = entry.devType.substr(first, entry.devType.find_last_not_of(" \t") - first + 1);
  return std::any_of(kJdHeadModels.begin(), kJdHeadModels.end(), [&](const char* model) { return code == model; });
}

bool CDevCtlDoc::IsVokaCamera() {
  std::string type = GetDeviceTypeText();
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type.find("voka") != std::string::npos;
}

void CDevCtlDoc::DrawComposite(platform::gdi::Bitmap& target, platform::gdi::Bitmap& composite,
                               int fit) {
  namespace gdi = platform::gdi;
  const int cw = composite.width();
  const int ch = composite.height();
  const int tw = target.width();
  const int th = target.height();
  if (cw < 1 || ch < 1) return;
  int w = tw;
  int h = th;
  if (fit == 1) w = static_cast<int>(static_cast<int64_t>(cw) * th / ch);
  else h = static_cast<int>(static_cast<int64_t>(ch) * tw / cw);
  if (w < 1 || h < 1) return;
  gdi::DC dc;
  dc.SelectObject(&target);
  gdi::DC src;
  src.SelectObject(&composite);
  if (dc.GetCurrentBitmap() != &target || src.GetCurrentBitmap() != &composite) return;
  dc.SetStretchBltMode(gdi::COLORONCOLOR);
  dc.StretchBlt(0, 0, w, h, &src, 0, 0, cw, ch, gdi::SRCCOPY);
  dc.Flush();
}

std::string CDevCtlDoc::GetCameraIdText() {
  if (!IsCameraConnected()) return m_tableEntry.devType;
  return TrimText(GetDeviceTypeText());
}

// The trigger interface in its setting's text form: empty unless the input and both
// polarities are ones the setting knows.
std::string CDevCtlDoc::GetTrigIFParamText() {
  CTrigIFParam trigger;
  trigger.input = GetTrigIfTypeText();
  trigger.polarity1 = GetTrigIfPolarity1Text();
  trigger.polarity2 = GetTrigIfPolarity2Text();
  return trigger.Format();
}

int CDevCtlDoc::ResendPlayWhiteBalance() {
  if (IsMemoryEmpty()) return 0;
  return SetParamText(kParamPlayWhiteBalance, GetParamText(kParamPlayWhiteBalance));
}

FramePos CDevCtlDoc::GetCurrentFramePos() { return GetCurrentPos(); }

std::string CDevCtlDoc::GetTriggerTimeFormatted(int) { return GetUnsupportedItemText(); }

}  // namespace pelmora
