#pragma once
// What the camera child frame needs of the windows around it that are built elsewhere: the
// multi-camera control bar, the main frame's services (wait cursor, message window, pending
// commands) and the camera parameter bars. The program's windows implement these; tests plug
// recording fakes. A missing host (null) means the frame skips that step (and, for the bar's
// questions, answers as if no other camera existed).

#include <string>
#include <vector>

#include "common/FramePos.h"

class QWidget;

namespace pelmora {

class CDevCtlDoc;
class SBILIST;

// The multi-camera control bar as the camera child frame sees it.
class IDevFrameBar {
 public:
  virtual ~IDevFrameBar() = default;
  // At least one camera is connected and every connected camera document of the generation
  // kind (-1: every generation) is in the state.
  virtual bool AreCameraDocsInState(const std::string& state, int kind) = 0;
  // Some camera document (connected or not) is in the state.
  virtual bool AnyCameraDocInState(const std::string& state) = 0;
  // Every camera document of every generation, in the camera list's order.
  virtual std::vector<CDevCtlDoc*> GetCameraDocs() = 0;
  virtual int StopAll() = 0;
  virtual bool IsControlsLocked() = 0;
  virtual void UpdateDocLists(CDevCtlDoc* doc) = 0;
  virtual void RearmLiveTimer() = 0;
  virtual void RefreshSegmentDisplay(CDevCtlDoc* doc) = 0;
  // The merged value list of every connected camera for an item; false when none was made.
  virtual bool GetCollectiveValueList(int item, std::vector<std::string>& list) = 0;
  // Sets an item on every connected camera; the result of the bar.
  virtual int ApplyToAllCameras(int item, const std::string& text, CDevCtlDoc* doc) = 0;
  // The one-shot control and the automatic record loop.
  virtual bool IsOneShotRunning() = 0;
  virtual bool IsAutoRecordLoopActive() = 0;
  // The loop is in its steps Preview to Waiting Rec End.
  virtual bool IsAutoRecordLoopInStartSteps() = 0;
  // Posts the loop interruption (WM_APP+0x10) to the bar's window.
  virtual void PostLoopInterrupt() = 0;
  virtual int StartOneShot() = 0;
  // The comment question before ARM: the bar asks when its comment warning applies and, on
  // YES, opens the camera grid's comment page; true when the user chose YES (no ARM then).
  virtual bool AskEditComments() = 0;
  virtual void ShowMultiCameraSettings(bool selectTab) = 0;
  // The camera list: makes the document the selected camera.
  virtual void SelectCamera(CDevCtlDoc* doc) = 0;
  virtual void ActivateCamera(CDevCtlDoc* doc) = 0;
  virtual void ScanSegments(CDevCtlDoc* doc) = 0;
  virtual void ScanSegmentsOfAll() = 0;
  virtual bool IsSegmentScanOfAllRunning() = 0;
  virtual void HideSegment(CDevCtlDoc* doc) = 0;
  virtual void HideSegmentOfAll() = 0;
  virtual bool AllowsUsbSave() = 0;
  virtual void StartUsbSave() = 0;
  // The download range the bar holds (for the PKVD download range option).
  virtual bool GetDownloadRange(int& beginBlock, int& beginFrame, int& endBlock,
                                int& endFrame) = 0;
  virtual bool IsContDownloadDlgOpen() = 0;
  // The camera document that closed last asks for the synchronisation of the cameras left
  // (the main frame's "Syncing").
  virtual bool IsResyncAfterClose() = 0;
  virtual QWidget* ContDownloadDlg() = 0;
  // The document's black-balance state changed (its G_BB text): the bar hands it to its running
  // black-balance calculation. A bar without that dialog has nothing to do.
  virtual void OnBlackBalanceChanged(CDevCtlDoc* /*doc*/) {}
};

// The main frame's services the camera child frame uses.
class IDevFrameMain {
 public:
  virtual ~IDevFrameMain() = default;
  virtual QWidget* Window() = 0;
  virtual int BeginWaitCursor() = 0;
  virtual int EndWaitCursor() = 0;
  virtual void EndAllWaitCursors() = 0;
  // True when the download list window is absent, destroyed or hidden.
  virtual bool IsDownloadListHidden() = 0;
  virtual void ShowMessageWindow(const std::string& text) = 0;
  virtual void CloseMessageWindow() = 0;
  // A line in the main frame's status bar that tells how a command ended.
  virtual void ShowStatusText(const std::string& text) = 0;
  // Posts WM_COMMAND with the id to the main frame.
  virtual void PostCommand(int id) = 0;
  // Text of control 2091 (black-balance state) on the main frame's bar.
  virtual void ShowBlackBalanceState(const std::string& text) = 0;
  virtual void RefreshDisplayFor(CDevCtlDoc* doc) = 0;
  virtual void RemoveMenuEntry(int id) = 0;
  virtual void SetImageInfo(const std::string& text) = 0;
  // The black-balance update window of the document.
  virtual bool IsBlackBalanceWindowVisible() = 0;
  virtual void ShowBlackBalanceWindow(CDevCtlDoc* doc, bool show) = 0;
  // The application's file choice of a recording-setting file; empty when cancelled.
  virtual std::string ChooseRecordSettingFile() = 0;
  // The file choice of a camera parameter file to load (where the camera window saves them);
  // empty when cancelled.
  virtual std::string ChooseCameraParamFile() = 0;
  virtual void RefreshBlockDisplay(CDevCtlDoc* doc) = 0;
  // The camera list's camera setting controls (its list of documents stays usable).
  virtual void EnableCameraList(bool enable) = 0;
  // The playback tool bar: its frame slider takes a recording's block list (with its kind) or a
  // range text in its place; its range display takes the two ends of a range.
  virtual void SetSliderBlocks(int kind, const SBILIST& blocks) = 0;
  virtual void SetSliderRangeText(const std::string& text) = 0;
  virtual void SetPlayRange(const FramePos& first, const FramePos& last) = 0;
};

// The camera parameter bars: the per-camera bar (template 132), the all-camera expert bar and
// its basic form. Controls are found by the object name "id<number>".
struct DevFrameParamBars {
  QWidget* camera = nullptr;
  QWidget* expert = nullptr;
  QWidget* basic = nullptr;
};

struct DevFrameHosts {
  IDevFrameBar* bar = nullptr;
  IDevFrameMain* main = nullptr;
  DevFrameParamBars bars;
};

// The hosts every camera child frame uses; the program sets them as the windows come and go.
DevFrameHosts& CurrentDevFrameHosts();

}  // namespace pelmora
