// The custom slider: its scale-to-pixel geometry, hit tests, dragging within a thumb's own
// limits with a report for every move, and the index checks of thumbs and marks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "jd_pkvd_fc/dialogs/CustomSlider.h"
#include "jd_pkvd_fc/dialogs/ThumbIcons.h"

namespace jd_pkvd_fc {
namespace {

// A slider whose track is 221 pixels wide (thumbs 12 pixels wide: 6 off each side) on the
// scale -20..200, so that one unit is one pixel.
class Slider : public ::testing::Test {
 protected:
  Slider() {
    slider.resize(232, 20);
    slider.m_min = -20;
    slider.m_max = 200;
    slider.AddThumb(LoadThumbIcon(kIconThumbBlack), 0, -20, 20);
    slider.AddThumb(LoadThumbIcon(kIconThumbWhite), 100, 40, 200);
    QObject::connect(&slider, &CCustomSlider::thumbMoving,
                     [this](int index, int value) { moves.emplace_back(index, value); });
    QObject::connect(&slider, &CCustomSlider::thumbReleased, [this] { ++releases; });
  }
  POINT ThumbCentre(int index) const {
    const RECT r = slider.ThumbRect(slider.m_thumbs[static_cast<size_t>(index)]);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  CCustomSlider slider;
  std::vector<std::pair<int, int>> moves;
  int releases = 0;
};

TEST_F(Slider, ScaleGeometry) {
  const RECT track = slider.TrackRect();
  EXPECT_EQ(track.left, 6);
  EXPECT_EQ(track.right - track.left + 1, 221);
  EXPECT_EQ(track.bottom, 20 - 13);
  EXPECT_FLOAT_EQ(slider.Step(), 1.0f);
  EXPECT_EQ(slider.ValueToX(0), track.left + 20);
  EXPECT_EQ(slider.XToValue(track.left + 20), 0);
  EXPECT_EQ(slider.XToValue(-50), -20);   // clamped to the scale
  EXPECT_EQ(slider.XToValue(1000), 200);
  // Thumbs hang below the track, centred on their value.
  const RECT thumb = slider.ThumbRect(slider.m_thumbs[1]);
  EXPECT_EQ(thumb.left, slider.ValueToX(100) - 6);
  EXPECT_EQ(thumb.top, 20 - 12);
  // A position outside the scale is drawn outside the track.
  slider.SetThumbPos(0, 250);
  EXPECT_GT(slider.ThumbRect(slider.m_thumbs[0]).left, track.right);
}

TEST_F(Slider, DragStaysInTheThumbsLimitsAndReportsEveryMove) {
  slider.OnLButtonDown(ThumbCentre(0));
  ASSERT_EQ(slider.m_dragIndex, 0);
  for (int x : {40, 200, 200, 231}) slider.OnMouseMove(POINT{x, 15});
  EXPECT_EQ(slider.GetThumbPos(0), 20);
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 14}, {0, 20}, {0, 20}, {0, 20}}));
  slider.OnLButtonUp(POINT{231, 15});
  EXPECT_EQ(slider.m_dragIndex, -1);
  EXPECT_EQ(releases, 1);
  // A release without a drag, and moves without a press, report nothing.
  slider.OnLButtonUp(POINT{0, 0});
  slider.OnMouseMove(POINT{50, 15});
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(moves.size(), 4u);
}

TEST_F(Slider, HitTestPicksTheFirstThumbAdded) {
  slider.SetThumbPos(1, 0);
  EXPECT_EQ(slider.HitTest(ThumbCentre(0)), 0);
  EXPECT_EQ(slider.HitTest(POINT{0, 0}), -1);  // the track area above the thumbs
}

TEST_F(Slider, BadIndexesChangeNothing) {
  EXPECT_THROW(slider.SetThumbPos(2, 5), std::out_of_range);
  EXPECT_THROW(slider.SetThumbPos(-1, 5), std::out_of_range);
  EXPECT_THROW(slider.GetThumbPos(2), std::out_of_range);
  EXPECT_EQ(slider.AddMark(LoadThumbIcon(kIconThumbGrey), 50), 0);
  slider.RemoveMark(1);
  EXPECT_EQ(slider.m_marks.size(), 1u);
  // Marks are drawn but never hit or dragged.
  slider.m_thumbs.clear();
  EXPECT_EQ(slider.HitTest(POINT{slider.ValueToX(50), 15}), -1);
  slider.RemoveMark(0);
  EXPECT_TRUE(slider.m_marks.empty());
}

}  // namespace
}  // namespace jd_pkvd_fc
