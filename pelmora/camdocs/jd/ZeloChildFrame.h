#pragma once
// CZeloChildFrame: the child frame of a JD-series camera document (CZeloDoc). It receives the
// camera's events from the control bar as window messages (live image, frame change, parameter
// change, mode change, download step, warnings) and keeps the document, the frame slider and the
// playback tool bar, the camera list bar, the parameter panels and the image-intensifier tool bar
// in step with the camera; it turns the operator's commands on this camera (VIEW / ARM, Trigger,
// playback, the panels' combo boxes) into document operations and control-bar requests.
//
// The sources: ZeloChildFrame.cpp (lifetime, key handling, close and destroy),
// ZeloChildFrameCommands.cpp (the command table and its enable rules), ZeloChildFrameEvents.cpp
// (the camera's event messages and their packing), ZeloChildFrameAttach.cpp (connection, attach,
// activation, live output and the operator's requests); the panels, the I.I. tool bar, the
// recording-parameter snapshots and the downloads have sources of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/camdocs/jd/ZeloChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"

class QWidget;

namespace pelmora {

class CZeloDoc;

// The arguments of the camera event messages the control bar posts to a JD camera frame. Every
// message has the node in the low word of wParam, except WM_APP+0xC (segment frame changed),
// which has the node in the high word and the segment, sign-extended, in the low word.
struct ZeloFrameEvent {
  int node = 0;
  int segment = 0;  // WM_APP+0xC only
  int32_t value = 0;
};
namespace zeloframe {
void PackEvent(platform::window::UINT message, const ZeloFrameEvent& event, platform::window::WPARAM& wParam,
               platform::window::LPARAM& lParam);
ZeloFrameEvent UnpackEvent(platform::window::UINT message, platform::window::WPARAM wParam,
                           platform::window::LPARAM lParam);
}  // namespace zeloframe

class CZeloChildFrame : public CDevCtrlChildFrame, public IBarConnectFrame {
 public:
  // The messages a JD camera frame takes beyond the base's.
  static constexpr UINT kMsgFrameChanged = platform::window::WM_APP + 0x3;
  static constexpr UINT kMsgDownloadStepDone = platform::window::WM_APP + 0x6;
  static constexpr UINT kMsgRefreshRequest = platform::window::WM_APP + 0xB;
  static constexpr UINT kMsgSegmentFrameChanged = platform::window::WM_APP + 0xC;
  static constexpr UINT kMsgIIInfo1 = platform::window::WM_APP + 0x14;
  static constexpr UINT kMsgIIInfo2 = platform::window::WM_APP + 0x15;
  // Command ids from this one on have no handler in this frame and stay disabled.
  static constexpr int kFirstUnhandledId = 32936;

  explicit CZeloChildFrame(QWidget* parent = nullptr);
  ~CZeloChildFrame() override;

  CZeloDoc* GetZeloDoc() const;

  // --- framework ---
  int OnCreate(CCreateContext& context) override;
  void ActivateFrame() override;
  // The message map: the JD frame's own messages, then the base's.
  LRESULT OnZeloMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // A key or mouse message before it is dispatched; true when it was consumed. Enter goes to
  // the exposure apply of the I.I. tool bar; Escape reaches the focused control untouched.
  bool PreTranslateMessage(UINT message, int key, QWidget* focus);
  bool ApplyFocusedEdit() override;
  // WM_CLOSE (the window's close, before the base close) and WM_DESTROY (the frame going away).
  void OnCloseFrame();
  void OnDestroyFrame();

