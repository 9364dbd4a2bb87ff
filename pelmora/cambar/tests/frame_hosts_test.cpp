// The camera child frames' hosts over the real main frame and the real multi-camera bar: once the
// main frame is made the frames' parameter handlers run, their wait cursor is the main frame's,
// their bar questions are answered from the bar's state, a camera selected for Download reaches
// the bar with the posted command, and the hosts go with the frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "pelmora/cambar/DevFrameHostAdapters.h"
#include "pelmora/cambar/ZeloBarMultiDlDoc.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/Document.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/DocViewJoin.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;

class FhView : public CView {
 public:
  QWidget* GetWidget() override { return &widget; }
  QWidget widget;
};

// A camera document whose camera reports its current memory segment.
class FhCameraDoc : public FakeBarDoc {
 public:
  FhCameraDoc(uint16_t node) : FakeBarDoc(kDocTypeQv, node, "qv5") {}
  int GetCurrentSegment() override { return segment; }
  int segment = 1;
};

class FhAutoDownloadDlg : public IAutoDownloadDialog {
 public:
  int DoModal() override { return 0; }
  int RunAndStart() override { return 0; }
  void OnDownloadProgress(int, int, int, const std::string&) override {}
  void EnableWithChildren(bool) override {}
  void SetIdleAndUpdateSize() override { ++idled; }
  int idled = 0;
  bool InterruptAfterScene() const override { return false; }
  bool IsSceneListEmpty() const override { return false; }
  void RefreshSceneList() override {}
};

// An offscreen main frame whose multi-camera bar is the fixture's real bar; the frame's creation
// runs the program's chain of main-frame hooks with the frames' hosts registered on it.
class FhWorld {
 public:
  // cameraList: the main frame's camera list bar (none when unset).
  explicit FhWorld(std::function<std::unique_ptr<CameraListBar>(CMainFrame&)> cameraList = nullptr) {
    auto& factories = controlBarFactories();
    savedPlayback_ = factories.playback;
    savedMultiCamera_ = factories.multiCamera;
    savedCameraList_ = factories.cameraList;
    factories.cameraList = std::move(cameraList);
    savedCreated_ = shellServices().mainFrameCreated;
    factories.playback = [](CMainFrame& frame) { return std::make_unique<CToolBarjd>(frame.Options()); };
    factories.multiCamera = [this](CMainFrame&) -> std::unique_ptr<MultiCameraBar> { return std::move(fx.bar); };
    options.optionsPath = (std::filesystem::temp_directory_path() /
                           ("tvx-frame-hosts-" + std::to_string(getpid()) + ".ini")).string();
    manager = std::make_unique<CDocManager>();
    manager->RegisterStandardTemplates();
    manager->MakeCurrent();
    manager->SetOptions(&options);
    frame = std::make_unique<CMainFrame>(options);
    frame->Create();
    AttachDocViewToMainFrame(*manager, *frame);
    bar = dynamic_cast<CZeloBar*>(frame->ZeloBar());
  }
  ~FhWorld() {
    camera.reset();
    frame.reset();
    manager.reset();
    controlBarFactories().playback = savedPlayback_;
    controlBarFactories().multiCamera = savedMultiCamera_;
    controlBarFactories().cameraList = savedCameraList_;
    shellServices().mainFrameCreated = savedCreated_;
    std::error_code ignored;
    std::filesystem::remove(options.optionsPath, ignored);
  }

  // What the program does once the main frame exists.
  void FrameCreated() {
    RegisterDevFrameHosts();
    shellServices().mainFrameCreated(*frame);
  }
  // A READY camera registered with the bar, shown in a camera child frame.
  FhCameraDoc& AddCamera(uint16_t node) {
    auto made = std::make_unique<FhCameraDoc>(node);
    FhCameraDoc& doc = *made;
    fx.docs.push_back(std::move(made));
    doc.m_strState = "READY";
    fx.frames.emplace_back(&doc, std::make_unique<FakeFrame>());
    bar->RegisterCameraDoc(&doc);
    return doc;
  }
  void OpenCameraWindow(FakeBarDoc& doc) {
    doc.AddView(&view);
    camera = std::make_unique<CDevCtrlChildFrame>();
    camera->SetActiveView(&view);
    camera->RegisterParamHandlers();
  }

