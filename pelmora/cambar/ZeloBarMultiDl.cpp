// Multi-camera download sequencing: the camera ids of the plan's scenes, the start of the whole
// download, the reports the camera child frames post (WM_APP+0x13) with their queue and re-entry
// guard, the start of one scene with its segment change and folder, the scene status
// bookkeeping, and the end of the whole download.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kMdlStringPleaseWait = 63;
constexpr int kMdlStringDownloading = 628;
constexpr int kMdlStringAdSaveFailed = 986;
constexpr int kMdlStringFolderMissing = 308;
constexpr int kMdlStringLoopInterrupts = 307;
constexpr int kMdlStringSegmentFailed = 710;
constexpr int kMdlStringDownloadAborted = 4348;
constexpr int kMdlStringCouldNotOpen = 4342;
constexpr int kMdlStringDownloadFailed = 664;
constexpr int kMdlStringDownloadFailedCaption = 4310;
constexpr int kMdlMultiDlCountMax = 128;
constexpr int kMdlLoopStepCount = 6;

// Frame messages of a download.
constexpr UINT kMdlFrameSaveProgress = WM_APP + 0x9;
constexpr UINT kMdlFrameSceneEnded = WM_APP + 0xA;
constexpr UINT kMdlFrameVokaProgress = WM_APP + 0x10;
constexpr UINT kMdlFrameCameraError = WM_APP + 0x6;

// Conversion types written as one file (AVI 1 and 11, the recorded file 5); the others are
// image sequences in a folder of their own.
bool MdlIsFileType(int type) { return type == 1 || type == 5 || type == 11; }

std::string MdlPairOf(const CDevCtlDoc& doc) { return doc.m_tableEntry.devType + "," + doc.m_tableEntry.cid; }

bool MdlFolderExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MdlAnySceneSaving(const ContDownloadParam& plan) {
  return std::any_of(plan.scenes.begin(), plan.scenes.end(),
                     [](const SceneParam& scene) { return scene.status == kSceneSaving; });
}

// The plan holds scenes of the camera and none of them is saving.
bool MdlHasScenesNoneSaving(const ContDownloadParam& plan, const CDevCtlDoc* doc) {
  bool any = false;
  for (const SceneParam& scene : plan.scenes) {
    if (scene.document != doc) continue;
    if (scene.status == kSceneSaving) return false;
    any = true;
  }
  return any;
}

std::string MdlOneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

}  // namespace

ICameraChildFrame* CZeloBar::FrameOfDoc(CDevCtlDoc* doc) const {
  return doc && m_hosts.frameOf ? m_hosts.frameOf(*doc) : nullptr;
}

// ---- camera ids ----

void CZeloBar::AssignCameraIds(std::vector<SceneParam>& scenes) {
  // Each QV camera is numbered in the order it first appears; a later scene of the same camera
  // takes the camera's number even when another camera's scenes lie between.
  std::map<std::string, int> qvIds;
  int distinct = 0;
  for (SceneParam& scene : scenes) {
    if (scene.document == nullptr || !scene.document->m_tableEntry.IsQvSeries()) continue;
    auto [it, added] = qvIds.emplace(MdlPairOf(*scene.document), distinct + 1);
    if (added) ++distinct;
    scene.cameraId = it->second;
  }
  for (SceneParam& scene : scenes) {
    if (scene.document == nullptr) continue;
    const CTormavexJdtblParam& entry = scene.document->m_tableEntry;
    if (entry.IsJdSeries()) scene.cameraId = distinct + 1;
    else if (entry.devType.find("voka") != std::string::npos) scene.cameraId = distinct + 2;
  }
}

SceneParam* CZeloBar::FindNextSceneOfCamera(CDevCtlDoc* doc) {
  SceneParam* scene = nullptr;
  m_downloadParam.FindCheckedSceneOfCamera(scene, doc);
  if (scene != nullptr || doc == nullptr || !m_downloadParam.planActive || !doc->m_tableEntry.IsWkSeries())
    return scene;
  // The WK cameras share one camera id and so one place in the camera order: when one of them
  // has nothing left, the next WK camera's scenes follow on the same turn, else they would
  // never start and the download would never end.
  for (SceneParam& other : m_downloadParam.scenes)
    if (other.checked && other.document && other.document->m_tableEntry.IsWkSeries()) return &other;
  return nullptr;
}

// ---- start of the whole download ----

