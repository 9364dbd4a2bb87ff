// The custom tone-curve dialog over a stand-in server: its opening values, the gamma text, the
// edits' limits, the spin timer, the handles, Cancel and the checks of OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "jd_pkvd_fc/dialogs/CustomLutDlg2.h"
#include "jd_pkvd_fc/dialogs/tests/DialogTesting.h"
#include "platform/window/MessageBox.h"

namespace jd_pkvd_fc::dialog_test {
namespace {

using Dlg = CCustomLutDlg2;

std::unique_ptr<Dlg> Open(FakeOwner& owner, int upper, int lower, int gamma, int depth = 10) {
  auto d = std::make_unique<Dlg>(upper, lower, gamma, depth, &owner);
  d->OnInitDialog();
  return d;
}

QString Text(Dlg& d, int id) { return d.Control<QLineEdit>(id)->text(); }

TEST(CustomLutDialog, OpeningValues) {
  struct Case {
    int upper, lower, gamma, depth;
    const char* shown[3];  // upper, lower, gamma edits
    bool inverted;
    const char* preview;
  } cases[] = {
      {900, 100, 150, 10, {"900", "100", "1.50"}, false, "lut 900 100 150"},
      {0, 1023, 100, 10, {"1023", "0", "1.00"}, true, "lut 0 1023 100"},
      {500, 500, 100, 10, {"1023", "0", "1.00"}, false, "lut 1023 0 100"},
      {900, 100, 0, 10, {"1023", "0", "1.00"}, false, "lut 1023 0 100"},
      {900, 100, 1001, 12, {"4095", "0", "1.00"}, false, "lut 4095 0 100"},
      {3000, 100, 100, 12, {"3000", "100", "1.00"}, false, "lut 3000 100 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preview);
    FakeOwner owner;
    auto d = Open(owner, c.upper, c.lower, c.gamma, c.depth);
    EXPECT_EQ(Text(*d, Dlg::kUpperEdit), c.shown[0]);
    EXPECT_EQ(Text(*d, Dlg::kLowerEdit), c.shown[1]);
    EXPECT_EQ(Text(*d, Dlg::kGammaEdit), c.shown[2]);
    EXPECT_EQ(d->Control<QCheckBox>(Dlg::kInverted)->isChecked(), c.inverted);
    EXPECT_EQ(owner.Take(), std::vector<std::string>{c.preview});  // the start previews at once
  }
}

TEST(CustomLutDialog, GammaText) {
  struct Case {
    const char* text;
    int gamma;
  } cases[] = {{"2.5", 250}, {"abc", 1}, {"12", 1000}, {"", 1}, {"0", 1}, {"1.2.3", 1},
               {"0.29", 29}, {"10.00", 1000}, {".5", 50}, {"-1", 1}};
  for (const Case& c : cases) EXPECT_EQ(ParseLutGamma(c.text), c.gamma) << c.text;

  FakeOwner owner;
  auto d = Open(owner, 900, 100, 100);
  owner.Take();
  d->Control<QLineEdit>(Dlg::kGammaEdit)->setText("abc");
  LoseFocus(d->Control<QLineEdit>(Dlg::kGammaEdit));
  EXPECT_EQ(Text(*d, Dlg::kGammaEdit), "0.01");
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"lut 900 100 1"});
}

// Committed ends stay apart: an upper end typed below the lower end becomes lower + 1, a lower
// end typed above the upper end upper - 1.
TEST(CustomLutDialog, EditsKeepTheEndsApart) {
  FakeOwner owner;
  auto d = Open(owner, 900, 100, 100);
  owner.Take();
  d->Control<QLineEdit>(Dlg::kUpperEdit)->setText("50");
  LoseFocus(d->Control<QLineEdit>(Dlg::kUpperEdit));
  EXPECT_EQ(Text(*d, Dlg::kUpperEdit), "101");
  d->Control<QLineEdit>(Dlg::kLowerEdit)->setText("5000");
  LoseFocus(d->Control<QLineEdit>(Dlg::kLowerEdit));
  EXPECT_EQ(Text(*d, Dlg::kLowerEdit), "100");
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"lut 101 100 100", "lut 101 100 100"}));
  // Unchanged against the last preview: nothing.
  LoseFocus(d->Control<QLineEdit>(Dlg::kUpperEdit));
  EXPECT_TRUE(owner.calls.empty());
}

