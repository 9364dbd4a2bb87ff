// A DA-8 as the program opens it: its template makes the document, the DA-8 frame and view in
// the main frame, whose multi-camera bar is the program's own with the real V5 controller. On
// the QV camera stand-in it connects, its view shows the live images the bar hands over, its
// frame's VIEW / ARM and Trigger commands walk VIEW, ARM and REC back to READY, and the
// playback tool bar's slider takes the recording's block list. With several chips selected the
// view shows the bar's composed picture of the camera.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/Qv8ChildFrame.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/DocTemplate.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/DocViewJoin.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camdocs_test::QvPumpUntil;

constexpr uint64_t kDa8tRecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr uint64_t kDa8tModeAttention = 0x1;
constexpr int kDa8tLiveTickMs = 5;

class Da8ThroughTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    using camctl_test::CamCtlTestEnv;
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options camOptions;
    camOptions.family = v6cam::Family::V5;
    camOptions.deviceType = "qv8 ";
    camOptions.ttdbFolder = TVX_TTDB_DIR "/v5";
    camOptions.recording = v5cam::BuildQvFile;
    camera = std::make_unique<v6cam::V6Camera>(camOptions);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    CamCtlTestEnv::SetDword(camdocs_test::kQvServerKey, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(camdocs_test::kQvServerKey, "FindWait", camdocs_test::kQvFindWaitMs);

    auto& factories = controlBarFactories();
    savedPlayback = factories.playback;
    savedMultiCamera = factories.multiCamera;
    factories.playback = [](CMainFrame& frame) { return std::make_unique<CToolBarjd>(frame.Options()); };
    RegisterCameraBar();
    options.optionsPath = (std::filesystem::temp_directory_path() /
                           ("tvx-da8-template-" + std::to_string(getpid()) + ".ini")).string();
    manager = std::make_unique<CDocManager>();
    manager->RegisterStandardTemplates();
    manager->MakeCurrent();
    manager->SetOptions(&options);
    FillQvTemplateKinds();
    ASSERT_TRUE(RegisterZeloV5Documents(*manager));
    frame = std::make_unique<CMainFrame>(options);
    ASSERT_TRUE(frame->Create());
    AttachDocViewToMainFrame(*manager, *frame);
    bar = dynamic_cast<CZeloBar*>(frame->ZeloBar());
    ASSERT_NE(bar, nullptr);
    ctl = dynamic_cast<CZeloV5Ctl*>(bar->V5Ctl());
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(camdocs_test::kQvCommandTimeoutMs);
  }
  void TearDown() override {
    if (bar && doc) bar->UnregisterCameraDoc(doc);
    if (ctl) ctl->Manager()->Disconnect(0);
    QvPumpUntil([] { return false; }, 50);
    frame.reset();
    manager.reset();
    controlBarFactories().playback = savedPlayback;
    controlBarFactories().multiCamera = savedMultiCamera;
    camera.reset();
    std::error_code ignored;
    std::filesystem::remove(options.optionsPath, ignored);
  }
  // The camera tells the server of its new mode, and the server's mode event reaches the
  // document. The frame's commands go by the document's state, which those events set; the
  // server's own value runs ahead of them (it holds the new mode before the event telling of
  // it, and of the WAIT before it, is handled), so the wait is for both, and the document's
  // state is not overwritten from the server's value here.
  bool ReachMode(const std::string& mode) {
    camera->tt.RaiseHeadAttention(1, kDa8tModeAttention);
    return QvPumpUntil([&] { return doc->GetParamText(1502) == mode && doc->IsState(mode); });
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  AppOptions options;
  std::unique_ptr<CDocManager> manager;
  std::unique_ptr<CMainFrame> frame;
  CZeloBar* bar = nullptr;
  CZeloV5Ctl* ctl = nullptr;
  CQV8Doc* doc = nullptr;
  platform::window::MessageBoxScript boxes;
  std::function<std::unique_ptr<PlaybackBar>(CMainFrame&)> savedPlayback;
  std::function<std::unique_ptr<MultiCameraBar>(CMainFrame&)> savedMultiCamera;
};

