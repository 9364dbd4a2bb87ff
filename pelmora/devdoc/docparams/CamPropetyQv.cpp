#include "pelmora/devdoc/docparams/CamPropetyQv.h"

#include <cstdio>

#include "common/camctl/CamInfoParams.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/camparam/ListParams.h"
#include "pelmora/devdoc/docparams/FszParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {
namespace {

constexpr int32_t kNanoDenominator = 1000000000;

std::string ExposureTimingText(const std::string& keyword) {
  if (keyword == "STANDARD") return "QV NATIVE";
  if (keyword == "LEGACY1") return "T3 COMPATI";
  if (keyword == "LEGACY2") return "T4 COMPATI";
  return keyword;
}

std::string EstModeText(const std::string& text) {
  return text == "ON" || text == "EST1" || text == "EST2" ? text : "OFF";
}

std::string CurrentText(const std::string& polarity) {
  if (polarity == "POSI") return "CRNTON";
  if (polarity == "NEGA") return "CRNTOFF";
  return polarity;
}

struct Custom {
  int32_t numerator = 0, denominator = 0, maximum = 0;
};

Custom ReadCustom(CDevCtlDoc* doc, int id) {
  Custom c;
  ParseShutterCustom(doc->GetParamText(id), c.numerator, c.denominator, c.maximum);
  return c;
}

std::string Fixed1(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.1fus", value);
  return text;
}

// 1 000 000 / v microseconds of a shutter text read as a number (k: thousands); 0 without one.
double ShutterQuotient(const std::string& text) {
  int64_t v = DecimalPrefix(text);
  if (text.find('k') != std::string::npos) v *= 1000;
  return v == 0 ? 0.0 : 1000000.0 / static_cast<double>(v);
}

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t blank = text.find(' ', pos);
    if (blank == std::string::npos) blank = text.size();
    if (blank > pos) fields.push_back(text.substr(pos, blank - pos));
    pos = blank + 1;
  }
  return fields;
}

}  // namespace

// ---- QV series ----

CCamPropetyQv::CCamPropetyQv(CDevCtlDoc* doc) : CCamPropetyBase(doc) { CCamPropetyQv::BuildPropertyList(); }

