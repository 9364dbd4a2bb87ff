// The parameter list bars reach the camera windows' hosts when the main frame makes them, and
// leave them when they go.
#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>

#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/ParamBarHosts.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ParamList.h"

namespace pelmora {
namespace {

TEST(ParamBarHosts, BarsAreHandedToTheCameraWindows) {
  RegisterParamListBars();
  ConnectParamListBars();
  AppOptions options;
  CMainFrame frame(options);
  auto& factories = controlBarFactories().others;
  std::unique_ptr<CDialogBar> floating = factories[kBarParamListFloating](frame);
  std::unique_ptr<CDialogBar> docked = factories[kBarParamListDocked](frame);
  ASSERT_TRUE(floating && docked);
  const DevFrameParamBars& bars = CurrentDevFrameHosts().bars;
  EXPECT_EQ(bars.camera, floating.get());
  EXPECT_EQ(bars.expert, docked.get());
  // The camera windows find the controls by id: the active camera's in the floating list,
  // every camera's in the docked one.
  EXPECT_NE(bars.camera->findChild<QComboBox*>("id1353"), nullptr);
  EXPECT_NE(bars.expert->findChild<QComboBox*>("id1362"), nullptr);
  floating.reset();
  docked.reset();
  EXPECT_EQ(bars.camera, nullptr);
  EXPECT_EQ(bars.expert, nullptr);
  factories.erase(kBarParamListFloating);
  factories.erase(kBarParamListDocked);
}

}  // namespace
}  // namespace pelmora