TEST_F(Da8ThroughTemplate, OpensConnectsShowsLiveAndRecordsToTheSlider) {
  CDocTemplate* da8 = manager->GetTemplate(kTmplQV8);
  ASSERT_NE(da8, nullptr);
  doc = dynamic_cast<CQV8Doc*>(da8->OpenDocumentFile(std::string()));
  ASSERT_NE(doc, nullptr);
  auto* childFrame = dynamic_cast<CQV8ChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(childFrame, nullptr);
  ASSERT_FALSE(doc->Views().empty());
  auto* view = dynamic_cast<CQV8View*>(doc->Views().front());
  ASSERT_NE(view, nullptr);

  doc->m_nNode = 1;
  ASSERT_EQ(bar->RegisterCameraDoc(doc), 0);
  ASSERT_EQ(doc->m_pCamCtl, ctl);
  std::vector<CZeloV5Device> records;
  ASSERT_EQ(ctl->V5Manager().FindDevices(0, records), 1);
  ctl->V5Manager().ConnectDevices(records);
  ASSERT_TRUE(QvPumpUntil([this] { return doc->IsCameraConnected(); }));
  ASSERT_TRUE(QvPumpUntil([this] {
    doc->RefreshCameraState();
    return doc->IsStateReady();
  })) << doc->m_strState;
  // The frame's set-up after connection (the bar's connection completion only refreshes the
  // frames, so the test runs it as a connection pass would).
  ASSERT_EQ(childFrame->InitCameraFrame(), 1);
  EXPECT_TRUE(doc->IsSetUpComplete());

  // VIEW through the frame's command, with the live images the bar hands over shown.
  childFrame->OnViewArm();
  ASSERT_TRUE(ReachMode("VIEW"));
  QTimer liveTimer;
  liveTimer.setInterval(kDa8tLiveTickMs);
  // The bar's live polling tick with the DA-8 as the active document.
  QObject::connect(&liveTimer, &QTimer::timeout, [this] { bar->PollLiveImages(doc); });
  liveTimer.start();
  ASSERT_EQ(doc->SetLiveImage(true), 1);
  ASSERT_TRUE(QvPumpUntil([&] { return doc->GetFrameBitmap() != nullptr && view->control.Bitmap() != nullptr; }))
      << (doc->GetFrameBitmap() != nullptr) << " " << doc->m_nLiveWidth;
  liveTimer.stop();
  EXPECT_EQ(view->control.Bitmap()->bitCount(), 24);
  EXPECT_GT(view->lastFrameWidth, 0);
  doc->SetLiveImage(false);

  // ARM, then Trigger records.
  childFrame->OnViewArm();
  ASSERT_TRUE(ReachMode("ARM"));
  childFrame->OnTrigger();
  // The camera tells of its recording once it has made it, as a camera does (told before the
  // trigger has reached it, the document finds the memory still empty and hears no more).
  ASSERT_TRUE(QvPumpUntil([this] { return camera->tt.Blocks() > 0; }));
  camera->tt.RaiseHeadAttention(1, kDa8tRecordingAttention);
  ASSERT_TRUE(QvPumpUntil([this] { return !doc->IsMemoryEmpty(); }));
  ASSERT_TRUE(doc->WaitUntilReady());
  ASSERT_TRUE(ReachMode("READY"));
  ASSERT_TRUE(doc->RefreshBlockInfo());
  ASSERT_GT(doc->GetBlockList().GetCount(), 0);

  // READY: the frame hands the block list to the main frame's slider.
  childFrame->OnCameraModeChanged(1, 0);
  auto* toolBar = dynamic_cast<CToolBarjd*>(frame->ToolBar());
  ASSERT_NE(toolBar, nullptr);
  EXPECT_EQ(toolBar->Blocks().GetCount(), doc->GetBlockList().GetCount());
  EXPECT_EQ(toolBar->BlockMode(), doc->GetBlockList().kind);
}

// Several chips selected: the view shows a copy of the picture the bar composes in its layout
// display of the camera, at that picture's size, which the document reports too.
TEST_F(Da8ThroughTemplate, SeveralChipsShowTheBarsComposedPicture) {
  doc = dynamic_cast<CQV8Doc*>(manager->GetTemplate(kTmplQV8)->OpenDocumentFile(std::string()));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CQV8View*>(doc->Views().front());
  ASSERT_NE(view, nullptr);
  doc->m_tableEntry.devType = "qv8 ";
  doc->m_tableEntry.cid = "7";
  doc->m_chpSel = CChpSelParam(std::vector<int32_t>{1, 2});
  ASSERT_TRUE(doc->IsMultiChipSelect());
  int w = 0, h = 0;
  EXPECT_FALSE(doc->GetImageSize(&w, &h));  // nothing composed yet

  CTormavexJdTbl heads;
  CTormavexJdtblParam head;
  head.name = "Head";
  head.camNo = 1;
  heads.entries.push_back(head);
  bar->UpdateLayoutBitmap("qv8 ", "7", "1.24", doc->m_chpSel, heads);
  platform::gdi::Bitmap* composed = bar->GetLayoutBitmapHandle("qv8 ", "7");
  ASSERT_NE(composed, nullptr);
  ASSERT_TRUE(doc->GetImageSize(&w, &h));
  EXPECT_EQ(w, composed->width());
  EXPECT_EQ(h, composed->height());

  view->OnUpdate(nullptr, 0);
  platform::gdi::Bitmap* shown = view->control.Bitmap();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, composed);  // the bar may replace or drop its own picture at any time
  EXPECT_EQ(shown->width(), w);
  EXPECT_EQ(shown->height(), h);
  EXPECT_EQ(view->lastFrameWidth, w);
  bar->DeleteLayoutBitmaps();
  view->RedrawImage(false);  // the copy outlives the bar's picture
  doc = nullptr;  // never registered with the bar
}

}  // namespace
}  // namespace pelmora
