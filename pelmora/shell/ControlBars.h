#pragma once
// The main frame's control bars. Each bar is a dock widget named after its window id
// ("id131") holding a CDialogBar. The bars' own contents come from their subsystems, which
// install a factory in controlBarFactories(); without one the frame shows the base class below,
// a placeholder that answers every query with "nothing there".

#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

class CDevCtlDoc;
class CLuvexDoc;
class CMainFrame;
class SBILIST;

// Window ids of the bars (their dialog template numbers).
inline constexpr int kBarMultiCamera = 131;
inline constexpr int kBarParamListDocked = 132;
inline constexpr int kBarCameraList = 135;
inline constexpr int kBarPlayback = 136;
inline constexpr int kBarParamListFloating = 376;
inline constexpr int kBarImageIntensifier = 388;
inline constexpr int kBarExposureColor = 485;
inline constexpr int kBarOverExposure = 486;

// The content of one control bar.
class CDialogBar : public QWidget {
  Q_OBJECT
 public:
  CDialogBar(int barId, const QString& title, QWidget* parent = nullptr);
  int BarId() const { return barId_; }
  // Lays the controls out again for the current mode (BASIC_MODE).
  virtual void RelayoutForMode(bool basicMode) {}

 protected:
  // Adds the placeholder caption that names the bar.
  void AddPlaceholderCaption(const QString& text);

 private:
  int barId_;
};

// Dialog bar 131: the multi-camera control bar.
class MultiCameraBar : public CDialogBar {
  Q_OBJECT
 public:
  explicit MultiCameraBar(QWidget* parent = nullptr);
  virtual bool IsBusy() const { return false; }
  virtual QWidget* BusyWindow() const { return nullptr; }
  virtual bool HasConnectedCameras() const { return false; }
  virtual bool HasImageIntensifier() const { return false; }
  virtual std::string GetV5VersionText() const { return {}; }
  virtual void CreateWarningDisp() {}
  // The bar's warning log window: whether it is shown, and showing or hiding it (a hidden one
  // keeps its place in the options).
  virtual bool IsWarningDispVisible() const { return false; }
  virtual void ShowWarningDisp(bool show) {}
  virtual void RefreshActiveDocument() {}
  // Shows a document's row of the camera grid again (its position moved).
  virtual void RefreshDocumentRow(CLuvexDoc* doc) {}
  // Takes the names and tables of the waveform-file add-ins; answers the bar's result.
  virtual int TakeWaveAddins(const std::vector<void*>& tables) { return 0; }
  // Shows the error lines the bar collected (a conversion run's, for one) in one error box
  // titled by the string, each line indented, and forgets them; nothing when there are none.
  virtual void ReportFailedDocs(int stringId) {}
};

// Dialog bar 136: the playback tool bar with the frame slider.
class PlaybackBar : public CDialogBar {
  Q_OBJECT
 public:
  explicit PlaybackBar(QWidget* parent = nullptr);
  // Unit labels 1529 to 1531: "[sec]" (string 854) or "[F]" (string 855).
  virtual void SetTimeUnitLabels(bool seconds);
  virtual void SetSliderBlocks(int count, const SBILIST& blocks) {}
  virtual void SetSliderPos(int block, int frame) {}
  virtual void SetSliderRange(int beginBlock, int beginFrame, int endBlock, int endFrame) {}
  virtual void SetSliderSubRange(int block, int frame) {}
  virtual void SetSliderEventText(const std::string& text) {}
  virtual void SetSliderEventList(const std::string& text) {}
  virtual void SetComboList(const std::vector<std::string>& texts) {}
  // Frame rate with which positions show as times; 0 shows frame numbers.
  virtual void SetDocNumber(int frameRate) { docNumber_ = frameRate; }
  int DocNumber() const { return docNumber_; }

 private:
  int docNumber_ = 0;
};

// Dialog bar 135: the camera list bar.
class CameraListBar : public CDialogBar {
  Q_OBJECT
 public:
  explicit CameraListBar(QWidget* parent = nullptr);
  // Ticks the frame-rate (1) or frame-size priority button.
  virtual void SetFrameRatePriority(int priority) {}
  // Icon control 1224: icon 284 when the automatic conversion parameters are loaded, else 202.
  virtual void SetAutoConvIcon(bool loaded);
  // Check box 1421 "All Video ON".
  virtual void SetAllVideoOn(bool on);
  // The camera setting controls (rate, size, shutter, low light and the others the active
  // camera window fills); the list of documents stays as it is.
  virtual void EnableSettingControls(bool enable) {}
  // The selected row of the camera list (control 1019) in screen coordinates; empty without.
  virtual QRect SelectedRowRect() const { return {}; }
  // The document of the selected row (null: none).
  virtual CLuvexDoc* GetSelectedDocument() const { return nullptr; }
  // The documents of the main rows, top to bottom; false while the list has no rows of its own.
  virtual bool GetDocuments(std::vector<CDevCtlDoc*>& out) const { return false; }
  // Marks the document's row selected without bringing its window to the front.
  virtual void SelectDocumentRow(CDevCtlDoc& doc) {}
  // The documents of the main rows of every kind, top to bottom; false while the list has no
  // rows of its own.
  virtual bool GetRowDocuments(std::vector<CLuvexDoc*>& out) const { return false; }
  // Selects the document's row and brings its window to the front; false when the document has
  // no row or the list refuses the activation.
  virtual bool ActivateDocumentRow(CLuvexDoc& doc) { return false; }
  // The memory segments the list shows for a camera document (its current segment first, then
  // those of its sub-rows), each with the block list the list keeps for it; false when the
  // document has no row.
  virtual bool GetSegmentRows(CLuvexDoc& doc, std::vector<std::pair<int, SBILIST>>& rows) const { return false; }
  // The acquisition add-ins came after the bar was made: the bar takes the "A/D config" button
  // into its layout.
  virtual void TakeAcquisitionLayout() {}
};

// Factories of the bars' contents. A factory that returns null leaves its bar out (for 131
// the frame is then not created).
struct ControlBarFactories {
  std::function<std::unique_ptr<MultiCameraBar>(CMainFrame&)> multiCamera;
  std::function<std::unique_ptr<PlaybackBar>(CMainFrame&)> playback;
  std::function<std::unique_ptr<CameraListBar>(CMainFrame&)> cameraList;
  // 132, 376, 388, 485, 486.
  std::map<int, std::function<std::unique_ptr<CDialogBar>(CMainFrame&)>> others;
};
ControlBarFactories& controlBarFactories();

}  // namespace pelmora