void CCamPropetyQv::BuildPropertyList() {
  const std::pair<const char*, CPropetyItem*> list[] = {
      {"Frame_Rate: ", &m_frameRate},
      {"Frame_Size: ", &m_frameSize},
      {"ZeloVersion:", &m_zeloVersion},
      {"Version: ", &m_version},
      {"BuildDate:", &m_buildDate},
      {"ID: ", &m_id},
      {"CID: ", &m_cid},
      {"MemorySize:", &m_memorySize},
      {"HardwareREV.:", &m_hardwareRev},
      {"ElapsedTime: ", &m_elapsedTime},
      {"FrameTime: ", &m_frameTime},
      {"TriggerSelect: ", &m_triggerSelect},
      {"CustomTriggerValue: ", &m_customTriggerValue},
      {"Trigger Filter: ", &m_triggerFilter},
      {"RecTriggerTime: ", &m_recTriggerTime},
      {"Scene_No.: ", &m_sceneNo},
      {"Comment: ", &m_comment},
      {"EventFrameList: ", &m_eventFrameList},
      {"Event AbsTime List:", &m_eventAbsTimeList},
      {"RecBeginFrame: ", &m_recBeginFrame},
      {"RecEndFrame: ", &m_recEndFrame},
      {"PlayBeginFrame: ", &m_playBeginFrame},
      {"PlayEndFrame: ", &m_playEndFrame},
      {"PlayBackRate: ", &m_playBackRate},
      {"ShutterSpeed: ", &m_shutterSpeed},
      {"CustomShutterValueNumerator: ", &m_customShutterNumerator},
      {"CustomShutterValueDenominator: ", &m_customShutterDenominator},
      {"SensorTemp: ", &m_sensorTemp},
      {"CameraSN: ", &m_cameraSN},
      {"Blocks : ", &m_blocks},
      {"BlockInfo:", &m_blockInfo},
      {"BlockSaveInfo:", &m_blockSaveInfo},
      {"ESTMode: ", &m_estMode},
      {"EST Filter: ", &m_estFilter},
      {"TriggerTimeList : ", &m_triggerTimeList},
      {"TriggerFrameList: ", &m_triggerFrameList},
      {"BATT.STATUS: ", &m_battery},
      {"VideoFormat: ", &m_videoFormat},
      {"AutoViewMode: ", &m_autoView},
      {"Exposure Signal EPO Polarity: ", &m_exposurePolarity},
      {"Trigger IF: ", &m_triggerIf},
      {"CustomFrameSize: ", &m_customFrameSize},
      {"Power-supply voltage: ", &m_supplyVoltage},
      {"ExposureTiming: ", &m_exposureTiming},
      {"DRES Mode: ", &m_dres},
      {"Pixel Bit Depth: ", &m_pixelBitDepth},
      {"Rec Trigger Mode: ", &m_recTriggerMode},
      {"CameraTime: ", &m_cameraTime},
      {"Exposure phase: ", &m_exposurePhase},
      {"Black Balance: ", &m_blackBalance},
      {"Black Balance State: ", &m_blackBalanceState},
      {"TimeStamp:  ", &m_timeStamp},
      {"RGB Matrix: ", &m_rgbMatrix},
      {"Luminance encoding: ", &m_luminance},
      {"CameraSync: ", &m_cameraSync},
      {"AOI: ", &m_aoi},
      {"ImageTrigger:  ", &m_imageTrigger},
      {"AEC: ", &m_aec},
      {"", &m_header},
      {"REC ShutterSpeed: ", &m_recShutterSpeed},
      {"REC CustomShutterValueNumerator: ", &m_recCustomShutterNumerator},
      {"REC CustomShutterValueDenominator: ", &m_recCustomShutterDenominator},
      {"REC CustomShutterValue Max: ", &m_recCustomShutterMax},
      {"REC AOI: ", &m_recAoi},
      {"REC ImageTrigger: ", &m_recImageTrigger},
      {"REC AEC: ", &m_recAec},
      {"REC ExporsureTiming: ", &m_recExposureTiming},
      {"REC DRES Mode:  ", &m_recDres},
      {"REC Pixel Bit Depth: ", &m_recPixelBitDepth},
      {"REC Rec Trigger Mode:  ", &m_recRecTriggerMode},
      {"REC ESTMode: ", &m_recEstMode},
      {"REC Exposure phase:  ", &m_recExposurePhase},
      {"REC Black Blance:  ", &m_recBlackBalance},
      {"REC TimeStamp:  ", &m_recTimeStamp},
      {"REC RGB Matrix: ", &m_recRgbMatrix},
      {"REC Luminance encoding: ", &m_recLuminance},
      {"REC CameraSync: ", &m_recCameraSync},
      {"CurrentFrame: ", &m_currentFrame},
      {"TMS: ", &m_tms},
      {"OSD DispMode: ", &m_osdDisplay},
      {"", &m_header},
      {kHeaderLabel, &m_header},
      {"Recording Mode: ", &m_recordingMode},
      {"Field,", &m_fieldHeader},
      {"", &m_eventList},
  };
  for (const auto& [label, item] : list) AppendProperty(label, item);
}

void CCamPropetyQv::Update() {
  CCamPropetyBase::Update();
  UpdateQvItems();
}

