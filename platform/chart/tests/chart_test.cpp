#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/chart/Chart.h"

namespace chart = platform::chart;
namespace cp = platform::chart::prop;

namespace {

std::filesystem::path ChartOutputDir() {
  const char* dir = std::getenv("TORMAVEX_TEST_OUTPUT");
  std::filesystem::path path = dir ? dir : std::filesystem::temp_directory_path() / "platform_chart";
  std::filesystem::create_directories(path);
  return path;
}

// A parent window that records the chart's notifications.
class NotifyParent : public QWidget {
 public:
  bool event(QEvent* e) override {
    if (e->type() == chart::ChartCommandEvent::EventType()) {
      const auto* c = static_cast<chart::ChartCommandEvent*>(e);
      codes.push_back(c->Code());
      ids.push_back(c->ChildId());
      handles.push_back(c->lParam);
      return true;
    }
    return QWidget::event(e);
  }
  std::vector<int> codes;
  std::vector<int> ids;
  std::vector<std::intptr_t> handles;
};

struct ChartFixture : ::testing::Test {
  void SetUp() override {
    parent = std::make_unique<NotifyParent>();
    parent->resize(640, 480);
    h = chart::CreateChart(chart::kObjectGraph, chart::kStyleVisible, {0, 0, 600, 400}, parent.get(), 33025);
    ASSERT_NE(h, nullptr);
  }
  // Two subsets on two axes: a sine on the first (red), a ramp with one spike on the second (blue).
  void Fill(int points) {
    chart::SetInt(h, cp::kSubsets, 2);
    chart::SetInt(h, cp::kPoints, points);
    std::vector<float> x(2 * static_cast<std::size_t>(points)), y(x.size());
    for (int j = 0; j < points; ++j) {
      x[j] = x[points + j] = static_cast<float>(j) / points;
      y[j] = static_cast<float>(std::sin(j * 20.0 / points));
      y[points + j] = static_cast<float>(j) / points;
    }
    y[points + points / 2] = 5.0f;  // one sample far above the ramp
    ASSERT_EQ(chart::SetArray(h, cp::kXData, x.data(), static_cast<int>(x.size())), 1);
    ASSERT_EQ(chart::SetArray(h, cp::kYData, y.data(), static_cast<int>(y.size())), 1);
    const std::int32_t red = 0x0000FF, blue = 0xFF0000, one = 1;
    chart::SetElement(h, cp::kSubsetColors, 0, &red);
    chart::SetElement(h, cp::kSubsetColors, 1, &blue);
    chart::SetElement(h, cp::kSubsetsOnAxis, 0, &one);
    chart::SetElement(h, cp::kSubsetsOnAxis, 1, &one);
    chart::SetInt(h, cp::kGraphBackColor, 0xFFFFFF);
    chart::SetInt(h, cp::kDeskColor, 0xC0C0C0);
    chart::SetInt(h, cp::kGridLines, 3);
    chart::SetInt(h, cp::kWorkingAxis, 1);
    chart::SetInt(h, cp::kGridLines, 3);
    chart::SetInt(h, cp::kWorkingAxis, 0);
    chart::Reinitialize(h);
  }
  int ColumnsWith(const QImage& image, QRgb color, const QRect& area) const {
    int columns = 0;
    for (int x = area.left(); x <= area.right(); ++x)
      for (int y = area.top(); y <= area.bottom(); ++y)
        if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) {
          ++columns;
          break;
        }
    return columns;
  }
  QRect AxisArea(int axis) {
    chart::SetInt(h, cp::kWorkingAxis, axis);
    int r[4] = {};
    EXPECT_EQ(chart::GetArray(h, cp::kAxisRect, r), 4);
    chart::SetInt(h, cp::kWorkingAxis, 0);
    return QRect(QPoint(r[0], r[1]), QPoint(r[2], r[3]));
  }
  std::unique_ptr<NotifyParent> parent;
  chart::HCHART h = nullptr;
};

