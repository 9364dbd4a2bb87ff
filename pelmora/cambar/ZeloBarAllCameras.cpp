// Settings that must hold for every camera at once (JD compatibility mode, QV frame
// straddling, controller time-outs, TumbleVox saving, EST mode, VOKA Eye sync) and three steps
// of the automatic record loop: the one-shot trigger override, the loop counter and its end.
#include <cstdlib>
#include <sstream>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kStringT3Compatible = 892;
constexpr int kStringT4Compatible = 893;
constexpr int kStringLoopCompleted = 623;
constexpr int kStringDownloadFailed = 4310;
constexpr int kParamFrameSizeField = 2512;  // a field of R_CFSZ
constexpr int kParamVokaTrigger = 1066;
constexpr int kParamVokaTriggerDelay = 6202;

// A document offers frame straddling when its R_WFRAME text is "ON" or "OFF".
bool SupportsStraddling(CDevCtlDoc* doc) {
  const std::string text = doc->GetWFrameText();
  return text == "ON" || text == "OFF";
}

}  // namespace

bool CZeloBar::SetCompatibilityMode(int index) {
  if (index != 1 && index != 2) return false;
  const std::string text = LoadString(index == 1 ? kStringT3Compatible : kStringT4Compatible);
  std::vector<CDevCtlDoc*> docs;
  GetJdDocs(docs);
  bool all = true;
  for (CDevCtlDoc* doc : docs) {
    if (!doc->IsStateReady() && !doc->IsStateView()) continue;
    auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
    if (ops == nullptr || ops->SetCompatibilityModeText(text) == 0) all = false;
  }
  return all;
}

int CZeloBar::GetCompatibilityMode(std::vector<std::string>& modes) {
  std::vector<CDevCtlDoc*> docs;
  GetConnectedJdDocs(docs);
  std::string common;
  bool any = false;
  for (CDevCtlDoc* doc : docs) {
    auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
    if (ops == nullptr) continue;
    const std::string text = ops->GetCompatibilityModeText();
    if (text.empty()) continue;
    modes.clear();
    ops->GetCompatibilityModeChoices(modes);
    if (!any) {
      common = text;
      any = true;
    } else if (text != common) {
      return -1;
    }
  }
  if (!any) return -2;
  if (common == LoadString(kStringT3Compatible)) return 1;
  if (common == LoadString(kStringT4Compatible)) return 2;
  return -2;
}

int CZeloBar::GetFrameStraddling(int& onOff, int& selection) {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  std::string onOffText, selectionText;
  bool any = false, onOffMixed = false, selectionMixed = false;
  for (CDevCtlDoc* doc : docs) {
    if (!SupportsStraddling(doc)) continue;
    const std::string on = doc->GetWFrameText();
    const std::string sel = doc->GetWFrameSelText();
    if (!any) {
      onOffText = on, selectionText = sel, any = true;
      continue;
    }
    onOffMixed = onOffMixed || on != onOffText;
    selectionMixed = selectionMixed || sel != selectionText;
  }
  onOff = selection = -1;
  if (!any) return 1;
  if (!onOffMixed) onOff = onOffText == "ON" ? 0 : onOffText == "OFF" ? 1 : -1;
  if (!selectionMixed) selection = selectionText == "ANY" ? 0 : selectionText == "1st" ? 1 : selectionText == "2nd" ? 2 : -1;
  return 1;
}

bool CZeloBar::SetFrameStraddlingOnOff(int index) {
  static const char* const kTexts[] = {"ON", "OFF"};
  if (index < 0 || index > 1) return true;
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  bool all = true;
  for (CDevCtlDoc* doc : docs)
    if (SupportsStraddling(doc) && doc->SetWFrame(kTexts[index]) == 0) all = false;
  return all;
}

bool CZeloBar::SetFrameStraddlingSelect(int index) {
  static const char* const kTexts[] = {"ANY", "1st", "2nd"};
  if (index < 0 || index > 2) return true;
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  bool all = true;
  for (CDevCtlDoc* doc : docs)
    if (SupportsStraddling(doc) && doc->SetWFrameSel(kTexts[index]) == 0) all = false;
  return all;
}

bool CZeloBar::SetFrameStraddling(int onOffIndex, int selectionIndex) {
  const bool onOff = SetFrameStraddlingOnOff(onOffIndex);
  const bool selection = SetFrameStraddlingSelect(selectionIndex);
  return onOff && selection;
}

void CZeloBar::ApplyAttentionTimeouts() {
  if (!m_pV5Ctl) return;
  const ZeloBarOptions o = Opt();
  std::vector<CDevCtlDoc*> docs;
  GetQvDocs(docs);
  // Every QV document shares the V5 controller.
  if (docs.empty()) return;
  m_pV5Ctl->SetUpdateDriverTimeout(static_cast<uint32_t>(o.updtDrvTimeoutMs));
  m_pV5Ctl->SetSyncModeTimeout(static_cast<uint32_t>(o.syncModeTimeoutMs));
  m_pV5Ctl->SetLowLightTimeout(static_cast<uint32_t>(o.lowLightTimeoutMs));
  m_pV5Ctl->SetAttentionTimeout(static_cast<uint32_t>(o.defaultTimeoutMs));
}

