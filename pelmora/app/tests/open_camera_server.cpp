// Open Camera as the program runs it, against a QV camera stand-in (the V5 server) and a WK
// camera stand-in (the V6 server) answering the search on loopback: both searches find their
// camera, the "Attach the camera" selection lists both and is answered OK, a document of each
// camera's template opens and the control bar connects both cameras. The BB/SensorGain window
// of the main frame then follows the active WK-1 camera and passes over the QV one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/app/wiring/OpenCameraProgram.h"
#include "pelmora/app/wiring/SensorGainProgram.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/DocViewJoin.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr const char* kOpenCamQvKey = "SOFTWARE\\VEY\\ZELO_V5";
constexpr const char* kOpenCamWkKey = "SOFTWARE\\VEY\\ZELO_V6";
constexpr uint32_t kOpenCamFindWaitMs = 200;
constexpr uint32_t kOpenCamCommandTimeoutMs = 5000;
constexpr int kOpenCamWaitMs = 30000;
constexpr int kOpenCamPollMs = 10;
// A little past the control bar's QV search time-out (10 s).
constexpr int kOpenCamPastSearchTimeoutMs = 11000;
constexpr uint16_t kOpenCamQvCid = 31;
constexpr uint16_t kOpenCamWkCid = 21;

bool OpenCamPumpUntil(const std::function<bool()>& done, int limitMs = kOpenCamWaitMs) {
  for (int waited = 0; waited < limitMs; waited += kOpenCamPollMs) {
    if (done()) return true;
    QApplication::processEvents(QEventLoop::AllEvents, kOpenCamPollMs);
    ::usleep(kOpenCamPollMs * 1000);
  }
  return done();
}