TEST_F(ChartFixture, PropertiesAreKeptAndReadWithinTheirBounds) {
  Fill(100);
  float v = 0;
  EXPECT_EQ(chart::GetCell(h, cp::kYData, 1, 10, &v), 1);
  EXPECT_FLOAT_EQ(v, 0.1f);
  EXPECT_EQ(chart::GetCell(h, cp::kYData, 2, 0, &v), 0);   // no third subset
  EXPECT_EQ(chart::GetCell(h, cp::kYData, 0, 100, &v), 0); // no point 100
  const float nine = 9.0f;
  chart::SetCell(h, cp::kYData, 5, 5, &nine);  // outside: ignored
  chart::SetCell(h, cp::kYData, 0, 5, &nine);
  EXPECT_EQ(chart::GetCell(h, cp::kYData, 0, 5, &v), 1);
  EXPECT_EQ(v, 9.0f);
  // Unknown properties are stored and read back.
  EXPECT_EQ(chart::SetInt(h, 3029, 2), 1);
  EXPECT_EQ(chart::GetInt(h, 3029), 2);
  // An array the chart could not hold is refused and the data stays.
  EXPECT_EQ(chart::SetInt(h, cp::kPoints, 1 << 30), 0);
  EXPECT_EQ(chart::GetInt(h, cp::kPoints), 100);
  // Tables: cells inside the rows and columns set only.
  chart::SetInt(h, cp::kWorkingTable, 1);
  chart::SetInt(h, cp::kTableRows, 1);
  chart::SetInt(h, cp::kTableColumns, 3);
  chart::SetCell(h, cp::kTableText, 0, 2, "CH1");
  chart::SetCell(h, cp::kTableText, 4, 0, "lost");
  EXPECT_EQ(chart::GetTableText(h, 1, 0, 2), "CH1");
  EXPECT_EQ(chart::GetTableText(h, 1, 4, 0), "");
  // Axis properties follow the working axis.
  chart::SetInt(h, cp::kWorkingAxis, 1);
  chart::SetText(h, cp::kAxisTitle, "Force[N]");
  chart::SetInt(h, cp::kWorkingAxis, 0);
  chart::SetText(h, cp::kAxisTitle, "Voltage[V]");
  chart::SetInt(h, cp::kWorkingAxis, 1);
  EXPECT_EQ(chart::GetText(h, cp::kAxisTitle), "Force[N]");
  chart::DestroyChart(h);
  EXPECT_FALSE(chart::IsChart(h));
  EXPECT_EQ(chart::SetInt(h, 3029, 1), 0);
}

TEST_F(ChartFixture, LongWaveformsDrawAMinimumAndMaximumPerColumnAndKeepSpikes) {
  Fill(1000000);
  const auto* image = reinterpret_cast<const QImage*>(chart::GetInt(h, cp::kImageBitmap));
  ASSERT_NE(image, nullptr);
  image->save(QString::fromStdString((ChartOutputDir() / "two_axes_million_points.png").string()));
  const QRect first = AxisArea(0);
  const QRect second = AxisArea(1);
  EXPECT_LT(first.bottom(), second.top());
  // The sine fills nearly every column of the first area; nothing red in the second.
  EXPECT_GT(ColumnsWith(*image, qRgb(255, 0, 0), first), first.width() * 9 / 10);
  EXPECT_EQ(ColumnsWith(*image, qRgb(255, 0, 0), second), 0);
  // The one-sample spike reaches the top part of the second area.
  const QRect top(second.left(), second.top(), second.width(), second.height() / 6);
  EXPECT_GE(ColumnsWith(*image, qRgb(0, 0, 255), top), 1);
}

TEST_F(ChartFixture, CursorMovesRedrawNoData) {
  Fill(1000);
  chart::SetInt(h, cp::kCursorType, 1);
  chart::GetInt(h, cp::kImageBitmap);
  const int builds = chart::DataImageBuilds(h);
  for (int p = 0; p < 50; ++p) {
    chart::SetInt(h, cp::kCursorPoint, p * 10);
    chart::Reinitialize(h);
    chart::UpdateChart(h);
  }
  chart::GetInt(h, cp::kImageBitmap);
  EXPECT_EQ(chart::DataImageBuilds(h), builds);
  chart::SetInt(h, cp::kGridLines, 0);  // a data property: drawn anew
  chart::Reinitialize(h);
  EXPECT_EQ(chart::DataImageBuilds(h), builds + 1);
}

