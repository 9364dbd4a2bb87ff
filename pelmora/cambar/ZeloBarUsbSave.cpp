// USB save of camera memory: the QV and WK cameras save their recordings onto the drive plugged
// into the camera. The start builds the plan, checks every camera's drive and runs the one- or
// several-camera dialog; each camera then runs through its steps (segment, range, drive check,
// start, progress, block saved), one step at a time, requests arriving meanwhile queued.
#include <QDialog>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/FrameTime.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarUsbSaveLink.h"
#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/USBSaveDlg.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

// Step kinds of a camera's USB save.
constexpr int kUsbSeqRecorded = 1, kUsbSeqSegment = 2, kUsbSeqCheck = 3, kUsbSeqRange = 4, kUsbSeqStart = 5;
constexpr int kUsbSeqProgress = 6, kUsbSeqBlockSaved = 7, kUsbSeqRecordedAgain = 8, kUsbSeqStop = 9;
constexpr int kUsbSeqInterrupted = 10;
// Drive check codes.
constexpr uint16_t kUsbDriveInUse = 114, kUsbDriveMissing = 115, kUsbDriveShort = 116;
// The row value of a failed drive check in the several-camera dialog.
constexpr int64_t kUsbRowDriveCheckFailed = -10;
// The camera kinds of the range setting.
constexpr int kUsbKindQv = 1, kUsbKindWk = 5, kUsbKindNone = 255;

constexpr int kUsbStrChecking = 269, kUsbStrSettingRange = 270, kUsbStrNoSpace = 275;
constexpr int kUsbStrDriveInUse = 278, kUsbStrDriveMissing = 279, kUsbStrDriveShort = 280, kUsbStrBusyCheck = 281;
constexpr int kUsbStrAccessing = 311, kUsbStrListLine = 312, kUsbStrShortLine = 313;
constexpr int kUsbStrInUseTitle = 314, kUsbStrMissingTitle = 315, kUsbStrShortTitle = 316;
constexpr int kUsbStrBurstRange = 896, kUsbStrWaveFailed = 986;
constexpr int kUsbStrInterrupted = 272;

constexpr pw::WPARAM UsbSeqWParam(int node, int segment) {
  return (static_cast<pw::WPARAM>(static_cast<uint16_t>(segment)) << 16) | static_cast<uint16_t>(node);
}

// The blank-separated fields of a text.
std::vector<std::string> UsbFields(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

int64_t UsbNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// A camera window's busy state while its camera's drive is asked about (none without a window).
class UsbQueryBusy {
 public:
  explicit UsbQueryBusy(ICameraChildFrame* frame) : frame_(frame) {
    if (frame_) frame_->ShowQueryBusy(true);
  }
  ~UsbQueryBusy() {
    if (frame_) frame_->ShowQueryBusy(false);
  }
  UsbQueryBusy(const UsbQueryBusy&) = delete;
  UsbQueryBusy& operator=(const UsbQueryBusy&) = delete;

 private:
  ICameraChildFrame* frame_;
};

// The one-camera dialog's free-space figures from the camera's answer: the drive's free bytes,
// then the frames that still fit.
void SetUsbFreeTexts(USBSaveSingleDlg& dialog, const std::string& savable) {
  const std::vector<std::string> fields = UsbFields(savable);
  if (!fields.empty()) dialog.SetFreeBytesText(fields[0]);
  if (fields.size() > 1) dialog.SetFreeFramesText(fields[1]);
}

// How a several-camera save ended, for the dialog's state line: the end text with the cameras
// saved, or, when any camera's block was not saved (stopped, interrupted, or never reached after
// its camera failed), string 272 with those cameras only. Rows saved are unchecked by the dialog;
// a row still checked at the end was not saved.
struct UsbSaveEnd {
  std::string text;
  bool failed = false;
};

UsbSaveEnd UsbSaveEndOf(const ContDownloadParam& plan) {
  std::vector<std::string> saved, failed;
  const auto add = [](std::vector<std::string>& lines, const std::string& line) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  };
  for (const SceneParam& scene : plan.scenes) {
    CDevCtlDoc* doc = scene.document;
    if (doc == nullptr) continue;
    const int state = scene.usbSaveState;
    const std::string line = FormatBarText(LoadString(kUsbStrListLine), {doc->GetDisplayName(), doc->GetCidText()});
    if (state == kUsbSeqStop || state == kUsbSeqInterrupted || scene.checked)
      add(failed, line);
    else if (state == kUsbSeqProgress || state == kUsbSeqBlockSaved || state == kUsbSeqRecordedAgain)
      add(saved, line);
  }
  UsbSaveEnd end;
  end.failed = !failed.empty();
  end.text = (end.failed ? LoadString(kUsbStrInterrupted) : LoadString(kUsbSaveEndedString)) + "\n";
  for (const std::string& line : end.failed ? failed : saved) end.text += line;
  return end;
}

