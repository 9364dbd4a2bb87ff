// The bar's download plan: pass-throughs to the plan, scene lookups by camera, the factory of
// download reports, the range check of burst recordings, the snapping of save ranges to
// frames, and the USB save steps that update the save dialogs.
#include <algorithm>
#include <cmath>

#include "common/FrameTime.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarAutoDlDialog.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kStringBurstRange = 896;
// The most camera groups one download takes at once (MULTI_DL_CNT).
constexpr int kMaxCamerasAtOnce = 128;
constexpr int kStringUsbInterrupted = 272;
constexpr int kStringUsbRemoteStop = 4271;

// USB save step kinds.
constexpr int kUsbRecorded = 1;
constexpr int kUsbStart = 5;
constexpr int kUsbProgress = 6;
constexpr int kUsbBlockSaved = 7;
constexpr int kUsbRecordedAgain = 8;
constexpr int kUsbStopped = 9;
constexpr int kUsbInterrupted = 10;

bool IsUnsetStart(double t) { return t == kRangeOpenStart; }
bool IsUnsetEnd(double t) { return t == kRangeOpenEnd; }

}  // namespace

bool CZeloBar::IsCameraUnplanned(CDevCtlDoc* doc) {
  SceneParam* scene = nullptr;
  m_downloadParam.FindCheckedSceneOfCamera(scene, doc);
  return scene == nullptr;
}

namespace {

template <typename Match>
SceneParam* LastScene(ContDownloadParam& plan, Match match) {
  SceneParam* found = nullptr;
  for (int i = 0; i < plan.GetSceneCount(); ++i)
    if (match(plan.GetScene(i))) found = &plan.GetScene(i);
  return found;
}

}  // namespace

SceneParam* CZeloBar::FindQvScene(int node, int segment) {
  return LastScene(m_downloadParam, [&](const SceneParam& s) {
    return s.document && s.document->GetDocType() == kDocTypeQv && s.document->m_nNode == node && s.segment == segment;
  });
}

SceneParam* CZeloBar::FindWkScene(int node, int segment) {
  return LastScene(m_downloadParam, [&](const SceneParam& s) {
    return s.document && s.document->GetDocType() == kDocTypeWk && s.document->m_nNode == node && s.segment == segment;
  });
}

SceneParam* CZeloBar::FindJdScene(int node, int segment) {
  return LastScene(m_downloadParam, [&](const SceneParam& s) {
    return s.document && s.document->GetDocType() == kDocTypeJd && s.document->m_nNode == node && s.segment == segment;
  });
}

CDevCtlDoc* CZeloBar::FindQvSceneDoc(int node, int segment) {
  SceneParam* scene = FindQvScene(node, segment);
  return scene ? scene->document : nullptr;
}

CDevCtlDoc* CZeloBar::FindWkSceneDoc(int node, int segment) {
  SceneParam* scene = FindWkScene(node, segment);
  return scene ? scene->document : nullptr;
}

int CZeloBar::FindSceneIndex(CDevCtlDoc* doc, int segment) const {
  int found = -1;
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
    const SceneParam& s = m_downloadParam.GetScene(i);
    if (s.document == doc && s.segment == segment) found = i;
  }
  return found;
}

void CZeloBar::SetSceneUsbState(int node, int segment, int value, int cameraKind) {
  SceneParam* scene = LastScene(m_downloadParam, [&](const SceneParam& s) {
    return s.document && s.document->GetDocType() == cameraKind && s.document->m_nNode == node && s.segment == segment;
  });
  if (scene) scene->usbSaveState = value;
}

void CZeloBar::SetSceneUsbState2(int node, int segment, int value, int cameraKind) {
  SceneParam* scene = LastScene(m_downloadParam, [&](const SceneParam& s) {
    return s.document && s.document->GetDocType() == cameraKind && s.document->m_nNode == node && s.segment == segment;
  });
  if (scene) scene->usbSaveValue2 = value;
}

