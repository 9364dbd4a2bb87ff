// The graph drawer's set-up, plotting and layout.
#include "pelmora/wave/GraphDrawer.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <limits>

#include "pelmora/wave/WaveDataSet.h"

namespace pelmora {

namespace chart = platform::chart;
namespace cp = platform::chart::prop;

namespace {

GraphDisplaySettings& DisplaySettings() {
  static GraphDisplaySettings settings;
  return settings;
}

// Grid lines closer than these many pixels are dropped.
constexpr int kMinYGridPixels = 10;
constexpr int kMinXGridPixels = 20;

int GridLineCount(double extent, double spacing) {
  // A small allowance keeps 1.0 / 0.1 at ten lines despite single-precision spacings.
  const double lines = extent / spacing;
  return lines > 0 ? static_cast<int>(lines + 1e-6) : 0;
}

class WaitCursorScope {
 public:
  WaitCursorScope() {
    if (QApplication::instance() != nullptr) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursorScope() {
    if (QApplication::instance() != nullptr) QApplication::restoreOverrideCursor();
  }
};

}  // namespace

void SetGraphDisplaySettings(const GraphDisplaySettings& settings) { DisplaySettings() = settings; }
const GraphDisplaySettings& GetGraphDisplaySettings() { return DisplaySettings(); }

std::vector<WaveBlockRef> GraphBlocksOf(const CWaveDataSet& data) {
  std::vector<WaveBlockRef> blocks;
  for (int i = 0; i < data.GetBlockCount(); ++i) {
    const WaveBlockMemory* b = data.GetBlock(i);
    if (b != nullptr) blocks.push_back({b->data, b->size});
  }
  return blocks;
}

std::vector<GraphRect> TileGraphRects(int width, int height, int count, int insetX, int insetY) {
  const int columns = count > 9 ? 4 : count > 4 ? 3 : count > 1 ? 2 : 1;
  const int rows = count > 9 ? 4 : count > 4 ? 3 : count > 2 ? 2 : 1;
  const int cellWidth = width / columns;
  const int cellHeight = height / rows;
  std::vector<GraphRect> rects;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      rects.push_back({c * cellWidth + insetX, r * cellHeight + insetY, c * cellWidth + cellWidth - 1 - insetX,
                       r * cellHeight + cellHeight - 1 - insetY});
  return rects;
}

int LineStyleToSymbol(int lineStyle) {
  switch (lineStyle) {
    case 2: return 39;
    case 3: return 40;
    case 4: return 41;
    case 5: return 42;
    case 6: return 43;
    case 7: return 44;
    case 10: return 87;
    case 11: return 88;
    case 12: return 89;
    default: return 38;
  }
}

PEGraphDrawer::PEGraphDrawer(QWidget* parent) : PEWvadGraph(parent) {}

PEGraphDrawer::~PEGraphDrawer() {
  ClearAxes();
  DestroyGraphWindow();
}

void PEGraphDrawer::SetGraphConfig(const GraphConfig& config) {
  frame_ = config.Gsc();
  ClearAxes();
  for (const SgcEntry& e : config.YAxes()) {
    auto axis = std::make_unique<GraphYAxis>();
    axis->scaleType = e.scaleType;
    axis->minimum = e.minimum;
    axis->maximum = e.maximum;
    axis->name = e.Name();
    axes_.push_back(std::move(axis));
  }
  for (const GchcEntry& e : config.Channels()) {
    if (e.shown == 0 || e.yAxisIndex >= axes_.size()) continue;
    auto ch = std::make_unique<GraphChannel>();
    ch->blockIndex = e.blockIndex;
    ch->channelIndex = e.channelIndex;
    ch->lineStyle = e.lineStyle;
    ch->shown = e.shown;
    ch->colour = e.colour;
    ch->linearEquation = e.applyEquation;
    axes_[e.yAxisIndex]->channels.push_back(std::move(ch));
  }
}

int PEGraphDrawer::CreatePlotGraph2(const GraphRect& rect, int childId, const std::vector<WaveBlockRef>& blocks,
                                    bool timeAxis, const std::string& defaultYAxisName) {
  if (parent_ == nullptr || blocks.empty()) return 0;
  if (CreateGraphWindow(rect, childId, timeAxis) == 0) return 0;
  SetupSubSet(defaultYAxisName);
  SetupGraphFrame();
  const int result = PlotGraph(blocks);
  if (result == 0) return 0;
  chart::SetInt(chart_, cp::kCursorType, GetGraphDisplaySettings().cursorType);
  return result;
}

int PEGraphDrawer::SetupGraphFrame() {
  PEWvadGraph::SetupGraphFrame();
  chart::SetInt(chart_, cp::kCursorType, GetGraphDisplaySettings().cursorType);
  chart::SetInt(chart_, cp::kZoomMode, 3);
  chart::SetInt(chart_, 2622, 1);
  chart::SetInt(chart_, 3210, 1);
  chart::SetInt(chart_, 3290, 1);
  return 1;
}

int PEGraphDrawer::PlotGraph(const std::vector<WaveBlockRef>& blocks) {
  WaitCursorScope wait;
  subsetLabels_.clear();
  const bool withDevice = blocks.size() >= 2;
  labelSubsets_ = false;
  for (std::size_t a = 0; a < axes_.size(); ++a) {
    GraphYAxis& axis = *axes_[a];
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    for (const auto& ch : axis.channels) {
      std::string label;
      double range = 10.0;
      if (ch->blockIndex < blocks.size()) {
        const addin::WaveBlockFields b(blocks[ch->blockIndex]);
        label = b.ChannelName(ch->channelIndex);
        if (withDevice) label = b.DeviceName() + " " + label;
        range = b.InputRange(ch->channelIndex);
      }
      subsetLabels_.push_back(label);
      low = std::min(low, -range);
      high = std::max(high, range);
    }
    chart::SetInt(chart_, cp::kWorkingAxis, static_cast<std::intptr_t>(a));
    ApplyFixedXRange();
    if (axis.scaleType != 0) {
      const double minimum = axis.scaleType == 1 ? low : axis.minimum;
      const double maximum = axis.scaleType == 1 ? high : axis.maximum;
      chart::SetArray(chart_, cp::kManualYMin, &minimum, 1);
      chart::SetArray(chart_, cp::kManualYMax, &maximum, 1);
      chart::SetInt(chart_, cp::kYScaleControl, 3);
    } else {
      chart::SetInt(chart_, cp::kYScaleControl, 0);
    }
  }
  InitChLegend(subsetCount_, GetGraphDisplaySettings().legendShown);
  chart::SetInt(chart_, cp::kWorkingAxis, 0);
  const int result = PEWvadGraph::PlotGraph(blocks);
  // On the sample axis the fixed range becomes sample numbers at the plotted blocks' rate, which
  // is known only now (before, it was a former plot's rate, or 0 on a graph's first plot).
  if (!timeAxis_) ApplyFixedXRange();
  return result;
}

void PEGraphDrawer::SetFixedXRange(double minimumSeconds, double maximumSeconds) {
  fixedXRange_ = true;
  fixedXMinimum_ = minimumSeconds;
  fixedXMaximum_ = maximumSeconds;
}

int PEGraphDrawer::ApplyFixedXRange() {
  if (!fixedXRange_) return 0;
  double minimum = fixedXMinimum_;
  double maximum = fixedXMaximum_;
  if (!timeAxis_) {
    minimum = static_cast<double>(SecondsToSamples(minimum, rate_));
    maximum = static_cast<double>(SecondsToSamples(maximum, rate_));
  }
  const int a = chart::SetInt(chart_, cp::kManualXScale, 3);
  const int b = chart::SetArray(chart_, cp::kManualXMin, &minimum, 1);
  const int c = chart::SetArray(chart_, cp::kManualXMax, &maximum, 1);
  return a != 0 && b != 0 && c != 0 ? 1 : 0;
}

int PEGraphDrawer::InitChLegend(int rows, bool shown) {
  legendShown_ = shown;
  const int extraRows = axes_.size() >= 2 ? static_cast<int>(axes_.size()) - 1 : 0;
  const auto outside = frame_.outsideBackground;
  std::size_t longest = 0;
  for (const auto& label : subsetLabels_) longest = std::max(longest, label.size());
  const int w = static_cast<int>(longest > 3 ? longest - 2 : longest);
  const auto table = [&](int index, int tableRows, int location, std::initializer_list<std::int32_t> widths) {
    chart::SetInt(chart_, cp::kWorkingTable, index);
    chart::SetInt(chart_, cp::kTableRows, tableRows);
    chart::SetInt(chart_, cp::kTableColumns, 3);
    chart::SetInt(chart_, cp::kTableShown, legendShown_ ? 1 : 0);
    chart::SetInt(chart_, cp::kTableLocation, location);
    chart::SetInt(chart_, cp::kTableBackColor, outside);
    chart::SetInt(chart_, cp::kTableBorder, 2);
    int column = 0;
    for (std::int32_t width : widths) chart::SetElement(chart_, cp::kTableColumnWidth, column++, &width);
  };
  table(kChannelLegendTable, rows + extraRows, 6, {4, 4, w});
  legendTextColor_ = ~outside & 0xFFFFFF;
  table(kCursorTimeTable, 1, 5, {5, 3, w});
  chart::SetInt(chart_, cp::kWorkingTable, 0);
  chart::SetInt(chart_, 2666, 0);
  labelSubsets_ = false;
  return 1;
}

void PEGraphDrawer::SetupGrid() {
  const int flags = frame_.gridFlags;
  const double xSpacing = flags == 1 || flags == 3 ? frame_.xGridSpacing : 0.0;
  const double ySpacing = flags == 2 || flags == 3 ? frame_.yGridSpacing : 0.0;
  for (std::size_t a = 0; a < axes_.size(); ++a) {
    const GraphYAxis& axis = *axes_[a];
    chart::SetInt(chart_, cp::kWorkingAxis, static_cast<std::intptr_t>(a));
    int rect[4] = {};
    if (chart::GetArray(chart_, cp::kAxisRect, rect) < 0) continue;
    double yLow = axis.dataMinimum;
    double yHigh = axis.dataMaximum;
    if (axis.scaleType != 0) {
      chart::GetArray(chart_, cp::kManualYMin, &yLow);
      chart::GetArray(chart_, cp::kManualYMax, &yHigh);
    }
    double ys = ySpacing;
    if (ys > 0) {
      const int lines = GridLineCount(yHigh - yLow, ys);
      if (lines == 0 || (rect[3] - rect[1]) / lines < kMinYGridPixels) ys = 0.0;
    }
    double xs = xSpacing;
    if (xs > 0) {
      const double extent =
          fixedXRange_ ? fixedXMaximum_ - fixedXMinimum_
                       : static_cast<double>(static_cast<float>(addin::SamplesToSeconds(last_, rate_)) -
                                             static_cast<float>(addin::SamplesToSeconds(first_, rate_)));
      const int lines = GridLineCount(extent, xs);
      if (lines == 0 || (rect[2] - rect[0]) / lines < kMinXGridPixels) xs = 0.0;
    }
    chart::SetInt(chart_, cp::kGridLines, ys > 0 && xs > 0 ? 0 : ys > 0 ? 1 : xs > 0 ? 2 : 3);
    if (ys > 0) {
      chart::SetArray(chart_, cp::kYGridSpacing2, &ys, 1);
      chart::SetArray(chart_, cp::kYGridSpacing, &ys, 1);
      chart::SetInt(chart_, cp::kManualYGrid, 1);
    }
    if (xs > 0) {
      if (!timeAxis_) xs = static_cast<double>(SecondsToSamples(xs, rate_));
      chart::SetArray(chart_, cp::kXGridSpacing2, &xs, 1);
      chart::SetArray(chart_, cp::kXGridSpacing, &xs, 1);
      chart::SetInt(chart_, cp::kManualXGrid, 1);
    }
    chart::SetInt(chart_, 3108, 2);
    chart::SetInt(chart_, 3106, 2);
    chart::SetInt(chart_, 3036, 1);
    chart::SetInt(chart_, cp::kGridColor, frame_.gridColour);
    chart::SetInt(chart_, 3159, 1);
  }
  chart::SetInt(chart_, cp::kWorkingAxis, 0);
  Reinitialize();
}

int PEGraphDrawer::MoveGraph(const GraphRect& rect) {
  for (std::size_t a = 0; a < axes_.size(); ++a) {
    chart::SetInt(chart_, cp::kWorkingAxis, static_cast<std::intptr_t>(a));
    chart::SetInt(chart_, cp::kGridLines, 3);
    chart::SetInt(chart_, cp::kManualYGrid, 0);
    chart::SetInt(chart_, cp::kManualXGrid, 0);
  }
  const int result = PEWvadGraph::MoveGraph(rect);
  if (result != 0) SetupGrid();
  return result;
}

}  // namespace pelmora