void CCamPropetyQv::UpdateQvItems() {
  CDevCtlDoc* doc = m_doc;
  const bool recorded = !IsRecordingUnavailable();
  m_hardwareRev.Set(doc->GetHardwareRevText());
  m_elapsedTime.Set(doc->GetElapsedTimeText(true));
  if (recorded) m_blockSaveInfo.Set(doc->GetParamText(3516));
  m_estFilter.Set(FilterText(doc->GetEstFilterText()));
  m_battery.Set(doc->GetBatteryStatusText());
  m_autoView.Set(doc->GetAutoViewText());
  m_exposurePolarity.Set(doc->GetParamText(1084));
  UpdateTriggerIF();
  int32_t rate = 0, width = 0, height = 0;
  if (doc->GetCustomFrame(rate, width, height)) {
    m_customFrameSize.Set(std::to_string(rate) + "pps " + std::to_string(width) + "x" +
                          std::to_string(height));
  } else {
    m_customFrameSize.Set("---");  // no custom frame without a camera
  }
  const std::vector<std::string> supply = Fields(doc->GetDcSensorText());
  if (supply.empty()) {
    m_supplyVoltage.Hide();
  } else {
    m_supplyVoltage.Set(supply[0] + "v");
  }
  m_dres.Set(doc->GetPlayDresText());
  UpdateCameraTime();
  m_exposurePhase.Set(doc->GetPlayExposurePhaseText());
  UpdateBlackBalance();
  UpdateBlackBalanceState();
  m_timeStamp.Set(doc->GetPlayTimeStampText());
  m_rgbMatrix.Set(doc->GetPlayRgbMatrixText());
  m_luminance.Set(doc->GetPlayLutSelText());
  const ImageTriggerParam play(doc->GetPlayImageTriggerText());
  if (play.level.empty() || !recorded) {
    m_imageTrigger.Hide();
  } else {
    m_imageTrigger.Set(play.mode == "ON" ? play.level : "OFF");
  }
  if (Debug()) {
    m_recCustomShutterMax.Set(std::to_string(ReadCustom(doc, 2033).maximum));
  } else {
    m_recCustomShutterMax.Hide();
  }
  const ImageTriggerParam rec(doc->GetImageTriggerText());
  if (rec.level.empty()) {
    m_recImageTrigger.Hide();
  } else {
    m_recImageTrigger.Set(rec.mode == "ON" ? rec.level : "OFF");
  }
  m_recDres.Set(doc->GetDresText());
  m_recExposurePhase.Set(doc->GetExposurePhaseText());
  UpdateRecBlackBalance();
  m_recTimeStamp.Set(doc->GetTimeStampText());
  m_recRgbMatrix.Set(doc->GetRgbMatrixText());
  m_recLuminance.Set(doc->GetLutSelText());
  if (Debug()) {
    m_currentFrame.Set(doc->GetParamText(3001));
    m_tms.Set(doc->GetTimeStampModeText(true));
    m_osdDisplay.Set(doc->GetInfoDisplayText());
  } else {
    m_currentFrame.Hide();
    m_tms.Hide();
    m_osdDisplay.Hide();
  }
  UpdateCameraSync();
  UpdateRecCameraSync();
}

void CCamPropetyQv::UpdateCustomTriggerValue() {
  m_customTriggerValue.Set(std::to_string(m_doc->IsCameraConnected() ? m_doc->GetParamLong(3006) : 0));
}

std::string CCamPropetyQv::ShutterText(bool record) {
  const std::string t = m_doc->GetParamText(record ? 2026 : 3026);
  const Custom custom = ReadCustom(m_doc, record ? 2033 : 3033);
  std::string exposure;
  if (t == "CUSTOM") {
    exposure = record ? m_doc->GetRecCustomShutterText() : m_doc->GetPlayCustomShutterText();
  } else {
    const bool open = t == "OPEN";
    const double quotient = open ? custom.maximum : ShutterQuotient(t);
    if (quotient == 0 && !open) {
      exposure = "---";  // a shutter text without a number has no exposure
    } else if (!record && custom.denominator == kNanoDenominator) {
      exposure = Fixed1(static_cast<double>(static_cast<int64_t>(quotient)));
    } else {
      exposure = std::to_string(static_cast<uint64_t>(quotient)) + "us";
    }
  }
  return t + "(" + exposure + ")";
}

void CCamPropetyQv::UpdateShutterSpeed() { m_shutterSpeed.Set(ShutterText(false)); }
void CCamPropetyQv::UpdateRecShutterSpeed() { m_recShutterSpeed.Set(ShutterText(true)); }