void CZeloBar::SetScenePending(const SceneParam& scene, bool pending) {
  const std::pair<const CDevCtlDoc*, int> key{scene.document, scene.segment};
  if (pending) m_pendingScenes.insert(key);
  else m_pendingScenes.erase(key);
}

bool CZeloBar::IsScenePending(const SceneParam& scene) const {
  return m_pendingScenes.count({scene.document, scene.segment}) != 0;
}

int CZeloBar::ClearScenePending(CDevCtlDoc* doc) {
  if (doc == nullptr) return 0;
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
    const SceneParam& scene = m_downloadParam.GetScene(i);
    if (scene.document != doc) continue;
    m_pendingScenes.erase({scene.document, scene.segment});
    return 1;
  }
  return 0;
}

std::unique_ptr<IAutoDownloadDialog> CZeloBar::CreateContDownloadDlg(ContDownloadParam& plan) {
  int count = Opt().multiDownloadCount;
  if (count == 0) count = 1;
  if (count > kMaxCamerasAtOnce || count < 0) count = kMaxCamerasAtOnce;
  plan.downloadCount = count;
  return createAutoDownloadDlg ? createAutoDownloadDlg(plan) : MakeAutoDownloadDialog(*this, plan);
}

int CZeloBar::RunContDownloadDlg() {
  m_pAutoDownloadDlg = nullptr;
  std::unique_ptr<IAutoDownloadDialog> dialog = CreateContDownloadDlg(m_downloadParam);
  if (!dialog) return 0;
  m_pAutoDownloadDlg = dialog.get();
  dialog->DoModal();
  m_pAutoDownloadDlg = nullptr;
  ReleaseMainWindowAfterDialog();
  return 0;
}

void CZeloBar::ReleaseMainWindowAfterDialog() {
  // The cameras' saves keep the main window disabled while the dialog is open (their own ends
  // leave it to the dialog): once the dialog is gone and nothing is downloaded, it is usable.
  if (!m_downloadParam.planActive) EnableMainWindow(true);
}

void CZeloBar::EnableContDownloadDlg(bool enable) {
  if (m_pAutoDownloadDlg) m_pAutoDownloadDlg->EnableWithChildren(enable);
}

int CZeloBar::RefreshContDownloadDlg() {
  // A dialog whose list shows nothing yet is filled from its plan and given back to the user.
  if (m_pAutoDownloadDlg && m_pAutoDownloadDlg->IsSceneListEmpty()) {
    m_pAutoDownloadDlg->RefreshSceneList();
    m_pAutoDownloadDlg->EnableWithChildren(true);
  }
  return 1;
}

void CZeloBar::SetSceneList(const std::vector<SceneParam>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (i < m_sceneList.size())
      m_sceneList[i] = list[i];
    else
      m_sceneList.push_back(list[i]);
  }
  ContDownloadParam names{std::string(), 0};
  names.SetScenes(m_sceneList);
  names.ResolveDuplicateNames();
  for (int i = 0; i < names.GetSceneCount(); ++i) m_sceneList[static_cast<size_t>(i)] = names.GetScene(i);
}

CMultiDloadMsg* CZeloBar::MakeMultiDloadMsg(CDevCtlDoc* doc, int kind) {
  auto* message = new CMultiDloadMsg{doc, kind, 0, 0};
  // A camera error can come from a camera whose turn has not come yet; it must not take that
  // turn, or the camera would never start. Every other report comes from the camera's own
  // download (or starts it) and marks its turn taken.
  if (kind != CMultiDloadMsg::kStop) m_downloadParam.MarkCameraDone(doc);
  return message;
}

int CZeloBar::CheckRangeForBurst(CDevCtlDoc* doc, const SceneParam* scene) {
  if (Opt().pkvdDownloadRange == 0) return 1;
  bool burst = false;
  if (doc) {
    auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
    burst = ops && ops->GetRecordModeText() == "BURST";
  } else if (scene) {
    burst = scene->blocks.kind == SBILIST::kBurst;
  }
  if (!burst) return 1;
  platform::window::messageBox(LoadString(kStringBurstRange), {}, platform::window::MB_OK);
  return 0;
}