class OpenCameraOnStandIns : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options qvOptions;
    qvOptions.family = v6cam::Family::V5;
    qvOptions.deviceType = "qv8 ";
    qvOptions.cameraId = kOpenCamQvCid;
    qvOptions.ttdbFolder = TVX_TTDB_DIR "/v5";
    qvOptions.recording = v5cam::BuildQvFile;
    qvCamera = std::make_unique<v6cam::V6Camera>(qvOptions);
    ASSERT_TRUE(qvCamera->Start()) << qvCamera->Error();
    v6cam::Options wkOptions;
    wkOptions.deviceType = "wk1 ";
    wkOptions.cameraId = kOpenCamWkCid;
    wkOptions.ttdbFolder = TVX_TTDB_DIR;
    wkCamera = std::make_unique<v6cam::V6Camera>(wkOptions);
    ASSERT_TRUE(wkCamera->Start()) << wkCamera->Error();
    CamCtlTestEnv::SetDword(kOpenCamQvKey, "FindUDPPort", qvCamera->SearchPort());
    CamCtlTestEnv::SetDword(kOpenCamQvKey, "FindWait", kOpenCamFindWaitMs);
    CamCtlTestEnv::SetDword(kOpenCamWkKey, "FindUDPPort", wkCamera->SearchPort());
    CamCtlTestEnv::SetDword(kOpenCamWkKey, "FindWait", kOpenCamFindWaitMs);

    // The camera table the selection reads: the QV camera and one that is not found (a single
    // registered camera found would be chosen without showing the selection). WK cameras are
    // known from their search only.
    folder = CamCtlTestEnv::Get().Folder("shell-open-camera") + "/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "TORMAVEX.tbl") << "QV-A,127.0.0.1,qv8,31\nQV-GONE,10.255.255.1,qv5,77\n";

    auto& factories = controlBarFactories();
    savedPlayback = factories.playback;
    savedMultiCamera = factories.multiCamera;
    factories.playback = [](CMainFrame& frame) { return std::make_unique<CToolBarjd>(frame.Options()); };
    savedServices = shellServices();
    RegisterCameraBar();
    OpenCameraProgramHooks hooks;
    hooks.checkNetwork = [] { return true; };
    hooks.settings = [this] {
      CamSelSettings s;
      s.programFolder = folder;
      s.cameraTablePath = folder + "TORMAVEX.tbl";
      return s;
    };
    // The selection is answered OK once it shows; its rows are noted first.
    hooks.prepareSelection = [this](CCameraSelect& dialog) {
      auto* poll = new QTimer(&dialog);
      QObject::connect(poll, &QTimer::timeout, &dialog, [this, &dialog] {
        if (!dialog.WasShown()) return;
        for (const CTormavexJdtblParam& e : dialog.Merged().entries) listed.push_back(e.name + "|" + e.devType);
        dialog.OnOK();
      });
      poll->start(kOpenCamPollMs);
    };
    RegisterOpenCamera(hooks);
    RegisterSensorGainWindow([this]() -> AppOptions& { return options; });
    options.optionsPath = folder + "Pelmora.ini";
    manager = std::make_unique<CDocManager>();
    manager->RegisterStandardTemplates();
    manager->MakeCurrent();
    manager->SetOptions(&options);
    // The frame finds the active document through the program's document side.
    shellServices().documents = std::shared_ptr<IDocumentOpener>(std::shared_ptr<void>(), manager.get());
    FillQvTemplateKinds();
    ASSERT_TRUE(RegisterZeloV5Documents(*manager));
    ASSERT_TRUE(RegisterWK1Documents(*manager));
    frame = std::make_unique<CMainFrame>(options);
    ASSERT_TRUE(frame->Create());
    frame->show();
    AttachDocViewToMainFrame(*manager, *frame);
    program = &AttachOpenCamera(*frame, *manager, hooks);
    bar = dynamic_cast<CZeloBar*>(frame->ZeloBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->V5Ctl(), nullptr);
    ASSERT_NE(bar->V6Ctl(), nullptr);
    bar->V5Ctl()->SetCommandTimeout(kOpenCamCommandTimeoutMs);
    bar->V6Ctl()->SetCommandTimeout(kOpenCamCommandTimeoutMs);
  }

  void TearDown() override {
    if (bar) {
      for (CDocTemplate* t : {manager->GetTemplate(kTmplQV8), manager->GetTemplate(kTmplWK1)})
        for (CDocument* d : t->Documents()) bar->UnregisterCameraDoc(dynamic_cast<CDevCtlDoc*>(d));
      if (bar->V5Ctl() && bar->V5Ctl()->Manager()) bar->V5Ctl()->Manager()->Disconnect(0);
      if (bar->V6Ctl() && bar->V6Ctl()->Manager()) bar->V6Ctl()->Manager()->Disconnect(0);
    }
    OpenCamPumpUntil([] { return false; }, 50);
    frame.reset();
    manager.reset();
    CMainFrame::SensorGainWindowMaker() = nullptr;
    shellServices() = savedServices;
    controlBarFactories().playback = savedPlayback;
    controlBarFactories().multiCamera = savedMultiCamera;
    qvCamera.reset();
    wkCamera.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string BoxTexts() const {
    std::string all;
    for (const auto& call : boxes.calls()) all += "[" + call.text + "]";
    return all;
  }
  // The unsaved-camera-data questions shown so far that listed the segments line.
  size_t UnsavedQuestions(const std::string& line) const {
    const auto calls = boxes.calls();
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&line](const auto& call) {
      return call.text.find(line) != std::string::npos;
    }));
  }
  CDevCtlDoc* OnlyDoc(int templateIndex) const {
    const std::vector<CDocument*> docs = manager->GetTemplate(templateIndex)->Documents();
    return docs.size() == 1 ? dynamic_cast<CDevCtlDoc*>(docs.front()) : nullptr;
  }
  std::string StateOf(int templateIndex) const {
    const CDevCtlDoc* doc = OnlyDoc(templateIndex);
    return doc ? doc->m_strState : "-";
  }

  std::unique_ptr<v6cam::V6Camera> qvCamera, wkCamera;
  std::string folder;
  AppOptions options;
  std::unique_ptr<CDocManager> manager;
  std::unique_ptr<CMainFrame> frame;
  COpenCameraProgram* program = nullptr;
  CZeloBar* bar = nullptr;
  std::vector<std::string> listed;
  platform::window::MessageBoxScript boxes;
  ShellServices savedServices;
  std::function<std::unique_ptr<PlaybackBar>(CMainFrame&)> savedPlayback;
  std::function<std::unique_ptr<MultiCameraBar>(CMainFrame&)> savedMultiCamera;
};

