// Keystroke tables of the filtered edits: what each sequence leaves in the edit and how many
// keys were refused with a beep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <string>

#include "common/ui/DecimalEdit.h"
#include "common/ui/DialogControls.h"
#include "common/ui/FrameNoEdit.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/UiHooks.h"

namespace pelmora {
namespace {

// Types a script into the widget: characters as typed, with '^' Home, '$' End, '<' Backspace,
// '@' select all, 'V' Ctrl+V, 'X' Ctrl+X.
void Type(QLineEdit& edit, const std::string& script) {
  for (char c : script) {
    switch (c) {
      case '^': QTest::keyClick(&edit, Qt::Key_Home); break;
      case '$': QTest::keyClick(&edit, Qt::Key_End); break;
      case '<': QTest::keyClick(&edit, Qt::Key_Backspace); break;
      case '@': edit.selectAll(); break;
      case 'V': QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); break;
      case 'X': QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier); break;
      default: QTest::keyClick(&edit, c); break;
    }
  }
}

struct Case {
  const char* keys;
  const char* text;
  int beeps;
};

template <class Make>
void RunTable(const char* name, Make make, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    auto edit = make();
    BeepRecorder beeps;
    Type(*edit, c.keys);
    EXPECT_EQ(edit->text().toStdString(), c.text) << name << ": " << c.keys;
    EXPECT_EQ(static_cast<int>(beeps.Beeps().size()), c.beeps) << name << ": " << c.keys;
    for (unsigned b : beeps.Beeps()) EXPECT_EQ(b, kBeepSimple);
  }
}

TEST(DecimalEdit, KeystrokeTables) {
  RunTable("2 digits", [] { return std::make_unique<CDecimalEdit>(-1e9, 1e9, 2); },
           {{"1.234", "1.23", 1},
            {"12-", "12", 1},
            {"-5", "-5", 0},
            {"-5^-", "-5", 1},     // a second sign needs the first inside a selection
            {"-5@-", "-", 0},      // ... which it replaces
            {"5^+", "+5", 0},
            {"+5^7", "+5", 1},     // no digit in front of a sign
            {"1.2^.", "1.2", 1},
            {"a", "", 1},
            {"X", "", 1},          // Ctrl+X is not among the passing control keys
            {"1..", "1.", 1}});
  RunTable("0 digits", [] { return std::make_unique<CDecimalEdit>(-1e9, 1e9, 0); }, {{"1.5", "15", 1}});
  // Bounds 1 to 100: a keystroke that leaves them is undone without a beep.
  RunTable("1..100", [] { return std::make_unique<CDecimalEdit>(1, 100, 0); },
           {{"0", "", 0}, {"100", "100", 0}, {"1000", "100", 0}, {"100<", "10", 0}, {"5<", "", 0}});
}

// What an input method commits goes through the filter one character at a time.
TEST(FilteredEdits, InputMethodTextPassesTheFilter) {
  auto commit = [](QLineEdit& edit, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&edit, &event);
  };
  BeepRecorder beeps;
  CDecimalEdit decimal(1, 100, 1);
  commit(decimal, QStringLiteral("5"));
  commit(decimal, QStringLiteral("０x.25"));  // full-width zero and a letter refused, 5 beyond one digit
  EXPECT_EQ(decimal.text(), "5.2");
  EXPECT_EQ(beeps.Beeps().size(), 3u);
  commit(decimal, QStringLiteral("9"));  // 5.29 has two digits
  decimal.clear();
  commit(decimal, QStringLiteral("999"));  // beyond 100: the third digit is undone
  EXPECT_EQ(decimal.text(), "99");
  CNumberEdit number;
  commit(number, QStringLiteral("-1a2"));
  EXPECT_EQ(number.text(), "-12");
  CFrameNoEdit frame;
  commit(frame, QStringLiteral("1.5.x"));
  EXPECT_EQ(frame.text(), "1.5");
  decimal.SetFilterOn(false);
  decimal.clear();
  commit(decimal, QStringLiteral("abc"));
  EXPECT_EQ(decimal.text(), "abc");
}

