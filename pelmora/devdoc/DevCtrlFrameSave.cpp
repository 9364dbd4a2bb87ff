// The camera child frame's download events: SaveStarted, Saving and SaveEnd (FcStart and FcIng
// for a download that converts) as the control bar hands them over, the life of the progress
// dialog, the end of one camera's save with its result, the camera parameter file written
// beside the recording, the hand-over to the next camera of the plan, and the stop requests of
// the progress dialog. Progress and ends travel through the control bar's queue so that they
// are handled one at a time.

#include <QWidget>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlFrameRecSetting.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveRules.h"
#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/devdoc/MultiDloadMsg.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/TickCount.h"

namespace pelmora {

namespace {

constexpr int kSaveEndStringFailed = 664;
constexpr int kSaveEndStringShort = 665;
constexpr int kSaveEndStringUnsaved = 586;
constexpr int kSaveEndStringSaved = 587;
// Results reported to the control bar for the finished camera.
constexpr int kSaveEndResultStopped = 4;
constexpr int kSaveEndResultSuccess = 5;
constexpr int kSaveEndResultFailed = 6;
constexpr char kSaveEndPleaseWait[] = "Please Wait...";
// A save that the progress step stopped (disk full, file-size limit): what was written stays.
// "Download of the camera of "%s" was stopped before its end. The part ... is kept in %s"
constexpr int kSaveEndStringPartial = 5948;
constexpr char kSaveEndParamFileText[] = "The camera parameter file could not be written.\n%s";
// A download whose every byte came but that does not match the checksums the camera gave it:
// "Download of the camera of "%s" came damaged: ... What came is kept in %s"
constexpr int kSaveEndStringDamaged = 5947;

QWidget* SaveMainWindow() {
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  return main ? main->Window() : nullptr;
}

}  // namespace

// ---- events as the control bar hands them over ----

int CDevCtrlChildFrame::OnSaveStarted(int node, const std::string& sizeText) {
  m_strSaveSize = sizeText;
  // A progress text of an earlier save must not pass for this one's.
  m_strSaveProgress.clear();
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  PackFrameMessage(FrameMessageArgs{static_cast<uint16_t>(node), 0}, wParam, lParam);
  PostFrameMessage(kMsgSaveStarted, wParam, lParam);
  return 0;
}

void CDevCtrlChildFrame::BeginDownloadDisplay(int node, int) {
  OpenPkvdProgressDlg();
  PostFrameMessage(kMsgSaveStarted, static_cast<uint16_t>(node), 0);
}

int CDevCtrlChildFrame::OnFcSaveStarted(int node, const std::string& countText) {
  m_strSaveSize = countText;
  m_strSaveProgress.clear();
  m_strSaveProgress2.clear();
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  PackFrameMessage(FrameMessageArgs{static_cast<uint16_t>(node), 0}, wParam, lParam);
  PostFrameMessage(kMsgFcSaveStarted, wParam, lParam);
  return 0;
}

int CDevCtrlChildFrame::OnSaving(int node, const std::string& progressText) {
  m_strSaveProgress = progressText;
  CDevCtlDoc* doc = GetDocumentOfNode(node);
  if (doc == nullptr) doc = GetDevDoc();
  PostFrameDloadReport(doc, CMultiDloadMsg::kProgress, node, 0);
  return 0;
}

int CDevCtrlChildFrame::OnFcSaving(int node, const std::string& progressText) {
  std::string first, second;
  SplitFcProgressText(progressText, first, second);
  m_strSaveProgress = first;
  m_strSaveProgress2 = second;
  return OnSaving(node, first);
}

int CDevCtrlChildFrame::OnSaveEnd(int node) {
  CDevCtlDoc* doc = GetDocumentOfNode(node);
  if (doc == nullptr) doc = GetDevDoc();
  PostFrameDloadReport(doc, CMultiDloadMsg::kSaveEnd, node, 0);
  return 0;
}

// ---- the progress dialog ----

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnSaveStartedMsg(WPARAM, LPARAM) {
  OpenPkvdProgressDlg();
  ShowDownloadProgress();
  return 0;
}

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnFcSaveStartedMsg(WPARAM, LPARAM) {
  OpenFcProgressDlg();
  ShowDownloadProgress();
  return 0;
}

CPkvdDloadDlg* CDevCtrlChildFrame::ProgressDlg() const { return dynamic_cast<CPkvdDloadDlg*>(m_pProgressDlg); }

void CDevCtrlChildFrame::OpenPkvdProgressDlg() {
  CloseProgressDlg();
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  SceneParam* scene = bar ? bar->FindDownloadEntry(GetDevDoc()) : nullptr;
  m_pProgressDlg = new CPkvdDloadDlg(scene, this);
  ProgressDlg()->SetRequestReader(this);
}

void CDevCtrlChildFrame::OpenFcProgressDlg() {
  CloseProgressDlg();
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  SceneParam* scene = bar ? bar->FindDownloadEntry(GetDevDoc()) : nullptr;
  m_pProgressDlg = new CFcDloadDlg(scene, this);
  ProgressDlg()->SetRequestReader(this);
}

void CDevCtrlChildFrame::CloseProgressDlg() {
  CPkvdDloadDlg* dialog = ProgressDlg();
  if (dialog == nullptr) {
    delete m_pProgressDlg;
    m_pProgressDlg = nullptr;
    return;
  }
  if (IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar) bar->DetachProgressWindow(dialog);
  dialog->AttachToOwner(nullptr);
  dialog->hide();
  m_pProgressDlg = nullptr;
  delete dialog;
}

// ---- end of one camera's save ----

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnSaveEndMsg(WPARAM, LPARAM) {
  CDevCtlDoc* doc = GetDevDoc();
  if (doc == nullptr) return 0;
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  IDevFrameSaveApp* app = CurrentDevFrameSaveHosts().app;
  IDevFrameBar* frameBar = CurrentDevFrameHosts().bar;
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  AppOptions& options = FrameSaveOptions();

  // The busy bracket the start of this save took is released exactly once.
  if (m_bSaveBusyBracket) {
    m_bSaveBusyBracket = 0;
    EnableCommandWindow(0, SaveMainWindow(), true);
  }
  ulvo::DebugOutput("CDevCtrlChildFrame::OnSaveEndMsg()--->>Camera[%s]CID[%s][%s]Time[%d]\n",
                    doc->GetModelCodeText().c_str(), doc->GetCidText().c_str(),
                    doc->GetHeadNumberLabel().c_str(), static_cast<int>(ulvo::GetTickCount()));
  // A stop of the Auto Download dialog that reached the progress window after the save's last
  // progress report (a save may report its progress only at its end) still holds: no further
  // scene starts.
  if (CPkvdDloadDlg* dialog = ProgressDlg(); dialog && bar && (dialog->cancelRequested || dialog->stopNowRequested)) {
    const bool loop = frameBar && frameBar->IsAutoRecordLoopActive();
    if (!loop && bar->IsDownloadRunning() && !bar->IsAutoDownloading() && bar->FindDownloadEntry(doc) != nullptr)
      bar->RequestDownloadStop();
  }
  // A save the user had stopped at once ends as stopped, whatever the stop's own answer was: what
  // it lacks is what the user did not want, not a failure to tell.
  const bool stoppedAtOnce = ProgressDlg() != nullptr && ProgressDlg()->stopNowRequested != 0;
  CloseProgressDlg();

  // Success needs the last progress to equal the size announced when the save started. A save
  // that the progress step cut short (disk full, file-size limit) is no success either: the
  // file holds only part of the recording; it is kept and named to the user.
  bool failed = false;
  std::string failure;
  const std::string name = doc->GetDisplayName();
  if (m_bDownloadAbort) {
    failed = true;
    failure = FormatText(LoadString(kSaveEndStringPartial).c_str(), name.c_str(), doc->GetSavePath().c_str());
  } else if (m_bSaveEndDone || (stoppedAtOnce && m_strSaveProgress != m_strSaveSize)) {
    failed = true;
    m_errorTexts.clear();
  } else if (!m_strSaveProgress.empty()) {
    if (m_strSaveProgress != m_strSaveSize) {
      failed = true;
      failure = FormatText(LoadString(kSaveEndStringShort).c_str(), name.c_str(), m_strSaveProgress.c_str(),
                           m_strSaveSize.c_str());
    } else {
      // Every byte came; the recording is saved only when its file took the save path.
      switch (doc->m_downloadedFile.Check()) {
        case DownloadedFile::Outcome::kDamaged:
          failed = true;
          failure = FormatText(LoadString(kSaveEndStringDamaged).c_str(), name.c_str(), doc->m_downloadedFile.DamagedPath().c_str());
          // The server's error of this save is the damage told here, once.
          m_errorTexts.clear();
          break;
        case DownloadedFile::Outcome::kMissing:
          failed = true;
          failure = FormatText(LoadString(kSaveEndStringFailed).c_str(), name.c_str());
          break;
        default:
          break;
      }
    }
  } else {
    failed = true;
    failure = FormatText(LoadString(kSaveEndStringFailed).c_str(), name.c_str());
  }
  doc->m_downloadedFile.Clear();
  if (!failure.empty() && bar) bar->ShowDownloadError(doc, failure);

  if (main) main->ShowMessageWindow(kSaveEndPleaseWait);
  const bool oneShot = frameBar && frameBar->IsOneShotRunning();
  const bool loopActive = frameBar && frameBar->IsAutoRecordLoopActive();
  int result = kSaveEndResultSuccess;
  if (failed) {
    doc->LoadMessageText(kSaveEndStringUnsaved);
    result = bar && bar->IsStoppingAutoLoop() ? kSaveEndResultStopped : kSaveEndResultFailed;
  } else if (!oneShot) {
    doc->LoadMessageText(kSaveEndStringSaved);
    UpdateCameraState();
    if (!loopActive && app && app->AllowsOneMoreDocument()) {
      const std::string path = doc->GetSavePath();
      const int type = doc->GetDownloadKind();
      if (type == kDownloadKindRecordedFile) {
        // The document opens its recording itself, as its camera shows it, and tells the bar.
        doc->OpenDownloadedFile(path, true);
      } else if (options.zelo.dloadedOpen != 0) {
        const std::string file = DownloadedFileToOpen(path, type);
        CLuvexDoc* opened = file.empty() ? nullptr : app->OpenSavedFile(file, type);
        if (opened && bar) bar->SetOpenedRecDoc(opened);
      }
    }
  }
  if (bar) bar->SetDownloadResult(result, doc);

  if (frameBar) frameBar->UpdateDocLists(doc);
  if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) list->UpdateDocumentState(*doc);
  update();
  if (main) main->CloseMessageWindow();
  if (bar) bar->EnableContDownloadDlg(true);
  m_pDownloadListWnd = nullptr;

