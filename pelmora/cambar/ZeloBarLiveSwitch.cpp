// Live display, video output and synchronisation settings changed on every connected camera of
// one or all generations. Each operation skips cameras that are not connected and cameras
// already at the wanted value, so no needless command reaches a camera.

#include <algorithm>
#include <ctime>

#include "common/camctl/SyncStatusMask.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "ulvolib/Utility/LocalTime.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kSwitchJdLive = 1021;
constexpr int kSwitchJdMode = 1028;
constexpr int kSwitchJdOutputSelect = 1080;
constexpr int kSwitchJdHubMaster = 1023;  // G_KHUB_MASTER
constexpr int kSwitchVideoSel = 1026;     // G_VIDEOSEL
constexpr int kSwitchModelText = 1017;
constexpr int kSwitchJdSyncMask = 1043;  // G_MMHSYNC
constexpr int kRecMethodLogCode = 17;

std::string TrimSwitchText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The camera a refusal names: the display title of the node's document, or the node number
// when no document is registered for it.
std::string SwitchCameraName(const CameraMap& map, int node) {
  const auto it = map.find(static_cast<uint16_t>(node));
  if (it != map.end() && it->second.doc != nullptr) return it->second.doc->GetDisplayName();
  return "node " + std::to_string(node);
}

}  // namespace

void CZeloBar::SetQvLive(int value, int excluded) {
  if (value != 0 && !Opt().liveEnable) return;
  CDraloCtl* ctl = m_pV5Ctl.get();
  if (ctl == nullptr) return;
  std::vector<CDevCtlDoc*> docs;
  GetConnectedQvDocs(docs);
  for (size_t i = 1; i <= docs.size(); ++i) {
    const auto node = static_cast<int16_t>(i);
    if (static_cast<int>(i) == excluded || !ctl->IsConnected(node)) continue;
    try {
      if (ctl->GetBoolean(node, kIdLive) == (value != 0)) continue;
    } catch (const std::exception& e) {
      Log(std::string("CZeloBar::SetQvLive: ") + e.what());
      continue;
    }
    CDevCtlDoc* doc = docs[i - 1];
    if (value != 0 && (!doc->ShowsImage() || IsCameraBusy(doc, m_qvCameras))) continue;
    if (!ctl->SetBooleanAndWait(node, kIdLive, value != 0))
      AddWarnings({FormatBarText("[%s] live %d was refused", {doc->GetDisplayName(), int64_t{value}})});
  }
  if (value == 0)
    for (CDevCtlDoc* doc : docs) doc->ResetLiveTiming();
}

void CZeloBar::SetWkLive(int value, int excluded) {
  if (value != 0 && !Opt().liveEnable) return;
  CDraloCtl* ctl = m_pV6Ctl.get();
  if (ctl == nullptr) return;
  const int count = ctl->NodeCount();
  for (int i = 1; i <= count; ++i) {
    const auto node = static_cast<int16_t>(i);
    if (i == excluded || !ctl->IsConnected(node)) continue;
    try {
      if (ctl->GetBoolean(node, kIdLive) == (value != 0)) continue;
    } catch (const std::exception& e) {
      Log(std::string("CZeloBar::SetWkLive: ") + e.what());
      continue;
    }
    if (!ctl->SetBooleanAndWait(node, kIdLive, value != 0))
      AddWarnings({FormatBarText("[%s] live %d was refused", {SwitchCameraName(m_wkCameras, i), int64_t{value}})});
  }
  if (value == 0) {
    std::vector<CDevCtlDoc*> docs;
    GetConnectedWkDocs(docs);
    for (CDevCtlDoc* doc : docs) doc->ResetLiveTiming();
  }
}

void CZeloBar::SetAllLive(int value, int excluded, int mode, bool wait) {
  if (mode == 0 || mode == 1 || mode == 2) SetJdLive(0, 0, wait);  // every JD display off
  else if (mode == 4) SetJdLive(value, excluded, wait);
  else return;
  SetQvLive(value, excluded);
  SetWkLive(value, excluded);
  SetVokaLive(value != 0);
}

