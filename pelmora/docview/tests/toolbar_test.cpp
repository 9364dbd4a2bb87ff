// The playback tool bar at the places and sizes of its template: the zoom ratio shows its
// whole value beside an up-down control that steps it and applies it, no two controls of the
// bar overlap, and the basic mode hides the cut-out, the measurement and the block selectors.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>

#include "common/ui/DialogControls.h"
#include "pelmora/docview/ToolBarjd.h"

namespace pelmora {
namespace {

using Bar = CToolBarjd;

TEST(PlaybackBar, ControlsSitAtTheirPlacesWithoutOverlapping) {
  Bar bar;
  bar.resize(bar.sizeHint());
  bar.show();
  auto* zoom = qobject_cast<QLineEdit*>(bar.Control(Bar::IDC_ZOOM));
  ASSERT_NE(zoom, nullptr);
  // The zoom ratio holds its largest value whole.
  const QFontMetrics metrics(zoom->font());
  EXPECT_GE(zoom->width(), metrics.horizontalAdvance(QStringLiteral("1600")));
  auto* spin = qobject_cast<UpDown*>(bar.Control(Bar::IDC_ZOOM_SPIN));
  ASSERT_NE(spin, nullptr) << "an up-down control beside the field, no second field";
  EXPECT_EQ(spin->geometry().left(), zoom->geometry().right() + 1);
  std::vector<int> ids = {Bar::IDC_JUMP_START, Bar::IDC_STEP_BACK, Bar::IDC_REVERSE_PLAY, Bar::IDC_STOP,
                          Bar::IDC_PLAY,       Bar::IDC_STEP_FORWARD, Bar::IDC_JUMP_END, Bar::IDC_VIEW_ARM,
                          Bar::IDC_JUMP_TRIGGER, Bar::IDC_BLOCK_CURRENT, Bar::IDC_CURRENT_FRAME,
                          Bar::IDC_BLOCK_START, Bar::IDC_START_FRAME, Bar::IDC_BLOCK_END, Bar::IDC_END_FRAME,
                          Bar::IDC_RATE, Bar::IDC_SPEED_ICON, Bar::IDC_ZOOM_TOOL, Bar::IDC_ZOOM, Bar::IDC_ZOOM_SPIN,
                          Bar::IDC_CUT_OUT, Bar::IDC_HAND, Bar::IDC_MEASURE, Bar::IDC_FIT, Bar::IDC_SET_START,
                          Bar::IDC_SLIDER, Bar::IDC_SET_END};
  for (size_t i = 0; i < ids.size(); ++i) {
    QWidget* a = bar.Control(ids[i]);
    ASSERT_NE(a, nullptr) << ids[i];
    EXPECT_GT(a->width(), 0) << ids[i];
    for (size_t j = i + 1; j < ids.size(); ++j) {
      EXPECT_FALSE(a->geometry().intersects(bar.Control(ids[j])->geometry())) << ids[i] << " and " << ids[j];
    }
  }
}

// The VIEW / ARM button shows the two halves of its menu text, each whole inside the button.
TEST(PlaybackBar, ViewAndArmLabelsFitTheirButton) {
  Bar bar;
  bar.resize(bar.sizeHint());
  bar.show();
  auto* button = qobject_cast<QAbstractButton*>(bar.Control(Bar::IDC_VIEW_ARM));
  ASSERT_NE(button, nullptr);
  const std::pair<int, const char*> states[] = {{206, "VIEW"}, {217, "ARM"}};
  for (const auto& [icon, label] : states) {
    bar.SetControlIcon(Bar::IDC_VIEW_ARM, icon);
    EXPECT_EQ(button->text(), QString::fromLatin1(label)) << icon;
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width()) << icon;
  }
}

TEST(PlaybackBar, TheUpDownStepsTheZoomRatioAndAppliesIt) {
  Bar bar;
  std::vector<int> applied;
  bar.onEditEnter = [&](int id) { applied.push_back(id); };
  bar.SetControlText(Bar::IDC_ZOOM, "100");
  auto* spin = qobject_cast<UpDown*>(bar.Control(Bar::IDC_ZOOM_SPIN));
  ASSERT_NE(spin, nullptr);
  spin->Press(true);
  EXPECT_EQ(bar.GetControlText(Bar::IDC_ZOOM), "110");
  spin->Press(false);
  spin->Press(false);
  EXPECT_EQ(bar.GetControlText(Bar::IDC_ZOOM), "90");
  EXPECT_EQ(applied, (std::vector<int>{Bar::IDC_ZOOM, Bar::IDC_ZOOM, Bar::IDC_ZOOM}));
  bar.SetControlText(Bar::IDC_ZOOM, "1595");
  spin->Press(true);
  EXPECT_EQ(bar.GetControlText(Bar::IDC_ZOOM), "1600") << "kept within 0..1600";
}

TEST(PlaybackBar, BasicModeHidesTheExpertControls) {
  Bar bar;
  bar.show();
  bar.RelayoutForMode(true);
  for (int id : {Bar::IDC_CUT_OUT, Bar::IDC_MEASURE, Bar::IDC_BLOCK_CURRENT, Bar::IDC_BLOCK_START, Bar::IDC_BLOCK_END})
    EXPECT_FALSE(bar.Control(id)->isVisible()) << id;
  bar.RelayoutForMode(false);
  for (int id : {Bar::IDC_CUT_OUT, Bar::IDC_MEASURE, Bar::IDC_BLOCK_CURRENT, Bar::IDC_BLOCK_START, Bar::IDC_BLOCK_END})
    EXPECT_TRUE(bar.Control(id)->isVisible()) << id;
  EXPECT_TRUE(bar.Control(Bar::IDC_ZOOM)->isVisible());
}

}  // namespace
}  // namespace pelmora
