// The QV camera's synchronisation source and time source, the locks of the computer and of the
// camera's keypad, the video output and its standard, the automatic live view, the exposure
// signal's polarity, the server mode, the exposure mode and the automatic exposure. Several
// settings show a caption from the string table that differs from the camera's keyword; the
// operations translate both ways.
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

constexpr int kSyncModeId = 1078;   // G_SYNCMODE
constexpr int kVideoSelId = 1026;   // G_VIDEOSEL
constexpr int kIrigSyncId = 1085;   // G_IRIGSYNC
constexpr int kLockId = 1543;       // L_LOCK
constexpr int kVideoOutId = 1058;   // G_VOUT
constexpr int kAutoViewId = 1083;   // G_AUTOVIEW
constexpr int kExpPolarId = 1084;   // G_EXPPOLAR
constexpr int kServerModeId = 1553; // L_SVRMODE
constexpr int kAutoExpId = 2052;    // R_AUTOEXP
constexpr int kRecExpModeId = 2056; // R_EXPMODE
constexpr int kPlayExpModeId = 3056;  // P_EXPMODE

std::string SyncExposureModeCaption(const std::string& keyword) {
  if (keyword == "LEGACY1") return LoadString(CZeloV5Doc::kStringExposureLegacy1);
  if (keyword == "LEGACY2") return LoadString(CZeloV5Doc::kStringExposureLegacy2);
  if (keyword == "STANDARD") return LoadString(CZeloV5Doc::kStringExposureStandard);
  return keyword;
}

}  // namespace

std::string CZeloV5Doc::GetSyncModeText() {
  return IsCameraConnected() ? GetParamText(kSyncModeId) : "---";
}

std::string CZeloV5Doc::GetIrigSyncText() {
  return IsCameraConnected() ? GetParamText(kIrigSyncId) : "---";
}

bool CZeloV5Doc::IsSyncExternal() {
  return IsCameraConnected() && GetParamText(kSyncModeId) == "EXT";
}

std::string CZeloV5Doc::GetSyncSourceCaption() {
  if (!IsCameraConnected()) return "---";
  const std::string mode = GetParamText(kSyncModeId);
  const std::string irig = GetParamText(kIrigSyncId);
  if (mode == "INT") return LoadString(kStringSyncInt);
  if (irig == "ON") return LoadString(kStringSyncIrig);
  if (mode == "EXT") return LoadString(kStringSyncExt);
  return {};
}

std::string CZeloV5Doc::GetTimeSourceCaption() {
  if (!IsCameraConnected()) return "---";
  const bool irigOn = GetIrigSyncText() == "ON";
  if (IsSyncExternal()) return LoadString(irigOn ? kStringTimeIrig : kStringTimeHub);
  return irigOn ? std::string("---") : LoadString(kStringTimeInternal);
}

int CZeloV5Doc::GetTimeSourceChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  list.push_back(LoadString(kStringTimeInternal));
  list.push_back(LoadString(kStringTimeHub));
  list.push_back(LoadString(kStringTimeIrig));
  return 1;
}

bool CZeloV5Doc::IsVideoOutput() {
  return IsCameraConnected() && GetParamText(kVideoSelId) == "ON";
}

std::string CZeloV5Doc::GetLockText(bool fresh) {
  if (!IsCameraConnected()) return "---";
  if (fresh) InquireParam(kLockId, std::string());
  return GetParamText(kLockId);
}

std::string CZeloV5Doc::GetPcLockText() {
  if (!IsCameraConnected()) return "---";
  const std::string lock = GetLockText(false);
  return lock == "PC" || lock == "BOTH" ? "ON" : "OFF";
}

std::string CZeloV5Doc::GetPadLockText() {
  if (!IsCameraConnected()) return "---";
  const std::string lock = GetLockText(false);
  return lock == "ZIVE" || lock == "BOTH" ? "ON" : "OFF";
}

std::string CZeloV5Doc::GetVideoOutText() {
  return IsCameraConnected() ? GetParamText(kVideoOutId) : "---";
}

std::string CZeloV5Doc::GetAutoViewText() {
  if (!IsCameraConnected()) return "---";
  const std::string text = GetParamText(kAutoViewId);
  return text == "ON" ? "AUTO" : text;
}

std::string CZeloV5Doc::GetExposurePolarityCaption() {
  if (!IsCameraConnected()) return "---";
  const std::string text = GetParamText(kExpPolarId);
  if (text == "POSITIVE") return LoadString(kStringPosi);
  if (text == "NEGATIVE") return LoadString(kStringNega);
  return "---";
}

std::string CZeloV5Doc::GetServerModeText() {
  if (!IsCameraConnected()) return "---";
  const std::string text = GetParamText(kServerModeId);
  return text == "PRESERVE" ? "SETTING" : text;
}

std::string CZeloV5Doc::GetRecExposureModeText() {
  return IsCameraConnected() ? GetParamText(kRecExpModeId) : "---";
}

std::string CZeloV5Doc::GetPlayExposureModeText() {
  return IsCameraConnected() ? GetParamText(kPlayExpModeId) : "---";
}

std::string CZeloV5Doc::GetRecExposureModeCaption() {
  if (!IsCameraConnected()) return "---";
  return SyncExposureModeCaption(GetRecExposureModeText());
}

