// The camera child frames' download side mapped onto the control bar's download sequencing.
#include "pelmora/cambar/ZeloBarMultiDlLink.h"

#include <set>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/WaveLink.h"

namespace pelmora {

using namespace cambar;

CMultiDloadMsg* MultiDlFrameLink::CreateDloadMsg(CDevCtlDoc* doc, int kind) { return bar_.CreateDloadMsg(doc, kind); }

bool MultiDlFrameLink::PostDloadMsg(CMultiDloadMsg* message) {
  platform::window::TargetRef window = bar_.Window();
  return message && window && window.post(kMsgMultiDownload, reinterpret_cast<platform::window::WPARAM>(message), 0);
}

SceneParam* MultiDlFrameLink::FindDownloadEntry(CDevCtlDoc* doc) { return bar_.FindDownloadEntry(doc); }

namespace {
constexpr int kMdlLinkSceneSaved = 5;  // the frame's result of a save that wrote its whole file
}  // namespace

void MultiDlFrameLink::SetDownloadResult(int result, CDevCtlDoc* doc) {
  // The end of one camera's download: a saved file is bound to its conversion job.
  if (result == kMdlLinkSceneSaved && doc && bar_.bindDownloadedFile)
    bar_.bindDownloadedFile(*doc, doc->m_nNode, doc->GetSavePath());
  bar_.SetDownloadResult(result, doc);
}

void MultiDlFrameLink::ShowDownloadError(CDevCtlDoc* doc, const std::string& text) { bar_.ShowDownloadError(doc, text); }

void MultiDlFrameLink::ShowErrorListLine(const std::string&, const std::string& line) {
  // The bar lists these under "Download was aborted." when the download ends.
  bar_.FailedDocNames().push_back(line);
}

void MultiDlFrameLink::FinishDownload(CDevCtlDoc* doc) { bar_.FinishDownload(doc); }

void MultiDlFrameLink::RequestDownloadStop() { bar_.RequestDownloadStop(); }

void MultiDlFrameLink::MarkEntryDone(CDevCtlDoc* doc) { bar_.DownloadParam().MarkCameraDone(doc); }

bool MultiDlFrameLink::AnyEntryPending() { return bar_.CountCheckedScenes() > 0; }

bool MultiDlFrameLink::CameraHasPendingEntry(CDevCtlDoc* doc) {
  return bar_.FindNextSceneOfCamera(doc) != nullptr;
}

void MultiDlFrameLink::StartNextCamera() { bar_.StartFirstMultiDownload(); }

bool MultiDlFrameLink::IsDownloadRunning() { return bar_.IsPlanActive(); }

bool MultiDlFrameLink::IsMultiCameraDownload() { return bar_.IsPlanActive() && !bar_.IsSingleSceneDownload(); }

bool MultiDlFrameLink::IsAutoDownloading() { return bar_.IsSingleSceneDownload(); }

bool MultiDlFrameLink::IsStoppingAutoLoop() { return bar_.IsDownloadStopRequested() || bar_.LoopInterrupted(); }

int MultiDlFrameLink::PlanCameraCount() {
  std::set<int> cameras;
  for (const SceneParam& scene : bar_.DownloadParam().scenes)
    if (scene.document) cameras.insert(scene.cameraId);
  return static_cast<int>(cameras.size());
}

int MultiDlFrameLink::PlaceInPlan(CDevCtlDoc* doc) { return bar_.FindSceneNumberOfDocument(doc); }

void MultiDlFrameLink::EnableContDownloadDlg(bool enable) {
  if (IAutoDownloadDialog* dialog = bar_.AutoDownloadDlg()) dialog->EnableWithChildren(enable);
}

bool MultiDlFrameLink::AnySceneSaving() { return !bar_.DownloadParam().HasNoSavingScene(); }

bool MultiDlFrameLink::ContDownloadDlgHasScenes() { return bar_.AutoDownloadDlg() && bar_.CountCheckedScenes() > 0; }

IDownloadProgressOwner* MultiDlFrameLink::DownloadListWindow() {
  IAutoDownloadDialog* dialog = bar_.AutoDownloadDlg();
  return dialog ? dialog->ProgressOwner() : nullptr;
}

void MultiDlFrameLink::EnableControlsAfterCancel() { bar_.LockCameraControls(true, true); }

void MultiDlFrameLink::SetOpenedRecDoc(CLuvexDoc* doc) { bar_.SetOpenedRecDoc(doc); }

void MultiDlFrameLink::ShowWarning(const std::string& line) { bar_.ShowWarning(line); }

bool MultiDlFrameLink::IsBarHidden() { return !bar_.isVisible(); }

void MultiDlFrameLink::ShowWarningLogInFront() { bar_.ShowWarningLogInFront(); }

void MultiDlFrameLink::RunBlackBalanceCalc(CDevCtlDoc* doc) {
  if (doc) bar_.CalcBlackBalance({doc});
}

std::string MultiDlFrameLink::WaveDataExtension() { return *bar_.GetDownloadExt(); }

bool MultiDlFrameLink::IsInWaveformGroup(CDevCtlDoc* doc) {
  const WaveformGroup* group = doc ? doc->GetWaveLink() : nullptr;
  return group != nullptr;
}

}  // namespace pelmora
