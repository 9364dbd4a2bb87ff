// The camera's save drive (free frames, frames of a camera-side download) and the play mode.
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "common/camctl/DraloCtl.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

// The attention event of the camera's low-light inquiry.
constexpr long kLowLightAttentionEvent = 13;

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  std::istringstream in(text);
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

}  // namespace

std::string CZeloV5Doc::GetDownloadFree(bool inquire) {
  std::string result = "0";
  if (!IsCameraConnected()) return result;
  if (inquire) InquireParam(v5id::kDownloadFree, std::string());
  const std::vector<std::string> fields = Fields(GetParamText(v5id::kDownloadFree));
  if (fields.size() == 2) result = fields[1];
  return result;
}

std::string CZeloV5Doc::GetDownloadFreeText() {
  if (!IsCameraConnected()) return "---";
  // The inquiry's own status is what the capacity check reports when it fails.
  if (auto* ctl = dynamic_cast<CZeloV5Ctl*>(m_pCamCtl)) ctl->ClearLastStatus();
  if (InquireParam(v5id::kDownloadFree, std::string()) == 0) return "---";
  return GetParamText(v5id::kDownloadFree);
}

std::string CZeloV5Doc::GetDownloadFramesText() {
  if (!IsCameraConnected()) return "---";
  InquireParam(v5id::kDownloadFrame, std::string());
  return GetParamText(v5id::kDownloadFrame);
}

int64_t CZeloV5Doc::GetDownloadFrames() {
  if (!IsCameraConnected()) return 0;
  const std::vector<std::string> fields = Fields(GetParamText(v5id::kDownloadFrame));
  return fields.size() == 2 ? std::strtoll(fields[1].c_str(), nullptr, 10) : 0;
}

std::string CZeloV5Doc::GetPlayModeText() {
  return IsCameraConnected() ? GetParamText(v5id::kPlayMode) : std::string();
}

int CZeloV5Doc::SetPlayMode(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetPlayModeText()) return 1;
  return SetParamText(v5id::kPlayMode, text);
}

int CZeloV5Doc::WaitPlayMode(const std::string& text) { return WaitPlayMode(text, kPlayModePollMs); }

int CZeloV5Doc::WaitPlayMode(const std::string& text, int intervalMs) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (GetPlayModeText() == text) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(m_nReadyTimeout)) break;
  }
  return 1;
}

// ---- camera-side commands and the PCJ group ----

int CZeloV5Doc::StartCameraDownload() {
  return IsCameraConnected() ? SetParamText(v5id::kDownloadCommand, {}) : 0;
}

int64_t CZeloV5Doc::GetUsbSaveProgress(std::string& text) {
  text.clear();
  if (!IsCameraConnected()) return GetDownloadFrame();
  if (InquireParam(v5id::kSaveFile, std::string())) text = GetParamText(v5id::kSaveFile);
  return GetDownloadFrame();
}

int CZeloV5Doc::UpdateDriveInfo() {
  return IsCameraConnected() ? SetParamText(v5id::kUpdateDrive, {}) : 0;
}

int CZeloV5Doc::ResetRecordSettings() {
  return IsCameraConnected() ? SetParamText(v5id::kResetRecord, {}) : 0;
}

std::string CZeloV5Doc::InquiredText(int id) {
  if (!IsCameraConnected()) return "---";
  InquireParam(id, std::string());  // a failed inquiry leaves the last known text
  return GetParamText(id);
}

std::string CZeloV5Doc::GetPcjpStatusText() { return InquiredText(v5id::kPcjStatus); }
std::string CZeloV5Doc::GetJverText() { return InquiredText(v5id::kJver); }
std::string CZeloV5Doc::GetPcjDataText() { return InquiredText(v5id::kPcjData); }
std::string CZeloV5Doc::GetPcjpProgressText() { return InquiredText(v5id::kPcjProgress); }

int CZeloV5Doc::SetPcjpStatus(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (InquireParam(v5id::kPcjStatus, std::string()) != 0 && GetParamText(v5id::kPcjStatus) == text)
    return 1;
  return SetParamText(v5id::kPcjStatus, text);
}

int CZeloV5Doc::SetPcjData(const std::string& text) {
  return IsCameraConnected() ? SetParamText(v5id::kPcjData, text) : 0;
}