TEST_F(OpenCameraOnStandIns, BothCamerasAreFoundChosenOpenedByTemplateAndConnected) {
  program->Search().OnOpenCamera();
  ASSERT_TRUE(OpenCamPumpUntil([this] { return OnlyDoc(kTmplQV8) && OnlyDoc(kTmplWK1); }))
      << "listed " << listed.size() << ", v5 " << program->Search().FoundV5().size() << ", v6 "
      << program->Search().FoundV6().size() << ", running " << program->Search().SearchRunning() << ", result "
      << program->Search().SearchResult() << ", boxes " << BoxTexts();

  // Both found lists reached the selection, which listed both registered cameras.
  ASSERT_EQ(program->Search().FoundV5().size(), 1u);
  EXPECT_EQ(program->Search().FoundV5()[0].cameraId, kOpenCamQvCid);
  EXPECT_EQ(program->Search().FoundV5()[0].deviceType, "qv8 ");
  ASSERT_EQ(program->Search().FoundV6().size(), 1u);
  EXPECT_EQ(program->Search().FoundV6()[0].cameraId, kOpenCamWkCid);
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const std::string& row) { return row.starts_with("QV-A|"); }), 1);

  // One document of each camera's template, for its own camera.
  CDevCtlDoc* qv = OnlyDoc(kTmplQV8);
  CDevCtlDoc* wk = OnlyDoc(kTmplWK1);
  ASSERT_NE(dynamic_cast<CQV8Doc*>(qv), nullptr);
  EXPECT_EQ(dynamic_cast<CWK1Doc*>(qv), nullptr);
  ASSERT_NE(dynamic_cast<CWK1Doc*>(wk), nullptr);
  EXPECT_EQ(qv->m_tableEntry.name, "QV-A");
  EXPECT_EQ(wk->m_tableEntry.devType.substr(0, 3), "wk1");
  EXPECT_EQ(wk->m_tableEntry.cid, std::to_string(kOpenCamWkCid));
  EXPECT_EQ(qv->m_tableEntry.ipAddress, "127.0.0.1");
  // The registered camera that was not found is not opened.
  EXPECT_TRUE(manager->GetTemplate(kTmplZeloV5)->Documents().empty());

  // The bar connected both cameras and ended the connection: the main frame, off while the
  // cameras connect, takes input again (each camera reports itself connected before that).
  EXPECT_TRUE(OpenCamPumpUntil([qv, wk] { return qv->IsCameraConnected() && wk->IsCameraConnected(); }))
      << "qv " << qv->m_strState << ", wk " << wk->m_strState;
  EXPECT_TRUE(OpenCamPumpUntil([this] { return frame->isEnabled(); }));
  EXPECT_EQ(bar->FindQvDoc(qv->m_nNode), qv);
  EXPECT_EQ(bar->FindWkDoc(wk->m_nNode), wk);
  EXPECT_FALSE(program->Search().SearchRunning());
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(std::string(out) + "/open_camera_qv_and_wk.png")));
  }

  // The BB/SensorGain window follows the active WK-1 camera and passes over the QV camera. A
  // camera's window takes the activation once it takes input (a window still off while its
  // camera finishes its connection takes none, as it takes no click).
  auto activate = [this](CDevCtlDoc* doc) {
    return OpenCamPumpUntil([this, doc] {
      frame->MdiArea()->setActiveSubWindow(doc->GetViewFrame());
      return frame->MdiArea()->activeSubWindow() == doc->GetViewFrame();
    });
  };
  ASSERT_TRUE(activate(qv));
  ASSERT_NE(frame->OpenSensorGainWindow(), nullptr);
  ISensorGainWindow* window = frame->SensorGainWindow();
  EXPECT_EQ(window->Document(), nullptr);
  EXPECT_TRUE(window->Widget()->isVisible());
  ASSERT_TRUE(activate(wk));
  EXPECT_EQ(window->Document(), wk);
  ASSERT_TRUE(activate(qv));
  EXPECT_EQ(window->Document(), wk);
  QWidget* gain = window->Widget()->findChild<QWidget*>("id2089");
  ASSERT_NE(gain, nullptr);
  frame->EnableSensorGainItem(false, 2089);
  EXPECT_FALSE(gain->isEnabledTo(window->Widget()));
  frame->EnableSensorGainItem(true, 2089);
  EXPECT_TRUE(gain->isEnabledTo(window->Widget()));
  frame->CloseSensorGainWindow();
  EXPECT_EQ(frame->SensorGainWindow(), nullptr);
  // The bar's request after a VOKA Eye camera connected opens the window for the camera it
  // names; a window already open is only brought up, still bound to its camera.
  ASSERT_TRUE(bar->openSensorGainWindow);
  bar->openSensorGainWindow(*wk);
  ISensorGainWindow* opened = frame->SensorGainWindow();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Document(), wk);
  EXPECT_TRUE(opened->Widget()->isVisible());
  // It stands at the windows' area's top right corner, over no camera's picture in the middle,
  // and stays usable (its close box too) while the main window is disabled.
  QWidget* area = frame->MdiArea();
  const QRect placed = opened->Widget()->frameGeometry();
  EXPECT_FALSE(placed.contains(area->mapToGlobal(area->rect().center()))) << "over the middle of the pictures";
  EXPECT_LE(std::abs(placed.right() - area->mapToGlobal(area->rect().topRight()).x()), 20) << "not at the right";
  frame->setEnabled(false);
  EXPECT_TRUE(OpenCamPumpUntil([&] { return opened->Widget()->isEnabled(); })) << "disabled with the main window";
  opened->Widget()->close();
  EXPECT_FALSE(opened->Widget()->isVisible()) << "its close box does not close it";
  frame->setEnabled(true);
  bar->openSensorGainWindow(*wk);
  EXPECT_TRUE(opened->Widget()->isVisible());
  bar->openSensorGainWindow(*qv);
  EXPECT_EQ(frame->SensorGainWindow(), opened);
  EXPECT_EQ(opened->Document(), wk);
  frame->CloseSensorGainWindow();

  // The QV search ended at once (the stand-in's camera has no head to inquire): the search's
  // time-out went with it and does not end the QV camera's connection when it would have run out.
  OpenCamPumpUntil([] { return false; }, kOpenCamPastSearchTimeoutMs);
  EXPECT_TRUE(qv->IsCameraConnected()) << qv->m_strState;
  EXPECT_TRUE(wk->IsCameraConnected()) << wk->m_strState;
}