int CZeloBar::StartMultiDownload() {
  if (m_downloadParam.CountCheckedScenesAndMark() == 0) return 0;
  // Every save range on the frames it names, so that the cameras save exactly those.
  SnapSaveRanges(m_downloadParam);
  m_downloadStopRequest = 0;
  if (m_hosts.frame) m_hosts.frame->BeginWaitCursor();
  if (diskWatcher) diskWatcher(true);
  m_activeBeforeDownload = dynamic_cast<CDevCtlDoc*>(GetActiveDocument());
  m_pOpenedRecDoc = nullptr;
  const ZeloBarOptions options = Opt();
  const bool oneShot = IsOneShot();
  if (oneShot) {
    m_jdSegmentMap.clear();
    m_qvSegmentMap.clear();
    m_wkSegmentMap.clear();
  } else {
    SaveCurrentSegments();
    const bool setting = options.pkvdDownloadRange != 0;
    if (m_qvConnectedCount > 0) SetQvServerMode(setting);
    if (m_wkConnectedCount > 0) SetWkServerMode(setting);
  }
  if (!oneShot && !m_autoSequence) LockCameraControls(false, true);
  if (m_jdConnectedCount > 0) {
    // The JD cameras' live display goes off inside the busy window.
    CZeloBusyDlg busy(LoadString(kMdlStringPleaseWait), *this, this);
    m_busyCb.armed = 1;
    busy.RunCallBack(&m_busyCb);
    m_busyCb.armed = 0;
  }
  if (IsAcqInUse() && IsAcqEnabled() && !oneShot && !CheckAcqDevices())
    pw::messageBox(LoadString(kMdlStringAdSaveFailed), {}, pw::MB_OK, BoxOwner());

  int count = options.multiDownloadCount;
  if (count <= 0) count = 1;
  if (count > kMdlMultiDlCountMax) count = kMdlMultiDlCountMax;
  std::vector<int> order;
  m_downloadParam.GetPendingCameraOrder(order);
  int started = 0;
  for (int index : order) {
    if (started >= count) break;
    SceneParam& scene = m_downloadParam.GetScene(index);
    if (scene.done) continue;
    CMultiDloadMsg* message = MakeMultiDloadMsg(scene.document, CMultiDloadMsg::kNextDownload);
    if (!m_window || !m_window->post(kMsgMultiDownload, reinterpret_cast<WPARAM>(message), 0)) {
      delete message;
      Log("CZeloBar::StartMultiDownload: the download report could not be posted");
      continue;
    }
    ++started;
  }
  if (m_hosts.frame) m_hosts.frame->EndWaitCursor();
  return 1;
}

int CZeloBar::StartPlannedDownload(const ContDownloadParam& plan) {
  m_downloadParam = plan;
  m_downloadParam.ClearDoneMarks();
  return StartMultiDownload();
}

// ---- the reports of the child frames ----

CZeloBar::LRESULT CZeloBar::OnMultiDownloadMsg(WPARAM wParam, LPARAM) {
  auto* message = reinterpret_cast<CMultiDloadMsg*>(wParam);
  if (message == nullptr) return 0;
  // A report posted before its camera's document closed reaches the bar after the document
  // has gone: it is dropped unread.
  if (message->document == nullptr || !IsRegisteredCameraDoc(message->document)) {
    delete message;
    return 0;
  }
  ICameraChildFrame* frame = FrameOfDoc(message->document);
  if (message->kind == CMultiDloadMsg::kProgress && frame) {
    // Progress is passed on at once, even while a report is being handled.
    GuardFrameCall("OnMultiDownloadMsg", [&] { frame->PostFrameMessage(kMdlFrameSaveProgress, message->node, 0); });
  }
  if (message->kind == CMultiDloadMsg::kSaveEnd) {
    // The camera's progress still queued is of no use once its save has ended.
    const std::string key = UnitKey(message->document);
    std::vector<CMultiDloadMsg*> kept;
    for (CMultiDloadMsg* queued : m_multiDownloadQueue) {
      if (queued->kind == CMultiDloadMsg::kDownloadStep && UnitKey(queued->document) == key) delete queued;
      else kept.push_back(queued);
    }
    m_multiDownloadQueue.swap(kept);
  }
  if (m_inMultiDownloadMsg) {
    // A modal window inside the running handler let this one in: keep it for later.
    bool drop = message->kind == CMultiDloadMsg::kProgress;
    if (message->kind == CMultiDloadMsg::kDownloadStep) {
      drop = std::any_of(m_multiDownloadQueue.begin(), m_multiDownloadQueue.end(), [&](const CMultiDloadMsg* q) {
        return q->kind == CMultiDloadMsg::kDownloadStep && q->document == message->document;
      });
    }
    if (drop) delete message;
    else m_multiDownloadQueue.push_back(message);
    return 0;
  }
  m_inMultiDownloadMsg = 1;
  HandleDownloadReport(message);
  m_inMultiDownloadMsg = 0;
  std::vector<CMultiDloadMsg*> queued;
  queued.swap(m_multiDownloadQueue);
  for (CMultiDloadMsg* again : queued) {
    if (!m_window || !m_window->post(kMsgMultiDownload, reinterpret_cast<WPARAM>(again), 0)) {
      Log("CZeloBar::OnMultiDownloadMsg: a queued download report could not be posted again");
      delete again;
    }
  }
  delete message;
  return 0;
}

