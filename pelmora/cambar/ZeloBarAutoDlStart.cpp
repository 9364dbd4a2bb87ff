// The start of a download from the bar: the plan's scenes made from the camera documents (one
// per recorded memory segment), the Auto Download start with the names of a loop download, and
// the stop of a running USB save.
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "pelmora/cambar/ZeloBar.h"
#include "common/FrameTime.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneFileNames.h"
#include "platform/window/MessageBox.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kAdsRecordedFileType = 5;
constexpr int kAdsStringUsbInterrupted = 272;
constexpr size_t kAdsTimeTextSize = 32;
constexpr int kAdsStringDownloadFailed = 664;

// The scene conversion code of a one-shot conversion type (CONVTYPE): 0 and 1 BMP, 2 and 3 TIFF,
// 4 JPEG; any other value keeps the recorded file.
int AdsOneShotConvCode(int convType) {
  switch (convType) {
    case 0: return 3;
    case 1: return 6;
    case 2: return 2;
    case 3: return 7;
    case 4: return 4;
    default: return kAdsRecordedFileType;
  }
}

// The camera kind is the document's type (a QV document keeps 7 as its type value, as recorded
// files do, and answers 1 as its type).
bool AdsIsCameraDoc(CLuvexDoc* doc) {
  if (doc == nullptr) return false;
  const int kind = doc->GetDocType();
  return kind == kDocTypeJd || kind == kDocTypeQv || kind == kDocTypeWk || kind == kDocTypeVoka;
}

}  // namespace

int CZeloBar::BuildScenesFromDocuments(const std::vector<CDevCtlDoc*>& docs, ContDownloadParam& plan,
                                       int singleScene) {
  if (docs.empty()) singleScene = 1;
  const std::string folder = CurrentSceneDefaults().downloadFolder;
  IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
  std::vector<SceneParam> scenes;
  int count = 0;
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr) continue;
    // The camera holds a recording it can hand over (the V5 cameras' parameter 3501 is "0";
    // JD cameras, which have no such parameter, tell it by their own memory flag).
    const bool free = !doc->IsMemoryEmpty();
    if (!free && (list == nullptr || list->CountSubRows(*doc) <= 1)) {
      ++count;
      continue;
    }
    // The current segment first, then the other segments the camera list shows.
    std::vector<SegmentRow> rows;
    SegmentRow current;
    current.segment = std::max(1, doc->GetCurrentSegment());
    current.blocks = doc->GetBlockList();
    rows.push_back(current);
    if (segmentRowsOf) {
      for (SegmentRow& row : segmentRowsOf(*doc))
        if (row.segment != current.segment) rows.push_back(std::move(row));
    }
    for (const SegmentRow& row : rows) {
      ++count;
      if (row.segment != current.segment || free) {
        SceneParam scene;
        scene.SetDocument(doc, false);
        scene.SetSaveFolder(folder);
        scene.segment = row.segment;
        scene.blocks = row.blocks;
        scene.saveRangeSet = 1;
        FillSceneRanges(row.blocks, scene.recordRate, scene, true);
        scenes.push_back(scene);
      }
      if (m_autoSequence || singleScene) break;
    }
  }
  AssignCameraIds(scenes);
  plan.ClearScenes();
  plan.SetScenes(scenes);
  return count;
}