// A text of several lines as one line of the error log.
std::string UsbLogLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c != '\n') line += c;
    else if (!line.empty() && line.back() != ' ') line += ' ';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

// ---- start of the save ----

void CZeloBar::StartUsbSave() {
  if (m_pUsbSaveDlg && m_pUsbSaveDlg->isVisible()) {
    m_pUsbSaveDlg->activateWindow();
    return;
  }
  if (m_pUsbSaveSingleDlg && m_pUsbSaveSingleDlg->isVisible()) {
    m_pUsbSaveSingleDlg->activateWindow();
    return;
  }
  DeleteUsbSaveDlg();
  DeleteUsbSaveSingleDlg();
  m_usbSaveEndDone = 0;
  if (!m_usbSaveLink) m_usbSaveLink = std::make_shared<UsbSaveLink>(*this);
  if (m_hosts.usbSave == nullptr) m_hosts.usbSave = m_usbSaveLink.get();
  IZeloBarFrame* frame = m_hosts.frame;

  if (frame) frame->BeginWaitCursor();
  std::vector<CDevCtlDoc*> docs;
  if (m_pCommandDoc) {
    docs.push_back(m_pCommandDoc);
  } else {
    GetQvDocs(docs);
    std::vector<CDevCtlDoc*> wk;
    GetWkDocs(wk);
    docs.insert(docs.end(), wk.begin(), wk.end());
  }
  ContDownloadParam plan{std::string(), 0};
  if (buildUsbScenes)
    buildUsbScenes(plan, docs);
  else
    BuildScenesFromDocuments(docs, plan, m_pCommandDoc != nullptr ? 1 : 0);
  // The camera writes the files on its own drive, so a scene's name serves only its row: the
  // document's title, which names the head of a camera of several heads.
  for (SceneParam& scene : plan.scenes)
    if (scene.document) scene.sceneName = scene.document->GetDisplayName();
  m_downloadParam = plan;
  const bool single = m_pCommandDoc != nullptr || m_downloadParam.GetSceneCount() == 1;
  m_qvSegmentMap.clear();
  m_wkSegmentMap.clear();
  if (frame) frame->EndWaitCursor();

  const ZeloBarOptions options = Opt();
  if (single) {
    CDevCtlDoc* doc = m_downloadParam.GetSceneCount() > 0 ? m_downloadParam.GetScene(0).document
                                                          : (docs.empty() ? nullptr : docs.front());
    if (doc == nullptr) {
      m_pCommandDoc = nullptr;
      return;
    }
    m_singleSceneDownload = 1;
    m_pPendingDoc = doc;
    if (frame) frame->ShowStateMessage(FormatBarText(LoadString(kUsbStrAccessing), {doc->GetDisplayName(), doc->GetCidText()}));
    {
      const UsbQueryBusy busy(FrameOfDoc(doc));
      doc->UpdateDriveInfo();
    }
    if (frame) frame->CloseStateMessage();
    std::string text;
    const uint16_t code = CheckUsbDrive(doc, text);
    if (code != 0) pw::messageBox(text, {}, pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
    const bool canSave = code == 0 || code == kUsbDriveShort;

    // Owned by the bar's window, so that it stays in front of the main window while it saves.
    m_pUsbSaveSingleDlg = std::make_shared<USBSaveSingleDlg>(doc, canSave, m_usbSaveLink.get(), this);
    USBSaveSingleDlg& dialog = *m_pUsbSaveSingleDlg;
    const SceneParam scene = m_downloadParam.GetSceneCount() > 0 ? m_downloadParam.GetScene(0) : SceneParam();
    dialog.m_blocks = scene.blocks;
    dialog.m_blockCount = scene.blocks.GetCount();
    FramePos begin{0, 0}, end{0, -1};
    GetDocDownloadRange(doc, scene, begin, end);
    auto indexOf = [&](int16_t blockNo) {
      for (int i = 0; i < scene.blocks.GetCount(); ++i)
        if (scene.blocks.GetBlock(i).blockNo == blockNo) return i;
      return 0;
    };
    const SBIITEM* bottom = scene.blocks.LastValidBlock();
    // A camera whose download range has no end set ({0, -1}) offers its recording's last frame,
    // not frame -1, which lies outside every recording.
    if (end.block == 0 && end.frame == -1 && bottom) end = FramePos{bottom->blockNo, bottom->recEnd};
    dialog.m_startBlock = indexOf(begin.block);
    dialog.m_startFrame = begin.frame;
    dialog.m_endBlock = indexOf(end.block);
    dialog.m_endFrame = end.frame;
    if (const SBIITEM* top = scene.blocks.FirstValidBlock()) dialog.m_topPos = FramePos{top->blockNo, top->recStart};
    if (bottom) dialog.m_bottomPos = FramePos{bottom->blockNo, bottom->recEnd};
    dialog.m_frameRate = doc->GetRecordRateNumber();
    dialog.m_totalFrames = doc->CountRangeFrames();
    if (auto* ops = dynamic_cast<IBarCameraDoc*>(doc)) SetUsbFreeTexts(dialog, ops->GetSavableFramesText());
    CheckRangeForBurst(nullptr, &scene);
    RunUsbSaveModal(dialog);
    DeleteUsbSaveSingleDlg();
  } else {
    // The download range of the options as every scene's save range.
    if (options.pkvdDownloadRange) {
      bool burst = false;
      std::vector<SceneParam> scenes = m_downloadParam.scenes;
      for (SceneParam& scene : scenes) {
        if (scene.document == nullptr || scene.document->GetDocType() != kDocTypeQv) continue;
        const int rate = scene.document->GetRecordRateNumber();
        const double start = options.invalidDloadRangeBeg ? scene.recordedRange.start : options.downloadRangeBegin;
        const double end = options.invalidDloadRangeEnd ? scene.recordedRange.end : options.downloadRangeEnd;
        scene.saveRange.start = start;
        scene.saveRange.end = end;
        if (rate > 0) scene.SetSaveFrames(SecondsToFrame(scene.blocks, rate, start), SecondsToFrame(scene.blocks, rate, end));
        if (scene.blocks.kind == SBILIST::kBurst) burst = true;
      }
      m_downloadParam.SetScenes(scenes);
      if (burst) pw::messageBox(LoadString(kUsbStrBurstRange), {}, pw::MB_OK, BoxOwner());
    }
    // Every camera's drive, once per camera, while the active camera window shows it is busy;
    // the problems in one message.
    std::optional<UsbQueryBusy> busy;
    busy.emplace(FrameOfDoc(dynamic_cast<CDevCtlDoc*>(GetActiveDocument())));
    struct FirstOfCamera {
      std::string savable;
    };
    std::map<std::string, FirstOfCamera> handled;
    std::string inUse, missing, shortLines;
    bool anyCanSave = false;
    for (SceneParam& scene : m_downloadParam.scenes) {
      CDevCtlDoc* doc = scene.document;
      if (doc == nullptr) continue;
      const std::string key = UnitKey(doc);
      const auto known = handled.find(key);
      if (known != handled.end()) {
        // The camera's drive answered for its first scene. (The scene keeps its own segment: it
        // is another part of the camera's memory to save.)
        scene.downloadableFramesText = known->second.savable;
        continue;
      }
      if (frame) frame->ShowStateMessage(FormatBarText(LoadString(kUsbStrAccessing), {doc->GetDisplayName(), doc->GetCidText()}));
      doc->UpdateDriveInfo();
      std::string text;
      const uint16_t code = CheckUsbDrive(doc, text);
      if (frame) frame->CloseStateMessage();
      auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
      const std::string savable = ops ? ops->GetSavableFramesText() : std::string("---");
      const std::string line = FormatBarText(LoadString(kUsbStrListLine), {doc->GetDisplayName(), doc->GetCidText()});
      switch (code) {
        case 0:
          scene.downloadableFramesText = savable;
          anyCanSave = true;
          break;
        case kUsbDriveInUse: inUse += line; break;
        case kUsbDriveMissing: missing += line; break;
        default: {
          const std::vector<std::string> fields = UsbFields(savable);
          shortLines += FormatBarText(LoadString(kUsbStrShortLine),
                                      {doc->GetDisplayName(), doc->GetCidText(), fields.size() > 1 ? fields[1] : savable,
                                       std::to_string(doc->CountRangeFrames())});
          scene.downloadableFramesText = savable;
          anyCanSave = true;
          break;
        }
      }
      handled[key] = FirstOfCamera{scene.downloadableFramesText};
    }
    busy.reset();
    if (!inUse.empty() || !missing.empty() || !shortLines.empty()) {
      std::string message;
      if (!inUse.empty()) message += LoadString(kUsbStrInUseTitle) + inUse + "\n";
      if (!missing.empty()) message += LoadString(kUsbStrMissingTitle) + missing + "\n";
      if (!shortLines.empty()) message += LoadString(kUsbStrShortTitle) + shortLines + "\n";
      pw::messageBox(message, {}, pw::MB_OK | (shortLines.empty() ? pw::MB_ICONERROR : pw::MB_ICONWARNING), BoxOwner());
    }
    m_singleSceneDownload = 0;
    m_pPendingDoc = nullptr;
    m_pUsbSaveDlg = std::make_shared<USBSaveDlg>(&m_downloadParam, m_usbSaveLink.get(), anyCanSave, this);
    RunUsbSaveModal(*m_pUsbSaveDlg);
    DeleteUsbSaveDlg();
  }
  m_pCommandDoc = nullptr;
}

int CZeloBar::RunUsbSaveModal(QDialog& dialog) {
  if (runUsbSaveDialog) return runUsbSaveDialog(dialog);
  return dialog.exec();
}

void CZeloBar::StartUsbSaveSteps() {
  m_usbSaveEndDone = 0;
  m_usbSaveStopRequest = 0;
  m_usbSaveFailed = 0;
  EnableUsbSaveDlg(false);
  SnapSaveRanges(m_downloadParam);
  SaveCurrentSegments();
  m_usbWaveSaveResult = SaveWaveForPlan(m_downloadParam) ? 1 : 0;
  std::set<std::string> started;
  CDevCtlDoc* lastStarted = nullptr;
  for (SceneParam& scene : m_downloadParam.scenes) {
    scene.progress = 0;
    scene.usbSaveState = kUsbSeqSegment;
    scene.usbSaveValue2 = 0;
    CDevCtlDoc* doc = scene.document;
    if (!scene.checked || doc == nullptr || doc == lastStarted) continue;
    if (!started.insert(UnitKey(doc)).second) continue;
    lastStarted = doc;
    const int type = doc->GetDocType();
    const UINT message = type == kDocTypeQv ? kMsgV5UsbSaveStep : type == kDocTypeWk ? kMsgV6UsbSaveStep : 0;
    if (message != 0 && m_window) m_window->post(message, UsbSeqWParam(doc->m_nNode, scene.segment), kUsbSeqSegment);
  }
}

// ---- the steps ----

CZeloBar::LRESULT CZeloBar::OnUsbSaveMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgV5UsbSaveStep: return OnV5UsbSaveStep(wParam, lParam);
    case kMsgV6UsbSaveStep: return OnV6UsbSaveStep(wParam, lParam);
    case kMsgUsbSaveStop: return OnUsbSaveStop();
    default: return 0;
  }
}

