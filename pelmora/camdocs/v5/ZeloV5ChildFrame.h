#pragma once
// CZeloV5ChildFrame: the child frame of every QV camera document (CZeloV5Doc and the DA-8, DE-5
// and QV-2 documents). It follows the camera's Connected, Disconnected and mode-change events,
// sets itself up after connection, shows the camera's errors and filtered warnings, runs VIEW /
// ARM and Trigger, the display, live-size, luminance-encoding, lock, camera-configuration and
// recording-setting commands, the Memory Segment menu, the split display of multi-head cameras,
// the block selectors and the quick selects with their custom value dialogs.
//
// The sources: ZeloV5ChildFrame.cpp (life, connection, set-up, window messages),
// ZeloV5ChildFrameCommands.cpp (the command table), ZeloV5ChildFrameModes.cpp (mode change,
// activation, VIEW / ARM, Trigger), ZeloV5ChildFrameWarnings.cpp (errors, warnings, parameter
// hooks), ZeloV5ChildFrameDisplay.cpp (display options, live size, LUT, locks, configuration,
// jumps, recording-setting files), ZeloV5ChildFrameSegments.cpp (memory segments, split display,
// block selectors), ZeloV5ChildFrameQuick.cpp (quick selects and custom value dialogs).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"

class QCloseEvent;
class QWidget;

namespace pelmora {

class CZeloV5Doc;
class CustomFrameSetDlg;

class CZeloV5ChildFrame : public CDevCtrlChildFrame, public IBarConnectFrame {
 public:
  // The messages a QV camera frame takes beyond the base's.
  static constexpr UINT kMsgFrameChanged = platform::window::WM_APP + 0x3;
  static constexpr UINT kMsgBusyRefresh = platform::window::WM_APP + 0xB;
  static constexpr UINT kMsgSegmentFrameChanged = platform::window::WM_APP + 0xC;
  static constexpr UINT kMsgPcLocked = platform::window::WM_APP + 0xF;

  explicit CZeloV5ChildFrame(QWidget* parent = nullptr);
  ~CZeloV5ChildFrame() override;

  CZeloV5Doc* GetV5Doc() const;

  // --- framework ---
  void ActivateFrame() override;
  // The message map: the QV frame's own messages, then the base's. Derived frames with messages
  // of their own override it and chain to it.
  virtual LRESULT OnV5Message(UINT message, WPARAM wParam, LPARAM lParam);
  // WM_CLOSE and WM_DESTROY.
  virtual void OnCloseFrame();
  virtual void OnDestroyFrame();
  // True when the window is a frame of this frame's kind (derived frames test their own class).
  virtual bool IsFrameOfSameKind(const QWidget* window) const;
  void SetEventMarkDisplay(bool on) override;

  // --- what the control bar calls ---
  void OnConnected(int node, LPARAM lParam);
  void OnDisconnected(int node, LPARAM lParam);
  // The same events as the bar hands them to every camera frame, and the command window given
  // back (ZeloV5ChildFrameBarLink.cpp); the DA-8, DE-5, QV-2 and WK-1 frames inherit them.
  void OnCameraConnected(int node, int status) override;
  void OnCameraGone(int node) override;
  void EnableCommandWindow() override;
  // A camera error (DrpError) the bar hands over: kept for the error box and reported to the
  // bar's download chain, which hands it back with WM_APP+6 (ignored here; the box shows the
  // texts when the camera is back in its mode).
  void OnCameraError(int node, int type, int number, const std::string& text) override;
  using CDevCtrlChildFrame::EnableCommandWindow;
  void OnCameraWarning(const std::string& text);
  // Posts WM_APP+1 with the low word of wParam sign-extended.
  void PostPlayStateMsg(WPARAM wParam, LPARAM lParam);
  void OnStatusRefreshed();
  void EnableBarSelectors(bool enable);

