#pragma once
// A QV camera child frame on a QV document whose camera is a table of parameter texts, with
// recording fakes for the control bar, the main frame and the application: what the frame asks
// of them is kept as event texts; the messages the frame posts to itself are kept too.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace camdocs_test {

using pelmora::CDevCtlDoc;
using pelmora::FramePos;

class RecordingV5Bar : public pelmora::IZeloV5FrameBar {
 public:
  std::vector<std::string> events;
  std::vector<CDevCtlDoc*> v5Docs, v6Docs;
  bool locked = false;
  int stateCode = 3;
  bool warningShown = true;
  int armResult = 1;
  bool jdHeadsConnected = true;
  std::string armWarning;  // the arm pre-check's warning (empty: it passes)
  bool autoSegmentChange = false;
  int segmentRows = 0;
  std::map<CDevCtlDoc*, int> rowsOf;  // the camera list's segment rows of a document (else segmentRows)
  bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

  void UpdateDocStates(CDevCtlDoc* doc) override { events.push_back(doc ? "UpdateDocStates" : "UpdateDocStates all"); }
  int EvaluateDocState(CDevCtlDoc*) override { return stateCode; }
  void UpdateDocLists(CDevCtlDoc*) override { events.push_back("UpdateDocLists"); }
  void UpdateDocumentState(CDevCtlDoc*) override { events.push_back("UpdateDocumentState"); }
  bool IsLocked() override { return locked; }
  std::vector<CDevCtlDoc*> GetV5Docs() override { return v5Docs; }
  std::vector<CDevCtlDoc*> GetV6Docs() override { return v6Docs; }
  bool CanStartView() override { return true; }
  int ViewAll() override {
    events.push_back("ViewAll");
    return 1;
  }
  bool WarnJdViewStopped() override {
    events.push_back("WarnJdViewStopped");
    return jdHeadsConnected;
  }
  bool ArmPreCheck(std::string& warning) override {
    warning = armWarning;
    return armWarning.empty();
  }
  bool HasHiddenSegmentsForAutoChange() override { return autoSegmentChange; }
  int ArmAll() override {
    events.push_back("ArmAll");
    return armResult;
  }
  int RecAll() override {
    events.push_back("RecAll");
    return 1;
  }
  int WaitSameCameraReady(CDevCtlDoc*) override { return 1; }
  bool IsWarningShown(int number, int32_t flags) override {
    events.push_back("filter " + std::to_string(number) + " " + std::to_string(flags));
    return warningShown;
  }
  bool IsLiveOutputHeld() override { return true; }
  void SetVideoOutRouting(const CDevCtlDoc&, bool on) override { events.push_back(on ? "route on" : "route off"); }
  void ShowCameraConfiguration(const std::vector<CDevCtlDoc*>& docs) override {
    events.push_back("config " + std::to_string(docs.size()));
  }
  void PostRefreshRequest(uintptr_t, intptr_t) override { events.push_back("PostRefreshRequest"); }
  void ReportMessage(const std::string& text) override { events.push_back("report " + text); }
  void ShowWarningWindow(bool show) override { events.push_back(show ? "warnings shown" : "warnings hidden"); }
  void RefreshCameraInfo() override {}
  void FollowState(CDevCtlDoc*) override { events.push_back("FollowState"); }
  void EnableMainBar(bool enable) override { events.push_back(enable ? "main bar on" : "main bar off"); }
  void CompleteArmStep(CDevCtlDoc*) override { events.push_back("CompleteArmStep"); }
  bool IsAutoRecordLoopRunning() override { return false; }
  void LogModeChanged(CDevCtlDoc*) override {}
  int SegmentRowCount(CDevCtlDoc* doc) override {
    const auto it = rowsOf.find(doc);
    return it != rowsOf.end() ? it->second : segmentRows;
  }
  void RemoveSegmentRows(CDevCtlDoc*) override { events.push_back("RemoveSegmentRows"); }
  bool IsSegmentScanOfAllRunning() override { return false; }
  void RefreshSplitComposer(CDevCtlDoc*) override { events.push_back("RefreshSplitComposer"); }
  void RedrawCameraHeads(CDevCtlDoc*) override {}
  void SyncSplitDisplay(CDevCtlDoc*) override { events.push_back("SyncSplitDisplay"); }
  void PrepareCustomShutter(const std::vector<CDevCtlDoc*>&) override {}
};

