// The lens-control program (the sample lensctl) with a JD camera, driven as a user drives the
// program: the program named in the options, the camera opened with File > Open Camera,
// LensControl clicked in the camera list. The program talks to the camera's serial port through the lens-control link and
// is told "EXIT" when the camera goes.
#include <QCheckBox>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::road {
namespace {

constexpr int kLensControlButton = 1423;
constexpr auto kLensWait = std::chrono::seconds(20);

std::vector<std::string> ReportLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReportText(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

std::string LensReportText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "[" + line + "]";
  return text;
}

class JdLensControlRoad : public JdCameraRoad {
 protected:
  void TearDown() override {
    JdCameraRoad::TearDown();
    App().options.zelo.lensCtlCmdLine.clear();
  }
};

// The connection sends the lens-control mode "W" to the camera, which accepts it: LensControl
// can then be clicked and starts the program without sending the mode again. The program's
// INIT is answered OK, its AUX words go out of the camera's port and the port's replies come
// back to it; LensControl is greyed while it runs, and closing the camera tells it EXIT.
TEST_F(JdLensControlRoad, LensControlStartsTheProgramThatDrivesTheCamerasPortUntilTheCameraCloses) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const fs::path folder = FreshFolder("lens_control");
  const fs::path report = folder / "lens report.txt";
  App().options.zelo.lensCtlCmdLine = "\"" + (fs::path(bin) / "lensctl").string() + "\" --report \"" +
                                      report.string() + "\" --aux \"F1 Z2\"";
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(camera->ReceivedTexts("L_RS232C"), std::vector<std::string>{"W"});
  EXPECT_TRUE(doc->IsLensConfirmed());

  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  ASSERT_NE(list, nullptr);
  auto* button = qobject_cast<QCheckBox*>(list->Control(kLensControlButton));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(WaitFor([&] { return button->isEnabled(); }, std::chrono::seconds(5)))
      << "LensControl stays greyed with the program set and a confirmed JD camera";
  ASSERT_TRUE(button->isVisible());
  // Ticked while a JD camera has its lens control confirmed.
  EXPECT_TRUE(WaitFor([&] { return button->isChecked(); }, std::chrono::seconds(5)))
      << "LensControl is not ticked with a confirmed JD camera";
  // The program's words go to the camera chosen in the camera list: its row is clicked first.
  const int row = list->FindDocumentRow(doc, 0);
  ASSERT_GE(row, 0);
  CItemListCtrl* rows = list->List();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(row, 1)).center());
  ASSERT_EQ(list->GetSelectedDocument(), doc);
  QTest::mouseClick(button, Qt::LeftButton);

  EXPECT_TRUE(WaitFor([&] { return ReportLines(report).size() >= 4; }, std::chrono::seconds(20)))
      << LensReportText(ReportLines(report));
  // The camera's port echoes what it sends: each word comes back as the port's reply.
  EXPECT_EQ(ReportLines(report), (std::vector<std::string>{"started", "OK", "F1", "Z2"}));
  EXPECT_EQ(camera->ReceivedTexts("L_RS232C"), (std::vector<std::string>{"W", "F1", "Z2"}));
  EXPECT_TRUE(WaitFor([&] { return !button->isEnabled(); }, std::chrono::seconds(5)))
      << "LensControl can be clicked again while the program runs";
  // Still ticked, whatever the click did to the box itself.
  button->setChecked(false);
  EXPECT_TRUE(WaitFor([&] { return button->isChecked(); }, std::chrono::seconds(5)))
      << "LensControl does not follow its check rule";

  Manager().OnCloseAll();
  EXPECT_TRUE(WaitFor([&] { return !ReportLines(report).empty() && ReportLines(report).back() == "EXIT"; },
                      std::chrono::seconds(20)))
      << LensReportText(ReportLines(report));
  EXPECT_TRUE(WaitFor([&] { return !CZeloBar::IsExternalProgramRunning(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(WaitFor([&] { return !button->isChecked(); }, std::chrono::seconds(5)))
      << "LensControl stays ticked after the JD camera went";
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// The same program started with no camera row clicked in the camera list: its AUX command is
// answered "ERROR", nothing goes out of the camera's serial port, and the reason is in the error
// log.
TEST_F(JdLensControlRoad, AnAuxCommandWithNoCameraRowSelectedIsRefusedWithItsReasonInTheErrorLog) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const fs::path report = FreshFolder("lens_program") / "report.txt";
  App().options.zelo.lensCtlCmdLine =
      "\"" + (fs::path(bin) / "lensctl").string() + "\" --report \"" + report.string() + "\" --aux F1";
  const fs::path errorLog = ProgramRoot() / "prog" / "PelmoraError.log";
  const size_t logBefore = ReportText(errorLog).size();
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetSelectedDocument(), nullptr);
  auto* button = qobject_cast<QCheckBox*>(list->Control(kLensControlButton));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(WaitFor([&] { return button->isEnabled() && button->isVisible(); }, kLensWait));
  QTest::mouseClick(button, Qt::LeftButton);

  EXPECT_TRUE(WaitFor([&] { return ReportText(report) == "started\nOK\nERROR\n"; }, kLensWait)) << ReportText(report);
  EXPECT_EQ(camera->ReceivedTexts("L_RS232C"), std::vector<std::string>{"W"});
  const std::string logged = ReportText(errorLog).substr(logBefore);
  EXPECT_NE(logged.find("AUX \"F1\" not sent: no camera is selected in the camera list"), std::string::npos)
      << logged;

  Manager().OnCloseAll();
  EXPECT_TRUE(WaitFor([&] { return ReportText(report) == "started\nOK\nERROR\nEXIT\n"; }, kLensWait))
      << ReportText(report);
  EXPECT_TRUE(WaitFor([] { return !CZeloBar::IsExternalProgramRunning(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road