  // --- overrides of the base frame ---
  int InitCameraFrame() override;
  int DetachCamera() override;
  int WaitSameCameraReady() override;
  void NoteCameraModeStep() override;
  CDevCtlDoc* GetDocumentOfNode(int node) override;
  void GotoCameraPos(const FramePos& pos, CDevCtlDoc* doc) override;
  void UpdateCameraState() override;
  void GetLowLightRateKinds(int& recordingItem, int& playbackItem) override;
  void RefreshDetailSettings() override;
  void RegisterParamHandlers() override;
  LRESULT OnCameraModeChanged(WPARAM wParam, LPARAM lParam) override;
  void ShowCameraErrors(const std::string& title) override;
  bool IsWarningEnabled(const std::string& line) override;
  std::string FormatWarningLine(const std::string& line) override;
  void OnMDIActivate(bool activate) override;
  // The common frame's play-bar update runs the QV frame's UpdatePlayBar; an active window of a
  // connected camera enables it. A window sent behind another keeps the live picture of a camera
  // that shows its sensor (VIEW, ARM, REC).
  void UpdatePlaybackBar(bool enable) override;
  void OnViewArm() override;
  void OnTrigger() override;
  bool StartView() override;
  bool StartArm() override;
  int SwitchLiveOutput(int value) override;
  int OnDetailSettings() override;
  void OnQuickSelectChanged(int controlId) override;

  // --- the QV frame's own operations ---
  // Warning filter by number: the five option bits, then the camera's G_WARNING_DISP through
  // the bar's filter.
  bool IsWarningNumberEnabled(int number);
  // The formatted line of a warning text "number,name,value"; false when it yields none.
  bool FormatWarning(CDevCtlDoc* doc, const std::string& text, std::string& out);
  virtual void OnFrameActivate(bool activate, QWidget* other);
  // Disabling switches the recorded-frame live image off unless `keepLive`.
  virtual void UpdatePlayBar(bool enable, bool keepLive = false);
  virtual bool UpdateToolButtons();
  virtual int SwitchLiveOutput(bool switchOutput, bool redraw);
  virtual void LoadRecordSettings();
  virtual void SaveRecordSettings();
  // The state colours of a state text: the application's table, else the document's defaults.
  void ApplyStateColors(CDevCtlDoc* doc, const std::string& state);

  // Display options, live size, luminance encoding, locks, configuration, jumps.
  void OnReticule();
  void OnZoomLabelOption();
  void OnLiveTimeOption();
  void OnLowLightMarkColor(int id);
  void OnLiveImageSize(int id);
  void OnUpdateLiveImageSize(CCmdUI* ui);
  void OnLuminanceEncoding(int id);
  void OnUpdateLuminanceEncoding(CCmdUI* ui);
  void OnLockCommand(int id);
  void OnUpdateLockCommand(CCmdUI* ui);
  void OnCameraConfiguration(int id);
  void OnUpdateCameraConfiguration(CCmdUI* ui);
  void OnJump(int id);

  // Memory segments, split display, block selectors.
  virtual void BuildSegmentMenu();
  void OnSegmentCount(int id);
  void OnUpdateSegmentCount(CCmdUI* ui);
  void OnSplitDisplay(int id);
  virtual void RefreshSplitLayout();
  void OnBlockSelect(int id);

  // Quick selects and custom value dialogs.
  void OnCustomShutter(int id);
  void OnCustomRateSize(int id);
  void OnRecMethodBlocks();
  void OnCustomAoi();
  void OnUpdateCustomAoi(CCmdUI* ui);
  void OnUpdateAeMenu(CCmdUI* ui);
  void OnUpdateImageTriggerMenu(CCmdUI* ui);
  // Tells the frame of a document that a parameter changed (WM_APP+4), so its controls show
  // the camera's value.
  void NotifyDocumentFrame(CDevCtlDoc* doc, int param);

  // --- own members ---
  CustomFrameSetDlg* m_pCustomRateSizeDlg = nullptr;
  // Set with m_pCustomRateSizeDlg by whoever runs that dialog: takes the camera's present rate
  // and size into it. Every parameter notice of the frame calls it while the dialog is open.
  std::function<void()> m_customRateSizeReload;
  // Set when the camera reached ARM (the recording's steps follow).
  int32_t m_bArmSeen = 0;
  // Set while the custom frame-rate / frame-size dialog or the Detail settings dialog runs.
  int32_t m_bCustomRateSizeOpen = 0;
  int32_t m_bDetailOpen = 0;
  // The open Detail settings dialog takes the frame's parameter, camera-state (WM_APP+5) and
  // position (WM_APP+0xC) messages through this while it runs.
  std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> m_detailSink;

  // --- engineer L2 ---
  // (the DA-8 / DE-5 / QV-2 frames' additions to the QV frame)
  // --- end of engineer L2 ---

 protected:
  void closeEvent(QCloseEvent* event) override;
  void RegisterV5Commands();
  // The common frame's jump commands, run for documents of a single chip.
  std::map<int, CCmdTarget::Handler> m_commonJumps;
  void BeginWait();
  void EndWait();
};

}  // namespace pelmora
