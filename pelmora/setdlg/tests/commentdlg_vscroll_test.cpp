// The grid's comment dialog and scroll position dialog on test camera documents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CommentDlgFactory.h"
#include "pelmora/setdlg/CommentDlg.h"
#include "pelmora/setdlg/VScrollSettingDlg.h"
#include "pelmora/setdlg/tests/CommentDlgTestDoc.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;

struct CommentDlgGrid {
  CameraGridLink Link() {
    CameraGridLink link;
    link.isOnline = [this] { return online; };
    link.refreshPage = [this] { ++refreshes; };
    return link;
  }
  bool online = true;
  int refreshes = 0;
};

TEST(CommentDlg, OneCameraStartsFromItsCommentOkWritesAndCancelRestores) {
  CommentScrollTestDoc a("A", "qv5");
  a.comment = "before";
  CommentDlgGrid grid;
  const CameraGridLink link = grid.Link();
  {
    CCommentDlg dialog(23, {&a}, &link);
    dialog.EnsureInitialised();
    EXPECT_EQ(ControlText(&dialog, CCommentDlg::kIdEdit), "before");
    EXPECT_EQ(ControlText(&dialog, CCommentDlg::kIdInfo), "OnlineSetup(Individual)");
    EXPECT_TRUE(dialog.lockIds.count(CCommentDlg::kIdEdit));
    SetControlText(&dialog, CCommentDlg::kIdEdit, "after");
    EXPECT_TRUE(dialog.DoOK());
    EXPECT_EQ(a.writes, (Writes{"Item23=after"}));
    EXPECT_EQ(grid.refreshes, 1);
  }
  {
    // Cancel writes the comment the camera had when this dialog opened, also untouched.
    a.writes.clear();
    CCommentDlg dialog(23, {&a}, &link);
    dialog.EnsureInitialised();
    SetControlText(&dialog, CCommentDlg::kIdEdit, "typed, not applied");
    EXPECT_TRUE(dialog.DoCancel());
    EXPECT_EQ(a.writes, (Writes{"Item23=after"}));
    EXPECT_EQ(grid.refreshes, 2);
  }
}

TEST(CommentDlg, SeveralCamerasStartEmptyAndAnOfflineGridWritesOffline) {
  CommentScrollTestDoc a("A", "qv5"), b("B", "wk1");
  a.comment = "one";
  b.comment = "two";
  CommentDlgGrid grid;
  grid.online = false;
  const CameraGridLink link = grid.Link();
  CCommentDlg dialog(23, {&a, &b}, &link);
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CCommentDlg::kIdEdit), "");
  EXPECT_EQ(ControlText(&dialog, CCommentDlg::kIdInfo), "OfflineSetup(Collective)");
  EXPECT_TRUE(dialog.DoOK()) << "an empty comment is written to every camera";
  EXPECT_EQ(a.writes, (Writes{"Offline23="}));
  EXPECT_EQ(b.writes, (Writes{"Offline23="}));
  a.writes.clear();
  b.writes.clear();
  EXPECT_TRUE(dialog.DoCancel());
  EXPECT_EQ(a.writes, (Writes{"Offline23=one"}));
  EXPECT_EQ(b.writes, (Writes{"Offline23=two"}));

  // Without a grid nothing is written and nothing is reported.
  pw::MessageBoxScript boxes;
  a.writes.clear();
  CCommentDlg alone(23, {&a}, nullptr);
  EXPECT_EQ(alone.WriteValue(&a, "x"), 0);
  EXPECT_TRUE(alone.DoOK());
  EXPECT_TRUE(a.writes.empty());
  EXPECT_TRUE(boxes.calls().empty());
}

