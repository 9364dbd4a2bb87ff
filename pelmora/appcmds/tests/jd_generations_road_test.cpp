// A JD camera opened together with cameras of the other generations with File > Open Camera:
// the JD camera's window sends VIEW and ARM to every connected camera, as the other camera
// windows do. The cameras are the stand-ins on loopback: the V3 stand-in beside a QV camera of
// the V5 stand-in, or beside a WK-1 of the V6 stand-in and the VOKA Eye stand-in.
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <fstream>
#include <memory>
#include <vector>

#include "common/ui/CustomMsgDlg.h"
#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraMenuItem = 32823;
constexpr uint16_t kQvCameraId = 5, kWkCameraId = 7;
constexpr auto kModeWait = std::chrono::seconds(60);

// The JD camera of the JD road's fixture, on an address of its own, with the cameras a test adds
// registered beside it (`table`: their rows of the camera table). A test points the server of
// its stand-in's family at the stand-in.
class JdWithOtherCamerasRoad : public JdCameraRoad {
 protected:
  void RegisterBesideJd(const std::string& table) {
    std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl") << "jd1," << address << ",jdt4,1\n" << table;
  }
  void TearDown() override {
    if (answering) answering->deleteLater();
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
    if (auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar())) bar->DisconnectAll();
    JdCameraRoad::TearDown();
    WaitFor([] { return CameraDocs().empty(); }, std::chrono::seconds(20));
    EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
  }

  std::string States() const {
    std::string all;
    for (CDevCtlDoc* doc : CameraDocs()) all += " [" + doc->GetDisplayName() + " " + doc->m_strState + "]";
    return all;
  }

  // File > Open Camera: the selection lists every camera, found and checked, and is answered OK
  // with the mouse; every window opens, connects and is READY (`docs` finds them, null while one
  // is missing). Cameras that expose with different timings end the connection with the
  // program's timing report, which is read and answered OK as a user would, here and whenever
  // it shows again until the test ends.
  void OpenAll(int rows, const std::function<std::vector<CDevCtlDoc*>()>& docs) {
    QPointer<QTimer> poll = new QTimer();
    poll->setInterval(10);
    auto selected = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [this, rows, selected] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* report = dynamic_cast<CCustomMsgDlg*>(modal); report && report->isVisible()) {
        timingReports.push_back(report->MessageEdit()->toPlainText().toStdString());
        EXPECT_TRUE(ClickButton(report, 1));
        return;
      }
      auto* select = dynamic_cast<CCameraSelect*>(modal);
      if (*selected || !select || !select->WasShown() || select->List()->rowCount() < rows) return;
      *selected = true;
      EXPECT_TRUE(ClickButton(select, 1));
    });
    poll->start();
    answering = poll;
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenCameraMenuItem));
    ASSERT_TRUE(WaitFor([&] {
      for (CDevCtlDoc* doc : docs())
        if (!doc || !doc->IsCameraConnected() || !doc->IsStateReady()) return false;
      return Frame().isEnabled();
    }, kConnectionWait)) << States() << BoxTexts(boxes);
  }

  // The JD camera's window brought to the front, then its View/ARM button pressed twice: VIEW,
  // then ARM, each reaching every camera (`reached` also asks the stand-ins).
  void ViewAndArmFromTheJdWindow(const std::vector<CDevCtlDoc*>& docs,
                                 const std::function<bool(const std::string& mode)>& reached) {
    CZeloDoc* jd = JdDoc();
    ASSERT_NE(jd, nullptr);
    Frame().MdiArea()->setActiveSubWindow(jd->GetViewFrame());
    ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == jd; }, std::chrono::seconds(30)));
    for (const std::string mode : {"VIEW", "ARM"}) {
      SCOPED_TRACE(mode);
      ASSERT_TRUE(ClickBarButton(kViewArmButton, mode + " of every camera"));
      ASSERT_TRUE(WaitFor([&] {
        for (CDevCtlDoc* doc : docs)
          if (doc->m_strState != mode) return false;
        return reached(mode);
      }, kModeWait)) << States() << BoxTexts(boxes);
    }
  }

  // The only message is the timing report (at the connection's end, before VIEW and before ARM)
  // and it names every camera.
  void ExpectOnlyTimingReports(const std::vector<std::string>& names) {
    std::vector<std::string> reports = timingReports;
    for (const auto& call : boxes.calls()) reports.push_back(call.text);
    for (const std::string& report : reports) {
      EXPECT_EQ(report.rfind("There are other cameras with different exposure timing.", 0), 0u) << report;
      for (const std::string& name : names) EXPECT_NE(report.find(name), std::string::npos) << report;
    }
  }

  // A QV or WK stand-in beside the JD camera, sending 320 x 240 live pictures, with the server
  // of its family searching its port.
  void StartV6FamilyStandIn(std::unique_ptr<v6cam::V6Camera>& camera, const v6cam::Options& options,
                            const char* serverKey) {
    camera = std::make_unique<v6cam::V6Camera>(options);
    camera->live.width = 320;
    camera->live.height = 240;
    ASSERT_TRUE(camera->Start()) << camera->Error();
    ASSERT_NO_FATAL_FAILURE(PointServerAt(serverKey, camera->SearchPort()));
  }

  QPointer<QTimer> answering;
  std::vector<std::string> timingReports;
};

