// A JD and a QV camera opened together with File > Open Camera: the JD camera's window sends
// VIEW and ARM to every connected camera, the QV camera as well as its own, as the other camera
// windows do. The cameras are the V3 stand-in and the V5 stand-in on loopback.
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <fstream>
#include <memory>

#include "common/ui/CustomMsgDlg.h"
#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraMenuItem = 32823;
constexpr uint16_t kQvCid = 5;
constexpr auto kModeWait = std::chrono::seconds(60);

CDevCtlDoc* DocOf(std::initializer_list<int> templates) {
  for (int t : templates)
    for (CDocument* d : Manager().GetTemplate(t)->Documents())
      if (auto* doc = dynamic_cast<CDevCtlDoc*>(d)) return doc;
  return nullptr;
}

class JdAndQvRoad : public JdCameraRoad {
 protected:
  void SetUp() override {
    // The JD camera of the JD road's fixture, on an address of its own.
    ASSERT_NO_FATAL_FAILURE(JdCameraRoad::SetUp());
    qv = std::make_unique<v6cam::V6Camera>(QvStandInOptions(kQvCid));
    qv->live.width = 320;
    qv->live.height = 240;
    ASSERT_TRUE(qv->Start()) << qv->Error();
    ASSERT_NO_FATAL_FAILURE(PointServerAt("SOFTWARE\\vey\\ZELO_V5", qv->SearchPort()));
    std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl")
        << "jd1," << address << ",jdt4,1\nqv1,127.0.0.1,qv5,5\n";
  }
  void TearDown() override {
    if (answering) answering->deleteLater();
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
    if (auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar())) bar->DisconnectAll();
    JdCameraRoad::TearDown();
    WaitFor([] { return DocOf({kTmplZelo, kTmplZeloV5, kTmplQV5}) == nullptr; }, std::chrono::seconds(20));
    EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
    qv.reset();
  }

  std::string States() const {
    std::string all;
    for (CDevCtlDoc* doc : {jdDoc, qvDoc})
      if (doc) all += " [" + doc->GetDisplayName() + " " + doc->m_strState + "]";
    return all;
  }

  // File > Open Camera: the selection lists both cameras, found and checked, and is answered OK
  // with the mouse; both windows open, connect and are READY. The two cameras expose with
  // different timings, so the connection ends with the program's timing report, which is read
  // and answered OK as a user would.
  void OpenBoth() {
    QPointer<QTimer> poll = new QTimer();
    poll->setInterval(10);
    auto selected = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [this, poll, selected] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* report = dynamic_cast<CCustomMsgDlg*>(modal); report && report->isVisible()) {
        timingReports.push_back(report->MessageEdit()->toPlainText().toStdString());
        EXPECT_TRUE(ClickButton(report, 1));
        return;
      }
      auto* select = dynamic_cast<CCameraSelect*>(modal);
      if (*selected || !select || !select->WasShown() || select->List()->rowCount() < 2) return;
      *selected = true;
      EXPECT_TRUE(ClickButton(select, 1));
    });
    poll->start();
    ASSERT_TRUE(ClickMenuItem(kOpenCameraMenuItem));
    ASSERT_TRUE(WaitFor([&] {
      jdDoc = DocOf({kTmplZelo});
      qvDoc = DocOf({kTmplZeloV5, kTmplQV5});
      for (CDevCtlDoc* doc : {jdDoc, qvDoc})
        if (!doc || !doc->IsCameraConnected() || !doc->IsStateReady()) return false;
      return Frame().isEnabled();
    }, kConnectionWait)) << States() << BoxTexts(boxes);
    answering = poll;
  }
  // Goes on answering the timing report (VIEW shows it again) until the test ends.
  QPointer<QTimer> answering;

  std::vector<std::string> timingReports;

  std::unique_ptr<v6cam::V6Camera> qv;
  CDevCtlDoc* jdDoc = nullptr;
  CDevCtlDoc* qvDoc = nullptr;
};

TEST_F(JdAndQvRoad, ViewAndArmFromTheJdWindowReachEveryCamera) {
  ASSERT_NO_FATAL_FAILURE(OpenBoth());
  QMdiArea* area = Frame().MdiArea();
  area->setActiveSubWindow(jdDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == jdDoc; }, std::chrono::seconds(30)));
  ASSERT_TRUE(WaitFor([] { return ClickBarButton(kViewArmButton); }, std::chrono::seconds(10)));
  ASSERT_TRUE(WaitFor([&] { return jdDoc->IsStateView() && qvDoc->IsStateView(); }, kModeWait)) << States()
                                                                                                 << BoxTexts(boxes);
  ASSERT_TRUE(WaitFor([] { return ClickBarButton(kViewArmButton); }, std::chrono::seconds(10)));
  ASSERT_TRUE(WaitFor([&] { return jdDoc->IsStateArm() && qvDoc->IsStateArm(); }, kModeWait)) << States()
                                                                                               << BoxTexts(boxes);
  // The only message is the timing report (the cameras expose with different timings: at the
  // connection's end, before VIEW and before ARM), and it names both cameras.
  std::vector<std::string> reports = timingReports;
  for (const auto& call : boxes.calls()) reports.push_back(call.text);
  for (const std::string& report : reports) {
    EXPECT_EQ(report.rfind("There are other cameras with different exposure timing.", 0), 0u) << report;
    EXPECT_NE(report.find("jd1"), std::string::npos) << report;
    EXPECT_NE(report.find("qv1"), std::string::npos) << report;
  }
}

}  // namespace
}  // namespace pelmora::road
