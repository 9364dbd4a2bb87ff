#pragma once
// The camera child frames' hosts in the program: the multi-camera control bar answers the
// frames' bar questions and takes their bar requests, the main frame gives them its wait cursor,
// message window and command posting, and the bar's download sequencing takes their download
// reports. Installed when the main frame and its bar are made, cleared when either goes.

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"

namespace pelmora {

class CMainFrame;
class CZeloBar;
class MultiDlFrameLink;

// The control bar as the camera child frames see it. A bar that is gone answers as if no camera
// existed and takes nothing.
class DevFrameBarAdapter : public IDevFrameBar {
 public:
  explicit DevFrameBarAdapter(CZeloBar& bar);

  bool AreCameraDocsInState(const std::string& state, int kind) override;
  bool AnyCameraDocInState(const std::string& state) override;
  std::vector<CDevCtlDoc*> GetCameraDocs() override;
  int StopAll() override;
  bool IsControlsLocked() override;
  void UpdateDocLists(CDevCtlDoc* doc) override;
  void RearmLiveTimer() override;
  void RefreshSegmentDisplay(CDevCtlDoc* doc) override;
  bool GetCollectiveValueList(int item, std::vector<std::string>& list) override;
  int ApplyToAllCameras(int item, const std::string& text, CDevCtlDoc* doc) override;
  bool IsOneShotRunning() override;
  bool IsAutoRecordLoopActive() override;
  bool IsAutoRecordLoopInStartSteps() override;
  void PostLoopInterrupt() override;
  int StartOneShot() override;
  bool AskEditComments() override;
  void ShowMultiCameraSettings(bool selectTab) override;
  void SelectCamera(CDevCtlDoc* doc) override;
  void ActivateCamera(CDevCtlDoc* doc) override;
  void ScanSegments(CDevCtlDoc* doc) override;
  void ScanSegmentsOfAll() override;
  bool IsSegmentScanOfAllRunning() override;
  void HideSegment(CDevCtlDoc* doc) override;
  void HideSegmentOfAll() override;
  bool AllowsUsbSave() override;
  void StartUsbSave() override;
  bool GetDownloadRange(int& beginBlock, int& beginFrame, int& endBlock, int& endFrame) override;
  bool IsContDownloadDlgOpen() override;
  bool IsResyncAfterClose() override;
  QWidget* ContDownloadDlg() override;
  void OnBlackBalanceChanged(CDevCtlDoc* doc) override;

  // The camera a frame last selected for a command it then posts to the main frame (Download,
  // USB Save); taking it forgets it. Activating a camera (previous and next camera) clears it.
  CDevCtlDoc* TakeSelectedCamera();
  CZeloBar* Bar() const;

 private:
  QPointer<CZeloBar> bar_;
  CDevCtlDoc* selected_ = nullptr;
};

// The main frame's services as the camera child frames see them.
class DevFrameMainAdapter : public IDevFrameMain {
 public:
  // `bar` (may be null) hands a camera the frame selected to the commands it posts.
  DevFrameMainAdapter(CMainFrame& frame, DevFrameBarAdapter* bar);

  QWidget* Window() override;
  int BeginWaitCursor() override;
  int EndWaitCursor() override;
  void EndAllWaitCursors() override;
  bool IsDownloadListHidden() override;
  void ShowMessageWindow(const std::string& text) override;
  void CloseMessageWindow() override;
  void ShowStatusText(const std::string& text) override;
  void PostCommand(int id) override;
  void ShowBlackBalanceState(const std::string& text) override;
  void RefreshDisplayFor(CDevCtlDoc* doc) override;
  void RemoveMenuEntry(int id) override;
  void SetImageInfo(const std::string& text) override;
  bool IsBlackBalanceWindowVisible() override;
  void ShowBlackBalanceWindow(CDevCtlDoc* doc, bool show) override;
  std::string ChooseRecordSettingFile() override;
  std::string ChooseCameraParamFile() override;
  void RefreshBlockDisplay(CDevCtlDoc* doc) override;
  void EnableCameraList(bool enable) override;
  void SetSliderBlocks(int kind, const SBILIST& blocks) override;
  void SetSliderRangeText(const std::string& text) override;
  void SetPlayRange(const FramePos& first, const FramePos& last) override;

 private:
  QPointer<CMainFrame> frame_;
  DevFrameBarAdapter* bar_;
};

// Makes the hosts over the frame and, when it is the camera bar, the frame's bar, and puts them
// in the camera child frames' host slots (the parameter bars stay as their own code set them).
// They are taken out again when the bar or the frame goes.
void InstallDevFrameHosts(CMainFrame& frame);
// Takes this code's hosts out of the slots and frees them.
void ClearDevFrameHosts();

// Chains InstallDevFrameHosts onto the creation of the main frame.
void RegisterDevFrameHosts();

}  // namespace pelmora
