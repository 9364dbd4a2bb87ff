// The windows of a QV, a WK and a VOKA Eye camera, opened together through File > Open Camera
// from their stand-ins on loopback: each is a visible window of the main area, titled with its
// camera's name, and in VIEW the live picture of the camera in front is drawn inside it.
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <fstream>
#include <set>
#include <memory>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"
#include "qvutility/core/VokaWhiteBalance.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraCommand = 32823;
constexpr int kViewArmCommand = 1042;
constexpr uint16_t kQvCid = 5, kWkCid = 7;
constexpr auto kConnectLimit = std::chrono::seconds(150);
constexpr auto kStepLimit = std::chrono::seconds(30);

void PointServerAt(const char* key, uint16_t port) {
  namespace reg = platform::registry;
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, key, k), reg::kSuccess);
  ASSERT_EQ(k.setDword("FindUDPPort", port), reg::kSuccess);
  ASSERT_EQ(k.setDword("FindWait", 300), reg::kSuccess);
}

CDevCtlDoc* CameraDocOf(std::initializer_list<int> templates) {
  for (int t : templates)
    for (CDocument* d : Manager().GetTemplate(t)->Documents())
      if (auto* doc = dynamic_cast<CDevCtlDoc*>(d)) return doc;
  return nullptr;
}

// The number of different colours inside a part of an image: a flat background gives one or
// two, a camera's live picture many.
size_t ColoursIn(const QImage& image, const QRect& part) {
  std::set<QRgb> colours;
  const QRect inside = part & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); y += 2)
    for (int x = inside.left(); x <= inside.right(); x += 2) colours.insert(image.pixel(x, y));
  return colours.size();
}

class CameraWindowsRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder("CameraWindowsRoad");
    v6cam::Options qvOptions;
    qvOptions.family = v6cam::Family::V5;
    qvOptions.deviceType = "qv5 ";
    qvOptions.cameraId = kQvCid;
    qvOptions.recording = v5cam::BuildQvFile;
    qvOptions.ttdbFolder = (ProgramRoot() / "prog" / "ttdb" / "v5").string();
    qv = std::make_unique<v6cam::V6Camera>(qvOptions);
    v6cam::Options wkOptions;
    wkOptions.deviceType = "wk1 ";
    wkOptions.cameraId = kWkCid;
    wkOptions.ttdbFolder = (ProgramRoot() / "prog" / "ttdb").string();
    wk = std::make_unique<v6cam::V6Camera>(wkOptions);
    for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) {
      camera->live.width = 320;
      camera->live.height = 240;
      ASSERT_TRUE(camera->Start()) << camera->Error();
    }
    PointServerAt("SOFTWARE\\vey\\ZELO_V5", qv->SearchPort());
    PointServerAt("SOFTWARE\\vey\\ZELO_V6", wk->SearchPort());
    std::string error;
    // A camera address of this road's own: the white-balance file the initial setting writes
    // beside the controller is named by it, so road programs running at once never remove
    // each other's.
    voka.model().SetMac({0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x63});
    ASSERT_TRUE(voka.Start(&error)) << error;
    qvutility::CVokaWBSetting setting((folder / "QVUtility.ini").string());
    const qvutility::CVokaWBSetting::Outcome done = setting.Run(voka.Address());
    ASSERT_TRUE(done.done);
    gainFile = done.file;
    boxes.clear();
    std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl")
        << "qv1,127.0.0.1,qv5,5\nvoka1," << voka.Address() << ",voka,1\n";
  }

  void TearDown() override {
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
    if (!gainFile.empty()) fs::remove(gainFile);
    Manager().OnCloseAll();
    if (auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar())) bar->DisconnectAll();
    EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
    QApplication::processEvents();
  }

  void OpenAllCameras() {
    QPointer<QTimer> poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll] {
      auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
      if (!select || !select->WasShown() || select->List()->rowCount() < 3) return;
      poll->stop();
      poll->deleteLater();
      EXPECT_TRUE(ClickButton(select, 1));
    });
    poll->start();
    ASSERT_TRUE(ClickMenuItem(kOpenCameraCommand));
    ASSERT_TRUE(WaitFor([&] {
      qvDoc = CameraDocOf({kTmplZeloV5, kTmplQV5, kTmplQV8, kTmplQV2});
      wkDoc = CameraDocOf({kTmplWK1});
      vokaDoc = CameraDocOf({kTmplV4});
      for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc})
        if (!doc || !doc->IsCameraConnected() || !doc->IsStateReady()) return false;
      return Frame().isEnabled();
    }, kConnectLimit));
    if (poll) poll->deleteLater();
  }

  platform::window::MessageBoxScript boxes;
  fs::path folder;
  std::string gainFile;
  std::unique_ptr<v6cam::V6Camera> qv, wk;
  vokacam::VokaCamera voka;
  CDevCtlDoc* qvDoc = nullptr;
  CDevCtlDoc* wkDoc = nullptr;
  CDevCtlDoc* vokaDoc = nullptr;
};