  if (!oneShot) {
    // Written after a failed save as well: the settings belong to what is in the file. A save
    // that never had a file name has no recording to write them beside.
    std::string saveFolder, saveName;
    doc->GetSavePathParts(saveFolder, saveName);
    if (options.option.autoSavingCamParam != 0 && !saveName.empty()) {
      std::string error;
      if (!WriteCameraParamFile(*doc, ParamFilePathOf(doc->GetSavePath()), error))
        platform::window::messageBox(FormatText(kSaveEndParamFileText, error.c_str()), {},
                                     platform::window::MB_OK | platform::window::MB_ICONWARNING);
    }
    ApplyDownloadRange();
  }
  if (!failed) doc->SetSegmentUnsaved(0);
  FinishSaveEnd(doc);
  m_bDownloadAbort = 0;
  return 0;
}

void CDevCtrlChildFrame::FinishSaveEnd(CDevCtlDoc* doc) {
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  if (bar == nullptr || doc == nullptr) return;
  bar->MarkEntryDone(doc);
  const bool anyPending = bar->AnyEntryPending();
  const bool cameraPending = bar->CameraHasPendingEntry(doc);
  if (!cameraPending && anyPending) bar->StartNextCamera();
  // A stopped download ends with its last save: the scenes it left unbegun stay unstarted.
  const bool stopping = bar->IsStoppingAutoLoop() && (!bar->ContDownloadDlgHasScenes() || !bar->AnySceneSaving());
  if (!anyPending || stopping) {
    bar->FinishDownload(doc);
  } else if (cameraPending) {
    // The bar takes this camera's next entry; one that cannot start comes back as a failed end.
    PostFrameDloadReport(doc, CMultiDloadMsg::kNextDownload, doc->m_nNode, 0);
  }
}

