// The edit controls: clamping on commit, the numbers they read and write, the characters they
// let in, and Enter, Escape and the loss of the focus.
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>

#include "jd_pkvd_fc/dialogs/RangeEdit.h"
#include "jd_pkvd_fc/dialogs/tests/DialogTesting.h"

namespace jd_pkvd_fc::dialog_test {
namespace {

TEST(RangeEdits, CommitReadsClampsAndRewritesTheText) {
  struct Case {
    const char* text;
    const char* hue;     // after commit in a CHueEdit (-180..180)
    const char* chroma;  // after commit in a CChromaEdit (0..2)
  } cases[] = {
      {"250", "180", "2"},     {"", "0", "0"},           {"-200", "-180", "0"},  {"1.50", "1", "1.5"},
      {"  +45x", "45", "2"},   {"abc", "0", "0"},        {"0.456789", "0", "0.456789"},
      {"1.2345678", "1", "1.23457"}, {"99999999999", "180", "2"}, {".5", "0", "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CHueEdit hue;
    hue.setText(QString::fromUtf8(c.text));
    hue.Commit();
    EXPECT_EQ(hue.text().toStdString(), c.hue);
    CChromaEdit chroma;
    chroma.setText(QString::fromUtf8(c.text));
    chroma.Commit();
    EXPECT_EQ(chroma.text().toStdString(), c.chroma);
  }
}

TEST(RangeEdits, ValidityAndSetValueIfValid) {
  CHueEdit hue;
  hue.setText("12");
  hue.SetValueIfValid(300);
  EXPECT_TRUE(hue.m_outOfRange);
  EXPECT_EQ(hue.text(), "12");
  hue.SetValueIfValid(-180);
  EXPECT_FALSE(hue.m_outOfRange);
  EXPECT_EQ(hue.text(), "-180");
  int v = 0;
  hue.setText("181");
  EXPECT_FALSE(hue.GetValue(v));
  EXPECT_EQ(v, 181);
  CChromaEdit chroma;
  chroma.SetValue(2.0f);
  EXPECT_EQ(chroma.text(), "2");
}

// Typed characters: digits always; a minus sign in an integer edit only at the start of a text
// that has none (or over a selection from the start); a decimal point in a floating-point edit
// only once (or over the whole text). Nothing else, and no minus sign in a floating-point edit.
TEST(RangeEdits, CharacterFilter) {
  struct Case {
    bool integer;
    const char* text;
    int caret;
    int selStart, selLength;  // selLength 0: no selection
    const char* typed;
    const char* result;
  } cases[] = {
      {true, "", 0, 0, 0, "-", "-"},        {true, "-", 1, 0, 0, "-", "-"},
      {true, "12", 0, 0, 0, "-", "-12"},    {true, "-12", 0, 0, 0, "-", "-12"},
      {true, "-12", 0, 0, 3, "-", "-"},     {true, "12", 2, 0, 0, "a", "12"},
      {true, "12", 2, 0, 0, "5", "125"},    {true, "12", 2, 0, 0, ".", "12"},
      {false, "", 0, 0, 0, "-", ""},        {false, "1.5", 3, 0, 0, ".", "1.5"},
      {false, "1.5", 3, 0, 3, ".", "."},    {false, "15", 2, 0, 0, ".", "15."},
      {false, "1.5", 3, 0, 0, "7", "1.57"}, {false, "1", 1, 0, 0, "e", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.typed);
    CIntEdit integer(-100, 100);
    CFloatEdit floating(0.0f, 2.0f);
    QLineEdit* edit = c.integer ? static_cast<QLineEdit*>(&integer) : &floating;
    edit->setText(QString::fromUtf8(c.text));
    edit->setCursorPosition(c.caret);
    if (c.selLength) edit->setSelection(c.selStart, c.selLength);
    Press(edit, c.typed[0] == '-' ? Qt::Key_Minus : Qt::Key_unknown, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text().toStdString(), c.result);
  }
}

// A limit counts typed characters only: a full edit takes none unless some are selected, and
// the program's own text is never cut.
TEST(RangeEdits, TypingLimit) {
  CIntEdit edit(-9999, 9999);
  edit.SetLimitText(4);
  edit.setText("-123");
  edit.setCursorPosition(4);
  Press(&edit, Qt::Key_unknown, "4");
  EXPECT_EQ(edit.text(), "-123");
  edit.setSelection(3, 1);
  Press(&edit, Qt::Key_unknown, "9");
  EXPECT_EQ(edit.text(), "-129");
  CEdit gamma;
  gamma.SetLimitText(4);
  gamma.setText("10.00");
  EXPECT_EQ(gamma.text(), "10.00");
}

// A dialog that records the keys that reach it.
class KeyDialog : public QDialog {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    keys.push_back(event->key());
    QDialog::keyPressEvent(event);
  }
};

TEST(RangeEdits, EnterCommitsAndReachesTheDialogEscapeStaysInTheEdit) {
  KeyDialog dialog;
  auto* hue = new CHueEdit(&dialog);
  dialog.show();
  hue->setText("250");
  Press(hue, Qt::Key_Return, "\r");
  EXPECT_EQ(hue->text(), "180");
  EXPECT_EQ(dialog.keys, std::vector<int>{Qt::Key_Return});
  Press(hue, Qt::Key_Escape);
  EXPECT_EQ(dialog.keys, std::vector<int>{Qt::Key_Return});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
}

TEST(RangeEdits, LosingTheFocusCommitsBeforeTheOwnerHears) {
  CHueEdit hue;
  QString seen;
  QObject::connect(&hue, &CEdit::focusOut, [&] { seen = hue.text(); });
  hue.setText("-250");
  LoseFocus(&hue);
  EXPECT_EQ(seen, "-180");
  // The bare template has no commit of its own.
  CRangeEdit<int> bare(0, 10);
  bare.setText("50");
  LoseFocus(&bare);
  EXPECT_EQ(bare.text(), "50");
}

}  // namespace
}  // namespace jd_pkvd_fc::dialog_test