void CZeloBar::SetJdOutputSelect(int value, int excluded) {
  const ZeloBarOptions options = Opt();
  try {
    const int count = m_zeloCtl.GetConnectionRegSize();
    for (int i = 1; i <= count; ++i) {
      const auto node = static_cast<int16_t>(i);
      if (i == excluded || !m_zeloCtl.IsNodeActive(node)) continue;
      if (!m_zeloCtl.GetBooleanValue(node, kSwitchJdLive)) continue;
      if (m_zeloCtl.GetBooleanValue(node, kSwitchJdOutputSelect) == (value != 0)) continue;
      const int32_t mode = m_zeloCtl.GetLongValue(node, kSwitchJdMode);
      if (options.rCamSelEnable && (mode == 6 || mode == 7)) continue;
      if (!m_zeloCtl.SetBooleanAndWait(node, kSwitchJdOutputSelect, value != 0))
        AddWarnings({FormatBarText("[%s] output select %d was refused",
                                   {SwitchCameraName(m_jdCameras, i), int64_t{value}})});
    }
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::SetJdOutputSelect: ") + e.what());
  }
  if (value == 0)
    for (const auto& [node, entry] : m_jdCameras)
      if (entry.doc && entry.doc->IsCameraConnected()) entry.doc->ResetLiveTiming();
}

int CZeloBar::SetVideoSelectOf(CDraloCtl* ctl, int on, int node) {
  if (ctl == nullptr) return 0;
  const auto n = static_cast<int16_t>(node);
  if ((ctl->GetText(n, kSwitchVideoSel) == "ON") == (on == 1)) return 0;
  const std::string text = on == 1 ? "ON" : "OFF";
  const bool done = ctl->SetAndWait(n, kSwitchVideoSel, text);
  if (!done) {
    const CameraMap& map = ctl == m_pV5Ctl.get() ? m_qvCameras : m_wkCameras;
    AddWarnings({FormatBarText("[%s] G_VIDEOSEL %s was refused", {SwitchCameraName(map, node), text})});
  }
  return done ? 1 : 0;
}

void CZeloBar::ClearHubMasters(int excluded) {
  try {
    const int count = m_zeloCtl.GetConnectionRegSize();
    for (int i = 1; i <= count; ++i) {
      const auto node = static_cast<int16_t>(i);
      if (i == excluded || !m_zeloCtl.IsNodeActive(node)) continue;
      if (m_zeloCtl.GetStringValue(node, kSwitchJdHubMaster) == "N") continue;
      if (!m_zeloCtl.SetStringAndWait(node, kSwitchJdHubMaster, "N"))
        AddWarnings({FormatBarText("[%s] G_KHUB_MASTER N was refused", {SwitchCameraName(m_jdCameras, i)})});
    }
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::ClearHubMasters: ") + e.what());
  }
}

int CZeloBar::GetJdSyncModes(int& timeCode, int& startTrigger) {
  timeCode = startTrigger = -2;
  std::string timeText, startText;
  std::vector<CDevCtlDoc*> docs;
  GetConnectedJdDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    const std::string maskText = doc->GetParamText(kSwitchJdSyncMask);
    if (!maskText.empty()) {
      // The mask's first flag tells that the camera takes its time code from IRIG.
      const std::string source = CSyncStatusMaskParam(maskText).flags[0] != 0 ? "IRIG" : "INT";
      if (timeText.empty()) timeText = source;
      else if (timeText != source) timeText = "---", timeCode = -1;
    }
    const std::string est = doc->GetEstModeText();
    if (est != "---" && !est.empty()) {
      if (startText.empty()) startText = est;
      else if (startText != est) startText = "---", startTrigger = -1;
    }
  }
  if (timeText == "INT") timeCode = 0;
  else if (timeText == "IRIG") timeCode = 1;
  if (startText == "OFF") startTrigger = 1;
  else if (startText == "ON") startTrigger = 4;
  return 1;
}

int CZeloBar::SetJdSyncModes(int timeCode, int startTrigger) {
  const std::string timeText = timeCode == 0 ? "INT" : timeCode == 1 ? "IRIG" : "";
  const std::string startText = startTrigger == 1 ? "OFF" : startTrigger == 4 ? "ON" : "";
  std::vector<CDevCtlDoc*> docs;
  GetConnectedJdDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    const std::string maskText = doc->GetParamText(kSwitchJdSyncMask);
    if (!timeText.empty() && !maskText.empty()) {
      CSyncStatusMaskParam mask(maskText);
      mask.flags[0] = timeText == "IRIG" ? 1 : 0;
      const std::string text = mask.ToText();
      if (text != maskText) WriteDocParam(doc, kSwitchJdSyncMask, "G_MMHSYNC", text);
    }
    if (!startText.empty() && doc->GetEstModeText() != startText && doc->SetEstModeText(startText) == 0)
      AddWarnings({FormatBarText("[%s] R_ESTMODE %s was refused", {doc->GetDisplayName(), startText})});
  }
  return 1;
}