// Open Camera while cameras are connected: the bar closes them first, the search starts only
// when they have gone, and the chosen cameras open and connect again in new documents.
TEST_F(OpenCameraOnStandIns, ConnectedCamerasAreClosedBeforeTheSearchStarts) {
  program->Search().OnOpenCamera();
  ASSERT_TRUE(OpenCamPumpUntil([this] {
    CDevCtlDoc* qv = OnlyDoc(kTmplQV8);
    CDevCtlDoc* wk = OnlyDoc(kTmplWK1);
    return qv && wk && qv->IsCameraConnected() && wk->IsCameraConnected() && bar->HasConnectedCameras();
  })) << BoxTexts();
  ASSERT_EQ(listed.size(), 2u);
  // The BB/SensorGain window bound to the WK-1 camera goes with its document.
  ASSERT_NE(frame->OpenSensorGainWindow(OnlyDoc(kTmplWK1)), nullptr);

  program->Search().OnOpenCamera();
  EXPECT_TRUE(program->Search().SelectionPending());
  EXPECT_FALSE(program->Search().SearchRunning());
  EXPECT_EQ(listed.size(), 2u);  // no search before the cameras have gone
  ASSERT_TRUE(OpenCamPumpUntil([this] { return listed.size() == 4; })) << BoxTexts();
  EXPECT_FALSE(program->Search().SelectionPending());
  EXPECT_EQ(frame->SensorGainWindow(), nullptr);
  ASSERT_EQ(program->Search().FoundV5().size(), 1u);
  ASSERT_EQ(program->Search().FoundV6().size(), 1u);
  EXPECT_TRUE(OpenCamPumpUntil([this] {
    CDevCtlDoc* qv = OnlyDoc(kTmplQV8);
    CDevCtlDoc* wk = OnlyDoc(kTmplWK1);
    return qv && wk && qv->IsCameraConnected() && wk->IsCameraConnected();
  })) << BoxTexts();
}

