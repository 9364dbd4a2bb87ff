#pragma once
// The multi-camera control bar's download side as the camera child frames reach it: the frames'
// download reports, scene results and the end of a download go to the bar's sequencing. The
// program installs one over its bar in the frames' save hosts.

#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"

namespace pelmora {

class CLuvexDoc;
class CZeloBar;

class MultiDlFrameLink : public IDevFrameSaveBar {
 public:
  explicit MultiDlFrameLink(CZeloBar& bar) : bar_(bar) {}

  CMultiDloadMsg* CreateDloadMsg(CDevCtlDoc* doc, int kind) override;
  bool PostDloadMsg(CMultiDloadMsg* message) override;
  SceneParam* FindDownloadEntry(CDevCtlDoc* doc) override;
  void SetDownloadResult(int result, CDevCtlDoc* doc) override;
  void ShowDownloadError(CDevCtlDoc* doc, const std::string& text) override;
  void ShowErrorListLine(const std::string& heading, const std::string& line) override;
  void FinishDownload(CDevCtlDoc* doc) override;
  void MarkEntryDone(CDevCtlDoc* doc) override;
  bool AnyEntryPending() override;
  bool CameraHasPendingEntry(CDevCtlDoc* doc) override;
  void StartNextCamera() override;
  bool IsDownloadRunning() override;
  bool IsMultiCameraDownload() override;
  bool IsAutoDownloading() override;
  bool IsStoppingAutoLoop() override;
  int PlanCameraCount() override;
  int PlaceInPlan(CDevCtlDoc* doc) override;
  void EnableContDownloadDlg(bool enable) override;
  bool ContDownloadDlgHasScenes() override;
  bool AnySceneSaving() override;
  IDownloadProgressOwner* DownloadListWindow() override;
  void DetachProgressWindow(CPkvdDloadDlg*) override {}
  void MarkListEntryFailed(CDevCtlDoc*) override {}
  void RequestDownloadStop() override;
  void Refresh() override {}
  void EnableControlsAfterCancel() override;
  void SetOpenedRecDoc(CLuvexDoc* doc) override;
  void ShowWarning(const std::string& line) override;
  bool IsBarHidden() override;
  void ShowWarningLogInFront() override;
  void RunBlackBalanceCalc(CDevCtlDoc* doc) override;
  std::string WaveDataExtension() override;
  bool IsInWaveformGroup(CDevCtlDoc* doc) override;

 private:
  CZeloBar& bar_;
};

}  // namespace pelmora
