#pragma once
// The chart window behind a chart handle: the property store, the layout of its axis areas, the
// data image and what is drawn over it (cursor, markers, tables).

#include <QImage>
#include <QPen>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/chart/Chart.h"

namespace platform::chart {

class ChartWindow : public QWidget {
 public:
  static constexpr int kMaxAxes = 32;
  static constexpr int kMaxTables = 8;
  static constexpr int kMaxTableCells = 4096;
  static constexpr std::int64_t kMaxValues = std::int64_t{1} << 27;  // per data array

  ChartWindow(QWidget* parent, int childId);
  ~ChartWindow() override;

  int SetInt(int property, std::intptr_t value);
  std::intptr_t GetInt(int property);
  int SetText(int property, const std::string& text);
  int SetArray(int property, const void* values, int count);
  int GetArray(int property, void* buffer);
  void SetElement(int property, int index, const void* value);
  void SetCell(int property, int first, int second, const void* value);
  int GetCell(int property, int subset, int point, void* buffer);
  int Reinitialize();
  int Rebuild();
  int PixelToGraph(int* axis, int x, int y, double* xValue, double* yValue);
  void Print(int withDialog);
  void Command(std::uintptr_t wParam);
  // The data image with the cursor, markers and shown tables drawn over it.
  const QImage& ComposedImage();

  std::string Text(int property);
  std::string TableText(int table, int row, int column);
  int DataImageBuilds() const { return builds_; }

  // Layout (valid after a rebuild).
  QRect PlotRect() const { return plot_; }
  QRect AxisRect(int axis) const;
  int AxisCount() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct AxisProps {
    std::string title;
    int scaleControl = 0;
    double manualMin = 0.0;
    double manualMax = 0.0;
    int gridLines = 0;
    int manualYGrid = 0;
    double yGridSpacing = 0.0;
  };
  struct Cell {
    std::string text;
    std::uint32_t color = 0;
    int symbol = 0;
  };
  struct Table {
    int rows = 0;
    int columns = 0;
    int shown = 0;
    int location = 0;
    int border = 0;
    std::uint32_t backColor = 0xFFFFFF;
    std::vector<int> widths;
    std::vector<Cell> cells;  // rows x columns
    Cell* At(int row, int column);
  };
  struct Range {
    double low = 0.0;
    double high = 1.0;
  };

  AxisProps& WorkingAxis();
  Table& WorkingTable();
  bool IsDoubleProperty(int property) const;
  double DoubleAt(int property, int index, double fallback = 0.0) const;
  std::intptr_t IntOr(int property, std::intptr_t fallback) const;
  std::int64_t ArrayInt(int property, int index, std::int64_t fallback) const;
  void ResizeData();
  // X values of a subset (one row serves all while the X values are shared).
  const float* XRow(int subset) const {
    return x_.data() + (xShared_ ? 0 : static_cast<std::size_t>(subset) * static_cast<std::size_t>(points_));
  }
  void UnshareX();
  void MarkDataChanged() { ++dataVersion_; }
  int AxisOfSubset(int subset) const;
  Range XRange() const;
  Range YRange(int axis) const;
  void ComputeLayout();
  void ComputeDataRanges();
  void RenderData();
  void DrawSubset(QPainter& painter, int subset, const QRect& area, const Range& x, const Range& y) const;
  void DrawGrid(QPainter& painter, int axis, const QRect& area, const Range& x, const Range& y) const;
  void DrawOverlay(QPainter& painter);
  void DrawTableAt(QPainter& painter, int index);
  QPointF PointPixel(int subset, int point) const;
  void Notify(int code);
  bool FindDataPointAt(const QPoint& pos, int& subset, int& point) const;

  int childId_;
  std::map<int, std::intptr_t> ints_;
  std::map<int, std::string> texts_;
  std::map<int, std::vector<std::int64_t>> intArrays_;
  std::map<int, std::vector<double>> doubleArrays_;
  std::vector<std::string> subsetLabels_;
  std::array<AxisProps, kMaxAxes> axes_{};
  std::array<Table, kMaxTables> tables_{};
  int subsets_ = 0;
  int points_ = 0;
  std::vector<float> x_;
  std::vector<float> y_;
  bool xShared_ = false;
  struct SubsetRange {
    float low;
    float high;
    int dirty;
  };
  std::vector<SubsetRange> subsetRanges_;  // Y range of each subset, taken when its data is set
  std::vector<char> monotonic_;  // per subset: X ascending
  std::vector<Range> dataY_;     // per axis
  Range dataX_;
  bool zoomed_ = false;
  std::array<int, 2> lastMouse_{};
  // A drag over the plotting area while zooming is on (zoom mode 3): its start and end columns.
  bool dragging_ = false;
  int dragFrom_ = 0;
  int dragTo_ = 0;
  std::array<int, 7> hotSpot_{};
  std::array<int, 2> lastKey_{};
  QRect plot_;
  std::vector<QRect> axisRects_;
  QImage data_;
  QImage composed_;
  std::uint64_t dataVersion_ = 1;
  std::uint64_t renderedVersion_ = 0;
  QSize renderedSize_;
  int builds_ = 0;
};

// The pen of a line type (the line style identifier minus one).
QPen LineTypePen(int lineType, const QColor& color);
// The pen a table symbol stands for.
QPen SymbolPen(int symbol, const QColor& color);
QColor FromColorRef(std::uint32_t color);

}  // namespace platform::chart