TEST_F(ChartFixture, ClicksAndKeysNotifyTheParent) {
  Fill(200);
  chart::Reinitialize(h);
  QWidget* w = chart::ChartWidget(h);
  // Outside every axis area: a click without a hot spot.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(parent->codes.size(), 1u);
  EXPECT_EQ(parent->codes[0], chart::kNotifyClicked);
  EXPECT_EQ(parent->ids[0], 33025);
  EXPECT_EQ(parent->handles[0], reinterpret_cast<std::intptr_t>(h));
  int hot[7] = {};
  chart::GetArray(h, cp::kHotSpot, hot);
  EXPECT_NE(hot[4], chart::kHotSpotDataPoint);
  // On the ramp's point 50: a data-point hot spot, and the cursor is there.
  chart::SetInt(h, cp::kWorkingAxis, 1);
  double x = 0, y = 0;
  int axis = -1;
  const QRect area = AxisArea(1);
  int px = 0, py = 0;
  for (px = area.left(); px <= area.right(); ++px) {
    chart::PixelToGraph(h, &axis, px, area.center().y(), &x, &y, 0, 0, 0);
    if (x >= 0.25) break;
  }
  ASSERT_EQ(axis, 1);
  // The pixel row of the value 0.25 on the second axis.
  for (py = area.bottom(); py >= area.top(); --py) {
    chart::PixelToGraph(h, &axis, px, py, &x, &y, 0, 0, 0);
    if (y >= 0.25) break;
  }
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(px, py));
  chart::GetArray(h, cp::kHotSpot, hot);
  EXPECT_EQ(hot[4], chart::kHotSpotDataPoint);
  EXPECT_EQ(hot[5], 1);
  EXPECT_NEAR(hot[6], 50, 1);
  EXPECT_EQ(chart::GetInt(h, cp::kCursorPoint), hot[6]);
  // Right: key-down then a cursor move one point on; Up changes the subset.
  parent->codes.clear();
  QTest::keyClick(w, Qt::Key_Right);
  ASSERT_EQ(parent->codes.size(), 2u);
  EXPECT_EQ(parent->codes[0], chart::kNotifyKeyDown);
  EXPECT_EQ(parent->codes[1], chart::kNotifyCursorMove);
  EXPECT_EQ(chart::GetInt(h, cp::kCursorPoint), hot[6] + 1);
  int key[2] = {};
  chart::GetArray(h, cp::kLastKey, key);
  EXPECT_EQ(key[0], 39);
  QTest::keyClick(w, Qt::Key_Up, Qt::ShiftModifier);
  chart::GetArray(h, cp::kLastKey, key);
  EXPECT_EQ(key[0], 38);
  EXPECT_EQ(key[1] & chart::kKeyFlagShift, chart::kKeyFlagShift);
  EXPECT_EQ(chart::GetInt(h, cp::kCursorSubset), 0);
}

TEST_F(ChartFixture, ZoomWindowAndItsReset) {
  Fill(1000);
  const double lo = 0.25, hi = 0.5;
  chart::SetArray(h, cp::kZoomMinX, &lo, 1);
  chart::SetArray(h, cp::kZoomMaxX, &hi, 1);
  chart::SetInt(h, cp::kZoomWindow, 1);
  chart::Reinitialize(h);
  const QRect area = AxisArea(0);
  double x = 0, y = 0;
  int axis = -1;
  chart::PixelToGraph(h, &axis, area.left(), area.center().y(), &x, &y, 0, 0, 0);
  EXPECT_NEAR(x, 0.25, 1e-9);
  chart::SendCommand(h, chart::kCommandResetZoom);
  chart::PixelToGraph(h, &axis, area.left(), area.center().y(), &x, &y, 0, 0, 0);
  EXPECT_NEAR(x, 0.0, 1e-6);
  EXPECT_EQ(chart::PixelToGraph(h, &axis, 1, 1, &x, &y, 0, 0, 0), 0);
  EXPECT_EQ(axis, -1);
  // A drag over the plotting area zooms only while zooming is on (mode 3).
  QWidget* w = chart::ChartWidget(h);
  const QPoint a(area.left() + area.width() / 4, area.center().y());
  const QPoint b(area.left() + area.width() / 2, area.center().y());
  for (int mode : {0, 3}) {
    chart::SetInt(h, cp::kZoomMode, mode);
    QTest::mousePress(w, Qt::LeftButton, {}, a);
    QTest::mouseMove(w, b);
    QTest::mouseRelease(w, Qt::LeftButton, {}, b);
    chart::PixelToGraph(h, &axis, area.left(), area.center().y(), &x, &y, 0, 0, 0);
    EXPECT_NEAR(x, mode == 3 ? 0.25 : 0.0, 0.01) << mode;
  }
  chart::SendCommand(h, chart::kCommandResetZoom);
}

