#pragma once
// A JD camera child frame on a JD document whose camera is a scripted V3 control (ScriptedAx3),
// with recording stand-ins of the control bar, the main frame and the application. Tests deliver
// the camera's messages through the frame's message map and read what the frame asked of the
// windows around it as lines of text.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "platform/window/MessageBox.h"

namespace jd_test {

inline std::string PosText(const pelmora::FramePos& pos) {
  return std::to_string(pos.block) + ":" + std::to_string(pos.frame);
}

// The control bar's JD services: answers set by the test, requests recorded.
class RecordingZeloBar : public pelmora::IZeloFrameBar {
 public:
  std::vector<std::string> events;
  bool downloading = false;
  bool autoSequence = false;
  bool canView = true;
  bool jdHeadsConnected = true;
  int viewAnswer = 1;
  int armAnswer = 1;
  int segmentRows = 0;
  bool consistent = true;
  bool autoSegment = false;
  bool anyII = false;

  pelmora::CDevCtlDoc* GetNodeDoc(int node) override {
    events.push_back("GetNodeDoc " + std::to_string(node));
    return nullptr;
  }
  void UpdateDocStates() override { events.push_back("UpdateDocStates"); }
  void UpdateDocLists(pelmora::CDevCtlDoc*) override { events.push_back("UpdateDocLists"); }
  void UpdateDocumentState(pelmora::CDevCtlDoc*) override { events.push_back("UpdateDocumentState"); }
  bool IsDownloading() override { return downloading; }
  bool IsAutoSequenceRunning() override { return autoSequence; }
  void EnableMainWindow(bool enable) override {
    events.push_back(enable ? "EnableMainWindow 1" : "EnableMainWindow 0");
  }
  void NoteArm() override { events.push_back("NoteArm"); }
  void NoteDocState(pelmora::CDevCtlDoc*) override { events.push_back("NoteDocState"); }
  void RefreshSegmentPanels() override { events.push_back("RefreshSegmentPanels"); }
  void ReportDownloadStep(pelmora::CDevCtlDoc*, int code) override {
    events.push_back("ReportDownloadStep " + std::to_string(code));
  }
  void ContinueDownloadLoop() override { events.push_back("ContinueDownloadLoop"); }
  bool CanStartView() override { return canView; }
  bool WarnJdViewStopped() override {
    events.push_back("WarnJdViewStopped");
    return jdHeadsConnected;
  }
  int ViewAll() override {
    events.push_back("ViewAll");
    return viewAnswer;
  }
  int ArmAll() override {
    events.push_back("ArmAll");
    return armAnswer;
  }
  int RecAll() override {
    events.push_back("RecAll");
    return 1;
  }
  void SetVideoOut(int node) override { events.push_back("SetVideoOut " + std::to_string(node)); }
  void SetLiveMode(int mode) override { events.push_back("SetLiveMode " + std::to_string(mode)); }
  bool AreSettingsConsistent() override { return consistent; }
  std::string GetInconsistencyText() override { return "settings differ"; }
  bool IsAutoSegmentChange() override { return autoSegment; }
  bool AnyDocHasII() override { return anyII; }
  int SegmentRowCount(pelmora::CDevCtlDoc*) override { return segmentRows; }
  void RemoveSegmentRows(pelmora::CDevCtlDoc*) override { events.push_back("RemoveSegmentRows"); }
  void LogModeChanged(pelmora::CDevCtlDoc*) override { events.push_back("LogModeChanged"); }

  bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

// The main frame and its playback tool bar.
class RecordingZeloMain : public pelmora::IZeloFrameMain {
 public:
  std::vector<std::string> events;
  int autoSegmentMode = 0;
  bool locked = false;
  bool syncOnAttach = false;
  bool consistencyCheck = false;

  void SetSliderPos(const pelmora::FramePos& pos) override { events.push_back("SliderPos " + PosText(pos)); }
  void SetSliderRange(const pelmora::FramePos& a, const pelmora::FramePos& b) override {
    events.push_back("SliderRange " + PosText(a) + " " + PosText(b));
  }
  void SetSliderSubRange(const pelmora::FramePos& a, const pelmora::FramePos& b) override {
    events.push_back("SliderSubRange " + PosText(a) + " " + PosText(b));
  }
  void SetSliderBlocks(int kind, pelmora::CDevCtlDoc*) override {
    events.push_back("SliderBlocks " + std::to_string(kind));
  }
  void SetSliderTimeText(const std::string& text) override { events.push_back("SliderTimeText " + text); }
  void EnableSlider(bool enable) override { events.push_back(enable ? "EnableSlider 1" : "EnableSlider 0"); }
  void SetCurrentPosition(const pelmora::FramePos& pos) override {
    events.push_back("CurrentPosition " + PosText(pos));
  }
  void UpdateCounterDisplay() override { events.push_back("UpdateCounterDisplay"); }
  void SetButtonIcon(int id, int icon) override {
    events.push_back("Icon " + std::to_string(id) + " " + std::to_string(icon));
  }
  void EnableButton(int id, bool enable) override {
    events.push_back("EnableButton " + std::to_string(id) + (enable ? " 1" : " 0"));
  }
  void SetPlayStateDisplay(int state) override { events.push_back("PlayState " + std::to_string(state)); }
  void EnableSegmentControls(bool enable) override {
    events.push_back(enable ? "SegmentControls 1" : "SegmentControls 0");
  }
  void SetFrameEditsReadOnly(bool readOnly) override {
    events.push_back(readOnly ? "EditsReadOnly 1" : "EditsReadOnly 0");
  }
  void SetFrameValues(const pelmora::FramePos& a, const pelmora::FramePos& b, const pelmora::FramePos& c) override {
    events.push_back("FrameValues " + PosText(a) + " " + PosText(b) + " " + PosText(c));
  }
  void RefreshTimeBase(pelmora::CDevCtlDoc*) override { events.push_back("RefreshTimeBase"); }
  void RefreshCameraWindow() override { events.push_back("RefreshCameraWindow"); }
  void ShowControlBars() override { events.push_back("ShowControlBars"); }
  bool IsSyncOnAttach() override { return syncOnAttach; }
  int AutoSegmentChangeMode() override { return autoSegmentMode; }
  bool IsLocked() override { return locked; }
  bool IsSettingConsistencyCheckOn() override { return consistencyCheck; }
  void EnableCameraListControl(int id, bool enable) override {
    events.push_back("CameraListControl " + std::to_string(id) + (enable ? " 1" : " 0"));
  }

  bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
  bool HasPrefix(const std::string& prefix) const {
    return std::any_of(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  }
};

class RecordingZeloApp : public pelmora::IZeloFrameApp {
 public:
  std::map<std::string, pelmora::ZeloStateColors> colours;
  bool liveOn = true;
  bool FindStateColors(const std::string& state, pelmora::ZeloStateColors& out) override {
    auto it = colours.find(state);
    if (it == colours.end()) return false;
    out = it->second;
    return true;
  }
  bool IsLiveOn() override { return liveOn; }
};

// The frame with the panels' operations that tests watch replaced by recorders.
class TestZeloFrame : public pelmora::CZeloChildFrame {
 public:
  std::vector<std::string> calls;
  bool exposureEnter = false;
  bool ApplyExposureOnEnter(QWidget*) override {
    calls.push_back("ApplyExposureOnEnter");
    return exposureEnter;
  }
  void EnableIIControls(bool enable) override { calls.push_back(enable ? "EnableIIControls 1" : "EnableIIControls 0"); }
  void SetIIModeIcon(int icon) override { calls.push_back("SetIIModeIcon " + std::to_string(icon)); }
  void RefreshParamControl(int controlId) override {
    calls.push_back("Refresh " + std::to_string(controlId));
    CZeloChildFrame::RefreshParamControl(controlId);
  }
  void UpdateAllQuickSelects() override {
    calls.push_back("UpdateAllQuickSelects");
    CZeloChildFrame::UpdateAllQuickSelects();
  }
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

// Node 1 on a scripted camera in READY with a recording, connected, attached and the active
// document of its frame.
class FrameFixture : public JdFixture {
 protected:
  FrameFixture() {
    manager.SetOptions(&options);
    manager.MakeCurrent();
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{&devBar, &devMain, {}};
    pelmora::ZeloFrameHosts& hosts = pelmora::CurrentZeloFrameHosts();
    hosts = pelmora::ZeloFrameHosts{};
    hosts.bar = &bar;
    hosts.main = &main;
    hosts.app = &app;
    camera->numbers[pelmora::jdid::kMode] = 3;
    camera->numbers[pelmora::jdid::kMemoryEmpty] = 0;
    camera->numbers[pelmora::jdid::kPlayRate] = (30 << 16) | 1;
    doc.SetCameraMode(3);
    doc.m_bCameraAttached = 1;
    doc.SetActiveInFrame(true);
    doc.AddView(&view);
    frame = std::make_unique<TestZeloFrame>();
    frame->SetActiveView(&view);
    frame->m_bCamBusy = 0;
    devBar.docs.push_back(&doc);
  }
  ~FrameFixture() override {
    frame.reset();
    doc.RemoveView(&view);
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
    pelmora::CurrentZeloFrameHosts() = pelmora::ZeloFrameHosts{};
  }

  // Delivers a camera message as the control bar posts it.
  void Deliver(platform::window::UINT message, int node, int32_t value, int segment = 0) {
    platform::window::WPARAM wParam = 0;
    platform::window::LPARAM lParam = 0;
    pelmora::zeloframe::PackEvent(message, pelmora::ZeloFrameEvent{node, segment, value}, wParam, lParam);
    frame->OnZeloMessage(message, wParam, lParam);
  }
  void Mode(int mode) {
    camera->numbers[pelmora::jdid::kMode] = mode;
    Deliver(pelmora::CZeloChildFrame::kMsgCameraModeChanged, 1, mode);
  }
  bool Enabled(int id) {
    pelmora::CCmdUI ui(id);
    frame->OnCmdMsg(id, &ui);
    return ui.IsEnabled();
  }
  int Checked(int id) {
    pelmora::CCmdUI ui(id);
    frame->OnCmdMsg(id, &ui);
    return ui.GetCheck();
  }

  pelmora::AppOptions options;
  pelmora::CDocManager manager;
  pelmora::testing::RecordingFrameBar devBar;
  pelmora::testing::RecordingFrameMain devMain;
  RecordingZeloBar bar;
  RecordingZeloMain main;
  RecordingZeloApp app;
  pelmora::testing::FrameTestView view;
  std::unique_ptr<TestZeloFrame> frame;
  platform::window::MessageBoxScript boxes;
};

}  // namespace jd_test