// The user's OK to Open Camera's question about unsaved camera data covers that Open Camera
// only, with no camera connected and with connected cameras closed before the search: once the
// chosen cameras are open again, the next exit, Close All or detach asks about what is unsaved
// then.
TEST_F(OpenCameraOnStandIns, AnOkToTheUnsavedDataQuestionCoversThatOpenCameraOnly) {
  auto* commands = dynamic_cast<CMainFrameCommands*>(manager->MainFrameCommands());
  ASSERT_NE(commands, nullptr);
  const std::string line = "QV-A,1 2";
  options.option.imgProtect = 1;
  commands->unsavedCameraSegments = [line] { return std::vector<std::string>{line}; };
  manager->checkUnsavedCameraData = [commands] { return commands->CheckUnsavedCameraData() != 0; };
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "cameras connected" : "no camera connected");
    ASSERT_EQ(bar->HasConnectedCameras(), connected);
    const size_t asked = UnsavedQuestions(line);
    const size_t rows = listed.size();
    boxes.answer(platform::window::IDOK);
    program->Search().OnOpenCamera();
    ASSERT_EQ(UnsavedQuestions(line), asked + 1);
    ASSERT_TRUE(OpenCamPumpUntil([this, rows] {
      CDevCtlDoc* qv = OnlyDoc(kTmplQV8);
      CDevCtlDoc* wk = OnlyDoc(kTmplWK1);
      return listed.size() == rows + 2 && qv && wk && qv->IsCameraConnected() && wk->IsCameraConnected() &&
             bar->HasConnectedCameras();
    })) << "listed " << listed.size() << " of " << rows + 2 << ", qv " << StateOf(kTmplQV8) << ", wk "
        << StateOf(kTmplWK1) << ", pending " << program->Search().SelectionPending() << ", running "
        << program->Search().SearchRunning() << ", boxes " << BoxTexts();
    EXPECT_FALSE(frame->closeCheckAcknowledged);
    boxes.answer(platform::window::IDCANCEL);
    EXPECT_EQ(commands->CheckUnsavedCameraData(), 1) << "the next question is asked";
    EXPECT_EQ(UnsavedQuestions(line), asked + 2);
  }
}

// The automatic sequence's cameras at start-up open in documents of their templates without a
// selection and go to the control bar.
TEST_F(OpenCameraOnStandIns, AutoSequenceCamerasOpenWithoutASelection) {
  ASSERT_NE(shellServices().autoSequence, nullptr);
  CAutoConnectParam sequence;
  sequence.entries.resize(2);
  const char* items[2][5] = {{"QV-A", "127.0.0.1", "31", "qv8 ", ""}, {"WK-A", "127.0.0.1", "21", "wk1 ", ""}};
  for (size_t i = 0; i < 2; ++i)
    for (int item = 0; item < 5; ++item) sequence.entries[i].SetItem(item, items[i][item]);
  shellServices().autoSequence->ConnectCameras(sequence);

  CDevCtlDoc* qv = OnlyDoc(kTmplQV8);
  CDevCtlDoc* wk = OnlyDoc(kTmplWK1);
  ASSERT_NE(qv, nullptr);
  ASSERT_NE(wk, nullptr);
  EXPECT_EQ(qv->m_tableEntry.name, "QV-A");
  EXPECT_EQ(wk->m_tableEntry.cid, "21");
  EXPECT_TRUE(listed.empty());  // no selection was shown
  EXPECT_EQ(bar->FindQvDoc(qv->m_nNode), qv);
  EXPECT_EQ(bar->FindWkDoc(wk->m_nNode), wk);
}

}  // namespace
}  // namespace pelmora