class JdAndQvRoad : public JdWithOtherCamerasRoad {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(JdWithOtherCamerasRoad::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartV6FamilyStandIn(qv, QvStandInOptions(kQvCameraId), "SOFTWARE\\vey\\ZELO_V5"));
    RegisterBesideJd("qv1,127.0.0.1,qv5,5\n");
  }
  void TearDown() override {
    JdWithOtherCamerasRoad::TearDown();
    qv.reset();
  }

  std::unique_ptr<v6cam::V6Camera> qv;
};

TEST_F(JdAndQvRoad, ViewAndArmFromTheJdWindowReachEveryCamera) {
  const auto docs = [] {
    return std::vector<CDevCtlDoc*>{CameraDocOf({kTmplZelo}), CameraDocOf({kTmplZeloV5, kTmplQV5})};
  };
  ASSERT_NO_FATAL_FAILURE(OpenAll(2, docs));
  ASSERT_NO_FATAL_FAILURE(ViewAndArmFromTheJdWindow(docs(), [](const std::string&) { return true; }));
  ExpectOnlyTimingReports({"jd1", "qv1"});
}

// A WK-1 (found by its search) and a registered VOKA Eye camera beside the JD camera: three
// generations of camera control at once.
class JdWkAndVokaRoad : public JdWithOtherCamerasRoad {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(JdWithOtherCamerasRoad::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartV6FamilyStandIn(wk, WkStandInOptions(kWkCameraId), "SOFTWARE\\vey\\ZELO_V6"));
    ASSERT_NO_FATAL_FAILURE(StartVokaStandIn(voka, 0x65, FreshFolder("JdWkAndVokaRoad"), gainFile))
        << BoxTexts(boxes);
    boxes.clear();
    RegisterBesideJd("voka1," + voka.Address() + ",voka,1\n");
  }
  void TearDown() override {
    JdWithOtherCamerasRoad::TearDown();
    if (!gainFile.empty()) fs::remove(gainFile);
    wk.reset();
  }

  // The VOKA Eye camera's status word has `bit` set.
  bool VokaShows(uint16_t bit) {
    uint32_t status = 0;
    return voka.model().Read(vokacam::Codes::kCameraState, status) && (status & bit) != 0;
  }

  std::unique_ptr<v6cam::V6Camera> wk;
  vokacam::VokaCamera voka;
  std::string gainFile;
};

TEST_F(JdWkAndVokaRoad, ViewAndArmFromTheJdWindowReachEveryCamera) {
  const auto docs = [] {
    return std::vector<CDevCtlDoc*>{CameraDocOf({kTmplZelo}), CameraDocOf({kTmplWK1}), CameraDocOf({kTmplV4})};
  };
  ASSERT_NO_FATAL_FAILURE(OpenAll(3, docs));
  EXPECT_EQ(CameraDocs().size(), 3u) << States();
  ASSERT_NO_FATAL_FAILURE(ViewAndArmFromTheJdWindow(docs(), [this](const std::string& mode) {
    const bool view = mode == "VIEW";
    return camera->Commands().Mode() == mode && wk->tt.Value("L_MODE") == mode &&
           VokaShows(view ? vokacam::StatusBits::kView : vokacam::StatusBits::kArmed);
  }));
  // The JD and the WK camera expose with different timings (the VOKA Eye camera has no timing
  // of its own and is not listed).
  ExpectOnlyTimingReports({"jd1", "wk1"});
}

}  // namespace
}  // namespace pelmora::road
