#pragma once
// CV4ChildFrame: the child frame of the VOKA Eye document. It changes the base camera frame
// where the VOKA Eye differs: VIEW / ARM and trigger, loop playback (the camera plays only in
// a loop), the download byte count (64-bit, the bar calls the save progress directly), the
// sensor-gain combo and Black Balance button of the camera list bar, the custom shutter with
// its restore on Cancel, the Detail settings and custom trigger dialogs, and the commands this
// camera does not have, which stay greyed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QMetaObject>

#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"

namespace pelmora {

class CV4Doc;
class CV4ChildFrame;

// What the frame needs of the control bar, the camera list bar and the dialogs; unset hooks are
// skipped (the bar's requests then answer 0).
struct V4FrameHosts {
  std::function<bool()> controlsLocked;  // the bar has locked its controls
  std::function<int()> viewAll;  // unset: the camera's own VIEW
  std::function<int()> armAll;  // 1 sent, 2 failed, 3 not started
  std::function<int()> recAll;
  std::function<bool()> isDownloading;   // a multi-camera download of the bar runs
  std::function<void(CV4Doc&)> reportDownloadStep;  // step finished (code 6), then go on
  std::function<void(CV4Doc&)> noteDocState;
  std::function<void()> updateDocStates;
  // The kind the bar derives from the document (the state its camera-list row shows).
  std::function<int(CV4Doc&)> docKind;
  // The main frame's frame slider without a range and sub-range.
  std::function<void()> clearSlider;
  // Button 2090 and combo 2089 on the camera list bar and in the BB/SensorGain dialog.
  std::function<void(bool)> enableBlackBalance;
  std::function<void(bool)> enableSensorGain;
  std::function<void(int index)> selectSensorGain;
  // Lets the main frame's BB Update/SensorGain window re-read its camera (no window: nothing).
  std::function<void()> refreshSensorGainWindow;
  // The camera list bar's SensorGain combo (2089); the active frame takes its selections.
  std::function<QComboBox*()> sensorGainCombo;
  // The custom trigger dialog; its result.
  std::function<int(CV4Doc&, CV4ChildFrame&)> runCustomTrigger;
  // The custom shutter: the connected camera documents of the bar, the bar's thinning of the
  // list to the cameras that take one shared setting, the dialog over a list (true on OK) and a
  // message box.
  std::function<std::vector<CDevCtlDoc*>()> connectedCameras;
  std::function<void(std::vector<CDevCtlDoc*>&)> checkSameSettings;
  std::function<bool(std::vector<CDevCtlDoc*>&)> runCustomShutter;
  std::function<void(const std::string&)> message;
  // The child frame of a camera document (null: none).
  std::function<ICameraChildFrame*(CDevCtlDoc&)> frameOf;
};
V4FrameHosts& CurrentV4FrameHosts();

class CV4ChildFrame : public CDevCtrlChildFrame, public IBarConnectFrame {
 public:
  // Menu commands of other cameras, greyed in this frame.
  static constexpr int kAlwaysDisabled[] = {33073, 33064, 33065, 32928, 32929, 32930, 32931, 32932, 32933,
                                            32934, 32935, 32936, 32937, 32947, 32948, 32955, 32956, 32981};
  static constexpr int kCmdEventMarkDisplay = 33073;
  static constexpr int kCmdDetailSettings = 1582;
  static constexpr int kCmdBlackBalance = 2090;
  static constexpr int kCmdSensorGain = 2089;
  static constexpr int kCmdLoopPlayback = 32982;
  static constexpr int kCmdCustomShutter = 1374;
  static constexpr int kCmdCustomShutterAll = 1375;
  static constexpr int kShutterCombo = 1356;     // the camera parameter panel's
  static constexpr int kShutterComboAll = 1365;  // the camera parameter tool bar's

  explicit CV4ChildFrame(QWidget* parent = nullptr);
  ~CV4ChildFrame() override;
  // Made by the document template (dynamic creation).
  static CV4ChildFrame* CreateObject() { return new CV4ChildFrame(); }

  CV4Doc* GetV4Doc() const;
  uint64_t DownloadedBytes() const { return m_downloadedBytes; }

