#pragma once
// CLuvexChildFrame, the MDI child frame of every document window: the document's image view
// over a waveform graph pane (collapsed until the document has a waveform link), a hidden
// preview bar and graph bar, and the link to the main frame's playback tool bar, which the
// active frame fills with its document's positions, ranges, blocks, rate list and tool states.
// The playback thread calls PlayTickUpdate and OnPlayEnded; what they change in windows runs on
// the user-interface thread.

#include <QSplitter>

#include <functional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/MdiChild.h"
#include "platform/window/Messages.h"

class QToolBar;

namespace platform::window {
class WindowTarget;
}

namespace pelmora {

class CLuvexChildFrame;
class CameraListBar;
class CLuvexDoc;
class GraphConfig;
class CLuvexView;
class CReticleView;
class CToolBarjd;
class IWaveGraphPane;
class IWaveLink;
struct AbsTime;

class CLuvexSplitWnd : public QSplitter {
  Q_OBJECT
 public:
  explicit CLuvexSplitWnd(CLuvexChildFrame* frame);
  // End of a drag of the row border; with `accept` the new heights are kept in the options.
  void StopTracking(bool accept);

 protected:
  QSplitterHandle* createHandle() override;

 private:
  CLuvexChildFrame* frame_;
};

class CLuvexChildFrame : public CMDIChildWnd {
  Q_OBJECT
 public:
  static constexpr platform::window::UINT kPlayStarted = platform::window::WM_APP + 0x12;
  // The icon of the document windows (the program's), also shown by their property dialogs.
  static constexpr int kDocumentWindowIconId = 1365;

  CLuvexChildFrame(QWidget* parent = nullptr);
  ~CLuvexChildFrame() override;
  // The window's style before it is shown: a document window has no system menu.
  bool PreCreateWindow();

  // --- framework ---
  int OnCreate(CCreateContext& context) override;
  bool OnCreateClient(CCreateContext& context) override;
  void ActivateFrame() override;
  // MDI activation (the document manager calls it for the frame that gains or loses it).
  virtual void OnMDIActivate(bool activate);

  // --- the virtual operations ---
  virtual bool CheckIdle(CCmdUI* ui);
  virtual bool ApplyFocusedEdit();
  virtual bool FollowsBarChecks() const { return false; }
  virtual bool CanStep(CCmdUI* ui);
  virtual void SetEventMarkDisplay(bool on);
  virtual void OnActivateDocument(bool activate);
  virtual void UpdatePlaybackBar(bool enable);
  virtual void ApplyBarEdit(int controlId, const std::string& text);
  virtual void RefreshDocument(CLuvexDoc* document);
  virtual void PlayTickUpdate(CLuvexDoc* document, double timeMs);
  virtual FramePos ShowFrameAt(CLuvexDoc* document, const FramePos& pos);
  // One frame of a multi-document playback (the playback thread calls it): the document shows
  // the position; 0 when nothing was shown.
  virtual int ShowPlayedFrame(const FramePos& pos, CLuvexDoc* document);
  // The same steps under the names the sync display uses for them.
  void OnDocumentActivated(bool state) { OnActivateDocument(state); }
  void RefreshDocumentDisplay(CLuvexDoc* document) { RefreshDocument(document); }
  void ShowFramePosition(CLuvexDoc* document, double timeMs) { PlayTickUpdate(document, timeMs); }
  FramePos SeekTo(const FramePos& pos, CLuvexDoc* document) { return ShowFrameAt(document, pos); }
  virtual bool IsBusy() const;
  virtual void SetFitMode(bool on, CLuvexDoc* document);
  virtual void DisableCommand(CCmdUI* ui) { ui->Enable(false); }
  virtual void UpdateShortcutCommand(CCmdUI* ui);
  // The jump commands (1968 to the trigger, 1969 to the start, 1970 to the end of the range).
  void UpdateJumpCommand(CCmdUI* ui) { UpdateShortcutCommand(ui); }
  virtual void UpdateEventMarkDisplay(CCmdUI* ui) {}
  virtual void UpdateThumbnailSize(CCmdUI* ui) {}
  virtual void SetThumbnailSize(int commandId) {}
  virtual void ToggleHandTool();
  // Derived frames react to the start of playback (the base does nothing).
  virtual void OnPlayStartedMessage() {}

  // --- called by the playback thread ---
  // Sends kPlayStarted to this frame and waits until it has been handled.
  void SendPlayStarted();
  void OnPlayEnded(CLuvexDoc* document);

  // --- graph row ---
  void HideGraph(int state);
  void SetRowHeights(int height0, int height1);
  void CollapseGraph();
  void ShowGraph();
  bool IsGraphShown() const { return graphShown_ != 0; }
  QWidget* GraphPane() const { return graphPane_; }
  QWidget* GraphRebar() const { return graphRebar_; }
  QWidget* PreviewBar() const { return previewBar_; }
  CLuvexSplitWnd* Splitter() const { return splitter_; }

