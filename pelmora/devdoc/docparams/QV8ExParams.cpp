#include "pelmora/devdoc/docparams/QV8ExParams.h"

#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {
namespace {

constexpr int kNameIds[QV8ExCtrl::kReasonCount] = {4211, 4212, 4213, 4214, 4215,
                                                     4216, 4217, 4218, 4238, 4219,
                                                     4220, 4221, 4222, 4223, 4224};
constexpr int kCauseIds[13] = {0, 4225, 4226, 4227, 4228, 4229, 4230,
                               4231, 4226, 4232, 4233, 4234, 4235};
constexpr int kReasonFormatId = 4236;
constexpr int kLegacyNoteId = 4272;
constexpr int kReported[] = {1, 3, 4, 6, 7, 14};

std::string Format2(const std::string& format, const std::string& a, const std::string& b) {
  std::string out;
  int which = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += which++ == 0 ? a : b;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace

bool QV8ExParam::ReadFrom(CDevCtlDoc* doc) {
  if (doc == nullptr) return false;
  estMode = doc->GetEstModeText();
  // Only the DA-8 has the trigger-reset camera time; other cameras leave it empty.
  trigSync.clear();
  if (doc->m_tableEntry.devType.find("qv8") != std::string::npos) trigSync = doc->GetTrigSyncText();
  recMethod = doc->GetRecMethodText();
  trecSwitch = doc->GetTrecSwText();
  wFrame = doc->GetWFrameText();
  estSync = doc->GetEstSyncText();
  expMode = doc->GetRecExposureModeText();
  syncMode = doc->GetSyncModeText();
  irigSync = doc->GetIrigSyncText();
  const CAESettingParam ae(doc->GetRecAutoExposureText());
  autoExp = ae.on != 0 ? "ON" : "OFF";
  const std::string trigger = doc->GetImageTriggerText();
  imageTrig.clear();
  if (trigger != "---" && !trigger.empty()) imageTrig = ImageTriggerParam(trigger).mode;
  dres = doc->GetDynamicRangeText();
  expPhase = doc->GetExposurePhaseText();
  timeStamp = doc->GetTimeStampEnableText();
  return true;
}

QV8ExCtrl::QV8ExCtrl(CDevCtlDoc* doc) { requested.ReadFrom(doc); }

void QV8ExCtrl::SetTrigSync(const std::string& text, int code) {
  if (effective.trigSync != "ON") return;
  effective.trigSync = text;
  reasons[kTrigSync] = code;
}
void QV8ExCtrl::SetTrecSwitch(const std::string& text, int code) {
  if (effective.trecSwitch != "ON") return;
  effective.trecSwitch = text;
  reasons[kTrecSwitch] = code;
}
void QV8ExCtrl::SetWFrame(const std::string& text, int code) {
  if (effective.wFrame != "ON") return;
  effective.wFrame = text;
  reasons[kWFrame] = code;
}
void QV8ExCtrl::SetEstSync(const std::string& text, int code) {
  const std::string& now = effective.estSync;
  if (!((now == "LINE" && text == "CLK") || (now == "CLK" && text == "LINE"))) return;
  effective.estSync = text;
  reasons[kEstSync] = code;
}
void QV8ExCtrl::SetExpMode(const std::string& text, int code) {
  int index = -1;
  if (effective.expMode == "LEGACY1") index = kExpModeLegacy1;
  if (effective.expMode == "LEGACY2") index = kExpModeLegacy2;
  if (index < 0) return;
  effective.expMode = text;
  reasons[index] = code;
}
void QV8ExCtrl::SetSyncMode(const std::string& text, int code) {
  if (effective.syncMode != "EXT") return;
  effective.syncMode = text;
  reasons[kSyncMode] = code;
}
void QV8ExCtrl::SetIrigSync(const std::string& text, int code) {
  if (effective.irigSync != "ON") return;
  effective.irigSync = text;
  reasons[kIrigSync] = code;
}
void QV8ExCtrl::SetAutoExp(const std::string& text, int code) {
  if (effective.autoExp != "ON") return;
  effective.autoExp = text;
  reasons[kAutoExp] = code;
}
void QV8ExCtrl::SetImageTrig(const std::string& text, int code) {
  if (effective.imageTrig != "ON") return;
  effective.imageTrig = text;
  reasons[kImageTrig] = code;
}
void QV8ExCtrl::SetDres(const std::string& text, int code) {
  if (effective.dres != "ON") return;
  effective.dres = text;
  reasons[kDres] = code;
}
void QV8ExCtrl::SetExpPhase(const std::string& text, int code) {
  if (effective.expPhase == text) return;
  effective.expPhase = text;
  reasons[kExpPhase] = code;
}
void QV8ExCtrl::SetTimeStamp(const std::string& text, int code) {
  if (effective.timeStamp != "ON") return;
  effective.timeStamp = text;
  reasons[kTimeStamp] = code;
}

bool QV8ExCtrl::Check() {
  reasons.fill(0);
  effective = requested;
  QV8ExParam& e = effective;
  if (e.IsEstActive()) SetTrigSync("OFF", e.IsEstSyncClk() ? 2 : 1);
  if (e.IsTrigSyncOn()) {
    SetWFrame("OFF", 3);
    if (e.estSync == "CLK") SetEstSync("LINE", 3);
    SetExpMode("STANDARD", 3);
    SetExpPhase("0", 3);
    SetSyncMode("INT", 3);
    SetTimeStamp("OFF", 3);
  }
  if (e.IsBurstRecMethod()) SetTrecSwitch("OFF", 4);
  if (e.IsTrecSwitchOn()) SetWFrame("OFF", 5);
  if (e.IsWFrameOn()) {
    SetExpMode("STANDARD", 6);
    if (e.estSync == "LINE") SetEstSync("CLK", 6);
    SetAutoExp("OFF", 6);
    SetDres("OFF", 6);
    SetExpPhase("0", 6);
  }
  if (!e.IsEstActive() && !e.IsWFrameOn() && e.estSync == "CLK") SetEstSync("LINE", 7);
  if (e.IsEstActive() && e.IsEstSyncClk()) SetExpMode("STANDARD", 8);
  if (e.IsExpModeLegacy2()) SetExpPhase("0", 9);
  if (e.IsExpModeLegacy1()) SetExpPhase("0", 10);
  if (e.IsSyncModeInt()) SetIrigSync("OFF", 11);
  if (e.IsAutoExpOn()) SetImageTrig("OFF", 12);
  return true;
}

std::string QV8ExCtrl::GetReasonText(int index, int code) const {
  if (code < 1 || code > 12 || index < 0 || index >= kReasonCount) return {};
  std::string text =
      Format2(CamParamText(kReasonFormatId), CamParamText(kNameIds[index]), CamParamText(kCauseIds[code]));
  if (index == kExpModeLegacy2 || index == kExpModeLegacy1) text += " " + CamParamText(kLegacyNoteId);
  return text + "\n";
}

int QV8ExCtrl::GetReasonTexts(std::vector<std::string>& out) const {
  for (int index : kReported) {
    if (reasons[index] != 0) out.push_back(GetReasonText(index, reasons[index]));
  }
  return static_cast<int>(out.size());
}

}  // namespace pelmora
