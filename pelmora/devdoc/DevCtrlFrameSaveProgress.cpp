// The camera child frame's download progress: the progress dialog filled and shown when a save
// starts, each progress step with the disk-full and file-size checks that can stop the save,
// and the camera's warnings and errors turned into the warning log, the bar's reports and the
// error box.

#include <QWidget>

#include <algorithm>

#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveRules.h"
#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/devdoc/MultiDloadMsg.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

constexpr int kProgressStringTitle = 4078;       // "Downloading... [%s]"
constexpr int kProgressStringTitleOfPlan = 22;   // "[%d/%d] Downloading... [%s]"
constexpr int kProgressStringIdent = 23;         // "ID:%s  NickName:%s"
constexpr int kProgressStringBlockRange = 517;   // "%d : %+09ld TO %d : %+09ld"
constexpr int kProgressStringRange = 24;         // "%+09ld TO %+09ld"
constexpr int kProgressStringAborted = 4348;     // "Download was aborted."
constexpr int kProgressStringDiskFull = 4345;    // "Cause : Disk Full."
constexpr int kProgressStringFileSystem = 4347;  // "Cause : Limitation of size of file of filesystem."
constexpr int kProgressScale = 100;
constexpr int kProgressResultStarted = 1;
// The FILESYSTEM_MRGN option counts in units of this many bytes.
constexpr int64_t kFileSystemMarginUnit = 262144;
// Output types whose progress the file-size check reads: AVI (1, 11) and the recorded file.
constexpr int kProgressTypeAvi = 1;
constexpr int kProgressTypeAvi2 = 11;
constexpr int kProgressTypeRecorded = 5;

// What the bar's error list names a plan entry by.
std::string ProgressEntryText(const SceneParam& scene) {
  return scene.documentText.empty() ? scene.filePath : scene.documentText;
}

}  // namespace

void CDevCtrlChildFrame::ShowDownloadProgress() {
  CDevCtlDoc* doc = GetDevDoc();
  CPkvdDloadDlg* dialog = ProgressDlg();
  if (doc == nullptr || dialog == nullptr) return;
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  IDevFrameBar* frameBar = CurrentDevFrameHosts().bar;
  IDevFrameMain* main = CurrentDevFrameHosts().main;

  if (main) main->CloseMessageWindow();
  const bool multi = bar && bar->IsMultiCameraDownload();
  if (multi && !m_bSaveBusyBracket) {
    EnableCommandWindow(1, main ? main->Window() : nullptr, true);
    m_bSaveBusyBracket = 1;
  }

  const std::string nameAndId = doc->GetNicknameAndIdText();
  const int cameras = bar ? bar->PlanCameraCount() : 0;
  std::string title = cameras < 2 ? FormatText(LoadString(kProgressStringTitle).c_str(), nameAndId.c_str())
                                  : FormatText(LoadString(kProgressStringTitleOfPlan).c_str(),
                                               bar->PlaceInPlan(doc), cameras, nameAndId.c_str());
  if (doc->GetSegmentCount() > 1) title += FormatText("(MEM No.%d)", doc->GetCurrentSegment());
  const std::string ident = FormatText(LoadString(kProgressStringIdent).c_str(), doc->GetDeviceIdText().c_str(),
                                       doc->GetNicknameText().c_str());
  dialog->SetMultiCamera(multi);
  dialog->CreateModeless(0, kProgressScale, title, ident);

  const FramePos start = doc->GetSaveStartPosition();
  const FramePos end = doc->GetSaveEndPosition();
  const std::string range =
      doc->GetMultiBlockCount() > 1
          ? FormatText(LoadString(kProgressStringBlockRange).c_str(), start.block + 1, static_cast<long>(start.frame),
                       end.block + 1, static_cast<long>(end.frame))
          : FormatText(LoadString(kProgressStringRange).c_str(), static_cast<long>(start.frame),
                       static_cast<long>(end.frame));
  dialog->SetRangeText(range);
  dialog->SetSizeText(m_strSaveSize);
  dialog->EnableCancel(true);
  m_bSaveEndDone = 0;

  const bool automatic = (frameBar && frameBar->IsAutoRecordLoopActive()) || (bar && bar->IsAutoDownloading());
  IDownloadProgressOwner* list = bar ? bar->DownloadListWindow() : nullptr;
  if (automatic) {
    dialog->hide();
  } else if (list != nullptr) {
    dialog->AttachToList(list);
    m_pDownloadListWnd = dynamic_cast<QWidget*>(list);
    dialog->hide();
  } else {
    dialog->show();
  }
  if (bar) bar->SetDownloadResult(kProgressResultStarted, doc);
}

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnSavingMsg(WPARAM wParam, LPARAM lParam) {
  const FrameMessageArgs args = UnpackFrameMessage(wParam, lParam);
  if (CPkvdDloadDlg* dialog = ProgressDlg()) {
    dialog->UpdateProgress(m_strSaveProgress);
    dialog->SetSecondProgress(m_strSaveProgress2);
  }
  CDevCtlDoc* doc = GetDevDoc();
  if (doc == nullptr) return 0;
  // Stopped once: the mark keeps later steps of the same save from stopping it again.
  if (!m_bDownloadAbort && (!CheckDiskFullAbort() || !CheckFileSizeLimit())) {
    m_bDownloadAbort = 1;
    doc->StopAndWait();
  }
  PostFrameDloadReport(doc, CMultiDloadMsg::kDownloadStep, args.node, args.value);
  return 0;
}