void CZeloBar::HandleDownloadReport(CMultiDloadMsg* message) {
  CDevCtlDoc* doc = message->document;
  ICameraChildFrame* frame = FrameOfDoc(doc);
  const WPARAM first = message->node;
  const LPARAM second = message->value;
  switch (message->kind) {
    case CMultiDloadMsg::kNextDownload: {
      if (m_downloadStopRequest) {
        // Nothing more starts. A camera still saving ends the download from its window when its
        // save ends; with none saving (the stop came before the first start, or the Auto Download
        // dialog still holds scenes when the last save ends) nothing else would end it, and the
        // bar would stay locked in a download that never finishes.
        if (!MdlAnySceneSaving(m_downloadParam)) FinishMultiDownload(doc);
        break;
      }
      SceneParam* scene = FindNextSceneOfCamera(doc);
      if (scene == nullptr) break;
      // Read before the start: a download that ends while its camera starts (see
      // StartSceneDownload) takes its scenes with it, and has no scene left to end.
      CDevCtlDoc* sceneDoc = scene->document ? scene->document : doc;
      const uint64_t planEnds = m_planEnds;
      if (StartSceneDownload(scene) || m_planEnds != planEnds) break;
      // The scene could not start: the frame runs its end of a scene for it. A camera that
      // refused the save may have reported its SaveEnd while the start ran; that end is of the
      // same scene and is dropped, else the scene would end twice and its camera would be asked
      // for a next scene twice.
      std::vector<CMultiDloadMsg*> kept;
      for (CMultiDloadMsg* queued : m_multiDownloadQueue) {
        if (queued->kind == CMultiDloadMsg::kSaveEnd && queued->document == sceneDoc) delete queued;
        else kept.push_back(queued);
      }
      m_multiDownloadQueue.swap(kept);
      if (ICameraChildFrame* sceneFrame = FrameOfDoc(sceneDoc)) {
        GuardFrameCall("OnMultiDownloadMsg", [&] {
          sceneFrame->MarkSaveStopped();
          sceneFrame->PostFrameMessage(kMdlFrameSceneEnded, 0, 0);
        });
      }
      break;
    }
    case CMultiDloadMsg::kDownloadStep:
      if (frame) GuardFrameCall("OnMultiDownloadMsg", [&] { frame->PostFrameMessage(kMdlFrameVokaProgress, first, second); });
      break;
    case CMultiDloadMsg::kSaveEnd:
      // The end of a save the camera refused can arrive after the bar has already ended that
      // scene (the start returned first): with none of the camera's scenes saving it ends nothing.
      if (MdlHasScenesNoneSaving(m_downloadParam, doc)) {
        Log("CZeloBar::OnMultiDownloadMsg: the end of a save that never started is dropped");
        break;
      }
      if (frame) GuardFrameCall("OnMultiDownloadMsg", [&] { frame->PostFrameMessage(kMdlFrameSceneEnded, first, second); });
      break;
    case CMultiDloadMsg::kStop:
      if (frame) GuardFrameCall("OnMultiDownloadMsg", [&] { frame->PostFrameMessage(kMdlFrameCameraError, first, second); });
      break;
    default:
      break;
  }
}

// ---- one scene ----

