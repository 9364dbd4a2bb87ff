#include "platform/chart/src/ChartWindow.h"

#include <QCoreApplication>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::chart {

namespace {

// Margins of the plotting area inside the chart window, in pixels.
constexpr int kChartLeftMargin = 72;
constexpr int kChartRightMargin = 12;
constexpr int kChartBottomMargin = 22;
constexpr int kChartTopMargin = 8;
constexpr int kChartAxisGap = 6;
// Auto scales leave this share of the data span free above and below.
constexpr double kChartAutoPadding = 0.05;
// A click nearer than this to a data point hits it.
constexpr int kChartHitPixels = 4;
// A drag shorter than this is a click, not a zoom.
constexpr int kChartMinDragPixels = 5;
// Marker positions at or beyond this are hidden.
constexpr double kChartHiddenMarker = 1.0e300;

void MinMaxOf(const float* v, std::int64_t n, float& low, float& high) { FloatRange(v, n, low, high); }

bool IsAxisDouble(int p) {
  return p == prop::kManualYMin || p == prop::kManualYMax || p == prop::kYGridSpacing || p == prop::kYGridSpacing2;
}

// Windows key codes of the keys the chart reports.
int KeyCodeOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return qtKey < 0x100 ? qtKey : 0;
  }
}

// A tick spacing of 1, 2 or 5 times a power of ten giving about `count` steps over the span.
double NiceStep(double span, int count) {
  if (!(span > 0) || count <= 0) return 0.0;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / power;
  return (f < 1.5 ? 1.0 : f < 3.5 ? 2.0 : f < 7.5 ? 5.0 : 10.0) * power;
}

// Calls draw(v) for the multiples v of step from low to high, at most `limit` of them. They are
// counted by index: where step lies below the precision of the values (a tiny zoom window far
// from zero), adding it would leave v unchanged and never reach high.
template <typename Draw>
void ForEachChartStep(double low, double high, double step, int limit, Draw draw) {
  if (!(step > 0) || !std::isfinite(low) || !std::isfinite(high)) return;
  const double first = std::ceil(low / step);
  const double count = std::floor((high + step * 1e-9) / step) - first + 1;
  for (int k = 0; k < limit && k < count; ++k) draw((first + k) * step);
}

QString NumberText(double v, double step) {
  const int decimals = step >= 1.0 || step <= 0 ? 0 : std::min(9, static_cast<int>(std::ceil(-std::log10(step))));
  return QString::number(v, 'f', decimals);
}

}  // namespace

void FloatRange(const float* v, std::int64_t n, float& low, float& high) {
  if (n <= 0) return;
  std::int64_t j = 0;
  float lo = v[0];
  float hi = v[0];
#if defined(__SSE2__)
  if (n >= 8) {
    __m128 lo0 = _mm_loadu_ps(v), lo1 = _mm_loadu_ps(v + 4);
    __m128 hi0 = lo0, hi1 = lo1;
    for (j = 8; j + 8 <= n; j += 8) {
      const __m128 a = _mm_loadu_ps(v + j);
      const __m128 b = _mm_loadu_ps(v + j + 4);
      lo0 = _mm_min_ps(lo0, a);
      lo1 = _mm_min_ps(lo1, b);
      hi0 = _mm_max_ps(hi0, a);
      hi1 = _mm_max_ps(hi1, b);
    }
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, _mm_min_ps(lo0, lo1));
    _mm_store_ps(h, _mm_max_ps(hi0, hi1));
    lo = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
    hi = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
  }
#endif
  for (; j < n; ++j) {
    lo = v[j] < lo ? v[j] : lo;
    hi = v[j] > hi ? v[j] : hi;
  }
  low = lo;
  high = hi;
}

QColor FromColorRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QPen LineTypePen(int lineType, const QColor& color) {
  QPen pen(color);
  pen.setCosmetic(true);
  switch (lineType) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    case 5: pen.setWidth(3); break;
    case 6: pen.setWidth(5); break;
    case 9: pen.setWidth(2); break;
    case 10: pen.setWidth(4); break;
    case 11: pen.setWidth(6); break;
    default: break;
  }
  return pen;
}

QPen SymbolPen(int symbol, const QColor& color) {
  switch (symbol) {
    case 39: return LineTypePen(1, color);
    case 40: return LineTypePen(2, color);
    case 41: return LineTypePen(3, color);
    case 42: return LineTypePen(4, color);
    case 43: return LineTypePen(5, color);
    case 44: return LineTypePen(6, color);
    case 87: return LineTypePen(9, color);
    case 88: return LineTypePen(10, color);
    case 89: return LineTypePen(11, color);
    default: return LineTypePen(0, color);
  }
}

ChartWindow::Cell* ChartWindow::Table::At(int row, int column) {
  if (row < 0 || column < 0 || row >= rows || column >= columns) return nullptr;
  const std::size_t index = static_cast<std::size_t>(row) * columns + column;
  if (index >= cells.size()) return nullptr;
  return &cells[index];
}

ChartWindow::ChartWindow(QWidget* parent, int childId) : QWidget(parent), childId_(childId) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  hotSpot_.fill(0);
}

ChartWindow::~ChartWindow() = default;

ChartWindow::AxisProps& ChartWindow::WorkingAxis() {
  const auto a = IntOr(prop::kWorkingAxis, 0);
  return axes_[static_cast<std::size_t>(std::clamp<std::intptr_t>(a, 0, kMaxAxes - 1))];
}

ChartWindow::Table& ChartWindow::WorkingTable() {
  const auto t = IntOr(prop::kWorkingTable, 0);
  return tables_[static_cast<std::size_t>(std::clamp<std::intptr_t>(t, 0, kMaxTables - 1))];
}

std::intptr_t ChartWindow::IntOr(int property, std::intptr_t fallback) const {
  const auto it = ints_.find(property);
  return it == ints_.end() ? fallback : it->second;
}