void CZeloBar::ApplyCommandTimeouts() {
  const ZeloBarOptions o = Opt();
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    doc->SetCommandTimeout(o.cmdEndTimeoutMs);
    const int type = doc->GetDocType();
    if (type == kDocTypeQv || type == kDocTypeWk) doc->SetInquireAllTimeout(o.inqAllQvTimeoutMs);
    else if (type == kDocTypeJd) doc->SetInquireAllTimeout(o.inqAllJdTimeoutMs);
  }
}

void CZeloBar::ApplyTumbleVoxSaving() {
  const ZeloBarOptions o = Opt();
  std::string folder = o.tumbleVoxFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* doc : docs) doc->PrepareLoopDownload(folder, o.tumbleVoxConvType, o.tumbleVoxQuality);
}

void CZeloBar::ApplyEstMode(const std::string& text) {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    const int type = doc->GetDocType();
    if (type == kDocTypeQv || type == kDocTypeWk) doc->RememberEstMode(text);
  }
}

void CZeloBar::SetVokaSyncField(const std::string& text) {
  std::vector<CDevCtlDoc*> docs;
  GetConnectedVokaDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    std::istringstream in(doc->GetParamText(kParamVokaTrigger));
    std::string first, second, third;
    in >> first >> second >> third;
    doc->SetParamText(kParamVokaTrigger, first + " " + text + " " + third);
  }
}

void CZeloBar::SetVokaParam6202(const std::string& text) {
  std::vector<CDevCtlDoc*> docs;
  GetConnectedVokaDocs(docs);
  for (CDevCtlDoc* doc : docs) doc->SetParamText(kParamVokaTriggerDelay, text);
}

void CZeloBar::HideOtherSegments() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* doc : docs) ForEachOtherSegment(doc);
}

void CZeloBar::SaveTriggerSettings(CDevCtlDoc* doc) {
  SavedTriggerSettings& saved = m_savedTriggers[doc];
  saved.title = doc->GetDisplayName();
  saved.triggerMode = doc->GetRecTriggerSelectText();
  saved.triggerValue = doc->GetTriggerValue();
  saved.autoView = doc->GetAutoViewText();
  saved.recordMethod = doc->GetRecMethodText();
  saved.segmentCount = std::to_string(doc->GetSegmentCount());
}

int CZeloBar::SetOneShotTriggers(bool on) {
  m_oneShotTriggerSet = on ? 1 : 0;
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  std::erase_if(docs, [](CDevCtlDoc* d) { return !d->IsCameraConnected(); });
  if (on)
    for (CDevCtlDoc* doc : docs) SaveTriggerSettings(doc);
  for (CDevCtlDoc* doc : docs) {
    if (on) {
      doc->SetTriggerValue(doc->GetParamLong(kParamFrameSizeField) - 1);
      doc->SetSegmentCount(1);
      doc->SetRecMethod("NORMAL");
      doc->SetTriggerPosText("CUSTOM");
      doc->SetAutoViewText("OFF");
    } else {
      const auto saved = m_savedTriggers.find(doc);
      if (saved == m_savedTriggers.end() || saved->second.triggerMode.empty()) continue;
      const SavedTriggerSettings& s = saved->second;
      doc->SetSegmentCount(std::atoi(s.segmentCount.c_str()));
      doc->SetRecMethod(s.recordMethod);
      doc->SetTriggerValue(s.triggerValue);
      doc->SetTriggerPosText(s.triggerMode);
      doc->SetAutoViewText(s.autoView);
    }
    UpdateDocLists(doc);
  }
  return 0;
}

void CZeloBar::EndAutoLoop() {
  const bool overridden = m_oneShotTriggerSet != 0;
  m_loopCount = 0;
  m_loopCameras.clear();
  m_loopLostFiles.clear();
  m_autoSequence = 0;
  if (overridden && (AllDocsInState("VIEW", -1) || AllDocsInState("READY", -1))) SetOneShotTriggers(false);
  if (m_hosts.setOneShotRunning) m_hosts.setOneShotRunning(false);
  LockCameraControls(true, m_connectionComplete != 0);
  RefreshActiveCameraFrame();
  DestroyAutoSeqDlg();
}

bool CZeloBar::CountLoopCycle() {
  if (!m_autoSequence) return false;
  ++m_loopCount;
  if (m_downloadStopRequest) {
    PostLoopInterrupt();
    return false;
  }
  if (m_loopCount < Opt().autoSeqCount) return true;
  m_loopInterrupted = 0;
  // The application's log takes its end line only while the loop is on: it is told before the
  // loop stops.
  if (m_hosts.autoSequenceEnded) m_hosts.autoSequenceEnded();
  const std::vector<std::string> lost = m_loopLostFiles;
  EndAutoLoop();
  if (lost.empty()) {
    pw::messageBox(LoadString(kStringLoopCompleted), {}, pw::MB_USERICON, BoxOwner());
  } else {
    // A cycle that lost a camera's file has not completed: the user is told which.
    std::string text = LoadString(kStringDownloadFailed);
    for (const std::string& line : lost) text += "\n\t" + line;
    Log("CZeloBar::CountLoopCycle: the loop ended without these files: " + text);
    pw::messageBox(text, LoadString(kStringDownloadFailed), pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
  }
  return false;
}

}  // namespace pelmora
