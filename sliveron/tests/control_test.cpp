// The frame slider driven offscreen through dispatch, scroll messages, keys and the mouse:
// range, position, sub-range, trigger, event and block marks, the events with their
// throttling, and a screenshot of a slider with marks, a sub-range and two blocks.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/qt/control_widget.h"
#include "platform/window/MessageBox.h"
#include "sliveron/tests/test_support.h"

namespace sliveron {
namespace {

using namespace platform::com;
using test::Fired;

// Two blocks: block 0 recorded from -100 to 99, block 1 from -50 to 49.
constexpr const char* kTwoBlocks =
    "2/0 091011123456 789 420 -100..99/1 091011123457 000 0 -50..49";

class SliderTest : public testing::Test {
 protected:
  void SetUp() override {
    test::App();
    ctrl_ = makeObject<CSliveronCtrl>();
    clock_ = std::make_shared<test::ManualClock>();
    ctrl_->SetClock(clock_);
    sink_ = makeObject<test::RecordingSink>();
    ASSERT_EQ(advise(ctrl_->asUnknown(), DIID_DSliveronEvents, sink_->asUnknown(), &cookie_), S_OK);
    driver_.attach(ctrl_.as<IDispatch>());
  }
  void TearDown() override {
    unadvise(ctrl_->asUnknown(), DIID_DSliveronEvents, cookie_);
    container_.reset();  // destroys the face, which lets go of the control
  }

  // The control's face in a container `width` pixels wide and 32 high.
  TrackBar* CreateWindow(int width = 216) {
    container_ = std::make_unique<QWidget>();
    container_->resize(width, 32);
    QWidget* face = createControlWidget(ctrl_->asUnknown(), container_.get());
    EXPECT_NE(face, nullptr);
    face->setGeometry(0, 0, width, 32);
    container_->show();
    TrackBar* track = ctrl_->Slider().Window();
    EXPECT_NE(track, nullptr);
    EXPECT_EQ(track->objectName(), "id102");
    EXPECT_EQ(track->width(), width);
    return track;
  }

  void Put(DISPID id, Variant v) { driver_.setProperty(id, std::move(v)); }
  int32_t Get(DISPID id) { return driver_.getProperty(id).i4(); }
  bool GetBool(DISPID id) { return driver_.getProperty(id).boolVal(); }
  bool Call(DISPID id, std::vector<Variant> args) { return driver_.call(id, std::move(args)).boolVal(); }
  std::pair<int32_t, int32_t> Range() {
    int32_t b = 0, e = 0;
    EXPECT_TRUE(Call(DISPID_GetRange, {Variant::byRef(&b), Variant::byRef(&e)}));
    return {b, e};
  }
  std::pair<int32_t, int32_t> SubRange() { return {Get(DISPID_SubBegFrame), Get(DISPID_SubEndFrame)}; }
  // A scroll message from the trackbar after it moved to `frame`.
  void Scroll(int code, int32_t frame) {
    if (TrackBar* t = ctrl_->Slider().Window()) t->SetPos(frame - ctrl_->Slider().UnitOffset(), false);
    ctrl_->OnHScroll(code);
  }
  QPoint AtUnits(int units, int y) { return {ctrl_->Slider().PosToPixel(units), y}; }