  BarFixture fx;  // the fakes outlive the frame and the bar it owns
  AppOptions options;
  std::unique_ptr<CDocManager> manager;
  std::unique_ptr<CMainFrame> frame;
  CZeloBar* bar = nullptr;
  FhView view;
  std::unique_ptr<CDevCtrlChildFrame> camera;

 private:
  std::function<std::unique_ptr<PlaybackBar>(CMainFrame&)> savedPlayback_;
  std::function<std::unique_ptr<MultiCameraBar>(CMainFrame&)> savedMultiCamera_;
  std::function<std::unique_ptr<CameraListBar>(CMainFrame&)> savedCameraList_;
  std::function<void(CMainFrame&)> savedCreated_;
};

TEST(DevFrameHosts, CameraWindowRunsItsParameterHandlersAndUsesTheMainFramesWaitCursor) {
  FhWorld w;
  ASSERT_NE(w.bar, nullptr);
  FhCameraDoc& doc = w.AddCamera(1);
  doc.segment = 3;
  doc.m_nCurSegment = 1;
  w.OpenCameraWindow(doc);

  // Without the main frame's hosts the window takes no parameter change.
  w.camera->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, doc.m_nNode, 2500);
  EXPECT_EQ(doc.m_nCurSegment, 1);

  w.FrameCreated();
  ASSERT_NE(CurrentDevFrameHosts().main, nullptr);
  ASSERT_NE(CurrentDevFrameHosts().bar, nullptr);
  EXPECT_NE(CurrentDevFrameSaveHosts().bar, nullptr);
  EXPECT_EQ(CurrentDevFrameHosts().main->Window(), w.frame.get());

  // The current-segment change now reaches its handler.
  w.camera->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, doc.m_nNode, 2500);
  EXPECT_EQ(doc.m_nCurSegment, 3);

  // The busy bracket of a camera command nests the main frame's wait cursor.
  w.camera->EnableCommandWindow(1, nullptr, true);
  EXPECT_EQ(w.frame->WaitCursorDepth(), 1);
  EXPECT_TRUE(w.frame->IsWaitCursorShown());
  w.camera->EnableCommandWindow(0, nullptr, true);
  EXPECT_EQ(w.frame->WaitCursorDepth(), 0);

  // The hosts go with the frame: the windows then work as without them.
  w.camera.reset();
  doc.RemoveView(&w.view);
  w.frame.reset();
  EXPECT_EQ(CurrentDevFrameHosts().main, nullptr);
  EXPECT_EQ(CurrentDevFrameHosts().bar, nullptr);
  EXPECT_EQ(CurrentDevFrameSaveHosts().bar, nullptr);
}

// A camera window going to VIEW turns off the camera list's setting controls only: the list
// stays usable, so a click on a row still brings that camera's window forward.
TEST(DevFrameHosts, ACameraWindowTurnsOffTheCameraListsSettingsNotTheList) {
  struct RecordingList : CameraListBar {
    void EnableSettingControls(bool enable) override { settings.push_back(enable); }
    std::vector<bool> settings;
  };
  RecordingList* list = nullptr;
  FhWorld w([&list](CMainFrame&) {
    auto made = std::make_unique<RecordingList>();
    list = made.get();
    return made;
  });
  ASSERT_NE(list, nullptr);
  FhCameraDoc& doc = w.AddCamera(1);
  w.OpenCameraWindow(doc);
  w.FrameCreated();
  w.camera->DisableCameraControls();
  EXPECT_EQ(list->settings, std::vector<bool>{false});
  EXPECT_TRUE(list->isEnabled());
  w.camera.reset();
  doc.RemoveView(&w.view);
}

struct FhQuestionRow {
  const char* name;
  std::function<void(FhWorld&, FakeBarDoc&, FakeBarDoc&)> setup;
  std::function<bool(IDevFrameBar&)> question;
  bool answer;
};

