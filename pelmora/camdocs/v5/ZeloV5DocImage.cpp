// The QV camera's settings that shape the recorded image: the custom frame size and its mode,
// the frame-size list, the record method, bit depth, dynamic range and exposure phase, black
// balance, the RGB matrix, the look-up-table selection and custom tables, the photo area and
// the external-sync view. R_ parameters are the next recording's, P_ those of the recording in
// camera memory; the recording's record method is read only while the memory holds one.
#include <cstdio>
#include <cstdlib>

#include "pelmora/camdocs/v5/SettingValueTexts.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

constexpr int kCustomSizeId = 2054;   // R_IFSZC
constexpr int kCustomModeId = 2514;   // custom frame-size mode, "TRUE" or "FALSE"
constexpr int kSizeListId = 4003;     // R_IFSZ
constexpr int kRecMethodId = 2038;    // R_RECMETHOD
constexpr int kPlayRecMethodId = 3038;
constexpr int kDepthId = 2055;        // R_DEPTH
constexpr int kPlayDepthId = 3055;
constexpr int kDresId = 2053;         // R_DRES
constexpr int kPlayDresId = 3053;
constexpr int kExpPhaseId = 2058;     // R_EXPPHS
constexpr int kPlayExpPhaseId = 3058;
constexpr int kDcsnsId = 1057;        // G_DCSNS
constexpr int kBbStateId = 1090;      // G_BB
constexpr int kRecBbId = 2057;        // R_BB
constexpr int kPlayBbId = 3057;
constexpr int kRgbMatrixId = 2061;    // R_RGBMENB
constexpr int kPlayRgbMatrixId = 3061;
constexpr int kLutSelId = 2064;       // R_LUTSEL
constexpr int kPlayLutSelId = 3064;
constexpr int kCustomLutId = 2071;    // R_CLUT
constexpr int kPlayCustomLutId = 3071;
constexpr int kPlayPhotoAreaId = 3062;  // P_PHOTOAREA
constexpr int kEstViewId = 2068;      // R_ESTVIEW

}  // namespace

// ---- custom frame size and frame-size list ----

bool CZeloV5Doc::GetCustomFrameSize(int32_t& rate, int32_t& width, int32_t& height) {
  if (!IsCameraConnected()) return false;
  ReadCustomFrameSize(GetParamText(kCustomSizeId), rate, width, height);
  return true;
}

int CZeloV5Doc::SetCustomFrameSize(int32_t rate, int32_t width, int32_t height) {
  return SetCustomFrameSize(rate, width, height, false);
}

int CZeloV5Doc::SetCustomFrameSize(int32_t rate, int32_t width, int32_t height, bool switchOn) {
  if (!IsCameraConnected()) return 0;
  char text[192];
  std::snprintf(text, sizeof text, "%ld %ld %ldx%ld %ld %ld %ld %ld", static_cast<long>(rate),
                static_cast<long>(rate), static_cast<long>(width), static_cast<long>(height),
                static_cast<long>(width), static_cast<long>(height), static_cast<long>(width),
                static_cast<long>(height));
  const int result = SetParamText(kCustomSizeId, text);
  if (result != 0 && switchOn) return SetCustomFrameSizeMode(true);
  return result;
}

bool CZeloV5Doc::IsCustomFrameSizeMode() {
  return IsCameraConnected() && GetParamText(kCustomModeId) == "TRUE";
}

int CZeloV5Doc::SetCustomFrameSizeMode(bool on) {
  if (IsCustomFrameSizeMode() == on) return 1;
  return SetParamText(kCustomModeId, on ? "TRUE" : "FALSE");
}

std::string CZeloV5Doc::GetFrameSizeListText() {
  return IsCameraConnected() ? GetParamText(kSizeListId) : std::string();
}

bool CZeloV5Doc::GetFirstListedRateAndSize(std::string& rate, std::string& size) {
  rate = "*";
  size = "*";
  if (!IsCameraConnected()) return false;
  return ReadFirstListedRateAndSize(GetFrameSizeListText(), rate, size);
}

bool CZeloV5Doc::IsVideoRate25() {
  return IsCameraConnected() && IsListedVideoRate25(GetFrameSizeListText());
}

// ---- record method, depth, dynamic range, exposure phase ----

std::string CZeloV5Doc::GetRecMethodText() {
  return IsCameraConnected() ? GetParamText(kRecMethodId) : "---";
}

int CZeloV5Doc::SetRecMethod(const std::string& text) {
  return IsCameraConnected() ? SetParamText(kRecMethodId, text) : 0;
}