int CZeloBar::StartAutoDownload() {
  if (m_pAutoDownloadDlg) {
    // The dialog open already takes the request: the user is sent back to it.
    m_pAutoDownloadDlg->Activate();
    return 0;
  }
  if (m_downloadParam.planActive && !m_autoSequence) {
    // The plan of the download still running is the one its cameras' ends are counted against:
    // a new plan in its place would take the late end of the old one for its own.
    Log("CZeloBar::StartAutoDownload: a download is still running; nothing more starts until it ends");
    return 0;
  }
  m_downloadParamSaved = 0;
  if (m_hosts.frame) m_hosts.frame->BeginWaitCursor();
  const ZeloBarOptions options = Opt();
  const bool oneShot = IsOneShot();
  const bool loop = m_autoSequence != 0;
  std::vector<CDevCtlDoc*> chosen;
  bool oneChosen = false;
  if (m_pCommandDoc) {
    chosen.push_back(m_pCommandDoc);
    oneChosen = true;
  } else if (options.downloadDisplayType != 0 || oneShot || loop) {
    GetCameraDocs(chosen);
  } else if (CLuvexDoc* active = GetActiveDocument(); AdsIsCameraDoc(active)) {
    chosen.push_back(static_cast<CDevCtlDoc*>(active));
    oneChosen = true;
  } else {
    if (m_hosts.frame) m_hosts.frame->EndWaitCursor();
    return 0;
  }
  ContDownloadParam plan{std::string(), 0};
  const int documents = BuildScenesFromDocuments(chosen, plan, oneChosen ? 1 : 0);
  if (m_hosts.frame) m_hosts.frame->EndWaitCursor();
  // Every download takes the next unused numbered name, so that it never reuses the last one's.
  if (std::string next = MakeUniqueFileName(CurrentSceneDefaults().downloadFolder, m_downloadName, m_downloadExt);
      !next.empty())
    m_downloadName = next;

  if (loop) {
    m_singleSceneDownload = 0;
    m_pPendingDoc = nullptr;
    m_savedDownloadParam = m_downloadParam;
    if (oneShot) {
      OneShotScenes(plan);
    } else {
      // One time text for every scene of the cycle.
      const std::time_t now = m_hosts.now ? m_hosts.now() : std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      char stamp[kAdsTimeTextSize] = {};
      std::strftime(stamp, sizeof stamp, "%y%m%d%H%M%S", &local);
      const std::string folder = CurrentSceneDefaults().downloadFolder;
      for (int i = 0; i < plan.GetSceneCount(); ++i) {
        SceneParam& scene = plan.GetScene(i);
        const int type = scene.canConvert ? CurrentSceneDefaults().convType.type : kAdsRecordedFileType;
        scene.SetConvTypeCode(type);
        std::string name, path;
        scene.document->BuildDownloadPathForKind(type, stamp, folder, scene.GetBaseName(std::string(), false), name,
                                                 path);
        scene.SetSaveFolder(folder);
        scene.SetFileNameOnly(name);
        scene.SetFilePath(path);
      }
      // The heads of one camera share a base name, and a cycle's stamp counts seconds only: no
      // scene may write another's file or an earlier cycle's.
      plan.AvoidExistingTargets();
    }
    m_downloadParam = plan;
    if (!oneShot) m_downloadParam.UpdateCollectiveFromScenes();
    return StartMultiDownload();
  }

  m_downloadParam = plan;
  if ((documents == 1 && options.downloadDisplayType == 0) || oneChosen) {
    if (chosen.size() > 1) return 0;
    m_singleSceneDownload = 1;
    m_pPendingDoc = chosen.empty() ? nullptr : chosen.front();
    const int ready = prepareDownload ? prepareDownload(m_downloadParam, 0) : PrepareDownload(m_downloadParam, 0);
    if (ready != 1) return 0;
    return StartMultiDownload();
  }
  m_singleSceneDownload = 0;
  m_pPendingDoc = nullptr;
  OpenAutoDownloadDialog();
  return 1;
}

void CZeloBar::OneShotScenes(ContDownloadParam& plan) {
  // Every cycle of one-shot control downloads the whole recording of each camera into the
  // one-shot folder, under the name the loop gave the camera, converted as the one-shot settings
  // say.
  const ZeloBarOptions options = Opt();
  const int code = AdsOneShotConvCode(options.tumbleVoxConvType);
  for (int i = 0; i < plan.GetSceneCount(); ++i) {
    SceneParam& scene = plan.GetScene(i);
    CDevCtlDoc* doc = scene.document;
    if (doc == nullptr) continue;
    scene.SetConvType(CurrentSceneDefaults().convType);
    scene.SetConvTypeCode(code);
    const std::string path = doc->m_tumbleVox.tempFile;
    scene.SetSaveFolder(options.tumbleVoxFolder);
    scene.SetFileNameOnly(std::filesystem::path(path).filename().string());
    scene.SetFilePath(path);
    // Start and end 0 stand for the whole recording.
    scene.saveRanges.clear();
    scene.saveRange = TimeRange{0.0, 0.0};
    scene.saveFrames = FrameRange{0, 0};
    scene.saveRangeSet = 0;
  }
}

