// The start and interruption of the automatic record loop with its status window, the warning
// log and its filter, and small operations on the main window.
#include <cinttypes>
#include <exception>
#include <cstdio>
#include <filesystem>

#include <QTimer>

#include "pelmora/cambar/LoopStatusWindow.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/TimeStampUtil.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kStringOneShotTitle = 991;
constexpr int kStringAutoSeqTitle = 992;
constexpr int kStringLoopCount = 993;
constexpr int kStringPreview = 624;
constexpr int kStringVideoSelect = 64;
constexpr int kStringAutoViewDownload = 187;

// Loop steps.
constexpr int kStepPreview = 1;
constexpr int kStepWaitTrigger = 3;
constexpr int kStepWaitRecEnd = 4;
constexpr int kStepDownload = 5;
constexpr int kStepStop = 9;

std::string LocalStamp() {
  std::string text;
  ulvo::GetLocalTimeStamp(text);
  return text;
}

}  // namespace

int CZeloBar::CreateAutoSeqDlg() {
  DestroyAutoSeqDlg();
  if (m_hosts.createAutoSeq)
    m_pAutoSeqDlg = m_hosts.createAutoSeq();
  else
    // A window of its own (no Qt parent): the bar alone owns and deletes it.
    m_pAutoSeqDlg = std::make_unique<LoopStatusWindow>(Window(), kMsgLoopInterrupt, nullptr);
  if (!m_pAutoSeqDlg || !m_pAutoSeqDlg->IsCreated()) return 0;
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  m_pAutoSeqDlg->SetTitle(LoadString(oneShot ? kStringOneShotTitle : kStringAutoSeqTitle));
  return 1;
}

void CZeloBar::ShowAutoSeqDlg() {
  if (m_pAutoSeqDlg)
    m_pAutoSeqDlg->Show();
  else
    CreateAutoSeqDlg();
}

void CZeloBar::StartAutoSequence() {
  if (!m_autoSequence) return;
  if (m_loopCount == 0) {
    // The cameras the loop runs with: each of them owes a file to every cycle.
    m_loopCameras.clear();
    m_loopLostFiles.clear();
    std::vector<CDevCtlDoc*> docs;
    GetCameraDocs(docs);
    for (CDevCtlDoc* doc : docs)
      if (doc->IsCameraConnected()) m_loopCameras.push_back(doc->GetDisplayName());
  }
  if (!m_loopInterrupted) {
    const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
    const uint64_t total = Opt().autoSeqCount;
    if (m_pAutoSeqDlg) {
      m_pAutoSeqDlg->SetStepText(LoadString(kStringPreview));
      if (!oneShot) {
        char counter[64];
        std::snprintf(counter, sizeof counter, "%" PRIu64 "/%" PRIu64, m_loopCount + 1, total);
        m_pAutoSeqDlg->SetCounter(LoadString(kStringLoopCount), counter);
      } else {
        m_pAutoSeqDlg->SetCounter(std::string(), std::string());
      }
      ShowAutoSeqDlg();
    }
    if (m_hosts.autoSeqLog)
      m_hosts.autoSeqLog(LocalStamp() + " : AutoSeq Start Count " + std::to_string(m_loopCount + 1) + " / " +
                         std::to_string(total) + " [1]");
  }
  LockCameraControls(false, false);
  if (m_window) m_window->post(kMsgAutoSequence, kStepPreview, 0);
}

int CZeloBar::StartOneShot() {
  if (!Opt().tumbleVoxEnable) return 0;
  if (m_hosts.setOneShotRunning) m_hosts.setOneShotRunning(true);
  CreateAutoSeqDlg();
  m_autoSequence = 1;
  m_loopInterrupted = 0;
  LockCameraControls(false, false);
  StartAutoSequence();
  return 1;
}

void CZeloBar::PostLoopInterrupt() {
  if (m_window) m_window->post(kMsgLoopInterrupt, 0, 0);
}

bool CZeloBar::IsOneShotWaiting() const {
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  return oneShot && m_loopStep >= 1 && m_loopStep <= kStepWaitRecEnd;
}