std::string CZeloV5Doc::GetPlayRecMethodText() {
  if (!IsCameraConnected() || IsMemoryEmpty()) return "---";
  return GetParamText(kPlayRecMethodId);
}

std::string CZeloV5Doc::GetDepthText() {
  return IsCameraConnected() ? GetParamText(kDepthId) + "bit" : "---";
}

int CZeloV5Doc::SetDepth(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string value = std::to_string(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
  if (value == GetParamText(kDepthId)) return 1;
  return SetParamText(kDepthId, value);
}

std::string CZeloV5Doc::GetPlayDepthText() {
  if (!IsCameraConnected()) return "---";
  return GetParamText(kPlayDepthId) + "bit";
}

std::string CZeloV5Doc::GetDynamicRangeText() {
  return IsCameraConnected() ? GetParamText(kDresId) : "---";
}

int CZeloV5Doc::SetDynamicRange(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetDynamicRangeText()) return 1;
  return SetParamText(kDresId, text);
}

std::string CZeloV5Doc::GetPlayDynamicRangeText() {
  if (!IsCameraConnected()) return "---";
  return GetParamText(kPlayDresId);
}

std::string CZeloV5Doc::GetExposurePhaseText() {
  return IsCameraConnected() ? GetParamText(kExpPhaseId) : "---";
}

int CZeloV5Doc::SetExposurePhase(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  // The whole number is checked: taken to 16 bits first, 65896 would pass as 360.
  const long degrees = std::strtol(text.c_str(), nullptr, 10);
  if (degrees != 0) {
    if (degrees < 0 || degrees > 360) return 0;
  } else if (text != "0") {
    return 0;  // no number, or a zero written otherwise than "0"
  }
  if (text == GetExposurePhaseText()) return 1;
  return SetParamText(kExpPhaseId, text);
}

std::string CZeloV5Doc::GetPlayExposurePhaseText() {
  if (!IsCameraConnected()) return "---";
  return GetParamText(kPlayExpPhaseId);
}

// ---- black balance ----

std::string CZeloV5Doc::GetDcsnsText() {
  return IsCameraConnected() ? GetParamText(kDcsnsId) : std::string();
}

int CZeloV5Doc::StartBlackBalance() {
  return IsCameraConnected() ? SetParamText(kBbStateId, std::string()) : 0;
}

int CZeloV5Doc::StartBlackBalance(const std::string&) { return StartBlackBalance(); }

std::string CZeloV5Doc::GetBlackBalanceStateText() {
  return IsCameraConnected() ? GetParamText(kBbStateId) : "---";
}

int CZeloV5Doc::GetBlackBalanceStateChoices(std::vector<std::string>& list) {
  for (const char* word : {"None", "BUSY", "VALID"}) list.emplace_back(word);
  return 1;
}

int CZeloV5Doc::SetRecBlackBalance(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetRecBlackBalanceText()) return 1;
  return SetParamText(kRecBbId, text);
}

std::string CZeloV5Doc::GetRecBlackBalanceText() {
  return IsCameraConnected() ? GetParamText(kRecBbId) : "---";
}

int CZeloV5Doc::SetPlayBlackBalance(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetPlayBlackBalanceText()) return 1;
  return SetParamText(kPlayBbId, text);
}

std::string CZeloV5Doc::GetPlayBlackBalanceText() {
  return IsCameraConnected() ? GetParamText(kPlayBbId) : "---";
}

bool CZeloV5Doc::IsBlackBalanceBusy() {
  bool busy = GetBlackBalanceStateText() == "BUSY";
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (busy || !hosts.cameraDocuments) return busy;
  std::vector<CDevCtlDoc*> docs;
  hosts.cameraDocuments(docs);
  const std::string model = GetModelCodeText();
  const std::string cid = CopyCidText();
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr) continue;
    if (doc->GetModelCodeText() == model && doc->CopyCidText() == cid &&
        doc->GetBlackBalanceStateText() == "BUSY")
      return true;
  }
  return false;
}

// ---- RGB matrix ----

namespace {
int ImageSetRgbMatrix(CZeloV5Doc& doc, int id, const std::string& text) {
  if (!doc.IsCameraConnected()) return 0;
  if (doc.IsMonochromeCamera()) return 1;
  const std::string current = doc.GetParamText(id);
  if (current.empty() || text == current) return 1;
  return doc.SetParamText(id, text);
}
}  // namespace

std::string CZeloV5Doc::GetRgbMatrixEnableText() {
  if (!IsCameraConnected() || IsMonochromeCamera()) return "---";
  return GetParamText(kRgbMatrixId);
}

int CZeloV5Doc::SetRgbMatrixEnable(const std::string& text) {
  return ImageSetRgbMatrix(*this, kRgbMatrixId, text);
}