  ComPtr<CSliveronCtrl> ctrl_;
  std::shared_ptr<test::ManualClock> clock_;
  ComPtr<test::RecordingSink> sink_;
  uint32_t cookie_ = 0;
  DispatchDriver driver_;
  std::unique_ptr<QWidget> container_;
};

TEST_F(SliderTest, RangeAndPositionThroughDispatch) {
  Put(DISPID_BegFrame, Variant(-50));
  Put(DISPID_EndFrame, Variant(100));
  TrackBar* track = CreateWindow();
  // Frames below 0 shift the trackbar: units run from 0 to 150.
  EXPECT_EQ(track->RangeMin(), 0);
  EXPECT_EQ(track->RangeMax(), 150);
  EXPECT_TRUE(Call(DISPID_SetCurrent, {Variant(-50)}));
  EXPECT_EQ(track->Pos(), 0);
  int32_t current = 0;
  EXPECT_TRUE(Call(DISPID_GetCurrent, {Variant::byRef(&current)}));
  EXPECT_EQ(current, -50);
  EXPECT_TRUE(sink_->fired.empty());  // SetCurrent fires nothing

  // A put of CurrentFrame clamps and always reports, also without a change.
  Put(DISPID_CurrentFrame, Variant(500));
  Put(DISPID_CurrentFrame, Variant(100));
  Put(DISPID_CurrentFrame, Variant(-80));
  EXPECT_EQ(sink_->Frames(), (std::vector<int32_t>{100, 100, -50}));
  EXPECT_EQ(Get(DISPID_CurrentFrame), -50);

  // The tooltip over the thumb at unit 0 shows frame -50, only when asked for.
  Put(DISPID_DisplayType, Variant(0));
  const Rect thumb = track->ThumbRect();
  const QPoint onThumb((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  test::SendMouse(track, QEvent::MouseMove, onThumb);
  EXPECT_EQ(ctrl_->Slider().ToolTipText(), "");
  Put(DISPID_ThumToolTip, Variant(true));
  test::SendMouse(track, QEvent::MouseMove, onThumb);
  EXPECT_EQ(ctrl_->Slider().ToolTipText(), "-50");
  // Dragged, the thumb's tip follows it: the frame it moved to, also with the pointer beside it.
  test::SendMouse(track, QEvent::MouseButtonPress, onThumb);
  const QPoint further(onThumb.x() + track->width() / 2, onThumb.y() + thumb.bottom - thumb.top);
  test::SendMouse(track, QEvent::MouseMove, further);
  EXPECT_NE(track->Pos(), 0);
  EXPECT_EQ(ctrl_->Slider().ToolTipText(), std::to_string(track->Pos() - 50));
  test::SendMouse(track, QEvent::MouseButtonRelease, further);
  Put(DISPID_CurrentFrame, Variant(-50));
  Put(DISPID_DisplayType, Variant(1));
  test::SendMouse(track, QEvent::MouseMove, onThumb);
  EXPECT_EQ(ctrl_->Slider().ToolTipText(), "-000:1000");  // 2 ms per frame at 500 per second

  // A begin put above the end: the range reads (begin, begin) and every position clamps to it.
  Put(DISPID_BegFrame, Variant(200));
  EXPECT_EQ(Range(), (std::pair<int32_t, int32_t>(200, 200)));
  EXPECT_EQ(Get(DISPID_EndFrame), 200);
  EXPECT_TRUE(Call(DISPID_SetCurrent, {Variant(0)}));
  EXPECT_EQ(Get(DISPID_CurrentFrame), 200);
  EXPECT_TRUE(Call(DISPID_SetCurrent, {Variant(1000)}));
  EXPECT_EQ(Get(DISPID_CurrentFrame), 200);
  EXPECT_TRUE(ctrl_->IsModified());

  platform::window::MessageBoxScript boxes;
  driver_.call(DISPID_ABOUTBOX);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, "About Sliveron Control");
  EXPECT_EQ(boxes.calls()[0].text, "Sliveron Control, Version 1.0");
}

TEST_F(SliderTest, SubRangeReportsItsRealResultAndPutsFireNothing) {
  TrackBar* track = CreateWindow();
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(0), Variant(1000)}));
  EXPECT_TRUE(Call(DISPID_SetSubRange, {Variant(100), Variant(900)}));
  EXPECT_EQ(SubRange(), (std::pair<int32_t, int32_t>(100, 900)));
  EXPECT_EQ(track->SelectionStart(), 100);
  EXPECT_EQ(track->SelectionEnd(), 900);
  // A pair that leaves the range is refused and the sub-range stays.
  EXPECT_FALSE(Call(DISPID_SetSubRange, {Variant(-5), Variant(900)}));
  EXPECT_FALSE(Call(DISPID_SetSubRange, {Variant(200), Variant(1001)}));
  EXPECT_EQ(SubRange(), (std::pair<int32_t, int32_t>(100, 900)));
  // An end below the begin is raised to it.
  EXPECT_TRUE(Call(DISPID_SetSubRange, {Variant(300), Variant(250)}));
  EXPECT_EQ(SubRange(), (std::pair<int32_t, int32_t>(300, 300)));