int CZeloBar::StartSceneDownload(SceneParam* scene) {
  if (scene == nullptr || scene->document == nullptr) return 0;
  CDevCtlDoc* doc = scene->document;
  // The segment change, a box and the camera's start wait and run the window's messages: the
  // download may end meanwhile (the loop's Cancel at its deadline, or the others' saves ending),
  // and in the loop its own plan comes back in this one's place. The scene has gone with the
  // download then: after such a wait nothing of it is read or marked.
  const uint64_t planEnds = m_planEnds;
  const auto planEnded = [this, planEnds] { return m_planEnds != planEnds; };
  if (m_hosts.frame) m_hosts.frame->BeginWaitCursor();
  struct WaitEnd {
    IZeloBarFrame* frame;
    ~WaitEnd() {
      if (frame) frame->EndWaitCursor();
    }
  } waitEnd{m_hosts.frame};

  if (!ChangeSegment(scene->segment, doc, 1)) {
    // A segment the camera cannot select would start the same scene again and again: the
    // scene is given up after the user was told once.
    pw::messageBox(FormatText(LoadString(kMdlStringSegmentFailed).c_str(), doc->GetDisplayName().c_str()), {},
                   pw::MB_OK, BoxOwner());
    if (planEnded()) return 0;
    scene->checked = 0;
    scene->status = kSceneFailed;
    return 0;
  }
  if (planEnded()) return 0;
  const bool oneShot = IsOneShot();
  if (m_autoSequence) {
    if (m_pAutoSeqDlg) {
      std::string text = LoadString(kMdlStringDownloading);
      if (oneShot) text += " ( " + doc->GetDisplayName() + " ) ";
      m_pAutoSeqDlg->SetStepText(text);
    }
  } else {
    // The main frame's conversion after the download learns of the scene before it starts.
    if (m_hosts.registerConversionScene) m_hosts.registerConversionScene(*doc, *scene);
    if (Opt().pkvdDownloadRange != 0) {
      m_dlRangeBegin = doc->GetDownloadRangeStart();
      m_dlRangeEnd = doc->GetDownloadRangeEnd();
    }
  }

  int folderError = 0;
  const std::string folder = scene->targetFolder;
  if (!MdlFolderExists(folder)) {
    if (oneShot) {
      pw::messageBox(FormatText(LoadString(kMdlStringFolderMissing).c_str(), folder.c_str()) +
                         LoadString(kMdlStringLoopInterrupts),
                     {}, pw::MB_OK | pw::MB_ICONERROR, BoxOwner());
      PostLoopInterrupt();
    }
    folderError = ENOENT;
    if (planEnded()) return 0;
  } else if (!oneShot && !MdlIsFileType(scene->convType.type)) {
    // An image sequence goes into a folder of its own (the folder part of the scene's path,
    // "<target>/<name>/<name>"), which must be new.
    std::string path = scene->filePath;
    if (!path.empty() && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) path.erase(slash);
    std::error_code error;
    if (!std::filesystem::create_directory(path, error)) folderError = error ? error.value() : EEXIST;
  }
  if (folderError != 0) {
    if (m_autoSequence && !oneShot) {
      const std::string line = MdlOneLine(std::string(std::strerror(folderError)) + " " + folder);
      if (m_hosts.autoSeqLog) m_hosts.autoSeqLog(line);
      AddLoopNotice(doc, line);
    }
    AddFolderError(doc, folder);
    return GiveUpScene(*scene);
  }

  int result = 0;
  auto* starter = dynamic_cast<ISceneDownloadDoc*>(doc);
  if (m_singleSceneDownload) {
    const int rate = doc->GetRecordRateNumber();
    const FramePos begin = doc->GetDownloadStartPos(rate);
    const FramePos end = doc->GetDownloadEndPos(rate);
    result = starter ? starter->StartRangeDownload(begin, end) : doc->DownloadRange(begin, end);
  } else if (starter) {
    result = starter->StartSceneDownload(*scene);
  } else {
    doc->SetSaveFolder(scene->filePath);
    result = doc->DownloadRange(doc->GetDownloadRangeStart(), doc->GetDownloadRangeEnd());
  }
  // A save the camera took ends in the camera's window as any save does.
  if (planEnded()) return result;
  if (result != 0) {
    // Saving from here on: the camera's window reports how the save ended.
    scene->status = kSceneSaving;
    // A download the user started makes its folder the next default (when the options say so).
    if (!m_autoSequence && m_hosts.rememberDownloadFolder) m_hosts.rememberDownloadFolder(scene->filePath);
    return result;
  }
  // The camera's window ends the scene as failed without a text of its own: the end summary
  // names the camera that refused.
  AddCameraError(doc, FormatText(LoadString(kMdlStringDownloadFailed).c_str(), doc->GetDisplayName().c_str()));
  return GiveUpScene(*scene);
}