TEST(CommentDlg, RefusingCamerasAreReportedOncePerActionWithTheFirstRefusal) {
  CommentScrollTestBar bar;
  CommentScrollTestDoc a("A", "qv5"), b("B", "qv5"), c("C", "qv5");
  a.comment = "a0";
  b.comment = "b0";
  c.comment = "c0";
  b.refuse.insert("Item23");
  c.refuse.insert("Item23");
  CommentDlgGrid grid;
  const CameraGridLink link = grid.Link();
  CCommentDlg dialog(23, {&a, &b, &c}, &link);
  dialog.EnsureInitialised();
  SetControlText(&dialog, CCommentDlg::kIdEdit, "new");
  for (int action = 0; action < 2; ++action) {
    pw::MessageBoxScript boxes;
    EXPECT_TRUE(action == 0 ? dialog.DoOK() : dialog.DoCancel());
    EXPECT_EQ(c.writes.size(), static_cast<size_t>(action + 1)) << "every camera is written";
    ASSERT_EQ(boxes.calls().size(), 1u) << "action " << action;
    EXPECT_EQ(boxes.calls()[0].text, "Refused by B");
    EXPECT_EQ(boxes.calls()[0].style & pw::MB_ICONMASK, pw::MB_ICONWARNING);
  }
  EXPECT_EQ(a.comment, "a0") << "Cancel put the first camera's comment back";
  EXPECT_EQ(b.comment, "b0");
  EXPECT_EQ(grid.refreshes, 2);
}

// ---- scroll position ----

void VScrollFocusOut(QWidget* edit) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &out);
}

void VScrollKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

TEST(VScrollSettingDlg, TypingWritesOnLeavingTheEditAndCancelRestoresTheOpeningPosition) {
  CommentScrollTestDoc qv("QV", "qv5"), wk("WK", "wk1");
  qv.x = "10";
  qv.y = "-4";
  {
    CVScrollSettingDlg dialog({&qv}, "OnlineSetup(Individual)", nullptr);
    dialog.EnsureInitialised();
    EXPECT_EQ(ControlText(&dialog, CVScrollSettingDlg::kIdX), "10");
    EXPECT_EQ(ControlText(&dialog, CVScrollSettingDlg::kIdY), "-4");
    EXPECT_FALSE(IsControlEnabled(&dialog, CVScrollSettingDlg::kIdApply));
    SetControlText(&dialog, CVScrollSettingDlg::kIdX, "25");
    EXPECT_TRUE(IsControlEnabled(&dialog, CVScrollSettingDlg::kIdApply)) << "the edits differ from the camera";
    VScrollFocusOut(ControlWidget(&dialog, CVScrollSettingDlg::kIdX));
    EXPECT_EQ(qv.writes, (Writes{"X=25", "Y=-4"}));
    EXPECT_FALSE(IsControlEnabled(&dialog, CVScrollSettingDlg::kIdApply));
    // Enter in an edit applies; neither Enter nor Escape ends the dialog.
    SetControlText(&dialog, CVScrollSettingDlg::kIdY, "7");
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    ControlWidget(&dialog, CVScrollSettingDlg::kIdY)->setFocus();
    qv.writes.clear();
    VScrollKey(ControlWidget(&dialog, CVScrollSettingDlg::kIdY), Qt::Key_Return);
    VScrollKey(ControlWidget(&dialog, CVScrollSettingDlg::kIdY), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(qv.writes, (Writes{"X=25", "Y=7"}));
    qv.writes.clear();
    dialog.OnCancel();
    EXPECT_EQ(qv.writes, (Writes{"X=10", "Y=-4"}));
    EXPECT_EQ(dialog.result(), kIdCancel);
    VScrollFocusOut(ControlWidget(&dialog, CVScrollSettingDlg::kIdX));
    EXPECT_EQ(qv.writes.size(), 2u) << "leaving an edit after Cancel writes nothing";
  }
  {
    // A WK camera is shown but never written; the centring button writes the QV camera only.
    qv.writes.clear();
    wk.x = "3";
    wk.y = "3";
    CVScrollSettingDlg dialog({&qv, &wk}, "OnlineSetup(Collective)", nullptr);
    dialog.EnsureInitialised();
    dialog.OnCentre();
    EXPECT_EQ(qv.writes, (Writes{"X=0", "Y=0"}));
    EXPECT_TRUE(wk.writes.empty());
    EXPECT_EQ(ControlText(&dialog, CVScrollSettingDlg::kIdX), "0");
    EXPECT_FALSE(Control<QPushButton>(&dialog, CVScrollSettingDlg::kIdCentre)->isChecked());
    dialog.OnCancel();
    EXPECT_TRUE(wk.writes.empty());
  }
}

TEST(VScrollSettingDlg, SeveralCamerasSpinFromTheActiveOneAndEmptyEditsWriteNothing) {
  CommentScrollTestDoc a("A", "qv5"), b("B", "QV8");
  a.x = "1";
  a.y = "2";
  b.x = "100";
  b.y = "-20";
  a.SetActiveInFrame(false);
  b.SetActiveInFrame(true);
  CVScrollSettingDlg dialog({&a, &b}, "OnlineSetup(Collective)", nullptr);
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CVScrollSettingDlg::kIdX), "");
  EXPECT_EQ(ControlText(&dialog, CVScrollSettingDlg::kIdInfo), "OnlineSetup(Collective)");
  EXPECT_EQ(dialog.m_defaultX, 100);
  EXPECT_EQ(dialog.m_defaultY, -20);

  pw::MessageBoxScript boxes;
  dialog.OnOK();
  dialog.OnApply();
  EXPECT_FALSE(dialog.ApplyPosition());
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "Please input the integer. ");
  EXPECT_EQ(dialog.result(), 0) << "OK with an empty edit keeps the dialog open";
  EXPECT_TRUE(a.writes.empty() && b.writes.empty());

  Control<UpDown>(&dialog, CVScrollSettingDlg::kIdSpinX)->Press(true);
  Control<UpDown>(&dialog, CVScrollSettingDlg::kIdSpinY)->Press(false);
  EXPECT_EQ(ControlText(&dialog, CVScrollSettingDlg::kIdX), "101");
  EXPECT_EQ(ControlText(&dialog, CVScrollSettingDlg::kIdY), "-21");
  SetControlText(&dialog, CVScrollSettingDlg::kIdX, "2147483647");
  Control<UpDown>(&dialog, CVScrollSettingDlg::kIdSpinX)->Press(true);
  EXPECT_EQ(ControlText(&dialog, CVScrollSettingDlg::kIdX), "2147483647") << "held at the int range";
  SetControlText(&dialog, CVScrollSettingDlg::kIdX, "101");
  dialog.OnOK();
  EXPECT_EQ(a.writes, (Writes{"X=101", "Y=-21"}));
  EXPECT_EQ(b.writes, (Writes{"X=101", "Y=-21"}));
  EXPECT_EQ(dialog.result(), kIdOk);
}

