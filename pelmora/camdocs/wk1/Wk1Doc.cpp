// The WK-1 document: property text, camera parameter records, video output through the V6
// controller, selection lists, sensor gain and frame-size steps.
#include "pelmora/camdocs/wk1/Wk1Doc.h"

#include "common/camctl/ZeloV6Ctl.h"
#include "pelmora/devdoc/docparams/CamPropetyQv.h"
#include "pelmora/devdoc/DevDocHosts.h"

namespace pelmora {

std::string CWK1Doc::GetPropertyText() {
  CCamPropetyWK property(this);
  property.Update();
  return property.FormatText();
}

// ---- camera parameter records ----

void CWK1Doc::FillCameraRecord(CZeloParam& entry) {
  CQV8Doc::FillCameraRecord(entry);
  entry.sensorGain = GetRecSensorGainText();
}

int CWK1Doc::ApplyRecFileEntry(const std::string& path) {
  const int applied = CQV8Doc::ApplyRecFileEntry(path);
  // The base answers 0 only when the file could not be read: nothing to add then.
  if (applied == 0) return 0;
  IDevDocApp* app = CurrentDevDocHosts().app;
  if (app == nullptr) return applied;
  if (!path.empty() && !app->LoadRecFile(path)) return 0;
  for (const CZeloParam& e : app->RecFileEntries()) {
    if (e.nickname != m_tableEntry.name || e.cid != m_tableEntry.cid ||
        e.ipAddress != m_tableEntry.ipAddress)
      continue;
    // Files of cameras without a sensor gain carry none; the camera keeps its own.
    if (!e.sensorGain.empty() && SetRecSensorGainText(e.sensorGain) == 0) m_recFileUnsetKeys.push_back("SENSOR_GAIN");
  }
  return m_recFileUnsetKeys.empty() ? 1 : kPartlySetRecFile;
}

// ---- video output ----

int CWK1Doc::SetVideoOutput(bool on) {
  if (IsVideoOutput() == on) return 1;
  if (dynamic_cast<CZeloV6Ctl*>(m_pCamCtl) == nullptr || !IsCameraConnected()) return 0;
  const char* word = on ? "ON" : "OFF";
  if (GetParamText(wk1id::kVideoSelect) == word) return 0;
  return SetParamText(wk1id::kVideoSelect, word);
}

// ---- selection lists ----

int CWK1Doc::GetRecModeChoices(std::vector<std::string>& list) {
  if (CQV8Doc::GetRecModeChoices(list) == 0) return 0;
  list.emplace_back("DUAL");
  return 1;
}

int CWK1Doc::GetDynamicRangeChoices(std::vector<std::string>& list) {
  if (CQV8Doc::GetDynamicRangeChoices(list) == 0) return 0;
  list.emplace_back("MORE");
  list.emplace_back("CUSTOM");
  return 1;
}

namespace {
int Wk1LuminanceChoices(bool available, std::vector<std::string>& list) {
  if (!available) return 0;
  list.insert(list.end(), {"NORMAL", "LINEAR", "CUSTOM", "TABLE"});
  return 1;
}
}  // namespace

int CWK1Doc::GetLutSelectChoices(std::vector<std::string>& list) {
  return Wk1LuminanceChoices(IsCameraConnected() && !GetLutSelectText().empty(), list);
}

int CWK1Doc::GetPlayLutSelectChoices(std::vector<std::string>& list) {
  return Wk1LuminanceChoices(IsCameraConnected() && !GetPlayLutSelectText().empty(), list);
}

std::string CWK1Doc::GetWkInfoText() { return IsCameraConnected() ? std::string() : "---"; }
std::string CWK1Doc::GetWkStatusText() { return IsCameraConnected() ? std::string() : "---"; }

// ---- sensor gain ----

int CWK1Doc::SetRecSensorGainText(const std::string& text) { return Wk1Write(wk1id::kRecSensorGain, text); }
std::string CWK1Doc::GetRecSensorGainText() { return Wk1Text(wk1id::kRecSensorGain); }
std::string CWK1Doc::GetPlaySensorGainText() { return Wk1Text(wk1id::kPlaySensorGain, true); }

// ---- frame-size steps ----

void CWK1Doc::GetFrameSizeStep(int& horizontal, int& vertical) {
  horizontal = kFrameStepX;
  vertical = kFrameStepY;
}

void CWK1Doc::GetFrameSizeMultiple(int& width, int& height) { GetFrameSizeStep(width, height); }

// ---- the access shapes of the WK parameters ----

bool CWK1Doc::IsRecordingReadable() { return !IsMemoryEmpty(); }

std::string CWK1Doc::Wk1Text(int id, bool needsRecording) {
  if (!IsCameraConnected() || (needsRecording && !IsRecordingReadable())) return "---";
  return GetParamText(id);
}

int CWK1Doc::Wk1Write(int id, const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (GetParamText(id) == text) return 1;
  return SetParamText(id, text);
}

std::string CWK1Doc::Wk1InquiredText(int id, const std::string& item, bool needsRecording) {
  if (!IsCameraConnected() || (needsRecording && !IsRecordingReadable())) return "---";
  // A failed inquiry leaves the text of an earlier item behind: that is not this item's data.
  if (InquireParam(id, item) == 0) return "---";
  return GetParamText(id);
}

}  // namespace pelmora