  // --- events (messages of the control bar) ---
  LRESULT OnLiveImageMsg(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnParameterChangedMsg(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnCameraModeChanged(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnApp6Msg(WPARAM wParam, LPARAM lParam) override;
  void OnFrameChanged(int node, int32_t frame);
  void OnSegmentFrameChanged(int node, int segment, int32_t frame);
  void OnModeChanged(int node, int mode);
  void OnParameterChanged(int node, int id);
  void OnDownloadStepDone();
  void SetCurrentSegment(int segment);
  FramePos ShowFrameAt(CLuvexDoc* document, const FramePos& pos) override;
  CDevCtlDoc* GetDocumentOfNode(int node) override;
  void GetWarningIconSize(int& cx, int& cy) const;
  // The base refresh, then the I.I. combo boxes and PLAY values of the active attached camera.
  void RefreshCameraControls() override;
  void RefreshDetailSettings() override;
  // After a segment switch from the camera list: the recording of the segment now current
  // (its no-recording flag and blocks), on the list and, for the active camera, on the slider,
  // the counter and the setting controls.
  void UpdateSegmentDisplay() override;
  // What the control bar calls to hand an event to the frame.
  void PostLiveImage(int node, intptr_t bitmap, uint32_t stamp);
  void SetLiveBitmap(int node, intptr_t bitmap, uint32_t stamp) override;
  void PostFrameChanged(int node, int32_t frame);
  void PostSegmentFrameChanged(int node, int segment, int32_t frame);
  void AddCameraWarning(int node, int code, const std::string& text);

  // --- connection, attach, activation and the operator's requests ---
  void OnCameraConnected();
  // The control bar's Connected and Disconnected events of the camera, and the command window
  // given back (ZeloChildFrameBarLink.cpp).
  void OnCameraConnected(int node, int status) override;
  void OnCameraGone(int node) override;
  void EnableCommandWindow() override;
  using CDevCtrlChildFrame::EnableCommandWindow;
  void OnCameraDetached();
  void OnCameraAttached(CDevCtlDoc* doc);
  void OnCameraReleased();
  bool WaitCameraReady(CDevCtlDoc* doc);
  int InitCameraFrame() override;
  int DetachCamera() override;
  int WaitSameCameraReady() override;
  void OnMDIActivate(bool activate) override;
  void OnFrameActivate(bool activate, QWidget* activated);
  void UpdatePlaybackBar(bool enable) override;
  void EnableCameraControls(bool enable);
  int SwitchLiveOutput(int value) override;
  int SwitchLiveOutput(bool switchOutput, bool redraw);
  void RecheckLiveOutput(CDevCtlDoc* doc);
  void OnViewArm() override;
  void OnTrigger() override;
  void PlayFromPosition(const FramePos& pos, CDevCtlDoc* doc);
  void GotoCameraPos(const FramePos& pos, CDevCtlDoc* doc) override;
  bool StartView() override;
  bool StartArm() override;

  // --- commands ---
  int OnDetailSettings() override;
  void OnReversePlay();
  // Reverse play (loop: reverse loop) of the camera; false when the camera refused it.
  virtual bool StartReversePlay(bool loop);
  void OnReticule();
  bool IsPlaybackRunning() const;
  // The trigger frame of the recording's current block.
  FramePos GetTriggerPosition(CDevCtlDoc* doc) const;

  // --- state ---
  bool IsActiveDoc() const;
  bool IsAttached() const;
  bool IsDocConnected() const;
  bool SegmentSwitchPending() const { return m_bSegmentSwitchPending != 0; }
  CDevCtlDoc* LastDocument() const { return m_pLastDoc; }
  // The Detail settings dialog while it runs (null otherwise); events go to it.
  QWidget* DetailSettingsDialog() const { return m_pDetailDlg; }
  // Where the camera's events go while the Detail settings dialog runs (the dialog installs
  // it; unset: nowhere), and whether the dialog runs in its own segment mode.
  std::function<void(UINT, WPARAM, LPARAM)> m_detailSink;
  bool m_bDetailSegmentMode = false;
  // The colour-mode caption last set from the camera ("Color", "B/W" or empty).
  const std::string& ColourCaption() const { return m_strColourCaption; }
  bool DrpErrorShown() const { return m_bDrpErrorShown != 0; }

  // --- own members ---
  int32_t m_bSegmentSwitchPending = 0;
  CDevCtlDoc* m_pLastDoc = nullptr;  // not owned
  QWidget* m_pDetailDlg = nullptr;
  QWidget* m_pIIPropertyDlg = nullptr;
  QWidget* m_pIIInfoDlg = nullptr;
  int32_t m_bExposureInputError = 0;
  // Base-frame state this frame keeps: arm pending (set by ARM, taken by READY), view started,
  // positions pending (a play request's positions go to the main frame at READY), this
  // camera's part of a multi-camera download finished, the DrpError display raised.
  int32_t m_bArmPending = 0;
  int32_t m_bViewStarted = 0;
  int32_t m_bPositionsPending = 0;
  int32_t m_bDownloadFinished = 0;
  int32_t m_bDrpErrorShown = 0;
  std::string m_strColourCaption;

  // --- panels, I.I. tool bar, snapshots and downloads (engineer J2) ---
  // Sources: ZeloChildFramePanels.cpp (the parameter panel and tool bar, custom shutter,
  // blocks, memory segments, live resolution, AE and AOI, rotation and flips, block selectors),
  // ZeloChildFrameII.cpp (the I.I. tool bar, the I.I. windows and the camera warnings) and
  // ZeloChildFrameSnapshot.cpp (the recording-parameter file commands 32900 and 32901).
  // Enter in the I.I. tool bar's edits or ExposureMode combo applies the exposure settings;
  // false when the focus is elsewhere (the base's Enter handling runs then).
  virtual bool ApplyExposureOnEnter(QWidget* focus);
  // Adds the panels' and files' commands to the command table (called once, last).
  virtual void RegisterPanelCommands();
  virtual void RefreshIIControls();
  virtual void ShowIIPlayValues();
  virtual void EnableIIControls(bool enable);
  virtual void SetIIModeIcon(int icon);
  virtual void BuildSegmentMenu();
  virtual void EnableAEMenus(bool enable);
  // Refreshes the panel control of a parameter id (the per-id table of parameter changes).
  virtual void RefreshParamControl(int controlId) { UpdateQuickSelect(controlId); }
  // Forwards WM_APP+4 or WM_APP+5 (node, value) to the open I.I. information window.
  virtual void ForwardToIIInfo(UINT message, int node, int32_t value);
  // WM_APP+0x14 and WM_APP+0x15 of the Detail settings dialog and the I.I. information window.
  virtual LRESULT OnIIInfoMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Parameter panel (template 376) and tool bar (template 132) combo boxes: the selection
  // applied to this camera (panel) or every connected camera (tool bar).
  void OnQuickSelectChanged(int controlId) override;
  void OnCustomShutter(int id);  // 1374 panel, 1375 tool bar
  void OnRecMethodBlocks();      // 1581
  // Memory segment count 2^(id - 32928), after the question.
  void OnSegmentSize(int id);
  void OnLiveResolution(int id);  // 32888..32890: 1/1, 1/2, 1/4
  void OnUpdateLiveResolution(CCmdUI* ui);
  void OnUpdateLiveResolutionPopup(CCmdUI* ui);
  void OnUpdateAeMenu(CCmdUI* ui);  // 32983..32994
  void OnUpdateRotate(CCmdUI* ui) override;
  void OnRotate(int id) override;
  void OnReverseTopBottom() override;
  void OnUpdateReverseTopBottom(CCmdUI* ui) override;
  void OnReverseLeftRight() override;
  void OnUpdateReverseLeftRight(CCmdUI* ui) override;
  void OnBlockSelect(int id);  // 1233 current, 1234 start, 1235 end block
  // The camera's rotation for a display angle: 90 and 270 exchanged when one flip is on.
  static int CameraRotationFor(int angle, bool flipTopBottom, bool flipLeftRight);

  // I.I. tool bar (dialog bar 388).
  void RefreshIIControl(int controlId);  // 1472 gate, 1473 gain, 1478 exposure mode
  void ShowIIPlayValue(int controlId);   // 1505, 1507, 1509
  // The recording (2055) or PLAY (3055) multiple-exposure text split at its blank; the outputs
  // stay as they were unless the text has exactly two parts.
  void GetExposureSettings(int& frequency, int& interval);
  void GetPlayExposureSettings(int& frequency, int& interval);
  void ShowExposureSettings();
  void OnIIGateSelect();
  void OnIIGainSelect();
  void OnExposureModeSelect();
  void OnFrequencyKillFocus();
  void OnIntervalKillFocus();
  // The Frequency (or Interval) entry checked on leaving it: out of range it is refused with an
  // error box and shown as before, else the pair is sent to every connected document.
  void ApplyExposureEntry(bool frequencyEntry);
  void OnIIReset();
  void OnIIProperty();
  LRESULT OnCameraWarningMsg(WPARAM wParam, LPARAM lParam) override;
  std::string FormatWarningLine(const std::string& line) override;
  // A custom gate item ("500us", "1.25us", "2ms", "700ns"): the time in nanoseconds, rounded;
  // false when the text has no leading number or the time does not fit 32 bits.
  static bool ParseGateItem(const std::string& text, int64_t& nanoseconds);
  // The error box text of an out-of-range Frequency or Interval entry.
  static std::string ExposureInputErrorText(const std::string& typed, int rangeStringId);

  // Recording-parameter files.
  void OnLoadRecParamFile();  // 32900
  void OnSaveRecParamFile();  // 32901
  // --- end of the panels block ---

 protected:
  void RegisterZeloCommands();
  // One wait-cursor level of the main frame.
  void BeginWait();
  void EndWait();
  // The mode-change steps of the active document.
  void ShowActiveModeChange(CDevCtlDoc* doc);
  void StoreStateColors(CDevCtlDoc* doc, const std::string& state);
  void ResetPlaybackDisplay();
  // A text of the string table; the English text when the table has none.
  static std::string LoadFrameString(int id, const char* english);
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace pelmora