// Away from the graphics card spin steps preview once, when the timer of the last spin fires;
// on it every step previews.
TEST(CustomLutDialog, SpinStepsAndTheirTimer) {
  FakeOwner owner;
  owner.conversionClass = 2;
  auto d = Open(owner, 900, 100, 100);
  owner.Take();
  for (int i = 0; i < 3; ++i) d->OnSpin(Dlg::kUpperSpin, 1);
  EXPECT_EQ(Text(*d, Dlg::kUpperEdit), "903");
  EXPECT_TRUE(owner.calls.empty());
  EXPECT_TRUE(d->IsSpinTimerActive(Dlg::kUpperSpin));
  d->OnSpin(Dlg::kGammaSpin, -1);
  EXPECT_EQ(Text(*d, Dlg::kGammaEdit), "0.99");
  EXPECT_FALSE(d->IsSpinTimerActive(Dlg::kUpperSpin));
  EXPECT_TRUE(d->IsSpinTimerActive(Dlg::kGammaSpin));
  d->OnTimer(Dlg::kGammaSpin);
  EXPECT_FALSE(d->IsSpinTimerActive(Dlg::kGammaSpin));
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"lut 903 100 99"});

  owner.conversionClass = 4;
  for (int i = 0; i < 3; ++i) d->OnSpin(Dlg::kShiftSpin, -1);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"lut 902 99 99", "lut 901 98 99", "lut 900 97 99"}));
  // The shift stops at the ends of the range.
  d->Control<QLineEdit>(Dlg::kLowerEdit)->setText("0");
  d->OnSpin(Dlg::kShiftSpin, -1);
  EXPECT_EQ(Text(*d, Dlg::kUpperEdit), "900");
}

TEST(CustomLutDialog, CancelRestoresTheOpeningEndsWithTheBoxAsItIs) {
  FakeOwner owner;
  auto d = Open(owner, 900, 100, 100);
  d->OnSpin(Dlg::kUpperSpin, 1);
  d->Control<QCheckBox>(Dlg::kInverted)->click();
  d->OnCancel();
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"lut 900 100 100", "lut 100 901 100", "lut 100 900 100"}));
  EXPECT_EQ(d->Result(), 2);

  // An inverted curve that is cancelled untouched goes back as it came.
  auto inverted = Open(owner, 100, 900, 120);
  inverted->OnCancel();
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"lut 100 900 120", "lut 100 900 120"}));
}

TEST(CustomLutDialog, OkChecksTheEntries) {
  platform::window::MessageBoxScript boxes;
  FakeOwner owner;
  auto d = Open(owner, 900, 100, 100);
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {Dlg::kUpperEdit, "5000", "入力最大値が不正です。"},
      {Dlg::kUpperEdit, "100", "入力最大値が不正です。"},
      {Dlg::kLowerEdit, "-1", "入力最小値が不正です。"},
      {Dlg::kGammaEdit, "abc", "ガンマ値が不正です。"},
      {Dlg::kGammaEdit, "11", "ガンマ値が不正です。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* edit = d->Control<QLineEdit>(c.id);
    const QString before = edit->text();
    edit->setText(c.text);
    d->OnOK();
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, c.message);
    EXPECT_EQ(edit->selectedText(), c.text);
    EXPECT_EQ(d->Result(), 0);
    edit->setText(before);
  }
  d->Control<QLineEdit>(Dlg::kGammaEdit)->setText("2.5");
  d->OnOK();
  EXPECT_EQ(d->Result(), 1);
  EXPECT_EQ(std::tuple(d->ResultUpper(), d->ResultLower(), d->ResultGamma()), std::tuple(900, 100, 250));
}

// Dragging the high handle moves the upper end by the pixels' share of the input range; the
// graphics card previews while dragging, every class when the button comes up.
TEST(CustomLutDialog, DraggingHandles) {
  FakeOwner owner;
  owner.conversionClass = 7;
  auto d = Open(owner, 900, 100, 100);
  d->grab();  // paints: the handles get their places
  owner.Take();
  const POINT high = d->m_graph.m_highPt;
  d->OnButtonDown(high, true);
  ASSERT_EQ(d->m_graph.m_dragHandle, GammaGraph::kHigh);
  const int width = d->m_graph.m_plot.right - d->m_graph.m_plot.left;
  d->OnMouseMove(POINT{high.x - 20, high.y}, true, false);
  const int upper = 900 + (-20 * 1023 / width);
  EXPECT_EQ(Text(*d, Dlg::kUpperEdit).toInt(), upper);
  d->OnButtonUp(POINT{high.x - 20, high.y}, true);
  const std::string expected = "lut " + std::to_string(upper) + " 100 100";
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{expected, expected}));

  // The middle handle with the right button shifts both ends.
  d->grab();
  const POINT middle = d->m_graph.m_midPt;
  d->OnButtonDown(middle, false);
  ASSERT_EQ(d->m_graph.m_dragHandle, GammaGraph::kShift);
  owner.conversionClass = 1;
  d->OnMouseMove(POINT{middle.x + width / 10, middle.y}, false, true);
  const int shift = (width / 10) * 1023 / width;
  EXPECT_EQ(Text(*d, Dlg::kLowerEdit).toInt(), 100 + shift);
  EXPECT_TRUE(owner.calls.empty());
  d->OnButtonUp(middle, false);
  EXPECT_EQ(owner.Take().size(), 1u);
}

}  // namespace
}  // namespace jd_pkvd_fc::dialog_test
