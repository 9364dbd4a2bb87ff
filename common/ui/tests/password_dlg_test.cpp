// The password box against a stored hash: right, wrong and ill-formed input; the stored value
// is never shown or logged.
#include "common/ui/PasswordDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "common/PasswordHash.h"
#include "common/ui/DialogControls.h"
#include "common/ui/tests/UiTestKit.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

std::vector<std::string>& QtLog() {
  static std::vector<std::string> log;
  return log;
}

void RecordQtMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  QtLog().push_back(text.toStdString());
}

TEST(PasswordDlg, RightWrongAndIllFormedInputAgainstAStoredHash) {
  const std::string stored = HashPassword("Tormavex7");
  ASSERT_FALSE(stored.empty());
  QtLog().clear();
  const QtMessageHandler previous = qInstallMessageHandler(RecordQtMessage);
  platform::window::MessageBoxScript boxes;

  CPasswordDlg dialog(stored);
  dialog.EnsureInitialised();
  QLineEdit* edit = dialog.Edit();
  EXPECT_EQ(edit->objectName(), "id1821");
  EXPECT_EQ(edit->maxLength(), 64);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

  const struct {
    const char* typed;
    int message;  // 0: accepted
  } cases[] = {
      {"Tormavex 7", 4044},  // a blank: refused even though it would otherwise be right
      {"Tormavex7!", 4044},
      {"tormavex7", 4046},   // case-sensitive
      {"Tormavex", 4046},
      {"", 4046},
      {"Tormavex7", 0},
  };
  for (const auto& c : cases) {
    boxes.clear();
    dialog.setResult(0);
    edit->setText(QString::fromUtf8(c.typed));
    dialog.findChild<QPushButton*>("id1")->click();
    if (c.message == 0) {
      EXPECT_EQ(dialog.result(), kIdOk) << c.typed;
      EXPECT_TRUE(boxes.calls().empty()) << c.typed;
    } else {
      EXPECT_EQ(dialog.result(), 0) << c.typed;
      ASSERT_EQ(boxes.calls().size(), 1u) << c.typed;
      EXPECT_EQ(boxes.calls()[0].text, UiText(c.message)) << c.typed;
      EXPECT_TRUE(edit->text().isEmpty()) << c.typed;
    }
  }
  // Escape and the window's close box do not close it.
  dialog.setResult(0);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &escape);
  QCloseEvent close;
  QApplication::sendEvent(&dialog, &close);
  EXPECT_EQ(dialog.result(), 0);
  dialog.findChild<QPushButton*>("id2")->click();
  EXPECT_EQ(dialog.result(), kIdCancel);

  dialog.show();
  uitest::SaveShot(dialog, "password_box");
  dialog.hide();
  qInstallMessageHandler(previous);

  // The stored value shows nowhere: no message, no Qt log line, no text of the dialog.
  for (const auto& call : boxes.calls()) EXPECT_EQ(call.text.find(stored), std::string::npos);
  for (const std::string& line : QtLog()) EXPECT_EQ(line.find(stored), std::string::npos) << line;
  const QString storedText = QString::fromStdString(stored);
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_FALSE(label->text().contains(storedText));
    }
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
      EXPECT_FALSE(line->text().contains(storedText));
    }
  }
  EXPECT_FALSE(dialog.windowTitle().contains(QString::fromStdString(stored)));
}

TEST(PasswordDlg, WithoutAStoredFormRegistrationIsNotGuarded) {
  EXPECT_FALSE(CPasswordDlg::IsGuarded(""));
  platform::window::MessageBoxScript boxes;
  CPasswordDlg dialog("");
  dialog.EnsureInitialised();
  dialog.Edit()->setText("anything1");
  dialog.accept();
  EXPECT_EQ(dialog.result(), kIdOk);
  dialog.setResult(0);
  dialog.Edit()->setText("no-dash");
  dialog.accept();  // the alphanumeric rule still holds
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(boxes.calls().size(), 1u);
}

}  // namespace
}  // namespace pelmora
