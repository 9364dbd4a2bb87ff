// The gain dialog over a stand-in server: its opening state, the thumbs and edits following
// each other, when it previews, what Cancel restores, the statistics of "ShowMaxMinAve" and
// the placement of slider and histogram.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "jd_pkvd_fc/dialogs/CustomGainDlg.h"
#include "jd_pkvd_fc/dialogs/CustomSlider.h"
#include "jd_pkvd_fc/dialogs/HistgramWnd.h"
#include "jd_pkvd_fc/dialogs/tests/DialogTesting.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"

namespace jd_pkvd_fc::dialog_test {
namespace {

namespace reg = platform::registry;

// A frame of w x h luminance values (16..255), the value at (x, y) being 16 + (x + y) % 200.
std::vector<uint16_t> Frame(int w, int h) {
  std::vector<uint16_t> v(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(16 + (x + y) % 200);
  return v;
}

class GainDialog : public ::testing::Test {
 protected:
  GainDialog() {
    char tmpl[] = "/tmp/tvx-dialogs-XXXXXX";
    registryDir_ = mkdtemp(tmpl);
    setenv("TORMAVEX_REGISTRY_DIR", registryDir_.c_str(), 1);
  }
  ~GainDialog() override { std::filesystem::remove_all(registryDir_); }

  static void SetShowMaxMinAve(uint32_t value) {
    reg::Key key;
    reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", key);
    key.setDword("ShowMaxMinAve", value);
  }
  std::unique_ptr<CCustomGainDlg> Open(int level, int contrast, int w = 64, int h = 48) {
    frame = Frame(w, h);
    auto dialog = std::make_unique<CCustomGainDlg>(w, h, frame, &owner);
    dialog->SetRange(16, 255, 940);
    dialog->SetInitial(level, contrast);
    dialog->OnInitDialog();
    return dialog;
  }
  static QString Text(CCustomGainDlg& d, int id) { return d.Control<QLineEdit>(id)->text(); }

  FakeOwner owner;
  std::vector<uint16_t> frame;
  std::string registryDir_;
};

// Brightness 512 opens as level 50: the brightness thumb stands at -20 (the negated level,
// limited), the contrast thumb at (100 + 20) x 100 / 100 - 20 = 100.
TEST_F(GainDialog, OpensWithTheLevelAndThumbsOfTheConverter) {
  auto d = Open(50, 100);
  EXPECT_EQ(Text(*d, 206), "50");
  EXPECT_EQ(Text(*d, 207), "100");
  EXPECT_EQ(d->m_slider->GetThumbPos(0), -20);
  EXPECT_EQ(d->m_slider->GetThumbPos(1), 100);
  EXPECT_TRUE(owner.calls.empty());
  EXPECT_TRUE(d->Control<QPushButton>(228)->isHidden());
  EXPECT_TRUE(d->Control<QComboBox>(205)->isHidden());
}

TEST_F(GainDialog, ThumbRules) {
  EXPECT_EQ(ContrastToThumb(-20, 100), 100);
  EXPECT_EQ(ContrastToThumb(0, 0), 40);
  EXPECT_EQ(ContrastToThumb(0, 50), 200);
  EXPECT_EQ(ThumbsToContrast(0, 100), 100);
  EXPECT_EQ(ThumbsToContrast(10, 10), 6400);
  EXPECT_EQ(ThumbsToContrast(-20, 200), 55);  // 120 x 100 / 220 + 0.555 = 55.1
  EXPECT_EQ(BrightnessThumb(-7), 7);
  EXPECT_EQ(ContrastThumb(0, 10), 200);
}

// Typed values move the thumbs at once and unclamped; the other edit's focus, Enter or OK
// clamp them into the edits' ranges.
TEST_F(GainDialog, TypedValuesMoveTheThumbsAndAreClampedWhenTaken) {
  auto d = Open(0, 100);
  d->Control<QLineEdit>(206)->setText("250");
  EXPECT_EQ(d->m_level, 250);
  EXPECT_EQ(d->m_slider->GetThumbPos(0), -20);
  d->Control<QLineEdit>(207)->setText("0");
  EXPECT_EQ(d->m_slider->GetThumbPos(1), 40);
  d->Control<QLineEdit>(207)->setText("100");
  GainFocus(d->Control<QLineEdit>(207));
  EXPECT_EQ(Text(*d, 206), "100");
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"gain 100 100"});
  // Enter in the level edit previews and keeps the dialog open; Escape does nothing.
  d->show();
  d->Control<QLineEdit>(206)->setFocus();
  d->Control<QLineEdit>(206)->setText("-30");
  Press(d->Control<QLineEdit>(206), Qt::Key_Return, "\r");
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"gain -30 100"});
  Press(d->Control<QLineEdit>(206), Qt::Key_Escape);
  EXPECT_EQ(d->Result(), 0);
  EXPECT_TRUE(d->isVisible());
  d->Control<QLineEdit>(207)->setText("9000");
  d->OnOK();
  EXPECT_EQ(d->Result(), 1);
  EXPECT_EQ(std::tuple(d->m_level, d->m_contrast), std::tuple(-30, 6400));
}