// ---- frame-size change mode, low light, frame time, temperature ----

std::string CZeloV5Doc::GetFrameSizeChangeModeText() {
  return IsCameraConnected() ? GetParamText(v5id::kFrameSizeChangeMode) : "---";
}

int CZeloV5Doc::SetFrameSizeChangeMode(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(v5id::kFrameSizeChangeMode)) return 1;
  return SetParamText(v5id::kFrameSizeChangeMode, text);
}

std::string CZeloV5Doc::GetLowLightSwitchText() {
  return IsCameraConnected() ? GetParamText(v5id::kLowLightSwitch) : "---";
}

int CZeloV5Doc::SetLowLightSwitch(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(v5id::kLowLightSwitch)) return 1;
  const int result = SetParamText(v5id::kLowLightSwitch, text);
  if (result == 0) return 0;
  // The camera inquires its low-light settings again after the switch (attention event 13). The
  // controller's write of the switch does not wait for that; this does, unless the bar applies
  // the setting to several cameras and waits for all of them afterwards.
  if (CDraloCtl* ctl = Ctl()) {
    const int16_t node = static_cast<int16_t>(m_nNode);
    if (m_bBatchSetting != 0)
      ctl->CreateWaitEvent(node, {kLowLightAttentionEvent});
    else
      ctl->CreateWaitEventsAndWait(node, {kLowLightAttentionEvent});
  }
  return result;
}

int CZeloV5Doc::SetLowLightText(const std::string& request) {
  if (!IsCameraConnected()) return 0;
  const int id = IsSplitDisplayCamera() ? v5id::kRecLowLight : v5id::kLowLight;
  const size_t b = request.find_first_not_of(" \t");
  const size_t e = request.find_last_not_of(" \t");
  const std::string text = b == std::string::npos ? std::string() : request.substr(b, e - b + 1);
  int result = 1;
  bool switchOn = false;
  bool writeSwitch = true;
  if (request == "OFF") {
    switchOn = false;
  } else if (request == "CUSTOM") {
    return 1;
  } else if (request == "15pps") {
    switchOn = true;
  } else {
    long period = 0;
    if (text == "OPEN") {
      const std::string video = GetParamText(v5id::kVideoOut);
      if (video == "NTSC")
        period = kLowLightPeriodNtsc;
      else if (video == "PAL")
        period = kLowLightPeriodPal;
      else
        return 0;
    } else if (text.find("pps") != std::string::npos) {
      const long rate = std::strtol(text.c_str(), nullptr, 10);
      period = rate == 0 ? 0 : 1000000 / rate;
    } else {
      period = std::strtol(text.c_str(), nullptr, 10);
    }
    result = SetParamText(id, std::to_string(period));
    switchOn = true;
    writeSwitch = result != 0;
  }
  if (writeSwitch && m_bBatchSetting == 0) result = SetLowLightSwitch(switchOn ? "ON" : "OFF");
  return result;
}

std::string CZeloV5Doc::GetFrameTimeText(bool inquire) {
  if (!IsCameraConnected()) return "---";
  if (inquire) InquireParam(v5id::kFrameTime, std::string());
  return GetParamText(v5id::kFrameTime);
}

int CZeloV5Doc::SetFrameTime(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetFrameTimeText(false)) return 1;
  return SetParamText(v5id::kFrameTime, text);
}

int CZeloV5Doc::SetFrameTimeDisplay(const std::string& display) {
  std::string text = display;
  if (display == LoadString(kStringFrameTimeTrigger))
    text = "TRIGGER";
  else if (display == LoadString(kStringFrameTimeExposure))
    text = "EXPOSURE";
  return SetFrameTime(text);
}

std::string CZeloV5Doc::GetFrameTimeDisplayText() {
  const std::string text = GetFrameTimeText(false);
  if (text == "TRIGGER") return LoadString(kStringFrameTimeTrigger);
  if (text == "EXPOSURE") return LoadString(kStringFrameTimeExposure);
  return text;
}

std::string CZeloV5Doc::GetCameraTemperatureText() {
  if (!IsCameraConnected()) return {};
  InquireParam(v5id::kTemperature, std::string());
  const std::vector<std::string> fields = Fields(GetParamText(v5id::kTemperature));
  return fields.empty() ? std::string() : fields.front();
}

}  // namespace pelmora
