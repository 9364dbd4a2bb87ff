// Camera > Camera Registration as a user reaches it: the menu item runs the registration dialog
// over the camera table beside the program, and OK writes the camera added.
#include <fstream>
#include <sstream>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

TEST(CameraRegistrationRoad, MenuItemRunsTheDialogOverTheProgramsCameraTable) {
  platform::window::MessageBoxScript boxes;
  const fs::path table = ProgramRoot() / "prog" / "TORMAVEX.tbl";
  std::ofstream(table) << "# bench\nalpha,192.168.0.10,jdr5,12\n";
  bool answered = false;
  WhenModal([&answered](QWidget* w) {
    auto* dialog = dynamic_cast<CCameraAddDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    EXPECT_EQ(dialog->List()->GetItemCount(), 1);
    ASSERT_TRUE(dialog->SelectType("ZR-5"));
    dialog->SetInput("beta", "192.168.0.11", "13");
    dialog->OnAdd();
    dialog->OnOK();
    answered = true;
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32828));
  ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
  std::stringstream written;
  written << std::ifstream(table).rdbuf();
  EXPECT_EQ(written.str(), "# bench\nalpha,192.168.0.10,jdr5,12\nbeta,192.168.0.11,jdr5,13\n");
  EXPECT_TRUE(boxes.calls().empty());
  fs::remove(table);
}

}  // namespace
}  // namespace pelmora::road