std::int64_t ChartWindow::ArrayInt(int property, int index, std::int64_t fallback) const {
  const auto it = intArrays_.find(property);
  if (it == intArrays_.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return fallback;
  return it->second[static_cast<std::size_t>(index)];
}

double ChartWindow::DoubleAt(int property, int index, double fallback) const {
  const auto it = doubleArrays_.find(property);
  if (it == doubleArrays_.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return fallback;
  return it->second[static_cast<std::size_t>(index)];
}

bool ChartWindow::IsDoubleProperty(int p) const {
  switch (p) {
    case prop::kManualYMin: case prop::kManualYMax: case prop::kYGridSpacing: case prop::kYGridSpacing2:
    case prop::kXGridSpacing: case prop::kXGridSpacing2: case prop::kZoomMinX: case prop::kZoomMaxX:
    case prop::kManualXMin: case prop::kManualXMax: case prop::kMarkerVLineX: case prop::kMarkerHLineY:
    case prop::kMarkerSymbolX: case prop::kMarkerSymbolY: case 3656: case 3268:
      return true;
    default:
      return false;
  }
}

void ChartWindow::UnshareX() {
  if (!xShared_) return;
  std::vector<float> all(static_cast<std::size_t>(subsets_) * static_cast<std::size_t>(points_));
  for (int s = 0; s < subsets_; ++s) std::copy(x_.begin(), x_.end(), all.begin() + static_cast<std::ptrdiff_t>(s) * points_);
  x_.swap(all);
  xShared_ = false;
}

void ChartWindow::ResizeData() {
  const std::size_t n = static_cast<std::size_t>(subsets_) * static_cast<std::size_t>(points_);
  x_.assign(n, 0.0f);
  xShared_ = false;
  y_.assign(n, 0.0f);
  monotonic_.assign(static_cast<std::size_t>(subsets_), 1);
  subsetRanges_.assign(static_cast<std::size_t>(subsets_), SubsetRange{0.0f, 0.0f, 1});
  subsetLabels_.resize(static_cast<std::size_t>(subsets_));
  MarkDataChanged();
}

int ChartWindow::SetInt(int p, std::intptr_t v) {
  switch (p) {
    case prop::kSubsets:
    case prop::kPoints: {
      if (v < 0) return 0;
      const std::int64_t s = p == prop::kSubsets ? v : subsets_;
      const std::int64_t n = p == prop::kPoints ? v : points_;
      if (s * n > kMaxValues) return 0;
      if (s == subsets_ && n == points_) return 1;
      subsets_ = static_cast<int>(s);
      points_ = static_cast<int>(n);
      ResizeData();
      return 1;
    }
    case prop::kYScaleControl: WorkingAxis().scaleControl = static_cast<int>(v); MarkDataChanged(); return 1;
    case prop::kGridLines: WorkingAxis().gridLines = static_cast<int>(v); MarkDataChanged(); return 1;
    case prop::kManualYGrid: WorkingAxis().manualYGrid = static_cast<int>(v); MarkDataChanged(); return 1;
    case prop::kTableRows:
    case prop::kTableColumns: {
      Table& t = WorkingTable();
      const int rows = p == prop::kTableRows ? static_cast<int>(v) : t.rows;
      const int columns = p == prop::kTableColumns ? static_cast<int>(v) : t.columns;
      if (rows < 0 || columns < 0 || static_cast<std::int64_t>(rows) * columns > kMaxTableCells) return 0;
      t.rows = rows;
      t.columns = columns;
      t.cells.assign(static_cast<std::size_t>(rows) * columns, Cell{});
      t.widths.resize(static_cast<std::size_t>(columns), 4);
      return 1;
    }
    case prop::kTableShown: WorkingTable().shown = static_cast<int>(v); return 1;
    case prop::kTableLocation: WorkingTable().location = static_cast<int>(v); return 1;
    case prop::kTableBorder: WorkingTable().border = static_cast<int>(v); return 1;
    case prop::kTableBackColor: WorkingTable().backColor = static_cast<std::uint32_t>(v); return 1;
    case prop::kZoomWindow:
      zoomed_ = v == 1;
      MarkDataChanged();
      break;
    case prop::kCursorType: case prop::kCursorSubset: case prop::kCursorPoint: case prop::kWorkingAxis:
    case prop::kWorkingTable: case prop::kSkipUpdates: case prop::kPrinting: case prop::kZoomMode:
    case prop::kMarkerVLineType: case prop::kMarkerVLineColor: case prop::kMarkerHLineType:
    case prop::kMarkerHLineColor: case prop::kMarkerSymbolType: case prop::kMarkerSymbolColor:
      break;
    default:
      MarkDataChanged();
      break;
  }
  if (p == prop::kCursorPoint || p == prop::kCursorSubset || p == prop::kCursorType) update();
  ints_[p] = v;
  return 1;
}

std::intptr_t ChartWindow::GetInt(int p) {
  switch (p) {
    case prop::kSubsets: return subsets_;
    case prop::kPoints: return points_;
    case prop::kYScaleControl: return WorkingAxis().scaleControl;
    case prop::kGridLines: return WorkingAxis().gridLines;
    case prop::kManualYGrid: return WorkingAxis().manualYGrid;
    case prop::kTableRows: return WorkingTable().rows;
    case prop::kTableColumns: return WorkingTable().columns;
    case prop::kTableShown: return WorkingTable().shown;
    case prop::kTableLocation: return WorkingTable().location;
    case prop::kTableBorder: return WorkingTable().border;
    case prop::kTableBackColor: return WorkingTable().backColor;
    case prop::kImageBitmap: return reinterpret_cast<std::intptr_t>(&ComposedImage());
    default: return IntOr(p, 0);
  }
}

int ChartWindow::SetText(int p, const std::string& text) {
  if (p == prop::kAxisTitle)
    WorkingAxis().title = text;
  else
    texts_[p] = text;
  MarkDataChanged();
  return 1;
}

int ChartWindow::SetArray(int p, const void* values, int count) {
  if (count < 0 || (count > 0 && values == nullptr)) return 0;
  if (p == prop::kXData && subsets_ > 1 && count == points_) {
    // One row for every subset: kept once.
    x_.assign(static_cast<const float*>(values), static_cast<const float*>(values) + count);
    xShared_ = true;
    monotonic_.assign(static_cast<std::size_t>(subsets_), std::is_sorted(x_.begin(), x_.end()) ? 1 : 0);
    MarkDataChanged();
    return 1;
  }
  if (p == prop::kXData || p == prop::kYData) {
    if (p == prop::kXData) UnshareX();
    std::vector<float>& data = p == prop::kXData ? x_ : y_;
    const std::size_t n = std::min(static_cast<std::size_t>(count), data.size());
    if (p == prop::kYData && points_ > 0) {
      // Copied subset by subset in pieces, each piece's range taken while it is in the cache.
      constexpr std::size_t kPiece = 16384;
      const auto* in = static_cast<const float*>(values);
      for (int sub = 0; sub < subsets_; ++sub) {
        const std::size_t first = static_cast<std::size_t>(sub) * points_;
        const std::size_t last = std::min(first + static_cast<std::size_t>(points_), n);
        float lo = std::numeric_limits<float>::max();
        float hi = -std::numeric_limits<float>::max();
        for (std::size_t at = first; at < last; at += kPiece) {
          const std::size_t len = std::min(kPiece, last - at);
          std::memcpy(y_.data() + at, in + at, len * sizeof(float));
          float l = 0.0f, h = 0.0f;
          FloatRange(y_.data() + at, static_cast<std::int64_t>(len), l, h);
          lo = std::min(lo, l);
          hi = std::max(hi, h);
        }
        const bool whole = last == first + static_cast<std::size_t>(points_);
        subsetRanges_[static_cast<std::size_t>(sub)] = {lo, hi, whole ? 0 : 1};
      }
    } else if (n > 0) {
      std::memcpy(data.data(), values, n * sizeof(float));
    }
    if (p == prop::kXData) {
      for (int s = 0; s < subsets_; ++s) {
        const float* xs = XRow(s);
        monotonic_[static_cast<std::size_t>(s)] = std::is_sorted(xs, xs + points_) ? 1 : 0;
      }
    }
    MarkDataChanged();
    return 1;
  }
  if (IsDoubleProperty(p)) {
    const auto* d = static_cast<const double*>(values);
    if (IsAxisDouble(p)) {
      if (count < 1) return 0;
      AxisProps& a = WorkingAxis();
      if (p == prop::kManualYMin) a.manualMin = d[0];
      if (p == prop::kManualYMax) a.manualMax = d[0];
      if (p == prop::kYGridSpacing || p == prop::kYGridSpacing2) a.yGridSpacing = d[0];
    } else {
      doubleArrays_[p].assign(d, d + count);
    }
  } else {
    const auto* i = static_cast<const std::int32_t*>(values);
    intArrays_[p].assign(i, i + count);
  }
  if (p != prop::kMarkerVLineX && p != prop::kMarkerHLineY && p != prop::kMarkerSymbolX && p != prop::kMarkerSymbolY)
    MarkDataChanged();
  return 1;
}

int ChartWindow::GetArray(int p, void* buffer) {
  if (buffer == nullptr) return -1;
  auto put = [buffer](std::initializer_list<int> values) {
    std::copy(values.begin(), values.end(), static_cast<int*>(buffer));
    return static_cast<int>(values.size());
  };
  switch (p) {
    case prop::kPlotRect:
      Rebuild();
      return put({plot_.left(), plot_.top(), plot_.right(), plot_.bottom()});
    case prop::kAxisRect: {
      Rebuild();
      const auto a = IntOr(prop::kWorkingAxis, 0);
      if (a < 0 || a >= AxisCount()) return -1;
      const QRect r = AxisRect(static_cast<int>(a));
      return put({r.left(), r.top(), r.right(), r.bottom()});
    }
    case prop::kHotSpot:
      std::copy(hotSpot_.begin(), hotSpot_.end(), static_cast<int*>(buffer));
      return static_cast<int>(hotSpot_.size());
    case prop::kLastMouse: return put({lastMouse_[0], lastMouse_[1]});
    case prop::kLastKey: return put({lastKey_[0], lastKey_[1]});
    case prop::kManualYMin: *static_cast<double*>(buffer) = WorkingAxis().manualMin; return 1;
    case prop::kManualYMax: *static_cast<double*>(buffer) = WorkingAxis().manualMax; return 1;
    case prop::kYGridSpacing:
    case prop::kYGridSpacing2: *static_cast<double*>(buffer) = WorkingAxis().yGridSpacing; return 1;
    case prop::kXData:
      for (int s = 0; s < subsets_; ++s)
        std::memcpy(static_cast<float*>(buffer) + static_cast<std::size_t>(s) * points_, XRow(s),
                    static_cast<std::size_t>(points_) * sizeof(float));
      return subsets_ * points_;
    case prop::kYData:
      std::memcpy(buffer, y_.data(), y_.size() * sizeof(float));
      return static_cast<int>(y_.size());
    default:
      break;
  }
  if (const auto it = doubleArrays_.find(p); it != doubleArrays_.end()) {
    std::copy(it->second.begin(), it->second.end(), static_cast<double*>(buffer));
    return static_cast<int>(it->second.size());
  }
  if (const auto it = intArrays_.find(p); it != intArrays_.end()) {
    auto* out = static_cast<std::int32_t*>(buffer);
    for (std::size_t i = 0; i < it->second.size(); ++i) out[i] = static_cast<std::int32_t>(it->second[i]);
    return static_cast<int>(it->second.size());
  }
  return -1;
}

void ChartWindow::SetElement(int p, int index, const void* value) {
  if (value == nullptr || index < 0 || index >= 1 << 20) return;
  if (p == prop::kSubsetLabels) {
    if (index < subsets_) subsetLabels_[static_cast<std::size_t>(index)] = static_cast<const char*>(value);
    MarkDataChanged();
    return;
  }
  if (p == prop::kTableColumnWidth) {
    Table& t = WorkingTable();
    if (index < t.columns) t.widths[static_cast<std::size_t>(index)] = *static_cast<const std::int32_t*>(value);
    return;
  }
  if (IsDoubleProperty(p)) {
    if (IsAxisDouble(p)) {
      if (index == 0) SetArray(p, value, 1);
      return;
    }
    auto& v = doubleArrays_[p];
    if (v.size() <= static_cast<std::size_t>(index)) v.resize(static_cast<std::size_t>(index) + 1, 0.0);
    v[static_cast<std::size_t>(index)] = *static_cast<const double*>(value);
  } else {
    auto& v = intArrays_[p];
    if (v.size() <= static_cast<std::size_t>(index)) v.resize(static_cast<std::size_t>(index) + 1, 0);
    v[static_cast<std::size_t>(index)] = *static_cast<const std::int32_t*>(value);
  }
  const bool overlayOnly = p == prop::kMarkerVLineX || p == prop::kMarkerHLineY || p == prop::kMarkerSymbolX ||
                           p == prop::kMarkerSymbolY || p == prop::kMarkerVLineType || p == prop::kMarkerVLineColor ||
                           p == prop::kMarkerHLineType || p == prop::kMarkerHLineColor ||
                           p == prop::kMarkerSymbolType || p == prop::kMarkerSymbolColor;
  if (!overlayOnly) MarkDataChanged();
}

void ChartWindow::SetCell(int p, int first, int second, const void* value) {
  if (value == nullptr) return;
  if (p == prop::kXData || p == prop::kYData) {
    if (first < 0 || second < 0 || first >= subsets_ || second >= points_) return;
    if (p == prop::kXData) UnshareX();
    auto& data = p == prop::kXData ? x_ : y_;
    const std::size_t i = static_cast<std::size_t>(first) * points_ + second;
    data[i] = *static_cast<const float*>(value);
    if (p == prop::kYData) subsetRanges_[static_cast<std::size_t>(first)].dirty = 1;
    if (p == prop::kXData && second > 0 && data[i] < data[i - 1]) monotonic_[static_cast<std::size_t>(first)] = 0;
    MarkDataChanged();
    return;
  }
  Cell* cell = WorkingTable().At(first, second);
  if (cell == nullptr) return;
  if (p == prop::kTableText) cell->text = static_cast<const char*>(value);
  if (p == prop::kTableColor) cell->color = *static_cast<const std::uint32_t*>(value);
  if (p == prop::kTableSymbol) cell->symbol = *static_cast<const std::int32_t*>(value);
}

int ChartWindow::GetCell(int p, int subset, int point, void* buffer) {
  if (buffer == nullptr || (p != prop::kXData && p != prop::kYData)) return 0;
  if (subset < 0 || point < 0 || subset >= subsets_ || point >= points_) return 0;
  *static_cast<float*>(buffer) =
      p == prop::kXData ? XRow(subset)[point] : y_[static_cast<std::size_t>(subset) * points_ + point];
  return 1;
}

int ChartWindow::AxisCount() const {
  const auto it = intArrays_.find(prop::kSubsetsOnAxis);
  if (it == intArrays_.end() || it->second.empty()) return 1;
  return std::clamp(static_cast<int>(it->second.size()), 1, kMaxAxes);
}

QRect ChartWindow::AxisRect(int axis) const {
  if (axis < 0 || static_cast<std::size_t>(axis) >= axisRects_.size()) return {};
  return axisRects_[static_cast<std::size_t>(axis)];
}

int ChartWindow::AxisOfSubset(int subset) const {
  int first = 0;
  for (int a = 0; a < AxisCount(); ++a) {
    const auto count = ArrayInt(prop::kSubsetsOnAxis, a, a == 0 ? subsets_ : 0);
    if (subset < first + count) return a;
    first += static_cast<int>(count);
  }
  return AxisCount() - 1;
}

ChartWindow::Range ChartWindow::XRange() const {
  Range r = dataX_;
  if (zoomed_) {
    r = {DoubleAt(prop::kZoomMinX, 0), DoubleAt(prop::kZoomMaxX, 0)};
  } else if (IntOr(prop::kManualXScale, 0) == 3) {
    r = {DoubleAt(prop::kManualXMin, 0), DoubleAt(prop::kManualXMax, 0)};
  }
  if (!(r.high > r.low)) r.high = r.low + 1.0;
  return r;
}

ChartWindow::Range ChartWindow::YRange(int axis) const {
  const AxisProps& a = axes_[static_cast<std::size_t>(axis)];
  Range r;
  if (a.scaleControl == 3) {
    r = {a.manualMin, a.manualMax};
  } else {
    r = static_cast<std::size_t>(axis) < dataY_.size() ? dataY_[static_cast<std::size_t>(axis)] : Range{};
    const double pad = (r.high - r.low) * kChartAutoPadding;
    r.low -= pad;
    r.high += pad;
  }
  if (!(r.high > r.low)) {
    const double m = std::max(1.0, std::abs(r.low) * 0.1);
    r = {r.low - m, r.low + m};
  }
  return r;
}

void ChartWindow::ComputeDataRanges() {
  const int axes = AxisCount();
  dataY_.assign(static_cast<std::size_t>(axes), Range{std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()});
  dataX_ = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  for (int s = 0; s < subsets_ && points_ > 0; ++s) {
    const float* xs = XRow(s);
    const float* ys = y_.data() + static_cast<std::size_t>(s) * points_;
    if (monotonic_[static_cast<std::size_t>(s)]) {
      dataX_.low = std::min<double>(dataX_.low, xs[0]);
      dataX_.high = std::max<double>(dataX_.high, xs[points_ - 1]);
    } else {
      const auto [lo, hi] = std::minmax_element(xs, xs + points_);
      dataX_.low = std::min<double>(dataX_.low, *lo);
      dataX_.high = std::max<double>(dataX_.high, *hi);
    }
    SubsetRange& known = subsetRanges_[static_cast<std::size_t>(s)];
    if (known.dirty) {
      FloatRange(ys, points_, known.low, known.high);
      known.dirty = 0;
    }
    const float lo = known.low;
    const float hi = known.high;
    Range& r = dataY_[static_cast<std::size_t>(AxisOfSubset(s))];
    r.low = std::min<double>(r.low, lo);
    r.high = std::max<double>(r.high, hi);
  }
  for (Range& r : dataY_)
    if (r.low > r.high) r = {0.0, 0.0};
  if (dataX_.low > dataX_.high) dataX_ = {0.0, 1.0};
}

void ChartWindow::ComputeLayout() {
  const QFontMetrics fm(font());
  int top = kChartTopMargin;
  if (!texts_[prop::kMainTitle].empty()) top += fm.height() + 2;
  if (!texts_[prop::kSubTitle].empty()) top += fm.height() + 2;
  plot_ = QRect(QPoint(kChartLeftMargin, top), QPoint(std::max(kChartLeftMargin + 1, width() - 1 - kChartRightMargin),
                                                     std::max(top + 1, height() - 1 - kChartBottomMargin)));
  const int axes = AxisCount();
  axisRects_.clear();
  const int gaps = (axes - 1) * kChartAxisGap;
  const int each = std::max(1, (plot_.height() - gaps) / axes);
  for (int a = 0; a < axes; ++a) {
    const int y0 = plot_.top() + a * (each + kChartAxisGap);
    axisRects_.emplace_back(QPoint(plot_.left(), y0), QPoint(plot_.right(), a == axes - 1 ? plot_.bottom() : y0 + each - 1));
  }
}

int ChartWindow::Reinitialize() {
  if (renderedVersion_ != dataVersion_ || renderedSize_ != size()) RenderData();
  update();
  return 1;
}

int ChartWindow::Rebuild() {
  if (renderedVersion_ != dataVersion_ || renderedSize_ != size()) RenderData();
  return 1;
}

std::string ChartWindow::Text(int p) {
  if (p == prop::kAxisTitle) return WorkingAxis().title;
  const auto it = texts_.find(p);
  return it == texts_.end() ? std::string() : it->second;
}

std::string ChartWindow::TableText(int table, int row, int column) {
  if (table < 0 || table >= kMaxTables) return {};
  const Cell* cell = tables_[static_cast<std::size_t>(table)].At(row, column);
  return cell ? cell->text : std::string();
}

void ChartWindow::RenderData() {
  ++builds_;
  ComputeDataRanges();
  ComputeLayout();
  renderedVersion_ = dataVersion_;
  renderedSize_ = size();
  data_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  QPainter painter(&data_);
  painter.fillRect(data_.rect(), FromColorRef(static_cast<std::uint32_t>(IntOr(prop::kDeskColor, 0xFFFFFF))));
  const QColor text = FromColorRef(static_cast<std::uint32_t>(IntOr(prop::kInvertedDeskColor, 0)));
  painter.setPen(text);
  const QFontMetrics fm(painter.font());
  int y = kChartTopMargin;
  for (int p : {prop::kMainTitle, prop::kSubTitle}) {
    const std::string& t = texts_[p];
    if (t.empty()) continue;
    painter.drawText(QRect(0, y, width(), fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(t));
    y += fm.height() + 2;
  }
  const Range xr = XRange();
  for (int a = 0; a < AxisCount(); ++a) {
    const QRect area = axisRects_[static_cast<std::size_t>(a)];
    const Range yr = YRange(a);
    painter.fillRect(area, FromColorRef(static_cast<std::uint32_t>(IntOr(prop::kGraphBackColor, 0xFFFFFF))));
    DrawGrid(painter, a, area, xr, yr);
    painter.save();
    painter.setClipRect(area);
    for (int s = 0; s < subsets_; ++s)
      if (AxisOfSubset(s) == a) DrawSubset(painter, s, area, xr, yr);
    painter.restore();
    painter.setPen(text);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.save();
    painter.translate(12, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-area.height() / 2, -fm.height() / 2, area.height(), fm.height()), Qt::AlignCenter,
                     QString::fromStdString(axes_[static_cast<std::size_t>(a)].title));
    painter.restore();
  }
  // X labels under the last axis area.
  const QRect last = axisRects_.back();
  const double step = NiceStep(xr.high - xr.low, std::max(1, last.width() / 90));
  if (step > 0) {
    ForEachChartStep(xr.low, xr.high, step, last.width() + 1, [&](double v) {
      const int px = last.left() + static_cast<int>(std::lround((v - xr.low) / (xr.high - xr.low) * (last.width() - 1)));
      painter.drawText(QRect(px - 40, last.bottom() + 3, 80, fm.height()), Qt::AlignHCenter, NumberText(v, step));
    });
  }
}

void ChartWindow::DrawGrid(QPainter& painter, int axis, const QRect& area, const Range& xr, const Range& yr) const {
  const AxisProps& a = axes_[static_cast<std::size_t>(axis)];
  const QColor text = FromColorRef(static_cast<std::uint32_t>(IntOr(prop::kInvertedDeskColor, 0)));
  QPen gridPen(FromColorRef(static_cast<std::uint32_t>(IntOr(prop::kGridColor, 0xC0C0C0))));
  gridPen.setStyle(Qt::DotLine);
  const bool horizontal = a.gridLines == 0 || a.gridLines == 1;
  const bool vertical = a.gridLines == 0 || a.gridLines == 2;
  const double ystep = a.manualYGrid == 1 && a.yGridSpacing > 0 ? a.yGridSpacing : NiceStep(yr.high - yr.low, 5);
  const double xstep = IntOr(prop::kManualXGrid, 0) == 1 && DoubleAt(prop::kXGridSpacing, 0) > 0
                           ? DoubleAt(prop::kXGridSpacing, 0)
                           : NiceStep(xr.high - xr.low, std::max(1, area.width() / 90));
  const QFontMetrics fm(painter.font());
  if (ystep > 0 && (yr.high - yr.low) / ystep < area.height()) {
    ForEachChartStep(yr.low, yr.high, ystep, area.height() + 1, [&](double v) {
      const int py = area.bottom() - static_cast<int>(std::lround((v - yr.low) / (yr.high - yr.low) * (area.height() - 1)));
      if (horizontal) {
        painter.setPen(gridPen);
        painter.drawLine(area.left(), py, area.right(), py);
      }
      painter.setPen(text);
      painter.drawText(QRect(16, py - fm.height() / 2, area.left() - 20, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                       NumberText(v, ystep));
    });
  }
  if (vertical && xstep > 0 && (xr.high - xr.low) / xstep < area.width()) {
    painter.setPen(gridPen);
    ForEachChartStep(xr.low, xr.high, xstep, area.width() + 1, [&](double v) {
      const int px = area.left() + static_cast<int>(std::lround((v - xr.low) / (xr.high - xr.low) * (area.width() - 1)));
      painter.drawLine(px, area.top(), px, area.bottom());
    });
  }
}

void ChartWindow::DrawSubset(QPainter& painter, int s, const QRect& area, const Range& xr, const Range& yr) const {
  if (points_ <= 0) return;
  const QColor color = FromColorRef(static_cast<std::uint32_t>(ArrayInt(prop::kSubsetColors, s, 0)));
  painter.setPen(LineTypePen(static_cast<int>(ArrayInt(prop::kSubsetLineTypes, s, 0)), color));
  const float* xs = XRow(s);
  const float* ys = y_.data() + static_cast<std::size_t>(s) * points_;
  const double w = area.width() - 1;
  const double h = area.height() - 1;
  const double kx = w / (xr.high - xr.low);
  const double ky = h / (yr.high - yr.low);
  auto py = [&](double v) { return area.bottom() - (v - yr.low) * ky; };
  const int columns = area.width();
  const bool ascending = monotonic_[static_cast<std::size_t>(s)] != 0;
  // The points inside the X range (all of them unless X ascends): what decides between the
  // per-column drawing and a plain line is how many of them share a column, not how many the
  // subset holds, so that a zoom into a long waveform still draws one joined line.
  const int firstShown = ascending ? static_cast<int>(std::lower_bound(xs, xs + points_, static_cast<float>(xr.low)) - xs) : 0;
  const int endShown =
      ascending ? static_cast<int>(std::upper_bound(xs + firstShown, xs + points_, static_cast<float>(xr.high)) - xs) : points_;
  if (ascending && endShown - firstShown > 2 * columns) {
    // One minimum/maximum pair per pixel column; each column also takes the last point of the
    // one before, so that the trace stays joined.
    int begin = firstShown;
    std::vector<QLineF> lines;
    lines.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns && begin < points_; ++c) {
      const float edge = static_cast<float>(xr.low + (c + 1) / kx);
      int end = c == columns - 1 ? static_cast<int>(std::upper_bound(xs + begin, xs + points_, static_cast<float>(xr.high)) - xs)
                                 : static_cast<int>(std::lower_bound(xs + begin, xs + points_, edge) - xs);
      if (end <= begin) continue;
      const int from = begin > 0 ? begin - 1 : begin;
      float lo = 0.0f;
      float hi = 0.0f;
      MinMaxOf(ys + from, end - from, lo, hi);
      const double x = area.left() + c;
      lines.emplace_back(x, py(lo), x, py(hi) - 0.01);
      begin = end;
    }
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    return;
  }
  // With X ascending, the shown points and one beyond each end, so that the line reaches the
  // area's edges.
  const int from = ascending ? std::max(0, firstShown - 1) : 0;
  const int to = ascending ? std::min(points_, endShown + 1) : points_;
  QPolygonF poly;
  poly.reserve(std::min(to - from, 4 * columns + 8));
  for (int j = from; j < to; ++j) poly.append(QPointF(area.left() + (xs[j] - xr.low) * kx, py(ys[j])));
  if (poly.size() == 1)
    painter.drawPoint(poly.front());
  else
    painter.drawPolyline(poly);
}

QPointF ChartWindow::PointPixel(int s, int p) const {
  const int a = AxisOfSubset(s);
  const QRect area = AxisRect(a);
  const Range xr = XRange();
  const Range yr = YRange(a);
  const std::size_t i = static_cast<std::size_t>(s) * points_ + p;
  return {area.left() + (XRow(s)[p] - xr.low) / (xr.high - xr.low) * (area.width() - 1),
          area.bottom() - (y_[i] - yr.low) / (yr.high - yr.low) * (area.height() - 1)};
}

void ChartWindow::DrawOverlay(QPainter& painter) {
  const QColor inverse = FromColorRef(~static_cast<std::uint32_t>(IntOr(prop::kGraphBackColor, 0xFFFFFF)) & 0xFFFFFF);
  const int type = static_cast<int>(IntOr(prop::kCursorType, 0));
  const int cs = static_cast<int>(IntOr(prop::kCursorSubset, 0));
  const int cp = static_cast<int>(IntOr(prop::kCursorPoint, 0));
  if (type >= 1 && type <= 3 && cs >= 0 && cs < subsets_ && cp >= 0 && cp < points_ && !axisRects_.empty()) {
    const QPointF at = PointPixel(cs, cp);
    painter.setPen(QPen(inverse, 1));
    painter.setBrush(Qt::NoBrush);
    if (type == 1 || type == 2) {
      for (const QRect& r : axisRects_) painter.drawLine(QPointF(at.x(), r.top()), QPointF(at.x(), r.bottom()));
    }
    if (type == 2) {
      const QRect r = AxisRect(AxisOfSubset(cs));
      painter.drawLine(QPointF(r.left(), at.y()), QPointF(r.right(), at.y()));
    }
    if (type == 3) painter.drawRect(QRectF(at.x() - 4, at.y() - 4, 8, 8));
  }
  // Marker lines and symbol (positions in graph units on the first axis).
  if (!axisRects_.empty()) {
    const Range xr = XRange();
    const Range yr = YRange(0);
    const QRect area = AxisRect(0);
    auto px = [&](double x) { return area.left() + (x - xr.low) / (xr.high - xr.low) * (area.width() - 1); };
    auto py = [&](double y) { return area.bottom() - (y - yr.low) / (yr.high - yr.low) * (area.height() - 1); };
    const double vx = DoubleAt(prop::kMarkerVLineX, 0, kChartHiddenMarker * 10);
    if (std::abs(vx) < kChartHiddenMarker) {
      painter.setPen(QPen(FromColorRef(static_cast<std::uint32_t>(ArrayInt(prop::kMarkerVLineColor, 0, 0))), 1));
      for (const QRect& r : axisRects_) painter.drawLine(QPointF(px(vx), r.top()), QPointF(px(vx), r.bottom()));
    }
    const double hy = DoubleAt(prop::kMarkerHLineY, 0, kChartHiddenMarker * 10);
    if (std::abs(hy) < kChartHiddenMarker) {
      painter.setPen(QPen(FromColorRef(static_cast<std::uint32_t>(ArrayInt(prop::kMarkerHLineColor, 0, 0))), 1));
      painter.drawLine(QPointF(area.left(), py(hy)), QPointF(area.right(), py(hy)));
    }
    const double sx = DoubleAt(prop::kMarkerSymbolX, 0, kChartHiddenMarker * 10);
    const double sy = DoubleAt(prop::kMarkerSymbolY, 0, kChartHiddenMarker * 10);
    if (std::abs(sx) < kChartHiddenMarker && std::abs(sy) < kChartHiddenMarker) {
      painter.setPen(QPen(FromColorRef(static_cast<std::uint32_t>(ArrayInt(prop::kMarkerSymbolColor, 0, 0))), 1));
      painter.drawRect(QRectF(px(sx) - 4, py(sy) - 4, 8, 8));
    }
  }
  for (int t = 0; t < kMaxTables; ++t)
    if (tables_[static_cast<std::size_t>(t)].shown == 1) DrawTableAt(painter, t);
  if (dragging_ && dragTo_ != dragFrom_) {
    painter.setPen(QPen(inverse, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(std::min(dragFrom_, dragTo_), plot_.top()), QPoint(std::max(dragFrom_, dragTo_), plot_.bottom())));
  }
}

void ChartWindow::DrawTableAt(QPainter& painter, int index) {
  Table& t = tables_[static_cast<std::size_t>(index)];
  if (t.rows <= 0 || t.columns <= 0) return;
  const QFontMetrics fm(painter.font());
  const int charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
  const int rowHeight = fm.height() + 2;
  std::vector<int> widths;
  int total = 0;
  for (int c = 0; c < t.columns; ++c) {
    // The column's width in characters, widened to its longest text.
    int width = std::max(1, t.widths[static_cast<std::size_t>(c)]) * charWidth;
    for (int r = 0; r < t.rows; ++r)
      if (const Cell* cell = t.At(r, c); cell != nullptr && !cell->text.empty())
        width = std::max(width, fm.horizontalAdvance(QString::fromStdString(cell->text)));
    widths.push_back(width + 6);
    total += widths.back();
  }
  const QSize size(total, rowHeight * t.rows);
  QPoint at;
  switch (t.location) {
    case 5: at = plot_.topLeft() + QPoint(4, 4); break;
    case 6: at = QPoint(plot_.right() - 4 - size.width(), plot_.top() + 4); break;
    default: at = QPoint(plot_.left() + 4, plot_.bottom() - 4 - size.height()); break;
  }
  const QRect box(at, size);
  painter.fillRect(box, FromColorRef(t.backColor));
  if (t.border != 0) {
    painter.setPen(FromColorRef(~t.backColor & 0xFFFFFF));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
  }
  for (int r = 0; r < t.rows; ++r) {
    int x = box.left();
    for (int c = 0; c < t.columns; ++c) {
      const Cell* cell = t.At(r, c);
      const QRect rect(x, box.top() + r * rowHeight, widths[static_cast<std::size_t>(c)], rowHeight);
      x += rect.width();
      if (cell == nullptr) continue;
      const QColor color = FromColorRef(cell->color);
      if (cell->symbol != 0) {
        painter.setPen(SymbolPen(cell->symbol, color));
        painter.drawLine(rect.left() + 3, rect.center().y(), rect.right() - 3, rect.center().y());
      }
      if (!cell->text.empty()) {
        painter.setPen(color);
        painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(cell->text));
      }
    }
  }
}

const QImage& ChartWindow::ComposedImage() {
  Rebuild();
  composed_ = data_.copy();
  QPainter painter(&composed_);
  painter.setFont(font());
  DrawOverlay(painter);
  return composed_;
}

void ChartWindow::paintEvent(QPaintEvent*) {
  const bool resized = renderedSize_ != size() && renderedVersion_ != 0;
  Rebuild();
  QPainter painter(this);
  painter.drawImage(0, 0, data_);
  DrawOverlay(painter);
  painter.end();
  // Told once this paint is over: the parent answers by updating the chart at once, which from
  // inside the paint would be a recursive repaint that Qt refuses.
  if (resized) QMetaObject::invokeMethod(this, [this] { Notify(kNotifyRepaint); }, Qt::QueuedConnection);
}

void ChartWindow::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

void ChartWindow::Notify(int code) {
  if (parentWidget() == nullptr) return;
  const std::uintptr_t wParam = (static_cast<std::uintptr_t>(code & 0xFFFF) << 16) | (childId_ & 0xFFFF);
  ChartCommandEvent event(wParam, reinterpret_cast<std::intptr_t>(this));
  QCoreApplication::sendEvent(parentWidget(), &event);
}

bool ChartWindow::FindDataPointAt(const QPoint& pos, int& subset, int& point) const {
  if (points_ <= 0 || axisRects_.empty()) return false;
  const Range xr = XRange();
  for (int s = 0; s < subsets_; ++s) {
    const QRect area = AxisRect(AxisOfSubset(s));
    if (!area.contains(pos)) continue;
    const float* xs = XRow(s);
    const double x = xr.low + (pos.x() - area.left()) * (xr.high - xr.low) / std::max(1, area.width() - 1);
    int p = 0;
    if (monotonic_[static_cast<std::size_t>(s)]) {
      p = static_cast<int>(std::lower_bound(xs, xs + points_, static_cast<float>(x)) - xs);
      if (p >= points_ || (p > 0 && std::abs(xs[p - 1] - x) < std::abs(xs[p] - x))) p = std::max(0, p - 1);
    }
    const QPointF at = PointPixel(s, p);
    if (std::abs(at.x() - pos.x()) <= kChartHitPixels && std::abs(at.y() - pos.y()) <= kChartHitPixels) {
      subset = s;
      point = p;
      return true;
    }
  }
  return false;
}

void ChartWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  Rebuild();
  const QPoint pos = event->position().toPoint();
  lastMouse_ = {pos.x(), pos.y()};
  hotSpot_.fill(0);
  int s = 0;
  int p = 0;
  if (FindDataPointAt(pos, s, p)) {
    hotSpot_ = {pos.x() - kChartHitPixels, pos.y() - kChartHitPixels, pos.x() + kChartHitPixels,
                pos.y() + kChartHitPixels, kHotSpotDataPoint, s, p};
    ints_[prop::kCursorSubset] = s;
    ints_[prop::kCursorPoint] = p;
    update();
  }
  dragging_ = IntOr(prop::kZoomMode, 0) == 3 && plot_.contains(pos);
  dragFrom_ = dragTo_ = pos.x();
  Notify(kNotifyClicked);
}

void ChartWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseMoveEvent(event);
  dragTo_ = std::clamp(static_cast<int>(event->position().x()), plot_.left(), plot_.right());
  update();
}

void ChartWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  dragTo_ = std::clamp(static_cast<int>(event->position().x()), plot_.left(), plot_.right());
  update();
  if (std::abs(dragTo_ - dragFrom_) < kChartMinDragPixels) return;
  // The dragged columns become the zoom window; a command 53053 resets it.
  const Range xr = XRange();
  const double perPixel = (xr.high - xr.low) / std::max(1, plot_.width() - 1);
  const double from = xr.low + (std::min(dragFrom_, dragTo_) - plot_.left()) * perPixel;
  const double to = xr.low + (std::max(dragFrom_, dragTo_) - plot_.left()) * perPixel;
  doubleArrays_[prop::kZoomMinX] = {from};
  doubleArrays_[prop::kZoomMaxX] = {to};
  zoomed_ = true;
  ints_[prop::kZoomWindow] = 1;
  MarkDataChanged();
  Reinitialize();
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
  const int code = KeyCodeOf(event->key());
  lastKey_ = {code, ((event->modifiers() & Qt::ShiftModifier) ? kKeyFlagShift : 0) |
                        ((event->modifiers() & Qt::ControlModifier) ? kKeyFlagControl : 0)};
  Notify(kNotifyKeyDown);
  if (code < 33 || code > 40 || points_ <= 0) return QWidget::keyPressEvent(event);
  int point = static_cast<int>(IntOr(prop::kCursorPoint, 0));
  int subset = static_cast<int>(IntOr(prop::kCursorSubset, 0));
  const int page = std::max(1, points_ / 10);
  switch (code) {
    case 33: point -= page; break;
    case 34: point += page; break;
    case 35: point = points_ - 1; break;
    case 36: point = 0; break;
    case 37: --point; break;
    case 39: ++point; break;
    case 38: --subset; break;
    case 40: ++subset; break;
    default: break;
  }
  ints_[prop::kCursorPoint] = std::clamp(point, 0, points_ - 1);
  ints_[prop::kCursorSubset] = std::clamp(subset, 0, std::max(0, subsets_ - 1));
  update();
  Notify(kNotifyCursorMove);
}

int ChartWindow::PixelToGraph(int* axis, int x, int y, double* xValue, double* yValue) {
  Rebuild();
  if (axis) *axis = -1;
  for (int a = 0; a < static_cast<int>(axisRects_.size()); ++a) {
    const QRect r = axisRects_[static_cast<std::size_t>(a)];
    if (!r.contains(x, y)) continue;
    const Range xr = XRange();
    const Range yr = YRange(a);
    if (axis) *axis = a;
    if (xValue) *xValue = xr.low + (x - r.left()) * (xr.high - xr.low) / std::max(1, r.width() - 1);
    if (yValue) *yValue = yr.high - (y - r.top()) * (yr.high - yr.low) / std::max(1, r.height() - 1);
    return 1;
  }
  return 0;
}

void ChartWindow::Command(std::uintptr_t wParam) {
  if ((wParam & 0xFFFF) == kCommandResetZoom) {
    zoomed_ = false;
    ints_[prop::kZoomWindow] = 0;
    MarkDataChanged();
    Reinitialize();
  }
}

}  // namespace platform::chart