void CCamPropetyQv::UpdateCustomShutterNumerator() {
  const bool on = m_doc->IsCameraConnected();
  m_customShutterNumerator.Set(std::to_string(on ? ReadCustom(m_doc, 3033).numerator : 0));
}
void CCamPropetyQv::UpdateCustomShutterDenominator() {
  const bool on = m_doc->IsCameraConnected();
  m_customShutterDenominator.Set(std::to_string(on ? ReadCustom(m_doc, 3033).denominator : 0));
}
void CCamPropetyQv::UpdateRecCustomShutterNumerator() {
  if (!Debug()) {
    m_recCustomShutterNumerator.Hide();
    return;
  }
  m_recCustomShutterNumerator.Set(std::to_string(ReadCustom(m_doc, 2033).numerator));
}
void CCamPropetyQv::UpdateRecCustomShutterDenominator() {
  if (!Debug()) {
    m_recCustomShutterDenominator.Hide();
    return;
  }
  m_recCustomShutterDenominator.Set(std::to_string(ReadCustom(m_doc, 2033).denominator));
}
void CCamPropetyQv::UpdateESTMode() { m_estMode.Set(EstModeText(m_doc->GetPlayEstModeText())); }
void CCamPropetyQv::UpdateRecESTMode() { m_recEstMode.Set(EstModeText(m_doc->GetEstModeText())); }
void CCamPropetyQv::UpdateVideoFormat() { m_videoFormat.Set(m_doc->GetVideoOutText()); }
void CCamPropetyQv::UpdateExposureTiming() {
  m_exposureTiming.Set(ExposureTimingText(m_doc->GetPlayExposureModeText()));
}
void CCamPropetyQv::UpdateRecExposureTiming() {
  m_recExposureTiming.Set(ExposureTimingText(m_doc->GetRecExposureModeText()));
}
void CCamPropetyQv::UpdateRecPixelBitDepth() { m_recPixelBitDepth.Set(m_doc->GetPixelDepthText()); }

void CCamPropetyQv::UpdateTriggerIF() {
  const CTrigIFParam trigger(m_doc->GetTrigIFParamText());
  m_triggerIf.Set(trigger.input + " " + trigger.polarity1 + " " + CurrentText(trigger.polarity2));
}

void CCamPropetyQv::UpdateCameraTime() {
  const std::string source = m_doc->GetCameraTimeText();
  if (source == CamParamText(230)) {
    m_cameraTime.Set("IRIG/K-HUB Time");
  } else if (source == CamParamText(211)) {
    m_cameraTime.Set("QV-HUB Time");
  } else if (source == CamParamText(210)) {
    m_cameraTime.Set("Internal Time");
  } else {
    m_cameraTime.Set("");
  }
}

void CCamPropetyQv::UpdateCameraSync() {
  m_cameraSync.Set(m_doc->GetPlayEstModeText() == "OFF" ? "Internal" : "EST");
}
void CCamPropetyQv::UpdateRecCameraSync() {
  m_recCameraSync.Set(m_doc->GetEstModeText() == "OFF" ? "Internal" : "EST");
}

// ---- DA-8 ----

CCamPropetyQv8::CCamPropetyQv8(CDevCtlDoc* doc) : CCamPropetyQv(doc) { CCamPropetyQv8::BuildPropertyList(); }

void CCamPropetyQv8::BuildPropertyList() {
  SetProperty("CameraSync: ", "Frame Straddling: ", &m_frameStraddling);
  SetProperty("Frame Straddling: ", "Variable Frame Rate: ", &m_variableRate);
  SetProperty("REC CameraSync: ", "REC Frame Straddling: ", &m_recFrameStraddling);
  SetProperty("REC Frame Straddling: ", "REC Variable Frame Rate: ", &m_recVariableRate);
}

void CCamPropetyQv8::Update() {
  CCamPropetyQv::Update();
  UpdateQv8Items();
}

std::string CCamPropetyQv8::ShutterText(bool record) {
  const std::string t = m_doc->GetParamText(record ? 2026 : 3026);
  std::string exposure;
  if (t == "CUSTOM") {
    exposure = record ? m_doc->GetRecCustomShutterText() : m_doc->GetPlayCustomShutterText();
  } else if (t == "OPEN") {
    exposure = Fixed1(ReadCustom(m_doc, record ? 2033 : 3033).maximum / 1000.0);
  } else {
    const double quotient = ShutterQuotient(t);
    if (quotient == 0) {
      exposure = "---";
    } else {
      exposure = Fixed1(record ? quotient : static_cast<double>(static_cast<int64_t>(quotient)));
    }
  }
  return t + "(" + exposure + ")";
}