std::string CZeloV5Doc::GetPlayRgbMatrixEnableText() {
  if (!IsCameraConnected() || IsMonochromeCamera()) return "---";
  return GetParamText(kPlayRgbMatrixId);
}

int CZeloV5Doc::SetPlayRgbMatrixEnable(const std::string& text) {
  return ImageSetRgbMatrix(*this, kPlayRgbMatrixId, text);
}

int CZeloV5Doc::GetRgbMatrixEnableChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || IsMonochromeCamera() || GetRgbMatrixEnableText().empty()) return 0;
  list.emplace_back("ON");
  list.emplace_back("OFF");
  return 1;
}

int CZeloV5Doc::GetPlayRgbMatrixEnableChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || IsMonochromeCamera() || GetPlayRgbMatrixEnableText().empty())
    return 0;
  list.emplace_back("ON");
  list.emplace_back("OFF");
  return 1;
}

// ---- look-up tables ----

namespace {
// Writes only over a value the camera reported: an empty current text means the camera has
// no such setting.
int ImageGuardedSet(CZeloV5Doc& doc, int id, const std::string& text) {
  if (!doc.IsCameraConnected()) return 0;
  const std::string current = doc.GetParamText(id);
  if (current.empty() || text == current) return 1;
  return doc.SetParamText(id, text);
}
}  // namespace

std::string CZeloV5Doc::GetPlayLutSelectText() {
  return IsCameraConnected() ? GetParamText(kPlayLutSelId) : "---";
}

int CZeloV5Doc::SetPlayLutSelect(const std::string& text) {
  return ImageGuardedSet(*this, kPlayLutSelId, text);
}

std::string CZeloV5Doc::GetLutSelectText() {
  return IsCameraConnected() ? GetParamText(kLutSelId) : "---";
}

int CZeloV5Doc::SetLutSelect(const std::string& text) {
  return ImageGuardedSet(*this, kLutSelId, text);
}

int CZeloV5Doc::GetPlayLutSelectChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetPlayLutSelectText().empty()) return 0;
  list.emplace_back("NORMAL");
  list.emplace_back("LINEAR");
  if (GetPlayCustomLut().valid != 0) list.emplace_back("CUSTOM");
  return 1;
}

int CZeloV5Doc::GetLutSelectChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetLutSelectText().empty()) return 0;
  list.emplace_back("NORMAL");
  list.emplace_back("LINEAR");
  if (GetCustomLut().valid != 0) list.emplace_back("CUSTOM");
  return 1;
}

CCustomLutParam CZeloV5Doc::GetPlayCustomLut() {
  if (!IsCameraConnected()) return CCustomLutParam(0);
  return CCustomLutParam(std::string_view(GetParamText(kPlayCustomLutId)));
}

int CZeloV5Doc::SetPlayCustomLut(const CCustomLutParam& lut) {
  return ImageGuardedSet(*this, kPlayCustomLutId, lut.Format());
}

CCustomLutParam CZeloV5Doc::GetCustomLut() {
  if (!IsCameraConnected()) return CCustomLutParam(0);
  return CCustomLutParam(std::string_view(GetParamText(kCustomLutId)));
}

int CZeloV5Doc::SetCustomLut(const CCustomLutParam& lut) {
  return ImageGuardedSet(*this, kCustomLutId, lut.Format());
}

// ---- photo area, external-sync view ----

std::string CZeloV5Doc::GetPlayPhotoAreaText() {
  return IsCameraConnected() ? GetParamText(kPlayPhotoAreaId) : "---";
}

int CZeloV5Doc::SetPlayPhotoArea(const std::string& text) {
  return ImageGuardedSet(*this, kPlayPhotoAreaId, text);
}

std::string CZeloV5Doc::GetPhotoAreaText() {
  return IsCameraConnected() ? GetParamText(v5id::kPhotoArea) : "---";
}

int CZeloV5Doc::SetPhotoArea(const std::string& text) {
  return ImageGuardedSet(*this, v5id::kPhotoArea, text);
}

std::string CZeloV5Doc::GetEstViewText() {
  return IsCameraConnected() ? GetParamText(kEstViewId) : "---";
}

int CZeloV5Doc::SetEstView(const std::string& text) {
  if (text != "INT" && text != "EST") return 0;
  return ImageGuardedSet(*this, kEstViewId, text);
}

int CZeloV5Doc::GetEstViewChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetEstViewText().empty()) return 0;
  list.push_back(LoadString(kStringEstViewOff));
  list.push_back(LoadString(kStringEstViewOn));
  return 1;
}

}  // namespace pelmora