  // --- waveform pane ---
  // The pane shows the link (made on first use); false without a pane.
  bool AttachWaveToPane(IWaveLink* link);
  // The pane shows several links, each in its colour, and the graph row opens; false without a
  // link or a pane.
  bool AttachWaveListToPane(const std::vector<std::pair<IWaveLink*, std::uint32_t>>& links);
  IWaveGraphPane* WavePane() const { return wavePane_; }
  // The active document when it has a waveform link and the frame a pane, else null.
  CLuvexDoc* GetGraphDocument() const;
  // True when the document has linked waveform data and this window shows the waveform pane.
  bool IsWaveLinkActive(const CLuvexDoc* doc) const;
  // The pane's time cursor goes to the time (play ticks).
  void MoveGraphCursor(double milliseconds);
  // The pane shows the position (the thumbnail view's frames); false without a pane.
  bool PassToPane(const FramePos& pos);
  // The application's graph cursor type, ON/OFF switch and nanosecond switch go to the graph
  // windows; after the first activation the pane redraws with the document's frame display.
  void ApplyGraphOptions(CLuvexDoc* document);
  // The setting becomes the application's graph setting and the link's first graph takes it;
  // the link's answer, 0 without a link.
  int ApplyGraphSetting(const GraphConfig& setting, IWaveLink* link);
  // The graph settings of "Display Settings..." for the waveform data set the frame's view shows:
  // what ApplyGraphSetting answers for the active document's link, 0 without one.
  int ApplyGraphConfig(const GraphConfig& config);
  // The graph's time axis is the frames': no document, or one neither synchronised from outside
  // nor a thumbnail document (the graph control bar asks).
  bool IsFrameTimeAxis() const;
  // The document is a recorded file with time stamps whose sync mode is positive.
  bool HasStampedTimeAxis() const;
  // The main frame's camera list bar and one of its controls (null when there is none).
  CameraListBar* GetCamListBar() const;
  QWidget* GetCamListBarItem(int controlId) const;
  // Where "Save List As..." asks for the file (the filter of string 981 and the suggested
  // name); unset, a file dialog. False: cancelled.
  static std::function<bool(const std::string& filter, std::string& path)>& SaveListDialog();
  // Where "Open Related Vwf..." asks for the file: the title, the filters as (name, pattern)
  // pairs and the folder; unset, a file dialog. False: cancelled.
  using RelatedVwfFilters = std::vector<std::pair<std::string, std::string>>;
  static std::function<bool(const std::string& title, const RelatedVwfFilters& filters, const std::string& folder,
                            std::string& path)>&
  RelatedVwfDialog();
  // The title and filters of "Open Related Vwf..." for the trigger time of the first block.
  static std::string RelatedVwfTitle(const AbsTime& trigger);
  static RelatedVwfFilters RelatedVwfFiltersFor(const AbsTime& trigger);

  // --- bar operations ---
  CReticleView* GetReticleView() const;
  CLuvexView* GetLuvexView() const;
  CLuvexDoc* GetActiveLuvexDoc() const;
  bool SetBarCheck(int controlId, bool state);
  bool EnableBarControl(int controlId, bool enable);
  bool EnableCamBarControl(int controlId, bool enable);
  bool IsBarControlEnabled(int controlId) const;
  void SetPositionEditsReadOnly(bool readOnly);
  void EnablePositionControls(int blockMode, bool enable);
  void DisableAdjustControls(int controlId);
  void SelectRateInBar(CLuvexDoc* document);
  void SelectAndStoreRate(CLuvexDoc* document);
  void CheckToolButton(int commandId, bool check);

  // --- view operations the view, the bar and the point list call ---
  void ShowZoomPercent(int percent);
  // Command 32973: the full-screen toggle (SetFullScreen).
  void OnFullScreen();
  // Fit to the window on or off, back to the pointer tool; a frame without a full-screen mode
  // does nothing.
  virtual void SetFullScreen();
  void ZoomIn();
  void ZoomOut();
  void ActualSize();
  // A document that closes while measuring ends its measurement.
  void DropMeasurementDisplay(CLuvexDoc* document);

  int toolFlag = 0;

  // --- commands ---
  // "P&roperty..." (32786): the document's information in the property window.
  void OnProperty();
  // The property window's template for a document type.
  static int PropertyTemplateOf(int docType);
  void OnStop();
  void OnStep(int direction);
  FramePos StepPosition(CLuvexDoc* doc, int direction, double& time) const;
  FramePos NextEventPosition(CLuvexDoc* doc);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class CLuvexSplitWnd;
  CToolBarjd* Bar() const;
  void RegisterCommands();
  void RegisterGraphCommands();
  // The waveform pane, made on first use; false when the program has none.
  bool MakeWavePane();
  void OnShowHideGraph();
  void OnSaveGraphList();
  void OnOpenRelatedVwf();
  void StartPlay(CLuvexDoc* doc);
  void AfterPlayStarted(CLuvexDoc* doc, bool greyClose);
  void SetPlayIcon(int id, int icon);
  void OnLoopPlayback(bool greyClose, int icon);
  void ShowAt(const FramePos& pos);
  // Before the first maximised show: the size the window's contents want (bounded by the MDI
  // area) at the area's next cascade position, so that restoring the window gives that size.
  void SetNormalGeometry();
  void OnLongPressBegins();
  void OnLongPressEnds();
  void OnZoomTool();
  void OnZoomRect();
  void OnFitCommand();
  void OnMeasurement();

  QWidget* previewBar_ = nullptr;
  CLuvexSplitWnd* splitter_ = nullptr;
  QWidget* graphPane_ = nullptr;
  QWidget* graphRebar_ = nullptr;
  QWidget* graphControlBar_ = nullptr;
  QToolBar* graphToolBar_ = nullptr;
  IWaveGraphPane* wavePane_ = nullptr;
  int firstActivation_ = 1;
  int graphShown_ = 0;
  std::unique_ptr<platform::window::WindowTarget> target_;
};

}  // namespace pelmora