void CCamPropetyQv8::UpdateCameraTime() {
  if (m_doc->GetEstModeText() == "OFF" && m_doc->GetTrigSyncText() == "ON") {
    m_cameraTime.Set("Trigger Reset");
    return;
  }
  CCamPropetyQv::UpdateCameraTime();
}

void CCamPropetyQv8::UpdateCameraSync() {
  if (m_doc->GetPlayEstModeText() == "OFF") {
    m_cameraSync.Set("Internal");
  } else {
    m_cameraSync.Set(m_doc->GetPlayEstSyncText() == "CLK" ? "A-EST" : "EST");
  }
}

void CCamPropetyQv8::UpdateRecCameraSync() {
  if (m_doc->GetEstModeText() == "OFF") {
    m_recCameraSync.Set("Internal");
  } else {
    m_recCameraSync.Set(m_doc->GetEstSyncText() == "CLK" ? "A-EST" : "EST");
  }
}

namespace {

// "%spps,%s,%ldpps" of the rate, the frame count and rate / divisor; empty without them.
std::string VariableRateText(const std::string& rate, const std::string& divisor,
                             const std::string& frames, bool rateMustBeNonZero) {
  if (rate.empty() || divisor.empty() || frames.empty()) return {};
  const int32_t r = DecimalPrefix(rate);
  const int32_t a = DecimalPrefix(divisor);
  if (a == 0 || (rateMustBeNonZero && r == 0)) return {};
  return rate + "pps," + frames + "," + std::to_string(r / a) + "pps";
}

}  // namespace

void CCamPropetyQv8::UpdateQv8Items() {
  const bool recorded = !IsRecordingUnavailable();
  if (recorded) m_frameStraddling.Set(m_doc->GetPlayFrameStraddlingText());
  m_recFrameStraddling.Set(m_doc->GetFrameStraddlingText());
  if (recorded) {
    if (m_doc->GetPlayTrecSwitchText() == "OFF") {
      m_variableRate.Set("OFF");
    } else {
      std::string a, b;
      m_doc->GetVariableRatePair(a, b);
      m_variableRate.Set(VariableRateText(m_doc->GetPlayFrameRateText(), a, b, false));
    }
  }
  if (m_doc->GetTrecSwitchText() == "OFF") {
    m_recVariableRate.Set("OFF");
  } else {
    std::string a, b;
    m_doc->GetRecVariableRatePair(a, b);
    m_recVariableRate.Set(VariableRateText(m_doc->GetRecFrameRateText(), a, b, true));
  }
}

// ---- DE-5 ----

CCamPropetyQv5::CCamPropetyQv5(CDevCtlDoc* doc) : CCamPropetyQv(doc) { CCamPropetyQv5::BuildPropertyList(); }

void CCamPropetyQv5::BuildPropertyList() {
  SetProperty("", "Camera head DRP Port: ", &m_headPort);
  SetProperty("Camera head DRP Port: ", "Camera head Type: ", &m_headType);
  SetProperty("Camera head Type: ", "Camera head No: ", &m_headNo);
  SetProperty(kHeaderLabel, "Recording Camera head DRP Port: ", &m_recHeadPort);
  SetProperty("Recording Camera head DRP Port: ", "Recording Camera head Type: ", &m_recHeadType);
  SetProperty("Recording Camera head Type: ", "Recording Camera head No: ", &m_recHeadNo);
}