int CZeloBar::AutoDownloadAfterRecording() {
  const ZeloBarOptions options = Opt();
  if (options.autoDownload == 0) return 0;
  m_downloadParamSaved = 1;
  m_downloadParam.ClearScenes();
  RenameScenes();
  m_downloadParam.SetScenes(m_sceneList);
  if (m_downloadParam.GetSceneCount() == 0) return options.autoDownload;
  if (std::string next = MakeUniqueFileName(m_downloadParam.GetFirstCheckedFolder(), m_downloadName, m_downloadExt);
      !next.empty())
    m_downloadName = next;
  m_downloadParam.SetNamePrefix(m_downloadName);
  for (SceneParam& scene : m_downloadParam.scenes) {
    CDevCtlDoc* doc = scene.document;
    scene.recordRate = doc->GetRecordRateNumber();
    scene.segment = doc->GetCurrentSegment();
    scene.frameSizeValue = doc->GetFrameSizeValue();
    scene.blocks = doc->GetBlockList();
    FillSceneRanges(scene.blocks, scene.recordRate, scene, true);
    scene.saveRangeSet = 1;
  }
  AssignCameraIds(m_downloadParam.scenes);
  for (SceneParam& scene : m_downloadParam.scenes) {
    scene.saveFrames = FrameRange{};
    scene.SetSaveFrames(SecondsToFrame(scene.blocks, scene.recordRate, scene.saveRange.start),
                        SecondsToFrame(scene.blocks, scene.recordRate, scene.saveRange.end));
  }

  if (m_downloadParam.GetSceneCount() > 1 || options.downloadDisplayType == 1) {
    m_singleSceneDownload = 0;
    m_pAutoDownloadDlg = nullptr;
    std::unique_ptr<IAutoDownloadDialog> dialog = CreateContDownloadDlg(m_downloadParam);
    if (dialog) {
      m_pAutoDownloadDlg = dialog.get();
      dialog->RunAndStart();
      m_pAutoDownloadDlg = nullptr;
      ReleaseMainWindowAfterDialog();
    }
    return options.autoDownload;
  }
  // One camera: its Auto Download range, clipped to what it recorded.
  m_singleSceneDownload = 1;
  SceneParam& scene = m_downloadParam.GetScene(0);
  CDevCtlDoc* doc = scene.document;
  FramePos begin{0, 0}, end{0, 0};
  if (!ClipRangeToBlocks(scene.blocks, doc->GetConvertStartPos(scene.recordRate, false),
                         doc->GetConvertEndPos(scene.recordRate, false),
                         begin, end, false, options.pkvdDownloadRange != 0)) {
    platform::window::messageBox(FormatText(LoadString(kAdsStringDownloadFailed).c_str(), doc->GetDisplayName().c_str()),
                                 {}, platform::window::MB_OK | platform::window::MB_ICONERROR, BoxOwner());
    return options.autoDownload;
  }
  scene.SetSaveFrames(begin.frame, end.frame);
  doc->SetDownloadRangeStart(begin);
  doc->SetDownloadRangeEnd(end);
  // The conversion after the download takes its range from this camera.
  m_pPendingDoc = doc;
  StartMultiDownload();
  return options.autoDownload;
}

void CZeloBar::InterruptUsbSave() {
  // The stop is noted before the cameras are told: each camera's wait pumps messages, and the
  // report of a save a camera ends meanwhile is this stop, not one from its remote control.
  m_usbSaveStopRequest = 1;
  m_usbSaveFailed = 0;
  if (m_downloadParam.GetSceneCount() == 1) {
    if (m_hosts.usbSave && m_hosts.usbSave->HasSingle())
      m_hosts.usbSave->SingleMessage(LoadString(kAdsStringUsbInterrupted));
    StopPlanCameras(false);
  } else {
    StopPlanCameras(true);
  }
}

}  // namespace pelmora