void CZeloBar::SnapSaveRanges(ContDownloadParam& plan) {
  for (int i = 0; i < plan.GetSceneCount(); ++i) {
    SceneParam& scene = plan.GetScene(i);
    if (scene.document == nullptr) continue;
    const int rate = scene.document->GetRecordRateNumber();
    if (rate <= 0) continue;
    const double start = scene.saveRange.start;
    const double end = scene.saveRange.end;
    const SBILIST& blocks = scene.blocks;
    int32_t first = 0, last = -1;
    if (blocks.kind == SBILIST::kBurst) {
      int32_t recordedFirst = 0, recordedLast = 0;
      if (!blocks.GetFrameBounds(recordedFirst, recordedLast)) continue;
      // A scene's times count from the recording's first frame (FrameToSceneTime); they go back
      // to frames through the same block list, or a recording that does not begin at frame 0
      // would be moved by its first frame's number.
      first = IsUnsetStart(start) ? recordedFirst : SecondsToFrame(blocks, rate, start);
      last = IsUnsetEnd(end) ? recordedLast : SecondsToFrame(blocks, rate, end);
      first = std::clamp(first, recordedFirst, recordedLast);
      last = std::clamp(last, recordedFirst, recordedLast);
    } else {
      bool met = false;
      for (int b = 0; b < blocks.GetCount() && !met; ++b) met = TimesToFrameRange(blocks, rate, b, start, end, first, last);
      if (!met || (first == 0 && last == -1)) continue;
    }
    scene.saveRange.start = FrameToSceneTime(blocks, rate, rate, first);
    scene.saveRange.end = FrameToSceneTime(blocks, rate, rate, last);
    scene.startMark = 0;
    scene.endMark = 0;
  }
}

void CZeloBar::GetDocDownloadRange(CDevCtlDoc* doc, const SceneParam& scene, FramePos& begin, FramePos& end) {
  if (doc == nullptr) return;
  const ZeloBarOptions options = Opt();
  if (options.pkvdDownloadRange == 0 || options.invalidDloadRangeBeg != 0) {
    begin = doc->GetDownloadRangeStart();
  } else {
    begin = FramePos{0, SecondsToFrame(scene.blocks, scene.recordRate, options.downloadRangeBegin)};
  }
  if (options.pkvdDownloadRange == 0 || options.invalidDloadRangeEnd != 0) {
    end = doc->GetDownloadRangeEnd();
  } else {
    const SBIITEM* last = scene.blocks.LastValidBlock();
    end = FramePos{last ? last->blockNo : int16_t{0},
                   SecondsToFrame(scene.blocks, scene.recordRate, options.downloadRangeEnd)};
  }
}

// ---- USB save steps ----

void CZeloBar::EnableUsbSaveDlg(bool enable) {
  IUsbSaveWindows* windows = m_hosts.usbSave;
  if (windows == nullptr) return;
  if (m_downloadParam.GetSceneCount() == 1) {
    if (windows->HasSingle()) windows->EnableSingle(enable);
  } else if (windows->HasMulti()) {
    windows->EnableMulti(enable);
  }
}

void CZeloBar::UsbStep(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind) {
  switch (kind) {
    case kUsbRecorded:
    case kUsbRecordedAgain: UsbStepRecord(message, doc, wParam, kind); break;
    case kUsbStart: UsbStepStart(message, doc, wParam, kind); break;
    case kUsbProgress: UsbStepProgress(message, doc, wParam, kind); break;
    case kUsbInterrupted: UsbStepInterrupted(message, doc, wParam, kind); break;
    default: break;
  }
}

