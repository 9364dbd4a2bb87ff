// The graph windows: what the histogram counts and how high its bars reach, and the layout,
// handles, hit tests and drag conversion of the tone-curve graph.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <numeric>
#include <stdexcept>
#include <vector>

#include "jd_pkvd_fc/dialogs/CustomLut.h"
#include "jd_pkvd_fc/dialogs/GammaGraph.h"
#include "jd_pkvd_fc/dialogs/HistgramWnd.h"

namespace jd_pkvd_fc {
namespace {

// A 20 x 20 plane: border pixels 1000, the inner 4 x 4 (inside a border of 8) the values 0..15
// times 20.
std::vector<uint16_t> Plane() {
  std::vector<uint16_t> plane(400, 1000);
  for (int y = 8; y < 12; ++y)
    for (int x = 8; x < 12; ++x) plane[static_cast<size_t>(y) * 20 + x] = static_cast<uint16_t>(((y - 8) * 4 + x - 8) * 20);
  return plane;
}

TEST(Histogram, CountsInsideTheBorderClampedToTheRange) {
  CHistgramWnd histogram;
  histogram.m_border = 8;
  histogram.BuildFromPlane(20, 20, Plane(), 16, 255);
  EXPECT_EQ(histogram.m_pixels, 400);
  EXPECT_EQ(histogram.m_scale, 1);
  EXPECT_EQ(std::accumulate(histogram.m_counts.begin(), histogram.m_counts.end(), 0), 16);
  EXPECT_EQ(histogram.m_counts[16], 1);   // 0 counts at lo
  EXPECT_EQ(histogram.m_counts[20], 1);
  EXPECT_EQ(histogram.m_counts[240], 1);
  EXPECT_EQ(histogram.m_counts[255], 3);  // 260, 280 and 300 count at hi
  EXPECT_EQ(histogram.m_counts[1000], 0); // border pixels never count

  // A plane shorter than its size counts the rows it holds; a bad range counts nothing.
  const std::vector<uint16_t> plane = Plane();
  const std::vector<uint16_t> shortPlane(plane.begin(), plane.begin() + 200);
  histogram.BuildFromPlane(20, 20, shortPlane, 0, 1023);
  EXPECT_EQ(std::accumulate(histogram.m_counts.begin(), histogram.m_counts.end(), 0), 0);
  EXPECT_THROW(histogram.BuildFromPlane(20, 20, Plane(), 300, 200), std::range_error);
  EXPECT_THROW(histogram.BuildFromPlane(20, 20, Plane(), 0, 1024), std::range_error);
}

TEST(Histogram, ScaleOffsetAndColour) {
  CHistgramWnd histogram;
  const std::vector<uint16_t> big(1000 * 1000, 5);
  histogram.BuildLimited(1000, 1000, big);
  EXPECT_EQ(histogram.m_scale, 97);
  EXPECT_EQ(histogram.m_counts[5], 1000000);
  const std::vector<uint16_t> values = {0, 1000, 1020, 65535};
  histogram.BuildWithOffset(2, 2, values, 10);
  EXPECT_EQ(histogram.m_scale, 1);
  EXPECT_EQ(histogram.m_counts[10], 1);
  EXPECT_EQ(histogram.m_counts[1010], 1);
  EXPECT_EQ(histogram.m_counts[9], 1);      // 65535 + 10 wraps to 9
  EXPECT_EQ(histogram.m_counts[1023], 1);   // 1030 is limited
  const std::vector<uint8_t> pixel = {10, 200, 100};  // blue, green, red
  histogram.BuildFromColour(1, 1, pixel);
  EXPECT_EQ(histogram.m_counts[(50 * 100 + 64 * 200 + 14 * 10) >> 7], 1);
  EXPECT_EQ(histogram.m_red[100], 1);
  EXPECT_EQ(histogram.m_green[200], 1);
  EXPECT_EQ(histogram.m_blue[10], 1);
}

// One bar (range 0..0): a count of the bar area's height times the scale reaches its top, half
// of it stops half way.
TEST(Histogram, BarHeights) {
  CHistgramWnd histogram;
  histogram.resize(40, 104);
  histogram.PreSubclassWindow();
  const int height = (histogram.m_frame.bottom - 1) - (histogram.m_frame.top + 1);
  std::vector<uint16_t> values(static_cast<size_t>(height), 0);
  histogram.BuildLimited(static_cast<int>(values.size()), 1, values);
  QImage full = histogram.grab().toImage();
  histogram.m_counts[0] = height / 2;
  QImage half = histogram.grab().toImage();
  const int x = histogram.m_frame.left + 2, top = histogram.m_frame.top + 2;
  EXPECT_EQ(full.pixelColor(x, top), QColor(Qt::black));
  EXPECT_NE(half.pixelColor(x, top), QColor(Qt::black));
  EXPECT_EQ(half.pixelColor(x, histogram.m_frame.bottom - 3), QColor(Qt::black));
  // No bars for another channel number.
  histogram.m_channel = 7;
  EXPECT_NE(histogram.grab().toImage().pixelColor(x, histogram.m_frame.bottom - 3), QColor(Qt::black));
}

std::vector<int> LabelValues(const AxisParam& axis) {
  std::vector<int> out;
  for (const TickVal& t : axis.m_labels) out.push_back(t.m_value);
  return out;
}

TEST(GammaGraphLayout, AxesTicksAndLabels) {
  GammaGraph graph;
  graph.Layout(RECT{0, 0, 327, 300}, RECT{32, 290, 300, 296}, 0, 1023);
  EXPECT_EQ(graph.m_frame.left, 30);
  EXPECT_EQ(graph.m_plot.right, 327 - 10 - 2);
  ASSERT_EQ(graph.m_axes.size(), 4u);
  EXPECT_EQ(LabelValues(graph.m_axes[0]), (std::vector<int>{0, 512, 1023}));
  EXPECT_EQ(LabelValues(graph.m_axes[1]), (std::vector<int>{0, 128, 255}));
  EXPECT_TRUE(graph.m_axes[2].m_labels.empty());
  EXPECT_EQ(graph.m_axes[3].m_ticks.size(), 5u);
  EXPECT_EQ(graph.m_axes[1].m_labels[0].m_y, graph.m_plot.bottom);  // 0 at the bottom
  graph.Layout(RECT{0, 0, 327, 300}, RECT{}, 0, 4095);
  EXPECT_EQ(LabelValues(graph.m_axes[0]), (std::vector<int>{0, 2048, 4095}));
  // A plot 255 pixels wide draws every 4th input of 1024 and every 16th of 4096.
  EXPECT_EQ(graph.m_plot.right - graph.m_plot.left + 1, 284);
  graph.m_plot = RECT{32, 12, 32 + 254, 268};
  EXPECT_EQ(graph.CurveStep(1024), 4);
  EXPECT_EQ(graph.CurveStep(4096), 16);
}

// Handles are placed by Draw: the ends at their curve values, the middle at half height; a
// press finds them (low before middle before high), and drags turn pixels into curve units.
TEST(GammaGraphHandles, DrawHitTestAndDrag) {
  GammaGraph graph;
  graph.Layout(RECT{0, 0, 296, 300}, RECT{32, 290, 286, 296}, 0, 1023);
  const CustomLut curve(900, 100, 100, false);
  QImage image(296, 300, QImage::Format_RGB32);
  QWidget window;
  {
    QPainter painter(&image);
    platform::gdi::DC dc(painter);
    graph.Draw(window, dc, curve);
  }
  const RECT& p = graph.m_plot;
  const int w = p.right - p.left + 1, h = p.bottom - p.top + 1;
  EXPECT_EQ(graph.m_lowPt.x, p.left + 100 * w / 1024);
  EXPECT_EQ(graph.m_lowPt.y, p.bottom);
  EXPECT_EQ(graph.m_highPt.y, p.bottom - 255 * h / 256);
  EXPECT_EQ(graph.m_midPt.y, p.bottom - h / 2);
  EXPECT_EQ(image.pixelColor(graph.m_midPt.x, graph.m_midPt.y), QColor(255, 0, 0));
  EXPECT_EQ(graph.HitTest(graph.m_lowPt, true), GammaGraph::kLow);
  EXPECT_EQ(graph.HitTest(graph.m_midPt, true), GammaGraph::kMiddle);
  EXPECT_EQ(graph.HitTest(graph.m_highPt, true), GammaGraph::kHigh);
  EXPECT_EQ(graph.HitTest(graph.m_midPt, false), GammaGraph::kShift);
  EXPECT_EQ(graph.HitTest(graph.m_lowPt, false), GammaGraph::kNone);
  EXPECT_EQ(graph.HitTest(POINT{graph.m_lowPt.x + 4, graph.m_lowPt.y}, true), GammaGraph::kNone);

  graph.m_lastPt = POINT{100, 100};
  EXPECT_EQ(graph.DragDelta(POINT{107, 100}, GammaGraph::kMiddle), 30);
  EXPECT_EQ(graph.m_lastPt.x, 107);
  EXPECT_EQ(graph.DragDelta(POINT{108, 100}, GammaGraph::kMiddle), 0);
  EXPECT_EQ(graph.m_lastPt.x, 107);
  const int width = p.right - p.left;
  EXPECT_EQ(graph.DragDelta(POINT{107 + width / 4, 100}, GammaGraph::kHigh), (width / 4) * 1023 / width);
  EXPECT_EQ(graph.DragDelta(POINT{0, 0}, GammaGraph::kNone), 0);
}

}  // namespace
}  // namespace jd_pkvd_fc