TEST(CommentDlgFactory, GridCellsOpenTheThreeDialogsAndPassOtherNamesOn) {
  const DevDialogRunner previous = FindDevDialogRunner(DevDialog::GridCell);
  ShellServices& services = shellServices();
  const auto savedHosts = services.extendCameraBarHosts;
  const auto savedCreated = services.mainFrameCreated;
  std::vector<std::string> passedOn;
  RegisterDevDialog(DevDialog::GridCell, [&passedOn](const DevDialogRequest& r) {
    passedOn.push_back(r.text);
    return DevDialogResult{};
  });
  RegisterCommentAndWarningDialogs();

  struct Shown {
    std::string name, info, edit;
  };
  std::vector<Shown> shown;
  UiHooks hooks = GetUiHooks();
  hooks.runModal = [&shown](QDialog& dialog) {
    shown.push_back({dialog.objectName().toStdString(), ControlText(&dialog, 1096), ControlText(&dialog, 1144)});
    return kIdOk;
  };
  ScopedUiHooks scoped(hooks);
  CommentScrollTestDoc a("A", "qv5"), b("B", "qv5");
  a.comment = "first";
  DevDialogRequest request;
  request.dialog = DevDialog::GridCell;
  request.cellId = 23;
  request.docs = {&a};
  for (const char* name : {"CCommentDlg", "CVScrollSettingDlg", "CWarningSetDlg", "CRadioBtnDlg"}) {
    request.text = name;
    request.option = std::string(name) == "CWarningSetDlg" ? 1 : 0;
    RunDevDialog(request);
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].name, "id375");
  EXPECT_EQ(shown[0].edit, "first") << "the comment of the cell's column";
  EXPECT_EQ(shown[1].name, "id427");
  EXPECT_EQ(shown[1].info, "OnlineSetup(Individual)");
  EXPECT_EQ(shown[2].name, "id471");
  EXPECT_EQ(shown[2].info, "OnlineSetup(Collective)");
  EXPECT_EQ(passedOn, (std::vector<std::string>{"CRadioBtnDlg"}));

  RegisterDevDialog(DevDialog::GridCell, previous);
  services.extendCameraBarHosts = savedHosts;
  services.mainFrameCreated = savedCreated;
}

}  // namespace
}  // namespace setdlg_test