int CZeloBar::GroupQvSync() {
  m_qvSyncMaster = 0;
  m_qvSyncSlaves.clear();
  m_qvSyncOthers.clear();
  if (m_qvCameras.empty()) return 1;
  size_t counted = 0;
  for (const auto& [node, entry] : m_qvCameras) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr) continue;
    if (!doc->IsCameraConnected()) {
      m_qvSyncOthers.push_back(node);
      ++counted;
      continue;
    }
    if (doc->GetSyncModeText() != "EXT" || doc->GetIrigSyncText() != "OFF") continue;
    if (m_qvSyncMaster == 0) m_qvSyncMaster = node;
    else m_qvSyncSlaves.push_back(node);
    ++counted;
  }
  std::vector<CDevCtlDoc*> docs;
  GetQvDocs(docs);
  return counted == docs.size() ? 1 : 0;
}

int CZeloBar::SetQv8ClockSource(int mode) {
  const std::string text = mode == 5 ? "CLK" : "LINE";
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  for (CDevCtlDoc* doc : docs)
    if (doc->m_tableEntry.devType.find("qv8") != std::string::npos && doc->IsCameraConnected() &&
        doc->GetEstSyncText() != text && doc->SetEstSync(text) == 0)
      AddWarnings({FormatBarText("[%s] R_ESTSYNC %s was refused", {doc->GetDisplayName(), text})});
  return 1;
}

void CZeloBar::ApplyVokaIoSignal(const CIoParamEx& set) {
  SetVokaSyncField(set.FormatPolarity());
  SetVokaParam6202(set.GetVokaTrigDelay());
}

std::string CZeloBar::NormalizeRecMethod(const std::string& text) {
  if (text == "NORMAL(A)" || text == "NORMAL(L)") return "NORMAL";
  if (text == "EVENT(A)" || text == "EVENT(L)") return "EVENT";
  if (text == "BURST(A)" || text == "BURST(L)") return "BURST";
  if (text == "MULTIS(A)" || text == "MULTIS(L)") return "MULTI(A)";
  return {};
}

int CZeloBar::NormalizeQvRecMethods() {
  for (const auto& [node, entry] : m_qvCameras) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    const std::string old = doc->GetRecMethodText();
    const std::string method = NormalizeRecMethod(old);
    if (method.empty()) continue;
    if (doc->SetRecMethod(method) == 0) {
      AddWarnings({FormatBarText("[%s] R_RECMETHOD %s was refused", {doc->GetDisplayName(), method})});
      continue;
    }
    const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
    if (!IsAutoSequence() || oneShot || !m_hosts.autoSeqLog) continue;
    const ulvo::LocalTime t = ulvo::toLocalTime(m_hosts.now ? m_hosts.now() : std::time(nullptr));
    const std::string stamp = FormatBarText("%4d%02d%02d%02d%02d%02d",
                                            {int64_t{t.year}, int64_t{t.month}, int64_t{t.day}, int64_t{t.hour},
                                             int64_t{t.minute}, int64_t{t.second}});
    m_hosts.autoSeqLog(FormatBarText("%s : %s %s %s %s %s -> %s [%d]",
                                     {stamp, TrimSwitchText(doc->GetParamText(kSwitchModelText)), doc->m_tableEntry.cid,
                                      doc->GetNicknameText(), std::string("RecMethod Changed "), old, method,
                                      int64_t{kRecMethodLogCode}}));
  }
  return 1;
}

void CZeloBar::RefreshQvMagnifications() {
  for (const auto& [node, entry] : m_qvCameras)
    if (entry.doc != nullptr && entry.doc->IsCameraConnected()) entry.doc->RefreshVideoMagText();
}

void CZeloBar::RefreshWkMagnifications() {
  for (const auto& [node, entry] : m_wkCameras)
    if (entry.doc != nullptr && entry.doc->IsCameraConnected()) entry.doc->RefreshVideoMagText();
}

}  // namespace pelmora
