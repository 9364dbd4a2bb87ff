// The lock of the main window's camera controls in the program as main() assembles it: a JD
// camera from its stand-in on loopback connects while the bar holds the controls locked, and the
// bar's lock, with and without everything, reaches the program's camera list bar and floating
// parameter list.
#include <QDockWidget>
#include <QTimer>

#include <set>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora::road {
namespace {

std::string Listed(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "[" + name + "]";
  return text;
}

// The controls the bar's lock of the camera controls switches, found in the program's bars.
struct LockedControl {
  std::string name;
  QWidget* widget;
  bool withAll;  // switched only by a lock of everything
  // Also set by others outside a lock: a command button follows its command's rule at the
  // bar's next refresh, the parameter list's own controls follow the active camera window.
  bool setByOthers;
};

std::vector<LockedControl> LockedControls() {
  QWidget* cameraList = Frame().CamCtrl();
  QDockWidget* dock = Frame().BarDock(kBarParamListFloating);
  QWidget* paramList = dock ? dock->widget() : nullptr;
  const auto child = [](QWidget* bar, int id) {
    return bar ? bar->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
  };
  std::vector<LockedControl> controls{{"parameter list", paramList, false, false},
                                      {"camera list", child(cameraList, 1019), true, false}};
  for (int id : {1579, 1580}) {
    controls.push_back({"camera list bar " + std::to_string(id), child(cameraList, id), false, false});
    controls.push_back({"parameter list " + std::to_string(id), child(paramList, id), false, true});
  }
  for (int id : {57602, 32871, 57601, 32823})
    controls.push_back({"camera list bar " + std::to_string(id), child(cameraList, id), true, true});
  return controls;
}

// While the camera connects the bar holds the camera controls locked; once it is READY they are
// given back. The bar's lock with and without everything reaches the program's bars.
TEST_F(JdCameraRoad, CameraControlsAreLockedWhileTheCameraConnectsAndGivenBackAfter) {
  Register("jd1", "T4", "1");
  const std::vector<LockedControl> controls = LockedControls();
  for (const LockedControl& c : controls) ASSERT_NE(c.widget, nullptr) << c.name;
  int lockedSamples = 0;
  std::set<std::string> enabledWhileLocked;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    if (!JdBar() || !JdBar()->AreControlsLocked()) return;
    ++lockedSamples;
    for (const LockedControl& c : controls)
      if (!(c.withAll && c.setByOthers) && c.widget->isEnabled()) enabledWhileLocked.insert(c.name);
  });
  sampler.start(2);
  CZeloDoc* doc = OpenCamera();
  sampler.stop();
  ASSERT_NE(doc, nullptr);
  EXPECT_GT(lockedSamples, 0) << "the controls were never locked while the camera connected";
  EXPECT_TRUE(enabledWhileLocked.empty())
      << "enabled while locked: " << Listed(enabledWhileLocked);
  ASSERT_FALSE(JdBar()->AreControlsLocked());
  for (const LockedControl& c : controls)
    if (!c.setByOthers) EXPECT_TRUE(c.widget->isEnabled()) << c.name << " after connecting";

  for (bool all : {true, false}) {
    SCOPED_TRACE(all ? "everything" : "not everything");
    std::vector<bool> before;
    for (const LockedControl& c : controls) before.push_back(c.widget->isEnabled());
    ASSERT_EQ(JdBar()->LockCameraControls(false, all), 1);
    EXPECT_TRUE(JdBar()->AreControlsLocked());
    for (size_t i = 0; i < controls.size(); ++i) {
      const LockedControl& c = controls[i];
      EXPECT_EQ(c.widget->isEnabled(), c.withAll && !all ? bool(before[i]) : false) << c.name << " locked";
    }
    ASSERT_EQ(JdBar()->LockCameraControls(true, all), 1);
    EXPECT_FALSE(JdBar()->AreControlsLocked());
    for (size_t i = 0; i < controls.size(); ++i) {
      const LockedControl& c = controls[i];
      EXPECT_EQ(c.widget->isEnabled(), c.withAll && !all ? bool(before[i]) : true) << c.name << " unlocked";
    }
  }
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// A camera window may have switched the camera list off (in VIEW, ARM or REC); the bar gives it
// back when its operation ends and the main frame takes the focus from the control that held it.
TEST_F(JdCameraRoad, CameraListGivenBackTakesTheFocus) {
  Register("jd1", "T4", "1");
  ASSERT_NE(OpenCamera(), nullptr);
  QWidget* cameraList = Frame().CamCtrl();
  QWidget* list = cameraList->findChild<QWidget*>(QStringLiteral("id1019"));
  ASSERT_NE(list, nullptr);
  if (QApplication::activeWindow() != &Frame()) {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  }
  list->setFocus();
  ASSERT_TRUE(WaitFor([list] { return list->hasFocus(); }, std::chrono::seconds(5)));
  cameraList->setEnabled(false);
  JdBar()->LockCameraListOnly(true);
  EXPECT_TRUE(cameraList->isEnabled());
  EXPECT_TRUE(list->isEnabled());
  EXPECT_TRUE(WaitFor([] { return Frame().hasFocus(); }, std::chrono::seconds(5)));
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road