namespace {
int UsbNode(platform::window::WPARAM wParam) { return static_cast<int>(wParam & 0xFFFF); }
int UsbSegment(platform::window::WPARAM wParam) { return static_cast<int>((wParam >> 16) & 0xFFFF); }
}  // namespace

void CZeloBar::UsbStepRecord(UINT, CDevCtlDoc* doc, WPARAM wParam, int kind) {
  if (doc == nullptr) return;
  SetSceneUsbState(UsbNode(wParam), UsbSegment(wParam), kind, doc->GetDocType());
}

void CZeloBar::UsbStepStart(UINT message, CDevCtlDoc* doc, WPARAM wParam, int) {
  if (doc == nullptr) return;
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  m_inUsbSaveUpdate = 1;
  const bool started = ops && ops->StartUsbSave() != 0;
  if (started) {
    EnableUsbSaveDlg(true);
  } else if (m_window) {
    m_window->post(message, wParam, kUsbInterrupted);  // refused: it ends as interrupted
  }
  m_inUsbSaveUpdate = 0;
  SetSceneUsbState(UsbNode(wParam), UsbSegment(wParam), kUsbStart, doc->GetDocType());
}

void CZeloBar::UsbStepProgress(UINT message, CDevCtlDoc* doc, WPARAM wParam, int) {
  if (doc == nullptr) return;
  const int node = UsbNode(wParam);
  const int segment = UsbSegment(wParam);
  const int cameraKind = doc->GetDocType();
  // The camera reports its save's progress to the window of every head: only the head whose
  // block is being saved takes it, or another head would be marked saved with no file of its own.
  const SceneParam* scene = cameraKind == kDocTypeQv ? FindQvScene(node, segment) : FindWkScene(node, segment);
  if (scene == nullptr || (scene->usbSaveState != kUsbStart && scene->usbSaveState != kUsbProgress)) return;
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  IUsbSaveWindows* windows = m_hosts.usbSave;
  m_inUsbSaveUpdate = 1;
  std::string text;
  int64_t e = ops ? ops->GetUsbSaveProgress(text) : -2;
  m_inUsbSaveUpdate = 0;
  int recorded = kUsbProgress;
  if (!m_usbSaveStopRequest) {
    if (e == -1) platform::window::messageBox(LoadString(kStringUsbRemoteStop), {}, platform::window::MB_OK);
    // A failure holds until a new save begins or the user cancels: a later good report of
    // another camera does not forget it.
    if (e < 0) m_usbSaveFailed = 1;
    if (e < 0) recorded = kUsbStopped;
  } else {
    if (e == 0) e = -1;  // a save that just finished counts as stopped
    if (e < 0) recorded = kUsbStopped;
  }
  if (windows) {
    if (m_downloadParam.GetSceneCount() == 1) {
      if (windows->HasSingle()) windows->SingleProgress(e, text);
    } else if (windows->HasMulti()) {
      if (e >= 0) windows->RowRunning(node, segment, cameraKind);
      windows->RowValue(node, segment, cameraKind, e, text);
    }
  }
  if (e == 0 && m_window) m_window->post(message, wParam, kUsbBlockSaved);
  SetSceneUsbState(node, segment, recorded, cameraKind);
}

void CZeloBar::UsbStepInterrupted(UINT, CDevCtlDoc* doc, WPARAM wParam, int) {
  if (doc == nullptr) return;
  const int node = UsbNode(wParam);
  const int segment = UsbSegment(wParam);
  const int cameraKind = doc->GetDocType();
  if (IUsbSaveWindows* windows = m_hosts.usbSave) {
    if (m_downloadParam.GetSceneCount() == 1) {
      if (windows->HasSingle()) windows->SingleMessage(LoadString(kStringUsbInterrupted));
    } else if (windows->HasMulti()) {
      windows->RowValue(node, segment, cameraKind, -1, std::string());
    }
  }
  SetSceneUsbState(node, segment, kUsbInterrupted, cameraKind);
}

}  // namespace pelmora