void CCamPropetyQv5::Update() {
  CCamPropetyQv::Update();
  const CTormavexJdtblParam& entry = m_doc->m_tableEntry;
  const std::string headText = entry.camNoText.empty() ? std::string("---") : entry.camNoText;
  const int32_t head = DecimalPrefix(headText);
  const std::string headType = entry.GetHeadKindText();
  // A B1S4 or P2V2 head stands for the group of four ports that starts at its number.
  if (headType == "B1S4" || headType == "P2V2") {
    m_headPort.Set(std::to_string(head) + "," + std::to_string(head + 1) + "," +
                   std::to_string(head + 2) + "," + std::to_string(head + 3));
  } else {
    m_headPort.Set(headText);
  }

  std::vector<CQV5CamParam> heads;
  CPoInfoParam(m_doc->GetCamInfoText(true)).GetGroups(heads);
  const CQV5CamParam* match = nullptr;
  for (const CQV5CamParam& h : heads) {
    if (h.port == head && h.type == headType) {
      match = &h;
      break;
    }
  }
  m_headType.Set(match != nullptr ? CDevCtlDoc::GetModelDisplayName(match->type) : "mismatch");
  m_headNo.Set(match != nullptr ? std::to_string(head) : "---");

  if (IsRecordingUnavailable()) {
    m_recHeadPort.Hide();
    m_recHeadType.Hide();
    m_recHeadNo.Hide();
    return;
  }
  std::vector<CQV5CamParam> recorded;
  CPCamInfoParam(m_doc->GetRecCamInfoText(true)).GetGroups(recorded);
  const CQV5CamParam* rec = nullptr;
  for (const CQV5CamParam& h : recorded) {
    if (h.port == head) {
      rec = &h;
      break;
    }
  }
  std::string ports;
  if (rec != nullptr && rec->type == "P1V1") {
    ports = std::to_string(rec->port);
  } else if (rec != nullptr && (rec->type == "B1S4" || rec->type == "P2V2")) {
    for (int32_t port : rec->ports) ports += std::to_string(port) + ",";
    while (!ports.empty() && ports.back() == ',') ports.pop_back();
    while (!ports.empty() && ports.front() == ',') ports.erase(0, 1);
  }
  if (rec == nullptr || ports.empty()) {
    m_recHeadPort.Hide();
  } else {
    m_recHeadPort.Set(ports);
  }
  if (rec != nullptr) {
    m_recHeadType.Set(CDevCtlDoc::GetModelDisplayName(rec->type));
  } else {
    m_recHeadType.Hide();
  }
  if (!ports.empty()) m_recHeadNo.Set(ports.substr(0, ports.find(',')));
}

// ---- WK-1 ----

CCamPropetyWK::CCamPropetyWK(CDevCtlDoc* doc) : CCamPropetyQv8(doc) {
  m_absTimeLayout = 4;
  m_thirdLayout = 5;
  m_relTimeLayout = 7;
  m_frameRelTimeLayout = 8;
  CCamPropetyWK::BuildPropertyList();
}

void CCamPropetyWK::BuildPropertyList() {
  SetProperty("AEC: ", "SensorGain: ", &m_sensorGain);
  SetProperty("REC Variable Frame Rate: ", "REC SensorGain: ", &m_recSensorGain);
  SetProperty("BlockInfo:", "BlockInfo_NS:", &m_blockInfoNs);
  SetProperty("TriggerTimeList : ", "TriggerTimeList_NS : ", &m_triggerTimeListNs);
  SetProperty("BlockSaveInfo:", "BlockSaveInfo_NS:", &m_blockSaveInfoNs);
}

void CCamPropetyWK::Update() {
  CCamPropetyQv8::Update();
  m_sensorGain.Set(m_doc->GetPlaySensorGainText());
  m_recSensorGain.Set(m_doc->GetRecSensorGainText());
  if (!IsRecordingUnavailable()) m_blockInfoNs.Set(m_doc->GetBlockInfoNsText());
  m_triggerTimeListNs.Set(m_doc->GetTriggerTimeListNsText());
  // BlockSaveInfo_NS has no source: its line stays empty.
}

void CCamPropetyWK::UpdateEventAbsTimeList() {
  m_eventAbsTimeList.Set(m_doc->GetEventAbsTimeListNsText());
}
void CCamPropetyWK::UpdateRecTriggerTime() { m_recTriggerTime.Set(m_doc->GetPlayRecTriggerTimeText()); }

}  // namespace pelmora