class RecordingV5Main : public pelmora::IZeloV5FrameMain {
 public:
  std::vector<std::string> events;
  // The slider, the frame edits and the block selectors of the playback bar, as switched.
  std::vector<std::string> playBar;
  std::vector<std::string> segmentMenu;
  bool pcLocked = false;
  bool measuring = false;
  bool armConfirmation = false;
  std::map<int, std::string> selectorTexts;
  std::map<int, int32_t> keptFrames;
  std::string saveFile;
  std::string saveFolder;

  void ResetSlider() override { events.push_back("ResetSlider"); }
  void SetSliderRange(const FramePos&, const FramePos&) override {}
  void SetSliderMarks(const FramePos& first, const FramePos& last) override {
    events.push_back("marks " + std::to_string(first.frame) + "-" + std::to_string(last.frame));
  }
  void SetSliderPos(const FramePos& pos) override {
    events.push_back("pos " + std::to_string(pos.block) + ":" + std::to_string(pos.frame));
  }
  void EnableSlider(bool enable) override { playBar.push_back(enable ? "slider on" : "slider off"); }
  void SetButtonIcon(int id, int icon) override { events.push_back("icon " + std::to_string(id) + " " + std::to_string(icon)); }
  void EnableButton(int, bool) override {}
  void SetFrameEditsReadOnly(bool readOnly) override {
    playBar.push_back(readOnly ? "edits read-only" : "edits writable");
  }
  int SelectorIndex(int) override { return 0; }
  bool TakePcLockedMark() override {
    const bool was = pcLocked;
    pcLocked = false;
    return was;
  }
  bool IsSyncDisplayOn() override { return false; }
  bool IsArmConfirmationOn() override { return armConfirmation; }
  bool IsClosingAll() override { return false; }
  void SetSegmentMenu(const std::vector<std::string>& texts) override { segmentMenu = texts; }
  void RefreshPanels(CDevCtlDoc*) override {}
  void RefreshButtonLock() override {}
  void SetSliderBlocks(CDevCtlDoc*, int) override {}
  void SetSliderReference(const FramePos&, const FramePos&, const FramePos&) override {}
  void EnablePlayToolBar(bool enable) override { playBar.push_back(enable ? "selectors on" : "selectors off"); }
  void ShowCurrentBlockText(CDevCtlDoc*) override {}
  bool IsMeasurementActive(CDevCtlDoc*) override { return measuring; }
  void JumpToPosition(const FramePos& pos) override {
    events.push_back("jump " + std::to_string(pos.block) + ":" + std::to_string(pos.frame));
  }
  std::string SelectorText(int id) override { return selectorTexts[id]; }
  int32_t KeptFrame(int id) override { return keptFrames[id]; }
  void MoveSelectorPosition(int id, const std::string& block, const std::string& frame) override {
    events.push_back("move " + std::to_string(id) + " " + block + " " + frame);
  }
  void ClearIIToolBar() override {}
  std::string ChooseRecordSettingSaveFile(const std::string& folder) override {
    saveFolder = folder;
    return saveFile;
  }
};

class TableV5App : public pelmora::IZeloV5FrameApp {
 public:
  std::map<std::string, pelmora::ZeloV5StateColors> colors;
  bool FindStateColors(const std::string& state, pelmora::ZeloV5StateColors& out) override {
    auto it = colors.find(state);
    if (it == colors.end()) return false;
    out = it->second;
    return true;
  }
  bool FindHeadDisplayNumber(CDevCtlDoc&, const std::string&, int&) override { return false; }
};