bool CDevCtrlChildFrame::CheckDiskFullAbort() {
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  IDevFrameSaveApp* app = CurrentDevFrameSaveHosts().app;
  SceneParam* scene = bar ? bar->FindDownloadEntry(GetDevDoc()) : nullptr;
  // Without a plan entry there is no folder to watch: nothing stops the save.
  if (scene == nullptr || app == nullptr) return true;
  std::string folder = scene->targetFolder;
  if (folder.empty()) {
    const size_t slash = scene->filePath.find_last_of('/');
    if (slash != std::string::npos) folder = scene->filePath.substr(0, slash);
  }
  if (!app->IsDiskFullSignalled(folder)) return true;
  bar->ShowErrorListLine(LoadString(kProgressStringAborted),
                         ProgressEntryText(*scene) + " " + LoadString(kProgressStringDiskFull));
  return false;
}

bool CDevCtrlChildFrame::CheckFileSizeLimit() {
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  SceneParam* scene = bar ? bar->FindDownloadEntry(GetDevDoc()) : nullptr;
  if (scene == nullptr) return true;
  const int type = scene->convType.type;
  int64_t written = 0;
  if (type == kProgressTypeAvi || type == kProgressTypeAvi2) {
    ParseByteCount(m_strSaveProgress2, written);
  } else if (type == kProgressTypeRecorded) {
    ParseByteCount(m_strSaveProgress, written);
  } else {
    return true;
  }
  const int64_t marginUnits = std::max<int64_t>(0, FrameSaveOptions().zelo.fileSystemMrgn);
  const int64_t margin = marginUnits > INT64_MAX / kFileSystemMarginUnit ? INT64_MAX : marginUnits * kFileSystemMarginUnit;
  const int64_t expected = written > INT64_MAX - margin ? INT64_MAX : written + margin;
  // A volume whose file system cannot be named has no known limit; the save goes on.
  if (!SizeCheckVolumes().fileSystemName || !SizeCheckVolumes().fileSystemName(scene->filePath)) return true;
  if (CheckDownloadFileSizes(SizeMap{{scene->filePath, expected}})) return true;
  bar->ShowErrorListLine(LoadString(kProgressStringAborted),
                         ProgressEntryText(*scene) + " " + LoadString(kProgressStringFileSystem));
  return false;
}

// ---- camera errors and warnings ----

void CDevCtrlChildFrame::QueueCameraError(int node, int errorType, int errorNumber, const std::string& text) {
  m_errorTexts.push_back(text);
  CDevCtlDoc* doc = GetDocumentOfNode(node);
  if (doc == nullptr) doc = GetDevDoc();
  const uint32_t value = (static_cast<uint32_t>(errorNumber & 0xFFFF) << 16) | static_cast<uint32_t>(errorType & 0xFFFF);
  PostFrameDloadReport(doc, CMultiDloadMsg::kStop, node, static_cast<int>(value));
}

bool CDevCtrlChildFrame::QueueCameraWarning(const std::string& text) {
  for (const std::string& queued : m_pendingList)
    if (queued == text) return false;
  m_pendingList.push_back(text);
  if (!m_bWarningBusy) PostFrameMessage(kMsgCameraWarning, 0, 0);
  return true;
}

CDevCtrlChildFrame::LRESULT CDevCtrlChildFrame::OnCameraWarningMsg(WPARAM, LPARAM) {
  IDevFrameSaveBar* bar = CurrentDevFrameSaveHosts().bar;
  m_bWarningBusy = 1;
  bool shown = false;
  // A line formatter may pump messages; texts queued meanwhile are worked off here too.
  while (!m_pendingList.empty()) {
    const std::string text = m_pendingList.front();
    m_pendingList.pop_front();
    const std::string line = FormatWarningLine(text);
    CDevCtlDoc* doc = GetDevDoc();
    if (line.empty() || (doc && line == doc->GetReportedWarningText())) continue;
    if (bar) bar->ShowWarning(line);
    if (doc) doc->SetWarningText(line);
    shown = true;
  }
  m_bWarningBusy = 0;
  AppOptions& options = FrameSaveOptions();
  if (shown && options.option.warningTimelyDisp != 0 && bar && bar->IsBarHidden()) {
    bar->ShowWarningLogInFront();
    options.option.warningDispEnable = 1;
  }
  return 0;
}

// The base frame shows no warning; the camera generations format the lines they show.
std::string CDevCtrlChildFrame::FormatWarningLine(const std::string&) { return std::string(); }

bool CDevCtrlChildFrame::IsWarningEnabled(const std::string&) { return false; }

void CDevCtrlChildFrame::ShowCameraErrors(const std::string& title) {
  std::string text = title;
  for (const std::string& line : m_errorTexts) text += line + "\n";
  IDevFrameBar* frameBar = CurrentDevFrameHosts().bar;
  QWidget* owner = frameBar && frameBar->IsContDownloadDlgOpen() ? frameBar->ContDownloadDlg() : nullptr;
  if (owner == nullptr) owner = this;
  platform::window::messageBox(text, title,
                               platform::window::MB_OK | platform::window::MB_ICONERROR | platform::window::MB_TASKMODAL,
                               owner);
  m_errorTexts.clear();
}

}  // namespace pelmora
