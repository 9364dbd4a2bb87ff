// The image-intensifier tool bar of a JD camera window with the V3 stand-in, used with the mouse
// as a user uses it while a recorded file's window is open beside the camera's.
#include <QAbstractButton>
#include <QTreeWidget>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/setdlg/IIPropertyDlg.h"
#include "pelmora/setdlg/IIToolBar.h"
#include "pelmora/shell/StringTable.h"
#include "testpeers/v3cam/TtCamera.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraItem = 32823;
constexpr int kIIPropertyItem = 32962;
constexpr auto kBarWait = std::chrono::seconds(10);
constexpr auto kCameraGoneWait = std::chrono::seconds(60);

CIIToolBar* IIBar() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* bar = qobject_cast<CIIToolBar*>(w); bar && bar->isVisible()) return bar;
  return nullptr;
}

bool IsCommandLine(const std::string& line, const char* name) {
  return line.find(std::string("\"") + name + "\"") != std::string::npos;
}

// I.I.Reset clicked while the camera's window is in front resets the camera's image intensifier
// and leaves that window in front, not the recorded file's window that was opened before it; the
// gain list names each gain once.
TEST_F(JdCameraRoad, TheImageIntensifierBarActsOnTheCameraWindowInFront) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  ASSERT_NO_FATAL_FAILURE(View(*doc));
  ASSERT_NO_FATAL_FAILURE(ArmAndTrigger(*doc));
  CPkvdDoc* recording = Download(*doc, "jd1");
  ASSERT_NE(recording, nullptr);
  QMdiArea* area = Frame().MdiArea();
  // The camera's window closed and opened again: it now follows the recording's window.
  doc->GetViewFrame()->close();
  ASSERT_TRUE(WaitFor([&] { return JdDoc() == nullptr; }, kBarWait));
  ASSERT_TRUE(WaitFor([] { return MenuItem(kOpenCameraItem) && MenuItem(kOpenCameraItem)->isEnabled(); },
                      kCameraGoneWait));
  doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  QMdiSubWindow* cameraWindow = doc->GetViewFrame();
  ASSERT_NE(cameraWindow, nullptr);
  area->setActiveSubWindow(cameraWindow);
  ASSERT_TRUE(WaitFor([&] { return area->activeSubWindow() == cameraWindow; }, kBarWait));

  CIIToolBar* bar = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (bar = IIBar()) != nullptr; }, kBarWait)) << "no I.I. tool bar";
  auto* gain = bar->findChild<QComboBox*>(QStringLiteral("id%1").arg(CIIToolBar::kIdGain));
  ASSERT_NE(gain, nullptr);
  ASSERT_TRUE(WaitFor([&] { return gain->count() > 2; }, kBarWait));
  std::vector<QString> gains;
  for (int i = 0; i < gain->count(); ++i) gains.push_back(gain->itemText(i));
  std::vector<QString> sorted = gains;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
      << QStringList(gains.begin(), gains.end()).join(",").toStdString();

  auto* reset = bar->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(CIIToolBar::kIdReset));
  ASSERT_NE(reset, nullptr);
  ASSERT_TRUE(WaitFor([&] { return reset->isEnabled(); }, kBarWait)) << "I.I.Reset stays greyed";
  const auto resets = [&] {
    const std::vector<std::string> lines = camera->ReceivedCommands();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return IsCommandLine(l, "L_IIRESET"); });
  };
  const auto before = resets();
  // A click gives the button the keyboard focus, as on a desktop (the offscreen platform's
  // windows may not be active); the button locked during the reset then gives it up.
  Frame().activateWindow();
  (void)QTest::qWaitForWindowActive(&Frame());
  reset->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(reset, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return resets() == before + 1; }, kBarWait)) << "no reset reached the camera";
  EXPECT_TRUE(WaitFor([&] { return reset->isEnabled(); }, kBarWait));
  QApplication::processEvents();
  EXPECT_EQ(area->activeSubWindow(), cameraWindow)
      << "in front: " << (area->activeSubWindow() ? area->activeSubWindow()->windowTitle().toStdString() : "none");
  EXPECT_EQ(Frame().GetActiveDoc(), doc);
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// Camera > I.I.Property... asks the camera for its image intensifier's status and lists its seven
// operating figures, each under its name, with the value the camera reported; OK closes it.
TEST_F(JdCameraRoad, IIPropertyListsTheIntensifiersOperatingFigures) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  const auto inquiries = [&] {
    const std::vector<std::string> lines = camera->ReceivedCommands();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return IsCommandLine(l, "L_IISTATUS2"); });
  };
  const auto before = inquiries();
  std::vector<std::pair<std::string, std::string>> shown;
  bool answered = false;
  WhenModalOf<CIIPropertyDlg>([&](CIIPropertyDlg& dialog) {
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("id%1").arg(CIIPropertyDlg::kIdList));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      shown.emplace_back(list->topLevelItem(i)->text(0).toStdString(), list->topLevelItem(i)->text(1).toStdString());
    Screenshot(dialog, "jd_ii_property.png");
    answered = ClickButton(&dialog, 1);
  });
  ASSERT_TRUE(ClickCommand(kIIPropertyItem, "the JD camera connected with its image intensifier"));
  ASSERT_TRUE(WaitFor([&] { return answered; }, kBarWait)) << "no I.I.Property list closed by OK";
  EXPECT_GT(inquiries(), before) << "the camera was not asked for its status";
  // Label string and field of each row, in the list's order.
  const std::pair<int, int> rows[] = {{816, 38}, {817, 47}, {818, 48}, {819, 49}, {820, 46}, {821, 19}, {822, 20}};
  std::map<int, std::string> figures;
  for (const auto& [field, value] : v3cam::TtCamera::IiStatusFigures()) figures[field] = value;
  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& [label, field] : rows) expected.emplace_back(LoadString(label), figures[field]);
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road