TEST_F(ChartFixture, ALongWaveformZoomedToFewPointsStaysOneJoinedLine) {
  // 100,000 points, zoomed to about 50 of them across some 500 columns: the line joins its
  // points over every column between them.
  Fill(100000);
  const double lo = 0.25, hi = 0.2505;
  chart::SetArray(h, cp::kZoomMinX, &lo, 1);
  chart::SetArray(h, cp::kZoomMaxX, &hi, 1);
  chart::SetInt(h, cp::kZoomWindow, 1);
  chart::Reinitialize(h);
  const auto* image = reinterpret_cast<const QImage*>(chart::GetInt(h, cp::kImageBitmap));
  ASSERT_NE(image, nullptr);
  const QRect first = AxisArea(0);
  EXPECT_GT(ColumnsWith(*image, qRgb(255, 0, 0), first.adjusted(1, 1, -1, -1)), first.width() * 9 / 10);
  chart::SendCommand(h, chart::kCommandResetZoom);
}

TEST_F(ChartFixture, ATinyZoomWindowFarFromZeroStillDraws) {
  // A zoom window much narrower than the precision of its position (after zooming in again and
  // again): the scale and grid steps no longer change the value they are added to.
  Fill(1000);
  chart::SetInt(h, cp::kGridLines, 0);
  const double lo = 1000.0, hi = 1000.0 + 1e-13;
  chart::SetArray(h, cp::kZoomMinX, &lo, 1);
  chart::SetArray(h, cp::kZoomMaxX, &hi, 1);
  chart::SetInt(h, cp::kZoomWindow, 1);
  EXPECT_EQ(chart::Reinitialize(h), 1);
  const auto* image = reinterpret_cast<const QImage*>(chart::GetInt(h, cp::kImageBitmap));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->isNull());
  chart::SendCommand(h, chart::kCommandResetZoom);
}

// A parent that answers the chart's repaint notification as the graphs do: invalidate and
// update the chart at once.
class RepaintingParent : public QWidget {
 public:
  bool event(QEvent* e) override {
    if (e->type() == chart::ChartCommandEvent::EventType()) {
      if (static_cast<chart::ChartCommandEvent*>(e)->Code() == chart::kNotifyRepaint) {
        ++repaints;
        chart::InvalidateChart(h);
        chart::UpdateChart(h);
      }
      return true;
    }
    return QWidget::event(e);
  }
  chart::HCHART h = nullptr;
  int repaints = 0;
};

std::vector<std::string>& ChartWarnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

TEST(ChartRepaint, AResizedChartNotifiesAfterItsPaint) {
  RepaintingParent parent;
  parent.resize(640, 480);
  parent.h = chart::CreateChart(chart::kObjectGraph, chart::kStyleVisible, {0, 0, 600, 400}, &parent, 1);
  parent.show();
  QTest::qWait(20);
  ChartWarnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { ChartWarnings().push_back(text.toStdString()); });
  chart::MoveChart(parent.h, 0, 0, 500, 300, false);
  QTest::qWait(50);
  qInstallMessageHandler(previous);
  EXPECT_EQ(parent.repaints, 1);
  // The parent's update of the chart is not a repaint from inside the chart's own paint.
  EXPECT_TRUE(ChartWarnings().empty()) << ChartWarnings().front();
}

TEST_F(ChartFixture, PrintsToAPdfFile) {
  Fill(1000);
  const auto pdf = ChartOutputDir() / "chart_print.pdf";
  std::filesystem::remove(pdf);
  chart::SetPrintOutputFile(pdf.string());
  chart::PrintChart(h, 1, 0);
  chart::SetPrintOutputFile({});
  QFile file(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
  EXPECT_GT(file.size(), 1000);
}

}  // namespace