TEST(DecimalEdit, DefaultComboRangeUndoesZeroAndLoneSigns) {
  RunTable("combo", [] { return std::make_unique<CDecimalEdit>(DBL_MIN, DBL_MAX, 3); },
           {{"0", "", 0}, {".", "", 0}, {"-", "", 0}, {"5^.", ".5", 0}, {"2.5", "2.5", 0}});
  CDecimalCombo combo;
  EXPECT_EQ(combo.lineEdit(), combo.Edit());
  EXPECT_EQ(combo.Edit()->objectName(), "id1001");
  EXPECT_EQ(combo.Edit()->GetDigits(), 3);
  EXPECT_EQ(combo.Edit()->GetRange().min, DBL_MIN);
}

TEST(DecimalEdit, PasteTakesAnyTextWithinTheBoundsAndUndoesOthers) {
  QApplication::clipboard()->setText("abc");
  if (QApplication::clipboard()->text() != "abc") GTEST_SKIP() << "no clipboard on this platform";
  RunTable("paste wide", [] { return std::make_unique<CDecimalEdit>(-1e9, 1e9, 2); }, {{"V", "abc", 0}});
  RunTable("paste 1..100", [] { return std::make_unique<CDecimalEdit>(1, 100, 2); }, {{"V", "", 0}});
  QApplication::clipboard()->setText("42");
  RunTable("paste 1..100", [] { return std::make_unique<CDecimalEdit>(1, 100, 2); }, {{"V", "42", 0}});
}

TEST(DecimalEdit, ValueRangeAndDigits) {
  CDecimalEdit edit(0, 10, 3);
  double value = -1;
  EXPECT_FALSE(edit.GetValue(&value));  // empty
  EXPECT_EQ(value, -1);
  EXPECT_FALSE(edit.IsOutOfRange());
  edit.setText("12.5abc");
  EXPECT_TRUE(edit.GetValue(&value));
  EXPECT_EQ(value, 12.5);
  EXPECT_TRUE(edit.IsOutOfRange());
  EXPECT_THROW(edit.SetRange(5, 1), Range<double>::illegal);
  EXPECT_EQ(edit.GetRange().max, 10);  // unchanged
  EXPECT_NO_THROW(edit.SetRange(0, -1));
  edit.SetFilterOn(false);
  EXPECT_FALSE(edit.GetValue(&value));

  // Fewer digits cut behind the point only, never what the user typed in front of it.
  const struct {
    const char* text;
    int from, to;
    const char* result;
  } digits[] = {
      {"12.345", 3, 1, "12.3"}, {"12.3", 3, 1, "12.3"},  {"12.3", 1, 3, "12.300"}, {"7.99", 2, 0, "7"},
      {"123", 2, 0, "123"},     {"-0.5", 1, 0, "0"},     {"", 2, 4, ""},
  };
  for (const auto& d : digits) {
    CDecimalEdit e(-1e9, 1e9, d.from);
    e.setText(d.text);
    e.SetDigits(d.to);
    EXPECT_EQ(e.text().toStdString(), d.result) << d.text << " " << d.from << "->" << d.to;
    EXPECT_EQ(e.GetDigits(), d.to);
  }
  EXPECT_EQ(LeadingNumber("  -3.5e2x"), -350);
  EXPECT_EQ(LeadingNumber("x1"), 0);
  EXPECT_EQ(LeadingNumber(".5"), 0.5);
  // Beyond the double's range: too large reads as infinity, too small as (nearly) zero.
  EXPECT_EQ(LeadingNumber("1e400"), HUGE_VAL);
  EXPECT_EQ(LeadingNumber("-1e400x"), -HUGE_VAL);
  EXPECT_EQ(LeadingNumber("1e-400"), 0.0);
  EXPECT_GT(LeadingNumber("4e-320"), 0.0);
  EXPECT_LT(LeadingNumber("4e-320"), 1e-300);
}