int CZeloBar::GiveUpScene(SceneParam& scene) {
  // A camera left in its save menu or export by the refused start is stopped (not in the loop,
  // which stops its cameras itself).
  CDevCtlDoc* doc = scene.document;
  if (doc && !m_autoSequence && (doc->IsStateSaveMenu() || doc->IsStateExport())) doc->StopAndWait();
  scene.checked = 0;
  return 0;
}

// ---- scene status ----

int CZeloBar::SetSceneStatus(int kind, CDevCtlDoc* doc) {
  const int index = m_downloadParam.FindSceneOfDocument(doc);
  if (m_pAutoDownloadDlg) {
    if (index >= 0) m_pAutoDownloadDlg->OnDownloadProgress(kind, index, 0, std::string());
    return 0;
  }
  if (index < 0) return 0;
  SceneParam& scene = m_downloadParam.GetScene(index);
  switch (kind) {
    case 1: scene.status = kSceneSaving; break;
    case 5: scene.status = kSceneSaved, scene.checked = 0; break;
    case 6: scene.status = kSceneFailed, scene.checked = 0; break;
    case 4:
      scene.status = kSceneCancelled, scene.checked = 0;
      return FailCameraScenes(doc);
    default: break;
  }
  return 0;
}

int CZeloBar::FailCameraScenes(CDevCtlDoc* doc) {
  if (doc == nullptr) return 0;
  const std::string pair = MdlPairOf(*doc);
  const bool jd = doc->m_tableEntry.IsJdSeries();
  int result = 0;
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
    SceneParam& scene = m_downloadParam.GetScene(i);
    if (scene.document == nullptr) {
      scene.status = kSceneCancelled, scene.checked = 0;
      continue;
    }
    const bool same = jd ? scene.document->m_tableEntry.IsJdSeries() : MdlPairOf(*scene.document) == pair;
    if (!same || !scene.checked) continue;
    scene.status = kSceneCancelled, scene.checked = 0;
    result = 1;
  }
  return result;
}

// ---- end of the whole download ----

void CZeloBar::NoteLoopCycleDownloads() {
  // The cycle's plan: a camera of the loop is answered for by a saved scene of its own; every
  // other camera of the loop (failed, stopped, or no longer there to download) lost its file.
  char cycle[48];
  std::snprintf(cycle, sizeof cycle, "%llu/%llu", static_cast<unsigned long long>(m_loopCount + 1),
                static_cast<unsigned long long>(Opt().autoSeqCount));
  std::vector<CDevCtlDoc*> open;
  GetCameraDocs(open);
  for (const std::string& title : m_loopCameras) {
    bool saved = false;
    CDevCtlDoc* doc = nullptr;
    for (const SceneParam& scene : m_downloadParam.scenes) {
      if (!scene.document || std::find(open.begin(), open.end(), scene.document) == open.end() ||
          scene.document->GetDisplayName() != title)
        continue;
      doc = scene.document;
      saved = saved || scene.status == kSceneSaved;
    }
    if (saved) continue;
    const std::string line = std::string(cycle) + " " + title;
    m_loopLostFiles.push_back(line);
    Log("CZeloBar: the automatic loop's cycle " + line + " has no file");
    if (doc) AddLoopNotice(doc, LoadString(kMdlStringDownloadFailedCaption));
    else AddWarning("[" + title + "]" + LoadString(kMdlStringDownloadFailedCaption) + "\n");
  }
}

void CZeloBar::BringDownloadedDocumentForward() {
  // What the download opened is what the user wants to see next: it stands in front of the
  // camera windows, unless it has been closed meanwhile.
  CLuvexDoc* downloaded = TakeOpenedRecDoc();
  if (downloaded == nullptr) return;
  if (CLuvexChildFrame* frame = downloaded->GetViewFrame())
    GuardFrameCall("BringDownloadedDocumentForward", [frame] { frame->ActivateFrame(); });
}

