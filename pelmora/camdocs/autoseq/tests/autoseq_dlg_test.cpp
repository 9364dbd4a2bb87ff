// The automatic-sequence window: texts set before and after showing, and one stop request
// however often Cancel is pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "pelmora/camdocs/autoseq/AutoSeqDlg.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {
namespace {

TEST(AutoSeqDlg, CancelPostsOneStopRequestAndStaysOpen) {
  int stops = 0;
  platform::window::WindowTarget bar([&](platform::window::UINT message, platform::window::WPARAM,
                                         platform::window::LPARAM) {
    if (message == platform::window::WM_APP + 0x10) ++stops;
    return platform::window::LRESULT{0};
  });
  CAutoSeqDlg dialog(bar.ref());
  dialog.SetCounter("Number of times", "3/10");
  dialog.SetStepText("Preview...");
  EXPECT_EQ(dialog.ShowDialog(), 1);
  EXPECT_EQ(dialog.findChild<QLabel*>("id1409")->text(), "Preview...");
  EXPECT_EQ(dialog.findChild<QLabel*>("id1410")->text(), "3/10");
  auto* cancel = dialog.findChild<QPushButton*>("id2");
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  cancel->click();
  dialog.RequestStop();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(cancel->isEnabled());
  EXPECT_TRUE(dialog.isVisible());
}

// The window over a main window that goes grey (a download, a wait) keeps its Cancel usable.
TEST(AutoSeqDlg, CancelStaysUsableWhileTheMainWindowIsDisabled) {
  int stops = 0;
  platform::window::WindowTarget bar([&](platform::window::UINT message, platform::window::WPARAM,
                                         platform::window::LPARAM) {
    if (message == platform::window::WM_APP + 0x10) ++stops;
    return platform::window::LRESULT{0};
  });
  QWidget main;
  main.show();
  auto* dialog = new CAutoSeqDlg(bar.ref(), &main);
  dialog->ShowDialog();
  main.setEnabled(false);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  auto* cancel = dialog->findChild<QPushButton*>("id2");
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(cancel->isEnabled());
  cancel->click();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(stops, 1);
}

TEST(AutoSeqDlg, CancelWithoutOwnerOnlyDisablesTheButton) {
  CAutoSeqDlg dialog{platform::window::TargetRef()};
  dialog.RequestStop();
  EXPECT_FALSE(dialog.findChild<QPushButton*>("id2")->isEnabled());
}

}  // namespace
}  // namespace pelmora