  Put(DISPID_SubBegFrame, Variant(50));
  Put(DISPID_SubEndFrame, Variant(700));
  EXPECT_EQ(SubRange(), (std::pair<int32_t, int32_t>(50, 700)));
  ctrl_->OnSubRangeReleased();  // a release without a drag finds nothing to report
  EXPECT_TRUE(sink_->fired.empty());

  // A narrower range pulls the sub-range inside.
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(100), Variant(600)}));
  EXPECT_EQ(SubRange(), (std::pair<int32_t, int32_t>(100, 600)));
  // A reversed range is raised to its begin.
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(40), Variant(10)}));
  EXPECT_EQ(Range(), (std::pair<int32_t, int32_t>(40, 40)));
}

TEST_F(SliderTest, ValuesSetBeforeTheWindowTakeEffectAtCreation) {
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(0), Variant(500)}));
  EXPECT_TRUE(Call(DISPID_SetCurrent, {Variant(250)}));
  EXPECT_TRUE(Call(DISPID_SetSubRange, {Variant(100), Variant(400)}));
  EXPECT_TRUE(Call(DISPID_SetTrigger, {Variant(300)}));
  Put(DISPID_ThumbVisible, Variant(false));
  Put(DISPID_SliderEnable, Variant(false));
  Put(DISPID_PageSize, Variant(3));
  EXPECT_EQ(Get(DISPID_PageSize), 0);  // no trackbar yet
  Put(DISPID_SamplingTime, Variant(200));
  Put(DISPID_SamplingTime, Variant(-5));  // ignored
  EXPECT_EQ(Get(DISPID_SamplingTime), 200);

  TrackBar* track = CreateWindow();
  EXPECT_EQ(track->RangeMax(), 500);
  EXPECT_EQ(track->Pos(), 250);
  EXPECT_EQ(track->SelectionStart(), 100);
  EXPECT_EQ(track->SelectionEnd(), 400);
  EXPECT_EQ(ctrl_->Slider().TriggerMarkUnits(), (std::vector<int>{300}));
  EXPECT_TRUE(track->Styles() & TrackBar::kNoThumb);
  EXPECT_FALSE(GetBool(DISPID_ThumbVisible));
  EXPECT_FALSE(track->isEnabled());
  EXPECT_EQ(Get(DISPID_PageSize), 100);  // the trackbar's own page size: a fifth of the range

  Put(DISPID_ThumbVisible, Variant(true));
  EXPECT_FALSE(track->Styles() & TrackBar::kNoThumb);
  Put(DISPID_SliderEnable, Variant(true));
  EXPECT_TRUE(track->isEnabled());
  Put(DISPID_PageSize, Variant(7));
  EXPECT_EQ(Get(DISPID_PageSize), 7);

  // A trigger outside the range is hidden.
  EXPECT_FALSE(Call(DISPID_SetTrigger, {Variant(600)}));
  EXPECT_FALSE(ctrl_->Slider().TriggerShown());
  EXPECT_TRUE(ctrl_->Slider().TriggerMarkUnits().empty());
  // RangeOffset moves the stored trigger back by the offset and shows in the tooltip numbers.
  EXPECT_TRUE(Call(DISPID_SetTrigger, {Variant(300)}));
  Put(DISPID_RangeOffset, Variant(100));
  EXPECT_EQ(ctrl_->Slider().TriggerFrame(), 200);
  EXPECT_EQ(ctrl_->Slider().TriggerMarkUnits(), (std::vector<int>{200}));
  EXPECT_EQ(Get(DISPID_RangeOffset), 100);
}

