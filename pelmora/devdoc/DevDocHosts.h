#pragma once
// What a camera document needs of the windows and the application around it. The document
// reaches the main frame, the multi-camera control bar, the camera list bar and the
// application's options only through these small interfaces; the windows implement them when
// they exist, and tests plug recording stand-ins. A missing host (null) means the document
// skips that step.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "pelmora/devdoc/FcParams.h"
#include "pelmora/settings/ZeloParamFile.h"

namespace pelmora {

class CDevCtlDoc;
class CLuvexDoc;
class ContDownloadParam;

// How a recording opened from a camera's download is turned and mirrored: as the camera shows it.
struct RecordingOrientation {
  int angle = 0;  // 0, 90, 180 or 270
  bool topBottom = false;
  bool leftRight = false;
};

// The data of a document's row in the camera list bar (owned by the list once handed over).
struct CamListRowItem {
  int segment = 0;
  std::string text;
};

class IDevDocMainFrame {
 public:
  virtual ~IDevDocMainFrame() = default;
  virtual bool IsBusy() const = 0;
  // The message window of the main frame (progress texts while settings are sent).
  virtual void ShowMessageWindow(const std::string& text) = 0;
  virtual void CloseMessageWindow() = 0;
  // The disk-space watcher: watch the drive that holds the folder.
  virtual void WatchDownloadFolder(const std::string& folder) = 0;
  virtual void EnableFrameSlider(bool enable) = 0;
  // The frame slider: the block list of the shown recording, and the range it spans.
  virtual void SetSliderBlocks(const SBILIST& blocks) = 0;
  virtual void SetSliderRange(const FramePos& first, const FramePos& last) = 0;
  virtual void ShowRangeTexts(const std::string& first, const std::string& last) = 0;
  // The frame slider's time texts of the first and last position it spans.
  virtual void ShowSliderTimeTexts(const std::string& /*first*/, const std::string& /*last*/) {}
  virtual void ShowLiveStatistics(const std::vector<std::string>& texts) = 0;
  virtual bool IsOpenAfterDownload() const = 0;
};

class IDevDocControlBar {
 public:
  virtual ~IDevDocControlBar() = default;
  virtual void AppendNotice(const std::string& line) = 0;
  // Pops the bar up when it was hidden; true when it was hidden and could be shown.
  virtual bool PopUpForNotice() = 0;
  // Restarts the recording sequence of all the bar's cameras together.
  virtual void RestartSequenceAll() = 0;
  // A camera's recording step changed: the Recording Status shows the cameras' state anew.
  virtual void OnModeStepsChanged() = 0;
  // The result of the last setting of a grid column or group: 1 when it succeeded, else 0 with
  // the error text.
  virtual int CheckParamResult(const CDevCtlDoc& doc, int item, std::string& error) = 0;
  // Whether a setting item may be changed now; 0 with a message when not.
  virtual int CanChangeItem(const CDevCtlDoc& doc, int item, std::string& message) = 0;
  virtual int SelectDocSegment(CDevCtlDoc& doc, int segment, bool withProgress) = 0;
  // Before the document's memory segment changes: its camera-list item for the row of the
  // segment it leaves (null when there is none).
  virtual std::unique_ptr<CamListRowItem> NoteSegmentChange(const CDevCtlDoc& doc) = 0;
  // The output kind and folder of the document's download-plan entry (its current segment);
  // false when the plan has no entry for it.
  virtual bool GetDownloadPlan(const CDevCtlDoc& doc, int& kind, std::string& folder) = 0;
  virtual void RemoveDocument(CDevCtlDoc& doc) = 0;
  // The automatic record loop runs under the application's one-shot control.
  virtual bool IsOneShotLoopRunning() const = 0;
  // The recording a document opened from its download, kept as the one opened last.
  virtual void SetOpenedRecDoc(CLuvexDoc* doc) = 0;
};

class IDevDocCameraList {
 public:
  virtual ~IDevDocCameraList() = default;
  virtual void RemoveSubRows(CDevCtlDoc& doc) = 0;
  virtual int CountSubRows(const CDevCtlDoc& doc) const = 0;
  // The (document, segment) of every segment sub-row of a JD, QV or WK camera, in list order.
  virtual std::vector<std::pair<CDevCtlDoc*, int>> SegmentRows() const = 0;
  // Removes the document's sub-row of a segment; true when one was removed.
  virtual bool RemoveDocumentRow(CDevCtlDoc& doc, int segment) = 0;
  // Adds a sub-row for a segment, taking the item; true when added.
  virtual bool AddSubRow(CDevCtlDoc& doc, int segment, std::unique_ptr<CamListRowItem> item) = 0;
  virtual std::unique_ptr<CamListRowItem> CopyDocumentItem(const CDevCtlDoc& doc) = 0;
  virtual void RenewDocumentItem(CDevCtlDoc& doc) = 0;
  virtual void UpdateDocumentState(CDevCtlDoc& doc) = 0;
};

// The application's options and files that the camera documents read.
class IDevDocApp {
 public:
  virtual ~IDevDocApp() = default;
  virtual std::string OptionsFilePath() const = 0;
  virtual std::string CameraTablePath() const = 0;
  virtual std::string LowLightJdText() const = 0;  // LOWLIGHT_JD of [ZELO]
  // FRATE_PRIORITY of [OPTION] as the program holds it now (the rate decides the sizes).
  virtual bool FrameRatePriority() const = 0;
  virtual int SuperimposeFontSize() const = 0;
  virtual int LiveIntervalOption() const = 0;
  virtual int LiveSampleCount() const = 0;
  virtual int LivePercentage() const = 0;
  virtual bool LiveAdapt() const = 0;
  virtual bool LiveStatistics() const = 0;
  virtual bool NoticePopUp() const = 0;
  virtual void SetNoticePoppedUp() = 0;
  virtual bool IsOpenAfterDownload() const = 0;
  virtual void CloseAllCameras() = 0;
  // A camera document's File > Close, once the current command has returned: the unsaved-data
  // question first (Cancel keeps every camera), then every camera is detached and its window
  // closed, and the status bar says so. Other documents stay open.
  virtual void DetachEveryCamera() = 0;
  // Opens a recorded file as a document (shown or hidden), turned and mirrored as given; null
  // when it cannot be opened.
  virtual CLuvexDoc* OpenRecordedFile(const std::string& path, bool show, const RecordingOrientation& orientation) = 0;
  // Loads a recording-parameter file as the application's list of entries; false when it
  // cannot be read.
  virtual bool LoadRecFile(const std::string& path) = 0;
  // The entries of the last loaded recording-parameter file.
  virtual std::vector<CZeloParam> RecFileEntries() const = 0;
  // The application's conversion options a download conversion starts from.
  virtual FcOptionSource ConversionDefaults() const = 0;
};

// The waveform pane that follows a camera document's position (the waveform documents fill it
// in; a document without one skips the step).
class IDevDocWaveView {
 public:
  virtual ~IDevDocWaveView() = default;
  // Moves the waveform to the position, at `seconds` from the trigger: one step when `step`
  // (the camera is not playing), else following the playback.
  virtual void MoveToPosition(const FramePos& pos, double seconds, bool step) = 0;
};

struct DevDocHosts {
  IDevDocMainFrame* mainFrame = nullptr;
  IDevDocControlBar* controlBar = nullptr;
  IDevDocCameraList* cameraList = nullptr;
  IDevDocApp* app = nullptr;
};

// The hosts every camera document uses; the program sets them as the windows come and go.
DevDocHosts& CurrentDevDocHosts();

}  // namespace pelmora
