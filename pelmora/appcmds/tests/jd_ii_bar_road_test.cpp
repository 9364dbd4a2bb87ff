// The image-intensifier tool bar of a JD camera window with the V3 stand-in, used with the mouse
// as a user uses it while a recorded file's window is open beside the camera's.
#include <QAbstractButton>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/setdlg/IIToolBar.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraItem = 32823;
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

}  // namespace
}  // namespace pelmora::road