CZeloBar::LRESULT CZeloBar::OnV5UsbSaveStep(WPARAM wParam, LPARAM lParam) {
  const int node = static_cast<int>(wParam & 0xFFFF);
  if (node == 0) return 0;
  if (CDevCtlDoc* doc = FindQvDoc(node)) RunUsbSaveStep(kMsgV5UsbSaveStep, doc, wParam, static_cast<int>(lParam));
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnV6UsbSaveStep(WPARAM wParam, LPARAM lParam) {
  const int node = static_cast<int>(wParam & 0xFFFF);
  if (node == 0) return 0;
  if (CDevCtlDoc* doc = FindWkDoc(node)) RunUsbSaveStep(kMsgV6UsbSaveStep, doc, wParam, static_cast<int>(lParam));
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnUsbSaveStop() {
  RunUsbSaveStep(0, nullptr, 0, kUsbSeqStop);
  return 0;
}

void CZeloBar::RunUsbSaveStep(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind) {
  IUsbSaveWindows* windows = m_hosts.usbSave;
  if (windows == nullptr || !(windows->HasSingle() || windows->HasMulti())) return;
  if (m_inUsbSaveUpdate) {
    for (size_t i = 0; i < m_usbQueueMessages.size(); ++i)
      if (m_usbQueueMessages[i] == message && m_usbQueueWParams[i] == wParam && m_usbQueueKinds[i] == kind) return;
    m_usbQueueMessages.push_back(message);
    m_usbQueueWParams.push_back(wParam);
    m_usbQueueKinds.push_back(kind);
    return;
  }
  switch (kind) {
    case kUsbSeqRecorded:
    case kUsbSeqStart:
    case kUsbSeqProgress:
    case kUsbSeqRecordedAgain:
    case kUsbSeqInterrupted:
      UsbStep(message, doc, wParam, kind);
      break;
    case kUsbSeqSegment:
      m_usbSaveEndDone = 0;  // a block starts: the save runs (again)
      UsbStepChangeSegment(message, doc, wParam, kind);
      break;
    case kUsbSeqCheck: CheckUsbSaveFrames(message, doc, wParam, kind); break;
    case kUsbSeqRange: SetUsbSaveRange(message, doc, wParam, kind); break;
    case kUsbSeqBlockSaved: FinishUsbBlock(message, doc, wParam, kind); break;
    case kUsbSeqStop:
      if (interruptUsbSave)
        interruptUsbSave();
      else
        InterruptUsbSave();
      return;
    default:
      break;
  }
  // Requests that came during the step.
  for (size_t i = 0; i < m_usbQueueMessages.size(); ++i)
    if (m_window) m_window->post(m_usbQueueMessages[i], m_usbQueueWParams[i], static_cast<LPARAM>(m_usbQueueKinds[i]));
  m_usbQueueMessages.clear();
  m_usbQueueWParams.clear();
  m_usbQueueKinds.clear();
  FinishUsbSaveIfDone();
}

void CZeloBar::FinishUsbSaveIfDone() {
  // The steps that still arrive for a finished save (a saved block's end, the camera's last
  // state) find it ended: the cameras are put back and the waveform opened once.
  if (!IsUsbSaveFinished() || m_inUsbSaveUpdate || m_usbSaveEndDone) return;
  m_usbSaveEndDone = 1;
  m_inUsbSaveUpdate = 1;
  // A stop the user asked for is no failure of the cameras.
  const bool stopRequested = m_usbSaveStopRequest != 0;
  if (m_downloadParam.GetSceneCount() == 1) {
    const SceneParam& scene = m_downloadParam.GetScene(0);
    CDevCtlDoc* doc = scene.document;
    if (doc && !stopRequested && (scene.usbSaveState == kUsbSeqStop || scene.usbSaveState == kUsbSeqInterrupted))
      Log("CZeloBar::FinishUsbSaveIfDone: " + UsbLogLine(LoadString(kUsbStrInterrupted) + "\n" +
                                                   FormatBarText(LoadString(kUsbStrListLine),
                                                                 {doc->GetDisplayName(), doc->GetCidText()})));
    auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
    if (m_pUsbSaveSingleDlg && ops) {
      SetUsbFreeTexts(*m_pUsbSaveSingleDlg, ops->GetSavableFramesText());
      m_pUsbSaveSingleDlg->FillRange();
      m_pUsbSaveSingleDlg->EndSave();
      // A save that failed leaves only Cancel, which clears the failure.
      if (m_usbSaveFailed) m_pUsbSaveSingleDlg->EnableControls(false);
    }
  } else {
    std::vector<CDevCtlDoc*> docs;
    GetQvDocs(docs);
    for (CDevCtlDoc* doc : docs) {
      const auto saved = m_qvSegmentMap.find(doc->m_nNode);
      if (saved != m_qvSegmentMap.end()) ChangeSegment(saved->second, doc, 1);
    }
    docs.clear();
    GetWkDocs(docs);
    for (CDevCtlDoc* doc : docs) {
      const auto saved = m_wkSegmentMap.find(doc->m_nNode);
      if (saved != m_wkSegmentMap.end()) ChangeSegment(saved->second, doc, 1);
    }
    const UsbSaveEnd end = UsbSaveEndOf(m_downloadParam);
    if (end.failed && !stopRequested) Log("CZeloBar::FinishUsbSaveIfDone: " + UsbLogLine(end.text));
    if (m_pUsbSaveDlg) {
      m_pUsbSaveDlg->RefreshFreeSpace();
      m_pUsbSaveDlg->EndSave();
      m_pUsbSaveDlg->SetStatusLine(end.text);
      if (m_usbSaveFailed) m_pUsbSaveDlg->EnableControls(false);
    }
  }
  m_usbSaveStopRequest = 0;
  m_inUsbSaveUpdate = 0;
  m_usbQueueMessages.clear();
  m_usbQueueWParams.clear();
  m_usbQueueKinds.clear();
  if (IsAcqInUse() && m_acqEnabled && !HasNoWaveform()) {
    if (m_usbWaveSaveResult == 0)
      pw::messageBox(LoadString(kUsbStrWaveFailed), {}, pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
    else if (openWaveDocument)
      openWaveDocument(m_downloadParam.waveFilePath);
  }
}

void CZeloBar::UsbStepChangeSegment(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind) {
  if (doc == nullptr) return;
  const int node = static_cast<int>(wParam & 0xFFFF);
  const int segment = static_cast<int>((wParam >> 16) & 0xFFFF);
  const int type = doc->GetDocType();
  m_inUsbSaveUpdate = 1;
  const bool moved = ChangeSegment(segment, doc, 1) == 1;
  m_inUsbSaveUpdate = 0;
  if (m_window) m_window->post(message, wParam, moved ? kUsbSeqRange : kUsbSeqInterrupted);
  SetSceneUsbState(node, segment, kind, type);
}

void CZeloBar::SetUsbSaveRange(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind) {
  if (doc == nullptr) return;
  const int node = static_cast<int>(wParam & 0xFFFF);
  const int segment = static_cast<int>((wParam >> 16) & 0xFFFF);
  const bool single = m_downloadParam.GetSceneCount() == 1;
  IUsbSaveWindows* windows = m_hosts.usbSave;
  if (single && windows && windows->HasSingle()) windows->SingleMessage(LoadString(kUsbStrSettingRange));
  m_inUsbSaveUpdate = 1;
  const int cameraKind = message == kMsgV5UsbSaveStep ? kUsbKindQv : message == kMsgV6UsbSaveStep ? kUsbKindWk : kUsbKindNone;
  int next = kUsbSeqInterrupted;
  if (SetCameraSaveRange(node, segment, cameraKind)) {
    const int64_t frames = doc->CountRangeFrames();
    if (single) {
      if (m_pUsbSaveSingleDlg) m_pUsbSaveSingleDlg->m_totalFrames = frames;
    } else {
      SceneParam* scene = cameraKind == kUsbKindQv ? FindQvScene(node, segment) : FindWkScene(node, segment);
      if (scene) scene->totalFrames = frames;
    }
    next = kUsbSeqCheck;
  }
  m_inUsbSaveUpdate = 0;
  if (m_window) m_window->post(message, wParam, next);
  SetSceneUsbState(node, segment, kind, doc->GetDocType());
}

void CZeloBar::CheckUsbSaveFrames(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind) {
  if (doc == nullptr) return;
  const int node = static_cast<int>(wParam & 0xFFFF);
  const int segment = static_cast<int>((wParam >> 16) & 0xFFFF);
  const int type = doc->GetDocType();
  const bool single = m_downloadParam.GetSceneCount() == 1;
  IUsbSaveWindows* windows = m_hosts.usbSave;
  if (single && windows && windows->HasSingle()) windows->SingleMessage(LoadString(kUsbStrChecking));
  m_inUsbSaveUpdate = 1;
  std::string text;
  const uint16_t code = CheckUsbDrive(doc, text);
  m_inUsbSaveUpdate = 0;
  int reported = kind;
  if (code != 0) {
    m_inUsbSaveUpdate = 1;  // requests arriving while the box is open wait
    pw::messageBox(text, {}, pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
    m_inUsbSaveUpdate = 0;
    if (windows) {
      if (single) {
        if (windows->HasSingle()) windows->SingleMessage(LoadString(kUsbStrNoSpace));
      } else if (windows->HasMulti()) {
        windows->RowValue(node, segment, type, kUsbRowDriveCheckFailed, std::to_string(code));
      }
    }
    reported = kUsbSeqInterrupted;
  } else if (m_window) {
    m_window->post(message, wParam, kUsbSeqStart);
  }
  SetSceneUsbState(node, segment, reported, type);
}

// ---- range and drive ----

int CZeloBar::SetCameraSaveRange(int node, int segment, int cameraKind) {
  CDevCtlDoc* doc = nullptr;
  SceneParam* scene = nullptr;
  if (cameraKind == kUsbKindQv) {
    doc = FindQvSceneDoc(node, segment);
    scene = FindQvScene(node, segment);
  } else if (cameraKind == kUsbKindWk) {
    doc = FindWkSceneDoc(node, segment);
    scene = FindWkScene(node, segment);
  } else {
    return 0;
  }
  if (doc == nullptr) return 0;
  if (m_downloadParam.GetSceneCount() == 1 && Opt().pkvdDownloadRange == 0) {
    const int rate = doc->GetRecordRateNumber();
    const FramePos begin = doc->GetDownloadStartPos(rate);
    const FramePos end = doc->GetDownloadEndPos(rate);
    if (!doc->SetCameraDownloadRange(begin, end)) return 0;
    ApplySingleSceneRange(begin, end, m_downloadParam, 0);
    return 1;
  }
  if (scene) return doc->SetCameraRangeFromScene(*scene, false) ? 1 : 0;
  return 0;
}

int CZeloBar::ApplySingleSceneRange(const FramePos& begin, const FramePos& end, ContDownloadParam& plan, int mode) {
  if (plan.GetSceneCount() == 0) return 1;
  const SceneParam& scene = plan.GetScene(0);
  CDevCtlDoc* doc = scene.document;
  if (doc == nullptr) return 1;
  doc->SetSaveFolder(scene.GetFilePath());
  const double start = scene.saveRange.start;
  const double stop = scene.saveRange.end;
  if (mode == 1) {
    // The camera's Auto Download range, kept apart from the range a manual download starts from.
    doc->SetConvertStartTime(start, begin.block);
    doc->SetConvertEndTime(stop, end.block);
    if (storeSceneRange) storeSceneRange(true, start, stop);
    return 1;
  }
  IZeloBarFrame* frame = m_hosts.frame;
  if (frame) frame->BeginWaitCursor();
  if (Opt().pkvdDownloadRange) {
    if (showRangeDisplay) showRangeDisplay(doc->GetDownloadRangeStart(), doc->GetDownloadRangeEnd());
    doc->SetDownloadStartTime(start, begin.block);
    doc->SetDownloadEndTime(stop, end.block);
    if (storeSceneRange) storeSceneRange(false, start, stop);
  } else {
    if (showRangeDisplay) showRangeDisplay(begin, end);
    doc->SetDownloadStartTime(start, begin.block);
    doc->SetDownloadEndTime(stop, end.block);
    if (doc->GetDocType() == kDocTypeJd)
      if (auto* ops = dynamic_cast<IBarCameraDoc*>(doc)) ops->SetDownloadRange(begin, end, false);
  }
  if (frame) frame->EndWaitCursor();
  return 1;
}

int CZeloBar::CheckSavableFrames(CDevCtlDoc* doc) {
  CZeloBusyDlg dialog(LoadString(kUsbStrBusyCheck), *this, this);
  return dialog.RunSavableCheck(doc);
}

uint16_t CZeloBar::CheckUsbDrive(CDevCtlDoc* doc, std::string& text) {
  if (doc == nullptr) return 0;
  if (CheckSavableFrames(doc)) return 0;
  const int status = doc->GetLastCommandStatus();
  const std::string name = doc->GetDisplayName();
  const int64_t cid = UsbNumber(doc->GetCidText());
  if (status == kUsbDriveInUse || status == kUsbDriveMissing) {
    text = FormatBarText(LoadString(status == kUsbDriveInUse ? kUsbStrDriveInUse : kUsbStrDriveMissing), {name}) +
           FormatBarText("\nCID:%d", {cid});
    return static_cast<uint16_t>(status);
  }
  // The frames that can be downloaded are those the check above was answered with: the camera
  // is not asked again.
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  const int64_t downloadable = ops ? UsbNumber(ops->GetDownloadFree(false)) : 0;
  const int64_t toSave = doc->CountRangeFrames();
  text = FormatBarText(LoadString(kUsbStrDriveShort),
                       {name, cid, int64_t{doc->GetCurrentSegment()}, FormatBarText("%d", {downloadable}),
                        FormatBarText("%d", {toSave})});
  return kUsbDriveShort;
}

}  // namespace pelmora