// Scroll reporting, one scenario per row: the property values, then scroll messages (code,
// trackbar frame, milliseconds passing before the message), then the reported frames and the
// pauses taken.
TEST_F(SliderTest, ScrollReportingByTable) {
  struct Step {
    int code;
    int32_t frame;
    uint32_t after;
  };
  struct Scenario {
    const char* name;
    int32_t pageSize, sampling, btnUp, begin, end;
    std::vector<Step> steps;
    std::vector<int32_t> reported;
    std::vector<uint32_t> sleeps;
  };
  using T = TrackBar;
  const Scenario scenarios[] = {
      {"every differing position with page size 0", 0, 0, 0, 0, 100,
       {{T::kLineDown, 1, 0}, {T::kLineDown, 2, 0}, {T::kLineDown, 2, 0}, {T::kLineDown, 3, 0}},
       {1, 2, 3}, {}},
      {"page size 3 reports every third one-frame move", 3, 0, 0, 0, 100,
       {{T::kThumbTrack, 1, 0}, {T::kThumbTrack, 2, 0}, {T::kThumbTrack, 3, 0},
        {T::kThumbTrack, 4, 0}, {T::kThumbTrack, 5, 0}, {T::kThumbTrack, 6, 0},
        {T::kThumbTrack, 7, 0}},
       {3, 6}, {}},
      {"dragging faster than the sampling time; the end of the track reports the rest", 0, 200, 0,
       0, 100,
       {{T::kThumbTrack, 1, 50}, {T::kThumbTrack, 2, 50}, {T::kThumbTrack, 3, 150},
        {T::kThumbTrack, 4, 50}, {T::kEndTrack, 4, 10}},
       {3, 4}, {140}},  // the end of the track waits out the rest of the sampling time
      {"line steps wait out the sampling time", 0, 200, 0, 0, 100,
       {{T::kLineDown, 1, 50}, {T::kLineDown, 2, 300}}, {1, 2}, {150}},
      {"letting go of the thumb pauses", 0, 0, 200, 0, 100, {{T::kThumbPosition, 5, 0}}, {5},
       {200}},
      {"Home and End report the clamped ends", 0, 0, 0, 10, 90,
       {{T::kTop, 50, 0}, {T::kBottom, 50, 0}}, {10, 90}, {}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    SetUp();
    CreateWindow();
    EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(s.begin), Variant(s.end)}));
    Put(DISPID_PageSize, Variant(s.pageSize));
    Put(DISPID_SamplingTime, Variant(s.sampling));
    Put(DISPID_LBtnUpInterval, Variant(s.btnUp));
    for (const Step& step : s.steps) {
      clock_->now += step.after;
      Scroll(step.code, step.frame);
    }
    EXPECT_EQ(sink_->Frames(), s.reported);
    EXPECT_EQ(clock_->sleeps, s.sleeps);
    TearDown();
  }
}