  // The control bar's VOKA Eye save events: started (done 0, size the expected bytes) and
  // saving (size the bytes of this step).
  void VokaSaveProgress(int64_t done, int64_t size) override;
  void VokaSaveEnd() override;
  int OnVokaSaveStarted(int64_t expected);
  int OnVokaSaveStart(int64_t expected) { return OnVokaSaveStarted(expected); }
  int OnVokaSaving(int64_t bytes);

  // Enable rules of the camera list bar's Black Balance button and SensorGain combo.
  static bool BlackBalanceEnabled(const CV4Doc* doc, bool locked);
  static bool SensorGainEnabled(const CV4Doc* doc, bool locked);

  void OnMDIActivate(bool activate) override;
  void OnFrameActivate(bool activate);
  // The common activation fills the playback bar only for a document whose file is open, which
  // a camera document never has: the window in front with its camera connected fills it too.
  void UpdatePlaybackBar(bool enable) override;
  void OnLoopPlayback() override { OnPlayback(); }
  void OnViewArm() override;
  void OnTrigger() override;
  int OnDetailSettings() override;
  int OnCustomTrigger() override;
  bool StartView() override;
  // The camera stopped (waited for) before the tool bar's rate returns after a fast run.
  int WaitSameCameraReady() override;
  bool StartArm() override;
  LRESULT OnCameraModeChanged(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnParameterChangedMsg(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnApp6Msg(WPARAM wParam, LPARAM lParam) override;  // download step done
  void RegisterParamHandlers() override;
  // The VOKA Eye entries of the parameter-changed table: the sensor gain (6201) and trigger
  // delay (6202), the play range (3012) and the save range (3047) of the frame's document.
  static void VokaParamChangedTable(CParamHookMap& table);
  // The camera list bar's frame-rate and frame-size priority buttons (1579, 1580) are hidden
  // while this frame is the active one: the camera has one frame size.
  void ShowPriorityButtons(QAbstractButton* frameRate, QAbstractButton* frameSize) override;
  int GetLowLightItemKind() override { return 101; }
  // The live-rate switch: "15pps" when checked, "OFF" otherwise, for this camera or all.
  void ApplyLowLightSwitch(bool checked, int quickSelectId, bool collective, QComboBox* combo) override;
  // The bar's attach after connecting, and the release of the camera, which also gives the main
  // window back.
  int InitCameraFrame() override;
  int DetachCamera() override;
  // The document takes the kind the bar derives from it.
  void TakeDocKind(CV4Doc& doc);
  // The control bar's connection events and the command window given back in READY and VIEW
  // (V4ChildFrameBarLink.cpp).
  void OnCameraConnected(int node, int status) override;
  // The camera's disconnection (the bar's close of every camera, or a lost camera): the release
  // without the main window, which the bar gives back once every camera has closed.
  void OnCameraGone(int node) override;
  void EnableCommandWindow() override;
  using CDevCtrlChildFrame::EnableCommandWindow;
  bool IsAttached() const { return m_attached; }
  bool NoRecording() const { return m_noRecording; }

  void OnSensorGainSelect(int index);
  void RefreshSensorGainControls();
  // Custom shutter (1374 single, 1375 collective) while its check box is checked: the shutter
  // combo is disabled while the dialog runs and the check box cleared afterwards; false when
  // refused or cancelled.
  bool OnCustomShutter(bool collective);

  // The open Detail settings dialog takes the frame's parameter and camera-state messages
  // through this while it runs.
  std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> m_detailSink;

  // "Event Mark Display" (33073): the VOKA Eye has no event marks; the item stays greyed.
  void OnUpdateEventMarkDisplay(CCmdUI* ui);

 private:
  void RegisterV4Commands();
  bool Locked() const;
  // Shows or hides the camera list bar's priority buttons.
  static void ShowListPriorityButtons(bool shown);
  // The release's steps but the main window's: "Detached", the slider, the camera controls, the
  // command still waiting, the bar's kind and lists, one wait cursor and the message window.
  void ReleaseCamera();

  uint64_t m_downloadedBytes = 0;
  QMetaObject::Connection m_sensorGainLink;
  bool m_attached = false;
  bool m_noRecording = true;
};

}  // namespace pelmora