// ---- stop requests of the progress dialog ----

void CDevCtrlChildFrame::OnDownloadRequest() { PostFrameMessage(kMsgDownloadStep, 0, 0); }

void CDevCtrlChildFrame::StopSaveStep() {
  CDevCtlDoc* doc = GetDevDoc();
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  m_bSaveEndDone = 1;
  if (IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar) bar->Refresh();
  if (doc == nullptr) return;
  if (main) main->BeginWaitCursor();
  m_bSaveEndDone = doc->ReadyAndWait() != 0 ? 1 : 0;
  if (main) main->EndWaitCursor();
}

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnDownloadStepMsg(WPARAM, LPARAM) {
  CPkvdDloadDlg* dialog = ProgressDlg();
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  CDevCtlDoc* doc = GetDevDoc();
  if (dialog == nullptr || bar == nullptr || doc == nullptr) return 0;
  if (!bar->IsDownloadRunning() || m_bSaveEndDone) return 0;
  IDevFrameBar* frameBar = CurrentDevFrameHosts().bar;
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  const bool loopActive = frameBar && frameBar->IsAutoRecordLoopActive();
  if (!loopActive && bar->IsAutoDownloading()) {
    if (dialog->cancelRequested) {
      m_bSaveEndDone = 1;
      if (main) main->BeginWaitCursor();
      bar->EnableControlsAfterCancel();
      doc->ReadyAndWait();
      if (main) main->EndWaitCursor();
    }
  } else if (!loopActive) {
    if (bar->FindDownloadEntry(doc) == nullptr) return 0;
    // Both stops of the Auto Download dialog keep any further scene from starting: at once
    // ends this save now, after the current scene lets it run to its end.
    if (dialog->stopNowRequested) {
      bar->RequestDownloadStop();
      bar->Refresh();
      bar->EnableContDownloadDlg(false);
      m_bSaveEndDone = doc->ReadyAndWait() != 0 ? 1 : 0;
    } else if (dialog->cancelRequested && !bar->IsStoppingAutoLoop()) {
      bar->RequestDownloadStop();
      bar->Refresh();
      bar->MarkListEntryFailed(doc);
    }
  } else {
    if (bar->FindDownloadEntry(doc) == nullptr) return 0;
    if (dialog->allCancelRequested) {
      bar->Refresh();
      m_bSaveEndDone = 1;
    } else if (dialog->cancelRequested) {
      StopSaveStep();
    }
  }
  return 0;
}

}  // namespace pelmora