TEST(DevFrameHosts, BarQuestionsAreAnsweredFromTheBar) {
  FhAutoDownloadDlg dialog;
  auto range = [](IDevFrameBar& bar) {
    int b0 = -1, f0 = -1, b1 = -1, f1 = -1;
    return bar.GetDownloadRange(b0, f0, b1, f1) && b0 == 1 && f0 == 10 && b1 == 2 && f1 == 20;
  };
  const FhQuestionRow rows[] = {
      {"all connected cameras READY", [](FhWorld&, FakeBarDoc&, FakeBarDoc&) {},
       [](IDevFrameBar& b) { return b.AreCameraDocsInState("READY", -1); }, true},
      {"one camera in VIEW", [](FhWorld&, FakeBarDoc&, FakeBarDoc& b) { b.m_strState = "VIEW"; },
       [](IDevFrameBar& b) { return b.AreCameraDocsInState("READY", -1); }, false},
      {"a disconnected camera still counts for 'any in state'",
       [](FhWorld&, FakeBarDoc&, FakeBarDoc& b) {
         b.m_strState = "Detached";
         b.SetConnected(false);
       },
       [](IDevFrameBar& b) { return b.AnyCameraDocInState("Detached"); }, true},
      {"controls unlocked", [](FhWorld&, FakeBarDoc&, FakeBarDoc&) {},
       [](IDevFrameBar& b) { return b.IsControlsLocked(); }, false},
      {"controls locked by the bar", [](FhWorld& w, FakeBarDoc&, FakeBarDoc&) { w.bar->LockCameraControls(false, true); },
       [](IDevFrameBar& b) { return b.IsControlsLocked(); }, true},
      {"loop in its Arm step",
       [](FhWorld& w, FakeBarDoc&, FakeBarDoc&) {
         w.bar->SetAutoSequence(true);
         w.bar->SetLoopState(2, 0);
       },
       [](IDevFrameBar& b) { return b.IsAutoRecordLoopActive() && b.IsAutoRecordLoopInStartSteps(); }, true},
      {"loop in its Download step",
       [](FhWorld& w, FakeBarDoc&, FakeBarDoc&) {
         w.bar->SetAutoSequence(true);
         w.bar->SetLoopState(5, 0);
       },
       [](IDevFrameBar& b) { return b.IsAutoRecordLoopInStartSteps(); }, false},
      {"no loop", [](FhWorld& w, FakeBarDoc&, FakeBarDoc&) { w.bar->SetLoopState(2, 0); },
       [](IDevFrameBar& b) { return b.IsAutoRecordLoopActive() || b.IsAutoRecordLoopInStartSteps(); }, false},
      {"one-shot control running", [](FhWorld& w, FakeBarDoc&, FakeBarDoc&) { w.fx.oneShotRunning = [] { return true; }; },
       [](IDevFrameBar& b) { return b.IsOneShotRunning(); }, true},
      {"download range held by the bar",
       [](FhWorld& w, FakeBarDoc&, FakeBarDoc&) {
         w.bar->SetDlRangeBegin(1, 10);
         w.bar->SetDlRangeEnd(2, 20);
       },
       range, true},
      {"Auto Download dialog open", [&](FhWorld& w, FakeBarDoc&, FakeBarDoc&) { w.bar->SetAutoDownloadDlg(&dialog); },
       [](IDevFrameBar& b) { return b.IsContDownloadDlgOpen(); }, true},
      {"no Auto Download dialog", [](FhWorld&, FakeBarDoc&, FakeBarDoc&) {},
       [](IDevFrameBar& b) { return b.IsContDownloadDlgOpen(); }, false},
      {"USB save with a ready camera", [](FhWorld&, FakeBarDoc&, FakeBarDoc&) {},
       [](IDevFrameBar& b) { return b.AllowsUsbSave(); }, true},
      {"USB save with no ready camera",
       [](FhWorld&, FakeBarDoc& a, FakeBarDoc& b) {
         a.notReady = true;
         b.notReady = true;
       },
       [](IDevFrameBar& b) { return b.AllowsUsbSave(); }, false},
  };
  for (const FhQuestionRow& row : rows) {
    SCOPED_TRACE(row.name);
    FhWorld w;
    ASSERT_NE(w.bar, nullptr);
    FakeBarDoc& first = w.AddCamera(1);
    FakeBarDoc& second = w.AddCamera(2);
    w.bar->SetConnectedCounts(0, 2, 0, 0);
    w.FrameCreated();
    IDevFrameBar* bar = CurrentDevFrameHosts().bar;
    ASSERT_NE(bar, nullptr);
    row.setup(w, first, second);
    EXPECT_EQ(row.question(*bar), row.answer);
    const std::vector<CDevCtlDoc*> docs = bar->GetCameraDocs();
    EXPECT_EQ(docs, (std::vector<CDevCtlDoc*>{&first, &second}));
    w.bar->SetAutoDownloadDlg(nullptr);
  }
}

