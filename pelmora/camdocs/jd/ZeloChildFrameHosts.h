#pragma once
// What the JD camera child frame needs of the windows around it beyond what every camera frame
// uses (DevCtrlChildFrameHosts.h): the control bar's JD operations (group commands, download
// steps, the automatic sequence, the camera list rows), the main frame's services (the frame
// slider's time text, the camera window, the bars' layout, the segment and lock modes) and the
// application's state colours and options. The program installs adapters over its windows
// (ZeloFrameBarAdapter); tests plug recording fakes. A missing host (null) skips the step and,
// for a question, answers as if nothing else were running.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/FramePos.h"

namespace pelmora {

class CDevCtlDoc;

// The multi-camera control bar as the JD camera frame sees it.
class IZeloFrameBar {
 public:
  virtual ~IZeloFrameBar() = default;
  // The camera document the bar keeps for a JD node (null when none).
  virtual CDevCtlDoc* GetNodeDoc(int node) = 0;
  // Recomputes the state of every camera document (icons, menus, list rows).
  virtual void UpdateDocStates() = 0;
  // Refreshes the document's entry in the bar's camera lists.
  virtual void UpdateDocLists(CDevCtlDoc* doc) = 0;
  // Refreshes the document's row of the camera list bar.
  virtual void UpdateDocumentState(CDevCtlDoc* doc) = 0;
  // A multi-camera download of the bar is running.
  virtual bool IsDownloading() = 0;
  virtual bool IsAutoSequenceRunning() = 0;
  // Enables (focuses) or disables the main window's camera controls.
  virtual void EnableMainWindow(bool enable) = 0;
  virtual void NoteArm() = 0;
  virtual void NoteDocState(CDevCtlDoc* doc) = 0;
  virtual void RefreshSegmentPanels() = 0;
  // This camera's step of the multi-camera download ended with the code.
  virtual void ReportDownloadStep(CDevCtlDoc* doc, int code) = 0;
  // Goes on with the multi-camera download (ends the step when no camera is pending).
  virtual void ContinueDownloadLoop() = 0;
  // Group commands to every connected camera: 1 every camera took it, 2 a command failed,
  // other values as the bar answers.
  virtual bool CanStartView() = 0;
  // Before VIEW: false when a JD camera lacks its camera head (the user has been told; VIEW
  // does not go out).
  virtual bool WarnJdViewStopped() = 0;
  virtual int ViewAll() = 0;
  virtual int ArmAll() = 0;
  virtual int RecAll() = 0;
  virtual void SetVideoOut(int node) = 0;
  virtual void SetLiveMode(int mode) = 0;
  // Before ARM while the main frame's setting check is on: whether every camera's recording
  // settings allow what is set to follow the recording (the automatic download), and the
  // explanation when they do not.
  virtual bool AreSettingsConsistent() = 0;
  virtual std::string GetInconsistencyText() = 0;
  virtual bool IsAutoSegmentChange() = 0;
  // Some camera document of the bar has an image intensifier.
  virtual bool AnyDocHasII() = 0;
  // The camera list bar's rows of the document, its own row and its segment rows; over all
  // documents with null.
  virtual int SegmentRowCount(CDevCtlDoc* doc) = 0;
  virtual void RemoveSegmentRows(CDevCtlDoc* doc) = 0;
  // Writes the mode change of a document into the automatic sequence log.
  virtual void LogModeChanged(CDevCtlDoc* doc) = 0;
};

// The main frame and its playback tool bar as the JD camera frame sees them.
class IZeloFrameMain {
 public:
  virtual ~IZeloFrameMain() = default;
  // The frame slider: position, range and second range (the play range; zero positions clear
  // them), block marks of a block list kind and the recording's time text.
  virtual void SetSliderPos(const FramePos& pos) = 0;
  virtual void SetSliderRange(const FramePos& first, const FramePos& last) = 0;
  virtual void SetSliderSubRange(const FramePos& first, const FramePos& last) = 0;
  virtual void SetSliderBlocks(int kind, CDevCtlDoc* doc) = 0;
  virtual void SetSliderTimeText(const std::string& text) = 0;
  virtual void EnableSlider(bool enable) = 0;
  // The playback tool bar: the current position, the counter display, the icon of a button,
  // the play-state display, the segment controls and the read-only state of the frame edits
  // (1015, 1107, 1105).
  virtual void SetCurrentPosition(const FramePos& pos) = 0;
  virtual void UpdateCounterDisplay() = 0;
  virtual void SetButtonIcon(int controlId, int iconId) = 0;
  virtual void EnableButton(int controlId, bool enable) = 0;
  virtual void SetPlayStateDisplay(int state) = 0;
  virtual void EnableSegmentControls(bool enable) = 0;
  virtual void SetFrameEditsReadOnly(bool readOnly) = 0;
  // The start, end and current frame values of the main frame (the block selectors clamp to
  // them).
  virtual void SetFrameValues(const FramePos& start, const FramePos& end, const FramePos& current) = 0;
  // The time base of the counter display: the document's frame rate when it shows relative
  // time, none (frame numbers) otherwise.
  virtual void RefreshTimeBase(CDevCtlDoc* doc) = 0;
  virtual void RefreshCameraWindow() = 0;
  // Shows the I.I. tool bar and saves the bars' layout.
  virtual void ShowControlBars() = 0;
  // The sync-on-attach flag (posts "Syncing" after the controls are enabled).
  virtual bool IsSyncOnAttach() = 0;
  // The automatic segment change mode (0 off).
  virtual int AutoSegmentChangeMode() = 0;
  virtual bool IsLocked() = 0;
  // The setting-consistency option.
  virtual bool IsSettingConsistencyCheckOn() = 0;
  // Enables a control of the camera list bar (2089 sensor gain, 2090 black balance).
  virtual void EnableCameraListControl(int controlId, bool enable) = 0;
};

// The application's state colour table: five colour values by state text.
using ZeloStateColors = std::array<uint32_t, 5>;
class IZeloFrameApp {
 public:
  virtual ~IZeloFrameApp() = default;
  // False when the table has no entry for the state text.
  virtual bool FindStateColors(const std::string& state, ZeloStateColors& colors) = 0;
  // The application's live setting (on: live images arrive by themselves).
  virtual bool IsLiveOn() = 0;
};

// The options of the application's options file the JD camera frame reads.
struct ZeloFrameOptions {
  int livePollingRate = 133;  // [ZELO] LIVEPOLINGRATE_JD
  int videoSel = 1;           // [ZELO] VIDEOSEL
  int videoOut = 0;           // [ZELO] VIDEO_OUT
  int initLiveRedraw = 0;     // [DEBUG] INIT_LIVE_REDRAW
  int camSelEnable = 1;       // [ZELO] R_CAMSEL_ENB
};

struct ZeloFrameHosts {
  IZeloFrameBar* bar = nullptr;
  IZeloFrameMain* main = nullptr;
  IZeloFrameApp* app = nullptr;
  // The options as the program reads them now; `options` when unset.
  std::function<ZeloFrameOptions()> readOptions;
  ZeloFrameOptions options;
};

// The hosts every JD camera frame uses; the program sets them as the windows come and go.
ZeloFrameHosts& CurrentZeloFrameHosts();
ZeloFrameOptions CurrentZeloFrameOptions();

}  // namespace pelmora
