// Command 32825 over recorded hooks: switching off, planning with and without the settings
// dialog, and what an empty plan, a cancelled dialog or a refused plan leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/mainframe/AutoDownloadCommand.h"

namespace pelmora {
namespace {

TEST(AutoDownloadCommand, SwitchesOffOrPlansAndArms) {
  struct Case {
    const char* what;
    bool on, cameras, dialogShown, dialogOk, barAccepts;
    bool onAfter, armed, dialogRan, checked;
  };
  const Case cases[] = {
      {"on: switched off without planning", true, true, true, true, true, false, false, false, false},
      {"dialog OK arms", false, true, true, true, true, true, true, true, false},
      {"dialog cancelled", false, true, true, false, true, false, false, true, false},
      {"no dialog: the bar accepts", false, true, false, true, true, true, true, false, true},
      {"no dialog: the bar refuses", false, true, false, true, false, false, false, false, true},
      {"no connected camera", false, false, true, true, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool on = c.on, dialogRan = false, checked = false, textReset = false;
    std::vector<std::string> armedScenes;
    AutoDownloadHosts h;
    h.isOn = [&on] { return on; };
    h.setOn = [&on](bool value) { on = value; };
    h.buildPlan = [&c](ContDownloadParam& plan) {
      if (!c.cameras) return false;
      SceneParam scene;
      scene.fileName = "cam1";
      plan.AddScene(scene);
      return true;
    };
    h.showDialog = [&c] { return c.dialogShown; };
    h.runSettingsDialog = [&](ContDownloadParam& plan) {
      dialogRan = true;
      EXPECT_EQ(plan.GetSceneCount(), 1);
      return c.dialogOk;
    };
    h.checkPlan = [&](ContDownloadParam&) {
      checked = true;
      return c.barAccepts;
    };
    h.arm = [&armedScenes](const ContDownloadParam& plan) {
      for (const SceneParam& scene : plan.scenes) armedScenes.push_back(scene.fileName);
    };
    h.resetAutoDownloadText = [&textReset] { textReset = true; };

    EXPECT_EQ(RunAutoDownloadCommand(h), c.onAfter);
    EXPECT_EQ(on, c.onAfter);
    EXPECT_EQ(armedScenes, c.armed ? std::vector<std::string>{"cam1"} : std::vector<std::string>{});
    EXPECT_EQ(textReset, c.armed);
    EXPECT_EQ(dialogRan, c.dialogRan);
    EXPECT_EQ(checked, c.checked);
  }
}

}  // namespace
}  // namespace pelmora
