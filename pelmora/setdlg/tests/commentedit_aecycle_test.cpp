// The comment edit's typing and paste filter, the caption helper and the AE cycle dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/setdlg/AECycleDlg.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;

void TypeKey(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
}

TEST(CommentEdit, TypedCharactersOutsideOneBytePrintablesBeep) {
  CCommentEdit edit;
  BeepRecorder beeps;
  TypeKey(&edit, Qt::Key_A, QStringLiteral("a"));
  TypeKey(&edit, Qt::Key_unknown, QString(QChar(0x00E9)));  // above 127
  TypeKey(&edit, Qt::Key_unknown, QString(QChar(0x3042)));  // a two-byte character
  TypeKey(&edit, Qt::Key_Tab, QStringLiteral("\t"));         // a control character
  TypeKey(&edit, Qt::Key_B, QStringLiteral("~"));
  EXPECT_EQ(edit.text(), QStringLiteral("a~"));
  EXPECT_EQ(beeps.Beeps().size(), 3u);
  EXPECT_EQ(edit.maxLength(), 100);
  EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
  for (unsigned code : {8u, 3u, 22u, 24u, 32u, 127u}) EXPECT_TRUE(CCommentEdit::AcceptsTypedChar(code)) << code;
  for (unsigned code : {9u, 31u, 128u, 0x3042u}) EXPECT_FALSE(CCommentEdit::AcceptsTypedChar(code)) << code;
}

TEST(CommentEdit, PasteIsFilteredAndReplacesTheWholeText) {
  // "abc", a Shift-JIS double-byte character, "d"; a lead byte at the very end drops itself.
  EXPECT_EQ(CCommentEdit::FilterPastedText("abc\x82\xA0" "d"), "abcd");
  EXPECT_EQ(CCommentEdit::FilterPastedText("ab\x0A\x09" "c\xE0"), "abc");
  EXPECT_EQ(CCommentEdit::FilterPastedText(std::string(150, 'x')), std::string(100, 'x'));

  CCommentEdit edit;
  edit.setText(QStringLiteral("old text"));
  edit.setSelection(0, 3);
  QApplication::clipboard()->setText(QStringLiteral("new\tone"));
  TypeKey(&edit, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
  EXPECT_EQ(edit.text(), QStringLiteral("newone")) << "the whole text, not the selection";

  // A double-byte character on the clipboard drops itself only, whatever follows it.
  struct PasteRow {
    QString clipboard;
    QString pasted;
  } pastes[] = {{QStringLiteral("abc") + QChar(0x3042) + QStringLiteral("d"), QStringLiteral("abcd")},
                {QChar(0x65E5) + QStringLiteral("x") + QChar(0x0101) + QStringLiteral("y"), QStringLiteral("xy")},
                {QString(150, QLatin1Char('z')), QString(100, QLatin1Char('z'))}};
  for (const PasteRow& r : pastes) {
    QApplication::clipboard()->setText(r.clipboard);
    TypeKey(&edit, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(edit.text(), r.pasted) << r.clipboard.toStdString();
  }
}

TEST(CommentEdit, DroppedTextIsNotTaken) {
  CCommentEdit edit;
  edit.setText(QStringLiteral("kept"));
  QMimeData data;
  data.setText(QStringLiteral("\t") + QChar(0x3042) + QStringLiteral("x"));
  QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &drop);
  EXPECT_EQ(edit.text(), QStringLiteral("kept"));
  EXPECT_FALSE(edit.acceptDrops());
}

TEST(CommentEdit, CaptionIsKeptUntilTheDialogIsInitialised) {
  CAECycleDlg dialog;
  const QString before = dialog.windowTitle();
  SetCaptionText(&dialog, "Comment");
  EXPECT_EQ(dialog.windowTitle(), before) << "before the window exists only the text is kept";
  EXPECT_EQ(GetCaptionText(&dialog), "Comment");
  dialog.EnsureInitialised();
  SetCaptionText(&dialog, "Comment 2");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Comment 2"));
}

TEST(AECycleDlg, RangeAndValues) {
  CAECycleDlg dialog;
  dialog.m_value = 500;
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CAECycleDlg::kIdRange), "125 - 999999");
  EXPECT_EQ(ControlText(&dialog, CAECycleDlg::kIdEdit), "500");
  auto* edit = Control<QLineEdit>(&dialog, CAECycleDlg::kIdEdit);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->maxLength(), 6) << "a seventh digit cannot be typed";

  struct Row {
    const char* text;
    bool accepted;
    uint32_t value;
  } rows[] = {{"124", false, 500}, {"125", true, 125}, {"999999", true, 999999}, {"", false, 999999},
              {"12a", false, 999999}};
  for (const Row& r : rows) {
    pw::MessageBoxScript boxes;
    edit->setText(QString::fromLatin1(r.text));
    EXPECT_EQ(dialog.SaveValue(), r.accepted) << r.text;
    EXPECT_EQ(dialog.m_value, r.value) << r.text;
    EXPECT_EQ(boxes.calls().size(), r.accepted ? 0u : 1u) << "the range message appears once";
  }
  const std::string message = [&] {
    uint32_t v = 0;
    return dialog.CheckText("124", v);
  }();
  EXPECT_NE(message.find("125"), std::string::npos);
  EXPECT_NE(message.find("999999"), std::string::npos);

  // OK closes only with a valid value.
  UiHooks h = GetUiHooks();
  h.runModal = [](QDialog& d) {
    auto& dlg = static_cast<CAECycleDlg&>(d);
    dlg.setResult(0);
    SetControlText(&dlg, CAECycleDlg::kIdEdit, "124");
    pw::MessageBoxScript boxes;
    dlg.OnOK();
    if (dlg.result() != 0) return 99;
    SetControlText(&dlg, CAECycleDlg::kIdEdit, "750");
    dlg.OnOK();
    return dlg.result();
  };
  ScopedUiHooks hooks(h);
  CAECycleDlg run;
  run.m_value = 125;
  EXPECT_EQ(run.DoModal(), kIdOk);
  EXPECT_EQ(run.m_value, 750u);
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    run.grab().save(dir + QStringLiteral("/ae-cycle-dialog.png"));
  }
}

}  // namespace
}  // namespace setdlg_test