TEST(UnsignedDecimalEdit, KeystrokeTables) {
  RunTable("2 digits", [] { return std::make_unique<CUnsignedDecimalEdit>(0, 1000, 2); },
           {{"1.234", "1.23", 1}, {"-", "", 1}, {"+1", "1", 1}, {"1.5^.", "1.5", 1}, {"1.5@.", ".", 0}});
  RunTable("0..100", [] { return std::make_unique<CUnsignedDecimalEdit>(0, 100, 1); }, {{"1000", "100", 0}});
  RunTable("0 digits", [] { return std::make_unique<CUnsignedDecimalEdit>(0, 100, 0); }, {{"1.", "1", 1}});
}

TEST(NumberEdit, KeystrokeTables) {
  RunTable("integer", [] { return std::make_unique<CNumberEdit>(); },
           {{"12^-", "-12", 0},
            {"12^-^-", "-12", 1},
            {"-12^5", "-12", 1},
            {"-12@-", "-", 0},
            {"1.5", "15", 1},
            {"12X", "12", 1},
            {"1-", "1", 1}});
}

TEST(NumberEdit, AttachSpinDrivesTheEditsNumber) {
  QWidget dialog;
  auto* edit = new CNumberEdit(&dialog);
  auto* spin = WithId(new UpDown(1, &dialog), 1148);
  spin->setEnabled(false);
  EXPECT_EQ(edit->AttachSpin(9999), nullptr);
  ASSERT_EQ(edit->AttachSpin(1148), spin);
  EXPECT_TRUE(spin->isEnabled());
  edit->setText("41");
  spin->Press(true);
  EXPECT_EQ(edit->text(), "42");
  spin->Press(false);
  spin->Press(false);
  EXPECT_EQ(edit->text(), "40");
}

TEST(FrameNoEdit, KeystrokeTablesWithAndWithoutDashMode) {
  RunTable("plain", [] { return std::make_unique<CFrameNoEdit>(); },
           {{"-12", "-12", 0},
            {"12-", "12", 1},
            {"-12^3", "-12", 1},
            {"1.5", "1.5", 0},
            {"1.5.", "1.5", 1},
            {"--", "-", 1},
            {"x", "", 1}});
  RunTable("dash", [] {
        auto e = std::make_unique<CFrameNoEdit>();
        e->dashMode = true;
        return e;
      },
      {{"---", "---", 0}, {"----", "---", 1}, {"---5", "---", 1}, {"---@5", "5", 0}, {"-5-", "-5", 1}});
}

TEST(AttachSlider, ClickPositionAndTheAttachedText) {
  const struct {
    int x, minimum, maximum, expected;
  } cases[] = {{110, 0, 100, 50}, {5, 0, 100, -5}, {210, 0, 100, 102}, {77, 5, 5, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(CAttachSliderCtl::PositionFromGeometry(c.x, c.minimum, c.maximum, 10, 210, 10), c.expected) << c.x;

  CAttachSliderCtl slider;
  slider.setRange(0, 100);
  slider.resize(220, 30);
  slider.setValue(CAttachSliderCtl::PositionFromGeometry(5, 0, 100, 10, 210, 10));
  EXPECT_EQ(slider.value(), 0);  // the slider clamps
  QLabel label;
  slider.SetAttached(&label);
  slider.setRange(-10, 10);
  for (int value : {7, -3}) {
    slider.setValue(value);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(label.text(), value > 0 ? "+7" : "-3");
  }
  // A press sets the position under the pointer and starts tracking until the release.
  slider.setRange(0, 100);
  QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider.width() - 2, 15));
  EXPECT_TRUE(slider.IsTracking());
  EXPECT_GT(slider.value(), 90);
  QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider.width() - 2, 15));
  EXPECT_FALSE(slider.IsTracking());
}

}  // namespace
}  // namespace pelmora