TEST_F(CameraWindowsRoad, EachCameraWindowIsShownInTheMainAreaWithItsLivePicture) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
  // The end of the connection set up every camera's window.
  for (CDevCtlDoc* doc : {qvDoc, wkDoc}) {
    auto* v5 = dynamic_cast<CZeloV5Doc*>(doc);
    ASSERT_NE(v5, nullptr);
    EXPECT_TRUE(v5->IsSetUpComplete()) << doc->GetDisplayName();
  }
  auto* vokaWindow = dynamic_cast<CV4ChildFrame*>(vokaDoc->GetViewFrame());
  ASSERT_NE(vokaWindow, nullptr);
  EXPECT_TRUE(vokaWindow->IsAttached());
  QMdiArea* area = Frame().MdiArea();
  // VIEW of the WK camera's window puts every camera into VIEW.
  area->setActiveSubWindow(wkDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == wkDoc; }, kStepLimit));
  ASSERT_TRUE(ClickMenuItem(kViewArmCommand));
  ASSERT_TRUE(WaitFor([&] {
    for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc})
      if (!doc->IsStateView()) return false;
    return true;
  }, kStepLimit)) << qvDoc->m_strState << " " << wkDoc->m_strState << " " << vokaDoc->m_strState;
  for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc}) {
    SCOPED_TRACE(doc->GetDisplayName());
    CLuvexChildFrame* window = doc->GetViewFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(area->subWindowList().contains(window));
    EXPECT_EQ(window->windowTitle().indexOf(QString::fromStdString(doc->GetDisplayName())), 0)
        << window->windowTitle().toStdString();
    // Brought to the front as a click in the camera list brings it: it fills the main area.
    area->setActiveSubWindow(window);
    ASSERT_TRUE(WaitFor([&] { return area->activeSubWindow() == window && window->isVisible(); }, kStepLimit));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->geometry().contains(area->viewport()->rect().center()))
        << window->geometry().width() << "x" << window->geometry().height();
    // The camera in front is asked for its live images, also the one whose window did not
    // start VIEW, and its live picture lies inside its window as the main area is drawn.
    if (v6cam::V6Camera* standIn = doc == qvDoc ? qv.get() : doc == wkDoc ? wk.get() : nullptr) {
      const int before = standIn->live.images;
      EXPECT_TRUE(WaitFor([&] { return standIn->live.images > before + 2; }, kStepLimit))
          << "no live images asked of the camera in front";
    }
    EXPECT_TRUE(WaitFor([&] {
      const QImage shown = area->viewport()->grab().toImage();
      return ColoursIn(shown, window->geometry()) > 32;
    }, kStepLimit)) << "no live picture in the window";
    ScreenshotOfProgram("camera_windows_" + doc->GetBaseName() + ".png");
  }
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

}  // namespace
}  // namespace pelmora::road