CZeloBar::LRESULT CZeloBar::OnLoopInterrupt() {
  if (m_autoSequence) {
    m_downloadStopRequest = 1;
    m_loopInterrupted = 1;
    if (m_connectionComplete && !IsCameraConnected()) LockCameraControls(true, false);
    if (IsOneShotWaiting()) {
      if (m_loopStep == kStepWaitTrigger) {
        if (m_vokaConnected && m_pVokaCtl) m_pVokaCtl->RecAndWait(1);
        StopAll();
        if (!Opt().rCamSelEnable) LockCameraListOnly(true);
      } else {
        m_stopAfterStep = 1;
      }
    } else if (m_loopStep == kStepDownload) {
      StopLoopDownloads();
    } else if (m_window) {
      m_window->post(kMsgAutoSequence, kStepStop, 0);
    }
    if (m_hosts.autoSeqLog) m_hosts.autoSeqLog(LocalStamp() + " : User Interruption [16]");
  }
  m_loopErrorShown = 0;
  return 0;
}

void CZeloBar::DeleteTumbleVoxFiles() {
  for (const CTumbleVoxParam& p : m_tumbleVoxParams) {
    if (p.tempFile.empty()) continue;
    std::error_code error;
    if (!std::filesystem::remove(p.tempFile, error) && error)
      Log("CZeloBar: " + p.tempFile + " could not be deleted: " + error.message());
  }
}

// ---- warning log ----

void CZeloBar::CreateWarningDisp() {
  if (m_warningDispCreated || m_hosts.warningLog == nullptr) return;
  m_warningDispCreated = true;
  const ZeloBarOptions options = Opt();
  m_hosts.warningLog->Place(options.warningDispRect, options.warningDispCount);
  // Made hidden; it opens at start-up only when it was left open (WARNING_DISP_ENABLE).
  m_hosts.warningLog->Show(options.warningDispEnable != 0);
}

void CZeloBar::DestroyWarningDisp() {
  if (!m_warningDispCreated) return;
  if (m_hosts.setWarningDispEnable) m_hosts.setWarningDispEnable(IsWarningDispVisible());
  m_warningDispCreated = false;
}

void CZeloBar::ShowWarningDisp(bool show) {
  if (m_hosts.warningLog == nullptr) return;
  m_hosts.warningLog->Show(show);
  // A hidden log comes back where it was left.
  if (!show && m_hosts.saveWarningDispRect) m_hosts.saveWarningDispRect(m_hosts.warningLog->Rect());
}

int CZeloBar::ToggleWarningDisp(bool show) {
  if (IsWarningDispVisible()) return 0;
  ShowWarningDisp(show);
  return 1;
}

bool CZeloBar::IsWarningDispVisible() const {
  return m_warningDispCreated && m_hosts.warningLog && m_hosts.warningLog->IsVisible();
}

void CZeloBar::AddWarnings(const std::vector<std::string>& texts) {
  if (m_hosts.warningLog == nullptr || texts.empty()) return;
  for (const std::string& text : texts) m_hosts.warningLog->AddLine(text);
  if (Opt().warningTimelyDisp && ToggleWarningDisp(true) && m_hosts.setWarningDispEnable)
    m_hosts.setWarningDispEnable(true);
}

bool CZeloBar::FilterWarning(int type, int flags) const {
  if (!m_warningDispCreated || m_hosts.warningLog == nullptr) return true;
  int needed = 0;
  if (type == 1) needed = 1;
  else if (type == 2) needed = 2;
  else if (type >= 10 && type <= 13) needed = 4;
  else if (type == 16) needed = 8;
  if (needed != 0 && (flags & needed) == 0) return false;
  if (flags & 16) return true;
  return !(type == 21 || type == 44 || type == 45);
}

// ---- camera grid ----

void CZeloBar::CreateCameraGridDlg() {
  m_pCameraGridDlg.reset();
  if (!m_hosts.createCameraGrid) return;
  try {
    m_pCameraGridDlg = m_hosts.createCameraGrid();
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar: the camera grid could not be made: ") + e.what());
    m_pCameraGridDlg.reset();
    return;
  }
  if (m_pCameraGridDlg && m_pCameraGridDlg->HasGrid()) m_pCameraGridDlg->SetGridMode(m_jdConnectType == 1 ? 2 : 1);
}