void CZeloBar::BeginPlanEnd() {
  if (diskWatcher) diskWatcher(false);
  // Whatever the end tells, the question whether to interrupt this download is over.
  if (m_pAutoDownloadDlg) m_pAutoDownloadDlg->CloseInterruptionQuestion();
  if (m_downloadParamSaved) {
    RenameScenes();
    m_downloadParamSaved = 0;
  }
}

void CZeloBar::ClearPlanReports() {
  m_folderErrors.clear();
  m_downloadErrors.clear();
  if (showUnopenedFiles) showUnopenedFiles(LoadString(kMdlStringCouldNotOpen));
  if (Opt().liveEnable != 0 && m_jdConnectedCount > 0) SetJdLive(1, 0, false);
}

void CZeloBar::DeactivatePlan() {
  ++m_planEnds;
  m_downloadParam.planActive = 0;
  if (m_autoSequence) {
    m_savedDownloadParam.planActive = 0;
    m_downloadParam = m_savedDownloadParam;
  }
}

void CZeloBar::FinishMultiDownload(CDevCtlDoc* lastDoc) {
  if (!m_downloadParam.planActive) return;
  BeginPlanEnd();
  const bool oneShot = IsOneShot();
  if (!m_autoSequence || oneShot) {
    RestoreSegments();
    ReportFailedDocs(kMdlStringDownloadAborted);
    ReportDownloadErrors();
  }
  ClearPlanReports();
  // Whether the download saved anything is read before the loop's plan replaces this one.
  const bool anySaved = std::any_of(m_downloadParam.scenes.begin(), m_downloadParam.scenes.end(),
                                    [](const SceneParam& scene) { return scene.status == kSceneSaved; });
  // The waveform recorded with the cameras goes beside what was downloaded, over its time range.
  if (anySaved && IsAcqInUse() && IsAcqEnabled() && !HasNoWaveform()) {
    if (SaveWaveForDownload()) {
      // The recordings of the download opened at their ends, before their waveform file was
      // written: they show it now, as their next opening would.
      std::string wave;
      GetWaveFilePath(wave);
      if (m_hosts.openDocuments)
        for (CLuvexDoc* doc : m_hosts.openDocuments()) doc->TakeNewWaveFile(wave);
    } else {
      Log("CZeloBar::FinishMultiDownload: the waveform of the download could not be saved");
      pw::messageBox(LoadString(kMdlStringAdSaveFailed), {}, pw::MB_OK, BoxOwner());
    }
  }
  if (m_autoSequence && !oneShot) NoteLoopCycleDownloads();
  DeactivatePlan();
  std::vector<CDevCtlDoc*> open;
  GetCameraDocs(open);
  const auto stillOpen = [&open](CDevCtlDoc* doc) {
    return doc && std::find(open.begin(), open.end(), doc) != open.end();
  };
  const bool lastStillOpen = stillOpen(lastDoc);
  if (!m_autoSequence) LockCameraControls(true, true);
  if (lastStillOpen) {
    CDevCtlDoc* reactivate = nullptr;
    if (m_autoSequence) {
      reactivate = dynamic_cast<CDevCtlDoc*>(GetActiveDocument());
    } else {
      reactivate = stillOpen(m_activeBeforeDownload) ? m_activeBeforeDownload : lastDoc;
    }
    if (ICameraChildFrame* frame = FrameOfDoc(reactivate)) GuardFrameCall("Activate", [frame] { frame->Activate(); });
    if (!m_autoSequence) BringDownloadedDocumentForward();
    if (!m_autoSequence) {
      AskFrameCounterDisplay();
      const bool fromDialog = m_pAutoDownloadDlg && !m_pAutoDownloadDlg->InterruptAfterScene() && anySaved;
      if ((fromDialog || m_singleSceneDownload) && startAutoConversion) startAutoConversion();
    }
  }
  ReleasePlanWindows();
  LetLostVokaCamerasGo();
  if (m_autoSequence && m_window) m_window->post(kMsgAutoSequence, kMdlLoopStepCount, 0);
}

void CZeloBar::ReleasePlanWindows() {
  m_activeBeforeDownload = nullptr;
  m_pOpenedRecDoc = nullptr;
  m_pCommandDoc = nullptr;  // the camera window's Download has run its course
  if (saveOptions) saveOptions();
  if (m_pAutoDownloadDlg) {
    m_pAutoDownloadDlg->EnableWithChildren(true);
    m_pAutoDownloadDlg->SetIdleAndUpdateSize();
  }
}

}  // namespace pelmora