TEST_F(SliderTest, KeysAndClicksOnTheWindow) {
  TrackBar* track = CreateWindow();
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(0), Variant(100)}));
  EXPECT_TRUE(Call(DISPID_SetSubRange, {Variant(20), Variant(80)}));
  EXPECT_TRUE(Call(DISPID_SetCurrent, {Variant(50)}));

  // End: the trackbar goes to the end and reports it; releasing the key ends the track.
  QTest::keyClick(track, Qt::Key_End);
  EXPECT_EQ(sink_->Frames(), (std::vector<int32_t>{100, 100}));
  sink_->fired.clear();
  QTest::keyClick(track, Qt::Key_Left);
  EXPECT_EQ(sink_->Frames(), (std::vector<int32_t>{99, 99}));

  // A click in the thumb band beside the thumb jumps there with exactly one report.
  sink_->fired.clear();
  test::Click(track, AtUnits(30, 8));
  QApplication::processEvents();
  EXPECT_EQ(sink_->fired, (std::vector<Fired>{{DISPID_ChangeFrame, 30}}));
  EXPECT_EQ(Get(DISPID_CurrentFrame), 30);

  // Dragging the sub-range end thumb reports the new end once, at the release.
  sink_->fired.clear();
  test::SendMouse(track, QEvent::MouseButtonPress, AtUnits(80, 20));
  EXPECT_EQ(ctrl_->Slider().DragState(), kHitSubEnd);
  test::SendMouse(track, QEvent::MouseMove, AtUnits(60, 20));
  EXPECT_EQ(ctrl_->Slider().SubRangeUnits().second, 60);
  EXPECT_EQ(SubRange().second, 80);  // the frames change only at the release
  test::SendMouse(track, QEvent::MouseButtonRelease, AtUnits(60, 20));
  QApplication::processEvents();
  EXPECT_EQ(sink_->fired, (std::vector<Fired>{{DISPID_ChangeSubEndFrame, 60}}));
  EXPECT_EQ(SubRange(), (std::pair<int32_t, int32_t>(20, 60)));

  // The begin thumb cannot pass the end; a drag back to what was last reported fires nothing.
  sink_->fired.clear();
  test::Drag(track, AtUnits(20, 20), AtUnits(95, 20));
  QApplication::processEvents();
  EXPECT_EQ(sink_->fired, (std::vector<Fired>{{DISPID_ChangeSubBegFrame, 60}}));
  sink_->fired.clear();
  Put(DISPID_SubBegFrame, Variant(20));
  test::Drag(track, AtUnits(20, 20), AtUnits(20, 20));
  QApplication::processEvents();
  EXPECT_TRUE(sink_->fired.empty());

  // Both thumbs at the range minimum: a press there drags the end open to the right.
  EXPECT_TRUE(Call(DISPID_SetSubRange, {Variant(0), Variant(0)}));
  test::SendMouse(track, QEvent::MouseButtonPress, AtUnits(0, 20) - QPoint(2, 0));
  EXPECT_EQ(ctrl_->Slider().DragState(), kHitSubEnd);
  test::SendMouse(track, QEvent::MouseMove, AtUnits(40, 20));
  test::SendMouse(track, QEvent::MouseButtonRelease, AtUnits(40, 20));
  QApplication::processEvents();
  EXPECT_EQ(sink_->fired, (std::vector<Fired>{{DISPID_ChangeSubEndFrame, 40}}));
  // The tooltip over a sub-range thumb shows its frame.
  Put(DISPID_DisplayType, Variant(0));
  test::SendMouse(track, QEvent::MouseMove, AtUnits(40, 20) + QPoint(3, 0));
  EXPECT_EQ(ctrl_->Slider().ToolTipText(), "40");
}

