#pragma once
// What the QV camera child frame needs of the windows around it beyond what every camera frame
// uses (DevCtrlChildFrameHosts.h): the control bar's state evaluation, group commands, warning
// filter and video-output routing, the main frame's slider and marks, and the application's
// state colours and options. The program installs adapters over its windows; tests plug
// recording fakes. A missing host (null) skips the step and, for a question, answers as if
// nothing else were running.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/FramePos.h"

namespace pelmora {

class CDevCtlDoc;

// The multi-camera control bar as the QV camera frame sees it.
class IZeloV5FrameBar {
 public:
  virtual ~IZeloV5FrameBar() = default;
  // Recomputes the state code and list row of one document (null: of every document).
  virtual void UpdateDocStates(CDevCtlDoc* doc) = 0;
  // The bar's evaluation of a document's state code.
  virtual int EvaluateDocState(CDevCtlDoc* doc) = 0;
  virtual void UpdateDocLists(CDevCtlDoc* doc) = 0;
  // The camera list bar's row of the document.
  virtual void UpdateDocumentState(CDevCtlDoc* doc) = 0;
  virtual bool IsLocked() = 0;
  // The camera documents of the V5 and of the V6 generation, in the bar's order.
  virtual std::vector<CDevCtlDoc*> GetV5Docs() = 0;
  virtual std::vector<CDevCtlDoc*> GetV6Docs() = 0;
  // Group commands: VIEW (after its pre-check), ARM (1 armed, 0 or 3 refused, 2 failed), Rec.
  virtual bool CanStartView() = 0;
  // Before VIEW: false when a JD camera lacks its camera head (the user has been told; VIEW
  // does not go out).
  virtual bool WarnJdViewStopped() = 0;
  virtual int ViewAll() = 0;
  // Before ARM while the main frame's arm check is on: false with the warning to show (ARM
  // goes on); whether a camera records with an automatic segment change.
  virtual bool ArmPreCheck(std::string& warning) = 0;
  virtual bool HasHiddenSegmentsForAutoChange() = 0;
  virtual int ArmAll() = 0;
  virtual int RecAll() = 0;
  // Waits until every document of the camera is READY.
  virtual int WaitSameCameraReady(CDevCtlDoc* doc) = 0;
  // The warning filter of a warning number with the camera's G_WARNING_DISP flags.
  virtual bool IsWarningShown(int number, int32_t flags) = 0;
  // Video-output routing: the bar holds the live output on its current camera; the routing of
  // a node set or cleared.
  virtual bool IsLiveOutputHeld() = 0;
  virtual void SetVideoOutRouting(const CDevCtlDoc& doc, bool on) = 0;
  // The camera-configuration dialog over the documents.
  virtual void ShowCameraConfiguration(const std::vector<CDevCtlDoc*>& docs) = 0;
  // Posts WM_APP+0x12 to the bar's window.
  virtual void PostRefreshRequest(uintptr_t wParam, intptr_t lParam) = 0;
  // Shows a message through the bar's message list (the IRIG / Event2 check).
  virtual void ReportMessage(const std::string& text) = 0;
  virtual void ShowWarningWindow(bool show) = 0;
  virtual void RefreshCameraInfo() = 0;
  // The follow-up of a document's new state (automatic sequences).
  virtual void FollowState(CDevCtlDoc* doc) = 0;
  // The main frame's bar window enabled (and focused) or disabled around recordings.
  virtual void EnableMainBar(bool enable) = 0;
  // A camera reached ARM: the bar's arm step of this document is complete.
  virtual void CompleteArmStep(CDevCtlDoc* doc) = 0;
  virtual bool IsAutoRecordLoopRunning() = 0;
  // The automatic record loop's log of a document's new state.
  virtual void LogModeChanged(CDevCtlDoc* doc) = 0;
  // The camera list bar's segment rows: their count for a document (every document: null) and
  // their removal.
  virtual int SegmentRowCount(CDevCtlDoc* doc) = 0;
  virtual void RemoveSegmentRows(CDevCtlDoc* doc) = 0;
  virtual bool IsSegmentScanOfAllRunning() = 0;
  // The split-image composer of the document's camera follows its chip selection; the heads
  // of that camera are redrawn; the other documents of the camera follow a one-chip split.
  virtual void RefreshSplitComposer(CDevCtlDoc* doc) = 0;
  virtual void RedrawCameraHeads(CDevCtlDoc* doc) = 0;
  virtual void SyncSplitDisplay(CDevCtlDoc* doc) = 0;
  // Prepares the documents for the custom shutter dialog.
  virtual void PrepareCustomShutter(const std::vector<CDevCtlDoc*>& docs) = 0;
};

// The main frame and its playback tool bar as the QV camera frame sees them.
class IZeloV5FrameMain {
 public:
  virtual ~IZeloV5FrameMain() = default;
  virtual void ResetSlider() = 0;
  virtual void SetSliderRange(const FramePos& first, const FramePos& last) = 0;
  virtual void SetSliderMarks(const FramePos& first, const FramePos& last) = 0;
  virtual void SetSliderPos(const FramePos& pos) = 0;
  virtual void EnableSlider(bool enable) = 0;
  virtual void SetButtonIcon(int controlId, int iconId) = 0;
  virtual void EnableButton(int controlId, bool enable) = 0;
  virtual void SetFrameEditsReadOnly(bool readOnly) = 0;
  // The block selectors of the playback tool bar (1233 current, 1234 start, 1235 end).
  virtual int SelectorIndex(int controlId) = 0;
  // The PC-locked mark the main frame sets when the camera refused a command.
  virtual bool TakePcLockedMark() = 0;
  virtual bool IsSyncDisplayOn() = 0;
  virtual bool IsArmConfirmationOn() = 0;
  virtual bool IsClosingAll() = 0;
  // The "&Control" menu's Memory Segment popup at position 21: rebuilt with the texts (ids
  // 32928 on).
  virtual void SetSegmentMenu(const std::vector<std::string>& texts) = 0;
  virtual void RefreshPanels(CDevCtlDoc* doc) = 0;
  virtual void RefreshButtonLock() = 0;
  // The slider's block marks of a document (display mode 2: the block display's list), and the
  // reference values kept after the camera controls were disabled.
  virtual void SetSliderBlocks(CDevCtlDoc* doc, int displayMode) = 0;
  virtual void SetSliderReference(const FramePos& current, const FramePos& end, const FramePos& pos) = 0;
  virtual void EnablePlayToolBar(bool enable) = 0;
  virtual void ShowCurrentBlockText(CDevCtlDoc* doc) = 0;
  // A measurement of the common document runs on the document.
  virtual bool IsMeasurementActive(CDevCtlDoc* doc) = 0;
  // The playback tool bar moves to the position.
  virtual void JumpToPosition(const FramePos& pos) = 0;
  // The block selectors: the selected text, the frame kept for the selector (current, start or
  // end frame) and the move of that position to a block and frame.
  virtual std::string SelectorText(int controlId) = 0;
  virtual int32_t KeptFrame(int controlId) = 0;
  virtual void MoveSelectorPosition(int controlId, const std::string& blockText, const std::string& frameText) = 0;
  // The image-intensifier tool bar shows no unit (V5 cameras have none).
  virtual void ClearIIToolBar() = 0;
  // The save-file choice of a recording-setting file ("*.rec" in the folder); empty when
  // cancelled.
  virtual std::string ChooseRecordSettingSaveFile(const std::string& folder) = 0;
};

// The application's state colour table: five colour values by state text.
using ZeloV5StateColors = std::array<uint32_t, 5>;

class IZeloV5FrameApp {
 public:
  virtual ~IZeloV5FrameApp() = default;
  // False when the table has no entry for the state text.
  virtual bool FindStateColors(const std::string& state, ZeloV5StateColors& colors) = 0;
  // The display number of a camera head in the camera list of the document's camera
  // properties; false when the head is not listed.
  virtual bool FindHeadDisplayNumber(CDevCtlDoc& doc, const std::string& head, int& number) = 0;
};

struct ZeloV5FrameHosts {
  IZeloV5FrameBar* bar = nullptr;
  IZeloV5FrameMain* main = nullptr;
  IZeloV5FrameApp* app = nullptr;
  // The application's video-output routing switch (on unless the user turned it off).
  bool videoRouting = true;
};

// The hosts every QV camera frame uses; the program sets them as the windows come and go.
ZeloV5FrameHosts& CurrentZeloV5FrameHosts();

}  // namespace pelmora
