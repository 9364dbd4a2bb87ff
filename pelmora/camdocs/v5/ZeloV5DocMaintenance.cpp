// The camera's save drive (free frames, frames of a camera-side download) and the play mode.
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "common/camctl/ZeloV5Ctl.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {
namespace {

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

}  // namespace pelmora