TEST(DevFrameHosts, CameraSelectedForDownloadReachesTheBarWithThePostedCommand) {
  FhWorld w;
  ASSERT_NE(w.bar, nullptr);
  FakeBarDoc& first = w.AddCamera(1);
  FakeBarDoc& second = w.AddCamera(2);
  w.FrameCreated();
  IDevFrameBar& bar = *CurrentDevFrameHosts().bar;
  IDevFrameMain& main = *CurrentDevFrameHosts().main;
  std::vector<int> issued;
  QObject::connect(w.frame.get(), &CMainFrame::commandIssued, [&](int id) { issued.push_back(id); });

  // Download from the camera's context menu: the camera list selects it, the bar serves it only.
  bar.SelectCamera(&second);
  EXPECT_EQ(w.fx.frame.selected, &second);
  main.PostCommand(32824);
  EXPECT_EQ(w.bar->GetCommandDoc(), &second);
  EXPECT_TRUE(issued.empty());  // posted, not sent
  QApplication::processEvents();
  EXPECT_EQ(issued, std::vector<int>{32824});

  // Moving to the previous camera selects and activates it; a later command is not bound to it.
  w.bar->SetCommandDoc(nullptr);
  bar.SelectCamera(&first);
  bar.ActivateCamera(&first);
  main.PostCommand(32824);
  EXPECT_EQ(w.bar->GetCommandDoc(), nullptr);
  QApplication::processEvents();
}

// A BB/SensorGain window that only records what the frame asks of it.
class FhSensorGainWindow : public ISensorGainWindow {
 public:
  explicit FhSensorGainWindow(CLuvexDoc* doc) : doc_(doc) {}
  void SetDocument(CLuvexDoc* doc) override {
    if (doc) doc_ = doc;
  }
  CLuvexDoc* Document() const override { return doc_; }
  void FollowActiveDocument(CLuvexDoc*) override {}
  void ShowInFront() override { widget_.show(); }
  void Refresh() override {}
  bool EnableItem(int, bool) override { return false; }
  QWidget* Widget() override { return &widget_; }

 private:
  CLuvexDoc* doc_;
  QWidget widget_;
};

// The camera window's "BB Update/SensorGain Setting" command opens the main frame's window for
// its camera, hides it, shows the same window again bound to the camera it is given, and is
// checked while the window shows.
TEST(DevFrameHosts, BlackBalanceCommandTogglesTheMainFramesSensorGainWindow) {
  FhWorld w;
  ASSERT_NE(w.bar, nullptr);
  int made = 0;
  CMainFrame::SensorGainWindowMaker() = [&made](CMainFrame&, CLuvexDoc* doc) {
    ++made;
    return std::make_unique<FhSensorGainWindow>(doc);
  };
  FhCameraDoc& doc = w.AddCamera(1);
  FhCameraDoc& other = w.AddCamera(2);
  w.OpenCameraWindow(doc);
  w.FrameCreated();
  auto checked = [&w] {
    CCmdUI ui(33198);
    w.camera->OnCmdMsg(33198, &ui);
    return ui.GetCheck();
  };
  EXPECT_EQ(checked(), 0);

  ASSERT_TRUE(w.camera->OnCmdMsg(33198, nullptr));
  ISensorGainWindow* window = w.frame->SensorGainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Document(), &doc);
  EXPECT_TRUE(window->Widget()->isVisible());
  EXPECT_EQ(checked(), 1);

  w.camera->OnCmdMsg(33198, nullptr);
  EXPECT_EQ(w.frame->SensorGainWindow(), window);
  EXPECT_FALSE(window->Widget()->isVisible());
  EXPECT_EQ(checked(), 0);

  CurrentDevFrameHosts().main->ShowBlackBalanceWindow(&other, true);
  EXPECT_EQ(w.frame->SensorGainWindow(), window);
  EXPECT_EQ(window->Document(), &other);
  EXPECT_TRUE(window->Widget()->isVisible());
  EXPECT_EQ(made, 1);

  w.frame->CloseSensorGainWindow();
  CMainFrame::SensorGainWindowMaker() = nullptr;
  w.camera.reset();
  doc.RemoveView(&w.view);
}

}  // namespace
}  // namespace cambar_test