// The frame with the messages it receives recorded (and still handled).
class ProbeV5Frame : public pelmora::CZeloV5ChildFrame {
 public:
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> received;
  LRESULT OnV5Message(UINT message, WPARAM wParam, LPARAM lParam) override {
    received.emplace_back(message, wParam, lParam);
    return CZeloV5ChildFrame::OnV5Message(message, wParam, lParam);
  }
  int Count(UINT message) const {
    return static_cast<int>(std::count_if(received.begin(), received.end(),
                                          [message](const auto& r) { return std::get<0>(r) == message; }));
  }
  void ClearWarningQueue() { m_pendingList.clear(); }
};

// A QV document that can stand for a multi-head camera.
class SplitV5Doc : public pelmora::CZeloV5Doc {
 public:
  bool split = false;
  bool IsSplitDisplayCamera() override { return split; }
  std::vector<std::string> recParamFiles;  // the file name of each ApplyRecParam
  int ApplyRecParam(const std::string& fileName) override {
    recParamFiles.push_back(fileName);
    return CZeloV5Doc::ApplyRecParam(fileName);
  }
};

// The hosts of a QV-family camera frame installed for a test: recording fakes for the device
// and QV control bars, the main frames and the application, with the document manager and its
// options current; every host is taken away again after the test.
class V5FrameHostsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.SetOptions(&options);
    manager.MakeCurrent();
    pelmora::CurrentDevFrameHosts() =
        pelmora::DevFrameHosts{&devBar, &devMain, pelmora::DevFrameParamBars{&cameraBar, &expertBar, nullptr}};
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{&bar, &main, &app};
  }
  void TearDown() override {
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
  }

  pelmora::AppOptions options;
  pelmora::CDocManager manager;
  pelmora::testing::RecordingFrameBar devBar;
  pelmora::testing::RecordingFrameMain devMain;
  RecordingV5Bar bar;
  RecordingV5Main main;
  TableV5App app;
  QWidget cameraBar;
  QWidget expertBar;
};

// A connected, set-up QV document in READY with a recording in memory, in a frame.
class V5FrameFixture : public V5FrameHostsFixture {
 protected:
  void SetUp() override {
    V5FrameHostsFixture::SetUp();
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.m_tableEntry.devType = "qv5 ";
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
    cam().values[3501] = "0";
    doc.m_strState = "READY";
    doc.SetSetUpComplete(true);
    doc.AddView(&view);
    frame = std::make_unique<ProbeV5Frame>();
    frame->SetActiveView(&view);
    frame->RegisterParamHandlers();
    bar.v5Docs = {&doc};
    devBar.docs = {&doc};
  }
  void TearDown() override {
    frame.reset();
    doc.RemoveView(&view);
    V5FrameHostsFixture::TearDown();
  }
  ScriptedV5Manage& cam() { return *ctl.camera; }
  void Run(int id) { frame->OnCmdMsg(id, nullptr); }
  pelmora::CCmdUI Update(int id) {
    pelmora::CCmdUI ui(id);
    frame->OnCmdMsg(id, &ui);
    return ui;
  }
  static void Pump() { QCoreApplication::processEvents(); }
  QComboBox* AddCombo(QWidget& parent, int id, const std::vector<std::string>& items) {
    auto* combo = new QComboBox(&parent);
    combo->setObjectName(QStringLiteral("id%1").arg(id));
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    return combo;
  }
  QCheckBox* AddCheck(QWidget& parent, int id) {
    auto* box = new QCheckBox(&parent);
    box->setObjectName(QStringLiteral("id%1").arg(id));
    return box;
  }
  std::vector<std::pair<int, std::string>> SetsOf(int id) const {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& set : ctl.camera->sets)
      if (set.first == id) out.push_back(set);
    return out;
  }

  pelmora::testing::RecordingDialogFactory dialogs;
  ScriptedV5Ctl ctl;
  SplitV5Doc doc;
  pelmora::testing::FrameTestView view;
  platform::window::MessageBoxScript boxes;
  std::unique_ptr<ProbeV5Frame> frame;
};

}  // namespace camdocs_test
