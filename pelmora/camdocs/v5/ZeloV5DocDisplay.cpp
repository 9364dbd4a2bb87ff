// The QV camera's own video output and on-screen display (magnification and scroll, the video
// display record, character, frame and information display, CAFM, warning display bits, video
// rotation), its clock and time-stamp settings, and the camera number shown in overlays.
#include <cstdio>
#include <cstdlib>

#include <QWidget>

#include "pelmora/camdocs/v5/SettingValueTexts.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

constexpr int kVideoMagId = 1088;      // G_VMAG
constexpr int kVideoScrollId = 1089;   // G_VSCROLL
constexpr int kVideoDispId = 1079;     // G_VIDEODISP
constexpr int kCharDispId = 1052;      // G_CHARA_DSP
constexpr int kFrameDispId = 1024;     // G_FDISP
constexpr int kCafmId = 1081;          // G_CAFM
constexpr int kWarningDispId = 1087;   // G_WARNING_DISP
constexpr int kInfoDispId = 1804;      // G_IDISP
constexpr int kRotationId = 1107;      // G_VROTATION
constexpr int kElapsedId = 1093;       // G_ETIME
constexpr int kDateTimeId = 1098;      // G_DATETIME
constexpr int kCameraTimeId = 1001;    // G_DTIME
constexpr int kTmsEnableId = 2060;     // R_TMSENB
constexpr int kPlayTmsEnableId = 3060; // P_TMSENB
constexpr int kTmsModeId = 1561;       // L_TMS
constexpr int kCameraNoId = 2018;      // R_CAMNO
constexpr int kPlayCameraNoId = 3018;  // P_CAMNO

std::string DisplayTrimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int DisplayCompareThenSet(CZeloV5Doc& doc, int id, const std::string& text) {
  if (!doc.IsCameraConnected()) return 0;
  if (text == doc.GetParamText(id)) return 1;
  return doc.SetParamText(id, text);
}

int DisplayGuardedSet(CZeloV5Doc& doc, int id, const std::string& text) {
  if (!doc.IsCameraConnected()) return 0;
  const std::string current = doc.GetParamText(id);
  if (current.empty() || text == current) return 1;
  return doc.SetParamText(id, text);
}

std::string DisplayPlain(CZeloV5Doc& doc, int id) {
  return doc.IsCameraConnected() ? doc.GetParamText(id) : "---";
}

}  // namespace

// ---- video output and on-screen display ----

std::string CZeloV5Doc::GetVideoMagText() { return DisplayPlain(*this, kVideoMagId); }

int CZeloV5Doc::SetVideoMag(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetVideoMagText()) return 1;
  const int result = SetParamText(kVideoMagId, text);
  if (result != 0) m_strVideoMag = GetVideoMagText();
  return result;
}

std::string CZeloV5Doc::GetVideoScrollXText() {
  if (!IsCameraConnected()) return "---";
  std::string x, y;
  ReadScrollFields(GetParamText(kVideoScrollId), x, y);
  return x;
}

std::string CZeloV5Doc::GetVideoScrollYText() {
  if (!IsCameraConnected()) return "---";
  std::string x, y;
  ReadScrollFields(GetParamText(kVideoScrollId), x, y);
  return y;
}

int CZeloV5Doc::SetVideoScroll(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "%d %d", x, y);
  return DisplayCompareThenSet(*this, kVideoScrollId, text);
}

int CZeloV5Doc::SetVideoScrollX(const std::string& text) {
  return SetVideoScroll(std::atoi(text.c_str()), std::atoi(GetVideoScrollYText().c_str()));
}

int CZeloV5Doc::SetVideoScrollY(const std::string& text) {
  return SetVideoScroll(std::atoi(GetVideoScrollXText().c_str()), std::atoi(text.c_str()));
}

int CZeloV5Doc::SetVideoScrollX(int x) { return SetVideoScrollX(std::to_string(x)); }
int CZeloV5Doc::SetVideoScrollY(int y) { return SetVideoScrollY(std::to_string(y)); }

std::string CZeloV5Doc::GetVideoDisplayText(bool inquire) {
  if (!IsCameraConnected()) return {};
  if (inquire) InquireParam(kVideoDispId, std::string());
  return GetParamText(kVideoDispId);
}

int CZeloV5Doc::SetVideoDisplayText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetVideoDisplayText(false)) return 1;
  m_videoSetting.Parse(text);
  return SetParamText(kVideoDispId, text);
}

std::string CZeloV5Doc::GetCharDisplayText() { return DisplayPlain(*this, kCharDispId); }
int CZeloV5Doc::SetCharDisplay(const std::string& text) {
  return DisplayCompareThenSet(*this, kCharDispId, text);
}
std::string CZeloV5Doc::GetFrameDisplayText() { return DisplayPlain(*this, kFrameDispId); }
int CZeloV5Doc::SetFrameDisplay(const std::string& text) {
  return DisplayCompareThenSet(*this, kFrameDispId, text);
}
std::string CZeloV5Doc::GetCafmText() { return DisplayPlain(*this, kCafmId); }
int CZeloV5Doc::SetCafm(const std::string& text) { return DisplayCompareThenSet(*this, kCafmId, text); }

