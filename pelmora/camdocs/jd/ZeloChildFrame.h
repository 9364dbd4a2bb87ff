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
#include <memory>
#include <string>
#include <vector>

#include "common/FramePos.h"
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

class CZeloChildFrame : public CDevCtrlChildFrame {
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
  // WM_CLOSE and WM_DESTROY.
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
  // What the control bar calls to hand an event to the frame.
  void PostLiveImage(int node, intptr_t bitmap, uint32_t stamp);
  void PostFrameChanged(int node, int32_t frame);
  void PostSegmentFrameChanged(int node, int segment, int32_t frame);
  void AddCameraWarning(int node, int code, const std::string& text);

  // --- connection, attach, activation and the operator's requests ---
  void OnCameraConnected();
  void OnCameraDetached();
  void OnCameraAttached(CDevCtlDoc* doc);
  void OnCameraReleased();
  bool WaitCameraReady(CDevCtlDoc* doc);
  int InitCameraFrame() override;
  int DetachCamera() override;
  int WaitSameCameraReady() override;
  void OnMDIActivate(bool activate) override;
  void OnFrameActivate(bool activate, QWidget* activated);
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
  void OnReticule();

  // --- state ---
  bool IsActiveDoc() const;
  bool IsAttached() const;
  bool IsDocConnected() const;
  bool SegmentSwitchPending() const { return m_bSegmentSwitchPending != 0; }
  CDevCtlDoc* LastDocument() const { return m_pLastDoc; }
  // The Detail settings dialog while it runs (null otherwise); events go to it.
  QWidget* DetailSettingsDialog() const { return m_pDetailDlg; }
  void SetDetailSettingsDialog(QWidget* dialog) { m_pDetailDlg = dialog; }
  // The Detail settings dialog runs in its own segment mode.
  bool m_bDetailSegmentMode = false;

  // --- own members ---
  int32_t m_bSegmentSwitchPending = 0;
  CDevCtlDoc* m_pLastDoc = nullptr;  // not owned
  QWidget* m_pDetailDlg = nullptr;
  QWidget* m_pIIPropertyDlg = nullptr;
  QWidget* m_pIIInfoDlg = nullptr;
  int32_t m_bExposureInputError = 0;

  // --- panels, I.I. tool bar, snapshots and downloads (engineer J2) ---
  // The operations below are called by the frame's event and attach code; each answers as if
  // the panels and bars were absent until its own source gives it its behaviour.
  // Enter in the I.I. tool bar's edits or ExposureMode combo applies the exposure settings;
  // false when the focus is elsewhere (the base's Enter handling runs then).
  virtual bool ApplyExposureOnEnter(QWidget* focus) { return false; }
  virtual void RefreshIIControls() {}
  virtual void ShowIIPlayValues() {}
  virtual void EnableIIControls(bool enable) {}
  virtual void SetIIModeIcon(int icon) {}
  virtual void BuildSegmentMenu() {}
  virtual void EnableAEMenus(bool enable) {}
  // Refreshes the panel control of a parameter id (the per-id table of parameter changes).
  virtual void RefreshParamControl(int controlId) {}
  // Forwards WM_APP+4 or WM_APP+5 (node, value) to the open I.I. information window.
  virtual void ForwardToIIInfo(UINT message, int node, int32_t value) {}
  // --- end of the panels block ---

 protected:
  void RegisterZeloCommands();
  // One wait-cursor level of the main frame.
  void BeginWait();
  void EndWait();
  // The mode-change steps of the active document.
  void ShowActiveModeChange(CDevCtlDoc* doc);
  void StoreStateColors(CDevCtlDoc* doc, const std::string& state);
};

}  // namespace pelmora