std::string CZeloV5Doc::GetPlayExposureModeCaption() {
  if (!IsCameraConnected()) return "---";
  return SyncExposureModeCaption(GetPlayExposureModeText());
}

// ---- setters ----

int CZeloV5Doc::SetSyncExternal(int external) {
  if (!IsCameraConnected()) return 0;
  return SetParamText(kSyncModeId, external == 1 ? "EXT" : "INT");
}

int CZeloV5Doc::SetSyncMode(const std::string& text) {
  if (!IsCameraConnected() || (text != "INT" && text != "EXT")) return 0;
  if (text == GetParamText(kSyncModeId)) return 1;
  return SetParamText(kSyncModeId, text);
}

int CZeloV5Doc::SetTimeSourceCaption(const std::string& text) {
  const char* irig = nullptr;
  int external = 0;
  if (text == LoadString(kStringTimeIrig)) {
    irig = "ON";
    external = 1;
  } else if (text == LoadString(kStringTimeHub)) {
    irig = "OFF";
    external = 1;
  } else if (text == LoadString(kStringTimeInternal)) {
    irig = "OFF";
  } else {
    return 0;
  }
  if (SetIrigSyncText(irig) == 0) return 0;
  // The sync mode is written even when it already matches.
  return SetSyncExternal(external);
}

int CZeloV5Doc::SetVideoOutput(bool on) {
  if (IsVideoOutput() == on) return 1;
  // The control bar's switch: through the (shared) V5 controller, written only when the
  // camera's text differs from the request.
  if (!IsCameraConnected()) return 0;
  const char* word = on ? "ON" : "OFF";
  if (GetParamText(kVideoSelId) == word) return 0;
  return SetParamText(kVideoSelId, word);
}

int CZeloV5Doc::SetIrigSyncText(const std::string& text) {
  if (!IsCameraConnected() || (text != "ON" && text != "OFF")) return 0;
  if (text == GetParamText(kIrigSyncId)) return 1;
  return SetParamText(kIrigSyncId, text);
}

int CZeloV5Doc::SetSyncSourceCaption(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const char* mode = nullptr;
  const char* irig = nullptr;
  if (text == LoadString(kStringSyncInt)) {
    mode = "INT";
    irig = "OFF";
  } else if (text == LoadString(kStringSyncExt)) {
    mode = "EXT";
    irig = "OFF";
  } else if (text == LoadString(kStringSyncIrig)) {
    mode = "EXT";
    irig = "ON";
  } else {
    return 0;
  }
  // The IRIG switch first: a camera must not see the new sync mode with the old switch.
  if (GetParamText(kIrigSyncId) != irig && SetParamText(kIrigSyncId, irig) == 0) return 0;
  if (GetParamText(kSyncModeId) != mode && SetParamText(kSyncModeId, mode) == 0) return 0;
  return 1;
}

int CZeloV5Doc::SetLockText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(kLockId)) return 1;
  return SetParamText(kLockId, text);
}

int CZeloV5Doc::SetPcLock(const std::string& text) {
  if (text == "ON") return SetLockText("PCLK");
  if (text == "OFF") return SetLockText("PCULK");
  return 0;
}

int CZeloV5Doc::SetPadLock(const std::string& text) {
  if (text == "ON") return SetLockText("JPLK");
  if (text == "OFF") return SetLockText("JPULK");
  return 0;
}

int CZeloV5Doc::SetVideoOutText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(kVideoOutId)) return 1;
  return SetParamText(kVideoOutId, text);
}

int CZeloV5Doc::SetAutoViewText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(kAutoViewId)) return 1;
  return SetParamText(kAutoViewId, text);
}

int CZeloV5Doc::SetExposurePolarityCaption(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const char* keyword = nullptr;
  if (text == LoadString(kStringPosi) || text == "POSITIVE")
    keyword = "POSITIVE";
  else if (text == LoadString(kStringNega) || text == "NEGATIVE")
    keyword = "NEGATIVE";
  else
    return 0;
  // The given text is compared, not the keyword: a caption always reaches the camera.
  if (text == GetParamText(kExpPolarId)) return 1;
  return SetParamText(kExpPolarId, keyword);
}

int CZeloV5Doc::SetServerModeText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(kServerModeId)) return 1;
  return SetParamText(kServerModeId, text == "SETTING" ? std::string("PRESERVE") : text);
}

int CZeloV5Doc::SetExposureModeCaption(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  std::string keyword = text;
  if (text == LoadString(kStringExposureLegacy1))
    keyword = "LEGACY1";
  else if (text == LoadString(kStringExposureLegacy2))
    keyword = "LEGACY2";
  else if (text == LoadString(kStringExposureStandard))
    keyword = "STANDARD";
  if (keyword == GetParamText(kRecExpModeId)) return 1;
  if (keyword != "LEGACY1" && keyword != "LEGACY2" && keyword != "STANDARD") return 0;
  return SetParamText(kRecExpModeId, keyword);
}

int CZeloV5Doc::SetAutoExposureText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetRecAutoExposureText()) return 1;
  m_aeSetting.Parse(text);
  return SetParamText(kAutoExpId, text);
}

int CZeloV5Doc::SetAutoExposureText(const CAESettingParam& setting) {
  return SetAutoExposureText(setting.Format());
}

}  // namespace pelmora