std::string CZeloV5Doc::GetWarningDisplayText() { return DisplayPlain(*this, kWarningDispId); }

int CZeloV5Doc::SetWarningDisplay(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string current = GetWarningDisplayText();
  if (text == current) return 1;
  return SetParamText(kWarningDispId, std::to_string(MergeWarningBits(text, current)));
}

int CZeloV5Doc::SetWarningDisplay(int bits) { return SetWarningDisplay(std::to_string(bits)); }

int CZeloV5Doc::GetWarningDisplayFlags(std::vector<int>& flags) {
  flags.clear();
  const std::string text = GetWarningDisplayText();
  if (text.empty() || !IsCameraConnected()) return 0;
  const long bits = std::strtol(text.c_str(), nullptr, 10);
  for (long mask = 1; mask <= 16; mask <<= 1) flags.push_back((bits & mask) != 0 ? 1 : 0);
  return 1;
}

int CZeloV5Doc::SetWarningDisplayFlags(const std::vector<int>& flags) {
  if (!IsCameraConnected() || flags.empty() || flags.size() > kMaxWarningFlags) return 0;
  const long bits = ApplyWarningFlags(std::strtol(GetWarningDisplayText().c_str(), nullptr, 10), flags);
  return SetWarningDisplay(std::to_string(bits));
}

std::string CZeloV5Doc::GetInfoDisplayText() { return DisplayPlain(*this, kInfoDispId); }

int CZeloV5Doc::SetInfoDisplay(const std::string& text) {
  if (text != "STOP" && text != "ALWAYS") return 0;
  return DisplayGuardedSet(*this, kInfoDispId, text);
}

int CZeloV5Doc::GetInfoDisplayChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetInfoDisplayText().empty()) return 0;
  list.push_back(LoadString(kStringInfoAlways));
  list.push_back(LoadString(kStringInfoStop));
  return 1;
}

std::string CZeloV5Doc::GetRotationText() { return DisplayPlain(*this, kRotationId); }

int CZeloV5Doc::SetRotation(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string trimmed = DisplayTrimmed(text);
  std::vector<std::string> choices;
  GetRotationChoices(choices);
  bool known = false;
  for (const std::string& choice : choices) known = known || DisplayTrimmed(choice) == trimmed;
  if (!known) return 0;
  if (text == GetParamText(kRotationId)) return 1;
  return SetParamText(kRotationId, text);
}

int CZeloV5Doc::GetRotationChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetRotationText().empty()) return 0;
  list.emplace_back("0");
  list.emplace_back("270");
  return 1;
}

std::string CZeloV5Doc::GetCameraNumberText() {
  if (!IsCameraConnected()) return "---";
  if (IsStateArm() || IsStateRec() || IsStateView()) return GetParamText(kCameraNoId);
  if (!IsMemoryEmpty()) return GetParamText(kPlayCameraNoId);
  return "---";
}

// ---- clock and time stamps ----

std::string CZeloV5Doc::GetElapsedTimeText(bool inquire) {
  if (!IsCameraConnected()) return {};
  if (inquire) InquireParam(kElapsedId, std::string());
  return GetParamText(kElapsedId);
}

int CZeloV5Doc::SetCameraDateTime(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (!IsStateReady()) return 1;  // the clock is set from READY only
  if (SetParamText(kCameraTimeId, text) != 0) return 1;
  if (GetLastCommandStatus() != kStatusNotReady) return 0;
  CMainFrame* frame = GetMainFrame();
  platform::window::messageBox(LoadString(kStringDateTimeNotReady),
                               LoadString(kStringDateTimeFailed),
                               platform::window::MB_OK | platform::window::MB_ICONWARNING,
                               frame != nullptr ? static_cast<QWidget*>(frame) : nullptr);
  return 1;
}

std::string CZeloV5Doc::GetDateTimeText() { return DisplayPlain(*this, kDateTimeId); }
int CZeloV5Doc::SetDateTime(const std::string& text) {
  return DisplayGuardedSet(*this, kDateTimeId, text);
}
int CZeloV5Doc::SetDisplayVideoTime(const std::string& text) {
  if (text.empty()) return 0;
  return DisplayCompareThenSet(*this, kDateTimeId, text);
}

int CZeloV5Doc::GetTimeBaseChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  list.emplace_back("Trigger");
  list.emplace_back("Current");
  return 1;
}

std::string CZeloV5Doc::GetTimeStampEnableText() { return DisplayPlain(*this, kTmsEnableId); }
int CZeloV5Doc::SetTimeStampEnable(const std::string& text) {
  return DisplayGuardedSet(*this, kTmsEnableId, text);
}
std::string CZeloV5Doc::GetPlayTimeStampEnableText() { return DisplayPlain(*this, kPlayTmsEnableId); }

int CZeloV5Doc::GetTimeStampEnableChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetTimeStampEnableText().empty()) return 0;
  list.emplace_back("ON");
  list.emplace_back("OFF");
  return 1;
}

std::string CZeloV5Doc::GetTimeStampModeText(bool inquire) {
  if (!IsCameraConnected()) return "---";
  if (inquire) InquireParam(kTmsModeId, std::string());
  return GetParamText(kTmsModeId);
}

}  // namespace pelmora