TEST_F(SliderTest, EventAndBlockMarksThroughDispatch) {
  CreateWindow();
  const CSliderEx& slider = ctrl_->Slider();
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(5), Variant(100)}));
  EXPECT_TRUE(Call(DISPID_SetEventFrameList, {Variant("10  20 word")}));
  EXPECT_EQ(slider.Events(), (std::vector<EventMark>{{0, 10}, {0, 20}, {0, 0}}));
  EXPECT_EQ(slider.EventMarkUnits(), (std::vector<int>{10, 20}));  // frame 0 lies outside
  EXPECT_FALSE(Call(DISPID_SetEventFrameList, {Variant("")}));
  EXPECT_FALSE(slider.MarksShown());
  // Pairs report whether they set marks; they leave the marks flag alone.
  EXPECT_TRUE(Call(DISPID_SetEventFrameList2, {Variant("1:10 word 2:20")}));
  EXPECT_EQ(slider.Events(), (std::vector<EventMark>{{1, 10}, {1, 10}, {2, 20}}));
  EXPECT_FALSE(slider.MarksShown());
  EXPECT_FALSE(Call(DISPID_SetEventFrameList2, {Variant("  ")}));

  // Two blocks given in mode 0 become a multi-trigger list; block ends at indices 199 and 299
  // are drawn while below the range end, trigger marks at frame 0 of each block.
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(0), Variant(250)}));
  EXPECT_TRUE(Call(DISPID_SetBlockInfo, {Variant(int16_t{0}), Variant(kTwoBlocks)}));
  EXPECT_EQ(slider.Blocks().kind, pelmora::SBILIST::kMultiTrigger);
  EXPECT_EQ(slider.Blocks().GetCount(), 2);
  EXPECT_TRUE(slider.Events().empty());
  EXPECT_TRUE(slider.MarksShown());
  EXPECT_EQ(slider.BlockEndMarkUnits(), (std::vector<int>{199}));
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(0), Variant(300)}));
  EXPECT_EQ(slider.BlockEndMarkUnits(), (std::vector<int>{199, 299}));
  EXPECT_TRUE(Call(DISPID_SetTrigger, {Variant(0)}));
  EXPECT_EQ(slider.TriggerMarkUnits(), (std::vector<int>{100, 250}));
  // Events of a block list stand at their running index; one outside its block is not drawn.
  EXPECT_TRUE(Call(DISPID_SetEventFrameList2, {Variant("0:5 1:-50 1:60")}));
  EXPECT_EQ(slider.EventMarkUnits(), (std::vector<int>{105, 200}));
  // The tooltip names the block.
  Put(DISPID_DisplayType, Variant(0));
  EXPECT_TRUE(Call(DISPID_SetSubRange, {Variant(0), Variant(250)}));
  test::SendMouse(ctrl_->Slider().Window(), QEvent::MouseMove, AtUnits(250, 20) + QPoint(3, 0));
  EXPECT_EQ(slider.ToolTipText(), "2: 0");

  // An empty block text clears the events, keeps the blocks and stores the mode.
  EXPECT_TRUE(Call(DISPID_SetBlockInfo, {Variant(int16_t{1}), Variant("")}));
  EXPECT_TRUE(slider.Events().empty());
  EXPECT_EQ(slider.Blocks().GetCount(), 2);
  EXPECT_TRUE(slider.MarksShown());
  EXPECT_EQ(slider.Blocks().kind, 1);
}

TEST_F(SliderTest, ScreenshotWithMarksSubRangeAndTwoBlocks) {
  CreateWindow(616);
  EXPECT_TRUE(Call(DISPID_SetFrameRange, {Variant(0), Variant(300)}));
  EXPECT_TRUE(Call(DISPID_SetBlockInfo, {Variant(int16_t{0}), Variant(kTwoBlocks)}));
  EXPECT_TRUE(Call(DISPID_SetEventFrameList2, {Variant("0:-60 0:40 1:10")}));
  EXPECT_TRUE(Call(DISPID_SetSubRange, {Variant(30), Variant(270)}));
  EXPECT_TRUE(Call(DISPID_SetTrigger, {Variant(0)}));
  EXPECT_TRUE(Call(DISPID_SetCurrent, {Variant(150)}));
  const QImage shot = container_->grab().toImage().convertToFormat(QImage::Format_RGB32);

  auto colourAt = [&](int units, int dx, int y) {
    return QColor(shot.pixel(ctrl_->Slider().PosToPixel(units) + dx, y));
  };
  EXPECT_EQ(colourAt(100, -1, 20), QColor(255, 0, 0));    // trigger mark of block 0
  EXPECT_EQ(colourAt(250, -1, 20), QColor(255, 0, 0));    // trigger mark of block 1
  EXPECT_EQ(colourAt(140, -1, 20), QColor(255, 255, 0));  // event 0:40
  EXPECT_EQ(colourAt(199, -1, 16), QColor(0, 0, 255));    // block end, top quarter only
  EXPECT_NE(colourAt(199, -1, 26), QColor(0, 0, 255));
  EXPECT_EQ(colourAt(30, -1, 29), QColor(0, 0, 255));     // sub-range begin thumb's bottom edge
  EXPECT_EQ(colourAt(270, 0, 20), QColor(0, 0, 255));     // sub-range end thumb's left edge

  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  ASSERT_NE(out, nullptr);
  QDir().mkpath(out);
  EXPECT_TRUE(shot.save(QString(out) + "/slider_marks_subrange_two_blocks.png"));
}

}  // namespace
}  // namespace sliveron