void CZeloBar::SetGridPage(int page) {
  if (m_pCameraGridDlg) m_pCameraGridDlg->SelectPage(page);
}

void CZeloBar::UpdateGridCamera(CDevCtlDoc* doc) {
  if (m_pCameraGridDlg) m_pCameraGridDlg->UpdateCamera(doc);
}

int CZeloBar::UpdateDocLists(CDevCtlDoc* doc) {
  if (!m_pCameraGridDlg) return 0;
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  m_pCameraGridDlg->SetDocuments(docs);
  if (m_pCameraGridDlg->IsVisible()) m_pCameraGridDlg->UpdateCamera(doc);
  return 0;
}

void CZeloBar::RefreshDocumentRow(CLuvexDoc* doc) {
  if (auto* camera = dynamic_cast<CDevCtlDoc*>(doc)) UpdateDocLists(camera);
}

void CZeloBar::UpdateAllDocLists() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* d : docs)
    if (d->IsCameraConnected()) UpdateDocLists(d);
}

void CZeloBar::ShowCameraGrid() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  const bool connected = m_jdConnectedCount > 0 || m_qvConnectedCount > 0 || m_wkConnectedCount > 0 || m_vokaConnected;
  if (connected) {
    if (m_pCameraGridDlg) {
      m_pCameraGridDlg->SetDocuments(docs);
      m_pCameraGridDlg->ShowGrid();
    }
    return;
  }
  if (m_hosts.runCameraGrid) m_hosts.runCameraGrid(docs, Opt().connectJdType == 1 ? 2 : 1);
}

// ---- main-window operations ----

CLuvexDoc* CZeloBar::GetActiveDocument() const {
  return m_hosts.frame ? m_hosts.frame->GetActiveDocument() : nullptr;
}

void CZeloBar::WarnAutoViewDownload() {
  if (m_hosts.frame && m_hosts.frame->IsAutoView() && Opt().autoDownload)
    platform::window::messageBox(LoadString(kStringAutoViewDownload), {}, platform::window::MB_OK);
}

void CZeloBar::RefreshActiveCameraFrame() {
  auto* doc = dynamic_cast<CDevCtlDoc*>(GetActiveDocument());
  if (doc == nullptr || !m_hosts.frameOf) return;
  if (ICameraChildFrame* frame = m_hosts.frameOf(*doc)) frame->RefreshCamera(0);
}

void CZeloBar::ShowDocFrame(CDevCtlDoc* doc, bool select) {
  if (doc == nullptr) return;
  ICameraChildFrame* frame = m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr;
  if (frame) {
    auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
    if (ops && ops->GetCameraFlag())
      frame->RefreshCamera(1);
    else
      frame->Activate();
  } else if (select && m_hosts.frame) {
    m_hosts.frame->SelectCameraRow(*doc);
  }
}

void CZeloBar::SetRecordingAlarm(bool on) {
  if (m_hosts.frame) m_hosts.frame->SetRecordingAlarm(on);
}

void CZeloBar::ShowVideoSelectMessage() {
  if (m_hosts.frame) m_hosts.frame->ShowStateMessage(LoadString(kStringVideoSelect));
}

void CZeloBar::ClearConnectStatus() {
  m_jdConnectResults.clear();
  m_qvConnectResults.clear();
  m_wkConnectResults.clear();
  m_vokaConnectResults.clear();
}

void CZeloBar::RecordConnectStatus(int generation, int node, int status) {
  std::map<uint16_t, int>* map = generation == kGenJd   ? &m_jdConnectResults
                                 : generation == kGenQv ? &m_qvConnectResults
                                 : generation == kGenWk ? &m_wkConnectResults
                                 : generation == kGenVoka ? &m_vokaConnectResults
                                                          : nullptr;
  if (map) (*map)[static_cast<uint16_t>(node)] = status;
}

const std::map<uint16_t, int>& CZeloBar::ConnectResults(int generation) const {
  switch (generation) {
    case kGenJd: return m_jdConnectResults;
    case kGenQv: return m_qvConnectResults;
    case kGenWk: return m_wkConnectResults;
    default: return m_vokaConnectResults;
  }
}

}  // namespace pelmora