// Dragging previews only on release, except on the graphics card (classes 4, 7, 8), where
// every move previews.
TEST_F(GainDialog, ThumbsPreviewOnReleaseOrWhileMovingOnTheGraphicsCard) {
  auto d = Open(0, 100);
  d->OnThumbMoving(0, -10);
  EXPECT_EQ(std::tuple(d->m_level, d->m_contrast), std::tuple(10, 100));  // 110 x 100 / 110
  EXPECT_EQ(Text(*d, 206), "10");
  d->OnThumbMoving(1, 45);
  EXPECT_EQ(d->m_contrast, 200);  // 110 x 100 / 55
  EXPECT_TRUE(owner.calls.empty());
  d->OnThumbReleased();
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"gain 10 200"});
  owner.conversionClass = 7;
  d->OnThumbMoving(0, 0);
  d->OnThumbMoving(0, 5);
  EXPECT_EQ(owner.Take().size(), 2u);
  d->OnThumbMoving(2, 5);  // no such thumb: ignored
  EXPECT_TRUE(owner.calls.empty());
}

TEST_F(GainDialog, CancelRestoresOnlyAfterPreviews) {
  auto quiet = Open(20, 80);
  quiet->OnCancel();
  EXPECT_EQ(quiet->Result(), 2);
  EXPECT_TRUE(owner.calls.empty());

  auto d = Open(20, 80);
  d->Control<QLineEdit>(206)->setText("40");
  d->Preview();
  d->OnCancel();
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"gain 40 80", "gain 20 80"}));
}

TEST_F(GainDialog, FailedPreviewIsShownAndKeepsTheLastValues) {
  platform::window::MessageBoxScript boxes;
  auto d = Open(0, 100);
  owner.succeed = false;
  d->Control<QLineEdit>(206)->setText("40");
  d->Preview();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Failed Preview !");
  EXPECT_EQ(d->m_lastLevel, 0);
  EXPECT_EQ(d->Result(), 0);
}

// "ShowMaxMinAve" 1: minimum, maximum and average of the frame inside a border of 8 pixels;
// a frame of 16 x 16 has no such pixel. Other values hide the group.
TEST_F(GainDialog, StatisticsOfShowMaxMinAve) {
  SetShowMaxMinAve(1);
  auto d = Open(0, 100, 40, 30);
  // Inside the border x + y runs from 16 to 31 + 21 = 52: values 32..68, average 50.
  EXPECT_EQ(Text(*d, 239), "32");
  EXPECT_EQ(Text(*d, 240), "68");
  EXPECT_EQ(Text(*d, 241), "50");
  EXPECT_EQ(d->Control<QLabel>(246)->text(), "[ 16 - 255 ]");
  EXPECT_TRUE(d->Control<QLineEdit>(239)->isReadOnly());
  EXPECT_FALSE(d->Control<QWidget>(245)->isHidden());

  auto tiny = Open(0, 100, 16, 16);
  EXPECT_EQ(Text(*tiny, 239), "-1");
  EXPECT_EQ(Text(*tiny, 240), "-1");

  SetShowMaxMinAve(0);
  auto hidden = Open(0, 100);
  for (int id : {240, 239, 241, 242, 243, 244, 246, 247, 248, 245})
    EXPECT_TRUE(hidden->Control<QWidget>(id)->isHidden()) << id;
}

// The histogram counts the frame inside the border; the slider's value 0 stands over the left
// edge of the histogram's frame.
TEST_F(GainDialog, HistogramAndSliderLineUp) {
  auto d = Open(0, 100);
  EXPECT_EQ(d->m_histogram->m_border, 8);
  long long counted = 0;
  for (int c : d->m_histogram->m_counts) counted += c;
  EXPECT_EQ(counted, (64 - 16) * (48 - 16));
  const int zero = d->m_slider->x() + d->m_slider->ValueToX(0);
  EXPECT_NEAR(zero, d->m_histogram->x() + d->m_histogram->m_frame.left, 1);
  const RECT frame = d->m_histogram->m_frame;
  const double span = (frame.right - frame.left + 1) * 940 / 1024.0;
  EXPECT_NEAR(d->m_slider->ValueToX(100) - d->m_slider->ValueToX(0), span, 2);
  // The channel list chooses the counts drawn.
  d->OnChannel(2);
  EXPECT_EQ(d->m_histogram->m_channel, 3);
  d->OnChannel(0);
  EXPECT_EQ(d->m_histogram->m_channel, 1);
}

}  // namespace
}  // namespace jd_pkvd_fc::dialog_test
