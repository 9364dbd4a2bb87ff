// The graph drawer's cursor, legend, zoom, notifications, printing and image copy.
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "pelmora/wave/GraphDrawer.h"
#include "pelmora/wave/WaveDataSet.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace chart = platform::chart;
namespace cp = platform::chart::prop;

namespace {

constexpr double kHiddenMarkerPosition = std::numeric_limits<double>::max();
constexpr int kMarkerSymbolSquare = 18;

unsigned TickCountMs() {
  using namespace std::chrono;
  return static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string FormatValue(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

class BusyScope {
 public:
  explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyScope() { flag_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

bool PEGraphDrawer::SkipUpdates() const { return chart::GetInt(chart_, 2916) == 1; }

int PEGraphDrawer::ClampPoint(int point) const { return std::clamp(point, 0, std::max(0, PointCount() - 1)); }

// --- cursor -------------------------------------------------------------------------------------

void PEGraphDrawer::PESetCsType(int type) {
  chart::SetInt(chart_, cp::kCursorType, type);
  InvalidateGraph();
}

void PEGraphDrawer::SetCsTypeNoRedraw(int type) { chart::SetInt(chart_, cp::kCursorType, type); }

void PEGraphDrawer::GetCurSubsetPoint(int& subset, int& point) const {
  subset = static_cast<int>(chart::GetInt(chart_, cp::kCursorSubset));
  point = static_cast<int>(chart::GetInt(chart_, cp::kCursorPoint));
}

int PEGraphDrawer::PESetCurSubsetPoint(int subset, int point) {
  Reinitialize();
  const int a = chart::SetInt(chart_, cp::kCursorSubset, subset);
  const int b = chart::SetInt(chart_, cp::kCursorPoint, point);
  return a != 0 && b != 0 ? 1 : 0;
}

int PEGraphDrawer::SetCursorToSample(int sampleNo) { return PESetCurSubsetPoint(0, sampleNo - first_); }

int PEGraphDrawer::PESetCursorPos(double milliseconds, bool reinitialize) {
  if (busy_) return 0;
  BusyScope busy(busy_);
  if (reinitialize) Reinitialize();
  return chart::SetInt(chart_, cp::kCursorPoint, ClampPoint(TimeToPoint(milliseconds)));
}

int PEGraphDrawer::PESetCurIdex(int point, bool noLegend) {
  if (busy_ || SkipUpdates()) return 0;
  BusyScope busy(busy_);
  point = ClampPoint(point);
  if (!noLegend) {
    SetCurChLegend(point);
    RedrawLegendTables();
  }
  return chart::SetInt(chart_, cp::kCursorPoint, point);
}

int PEGraphDrawer::PESetCurIdexAt(double milliseconds, bool noLegend) {
  return PESetCurIdex(TimeToPoint(milliseconds), noLegend);
}

int PEGraphDrawer::SaveCursor() {
  GetCurSubsetPoint(savedSubset_, savedPoint_);
  return 1;
}

int PEGraphDrawer::RestoreCursor() {
  if (savedSubset_ < 0 || savedPoint_ < 0) return 0;
  chart::SetInt(chart_, cp::kCursorSubset, savedSubset_);
  chart::SetInt(chart_, cp::kCursorPoint, savedPoint_);
  SetCurChLegend(savedPoint_);
  RedrawLegendTables();
  return Reinitialize();
}

int PEGraphDrawer::GetCursorTime(double& milliseconds) const {
  int subset = 0;
  int point = 0;
  GetCurSubsetPoint(subset, point);
  double value = 0.0;
  return GetPointValue(subset, point, milliseconds, value);
}

int PEGraphDrawer::GetPointTimeValue(int subset, int point, bool noLegend, int& outPoint, double& milliseconds,
                                     double& value) {
  const int result = GetPointValue(subset, point, milliseconds, value);
  outPoint = point;
  if (!noLegend) {
    SetCurChLegend(point);
    RedrawLegendTables();
  }
  return result;
}

// --- legend -------------------------------------------------------------------------------------

int PEGraphDrawer::SetCurChLegend(int point) {
  if (!legendShown_) return 1;
  if (axes_.empty()) return 0;
  chart::SetInt(chart_, cp::kWorkingTable, kChannelLegendTable);
  const auto textColor = static_cast<std::uint32_t>(legendTextColor_);
  int row = 0;
  int subset = 0;
  for (const auto& axis : axes_) {
    for (const auto& ch : axis->channels) {
      double ms = 0.0;
      double value = 0.0;
      if (GetPointValue(subset, point, ms, value) != 0) lastReadSeconds_ = ms / 1000.0;
      const std::string text = FormatValue("%+.3f", value);
      chart::SetCell(chart_, cp::kTableText, row, 0, text.c_str());
      chart::SetCell(chart_, cp::kTableColor, row, 0, &textColor);
      const std::int32_t symbol = LineStyleToSymbol(ch->lineStyle);
      const auto colour = static_cast<std::uint32_t>(ch->colour);
      chart::SetCell(chart_, cp::kTableSymbol, row, 1, &symbol);
      chart::SetCell(chart_, cp::kTableColor, row, 1, &colour);
      const std::string label =
          static_cast<std::size_t>(subset) < subsetLabels_.size() ? subsetLabels_[static_cast<std::size_t>(subset)] : "";
      chart::SetCell(chart_, cp::kTableText, row, 2, label.c_str());
      chart::SetCell(chart_, cp::kTableColor, row, 2, &textColor);
      ++row;
      ++subset;
    }
    ++row;
  }
  chart::SetInt(chart_, cp::kWorkingTable, kCursorTimeTable);
  std::string time;
  if (timeAxis_) {
    time = FormatValue(GetGraphDisplaySettings().showNanoseconds ? "%+.9f" : "%+.6f", lastReadSeconds_);
  } else {
    int sampleNo = 0;
    GetPointSampleNo(0, point, sampleNo);
    time = std::to_string(sampleNo);
  }
  chart::SetCell(chart_, cp::kTableText, 0, 0, time.c_str());
  chart::SetCell(chart_, cp::kTableColor, 0, 0, &textColor);
  chart::SetInt(chart_, cp::kWorkingTable, kChannelLegendTable);
  return 1;
}

int PEGraphDrawer::PESetLegendText(int point) {
  BusyScope busy(busy_);
  return SetCurChLegend(ClampPoint(point));
}

int PEGraphDrawer::PESetLegendTextAt(double milliseconds) { return PESetLegendText(TimeToPoint(milliseconds)); }

void PEGraphDrawer::ApplyLegendVisibility() {
  if (legendShown_) SetCurChLegend(static_cast<int>(chart::GetInt(chart_, cp::kCursorPoint)));
  for (int table : {kChannelLegendTable, kCursorTimeTable}) {
    chart::SetInt(chart_, cp::kWorkingTable, table);
    chart::SetInt(chart_, cp::kTableShown, legendShown_ ? 1 : 0);
  }
  chart::SetInt(chart_, cp::kWorkingTable, kChannelLegendTable);
}

void PEGraphDrawer::SetLegendShown(bool shown) {
  legendShown_ = shown;
  ApplyLegendVisibility();
}

void PEGraphDrawer::RefreshLegend() {
  ApplyLegendVisibility();
  if (legendShown_) RedrawLegendTables();
}

void PEGraphDrawer::PELegendOnOff() {
  ApplyLegendVisibility();
  PartUpdateGraph();
}

void PEGraphDrawer::SetLegendOnOff(bool shown) {
  legendShown_ = shown;
  PELegendOnOff();
}

void PEGraphDrawer::RedrawLegendTables() {
  if (!legendShown_) return;
  chart::DrawTable(chart_, kChannelLegendTable, 0);
  chart::DrawTable(chart_, kCursorTimeTable, 0);
  chart::InvalidateChart(chart_);
  chart::UpdateChart(chart_);
}

// --- zoom ---------------------------------------------------------------------------------------

int PEGraphDrawer::PERangeZoom(double startSeconds, double endSeconds) {
  if (endSeconds <= startSeconds) return 0;
  chart::SetInt(chart_, cp::kZoomMode, 1);
  chart::SetInt(chart_, 3652, 1);
  double minimum = startSeconds;
  double maximum = endSeconds;
  if (!timeAxis_) {
    minimum = static_cast<double>(SecondsToSamples(startSeconds, rate_));
    maximum = static_cast<double>(SecondsToSamples(endSeconds, rate_));
  }
  chart::SetArray(chart_, cp::kZoomMinX, &minimum, 1);
  chart::SetArray(chart_, cp::kZoomMaxX, &maximum, 1);
  chart::SetInt(chart_, cp::kZoomWindow, 1);
  PartUpdateGraph();
  return chart::SetInt(chart_, cp::kZoomMode, 3);
}

void PEGraphDrawer::EnableZoom(bool on) { chart::SetInt(chart_, cp::kZoomMode, on ? 3 : 0); }

void PEGraphDrawer::ResetZoom() { chart::SendCommand(chart_, chart::kCommandResetZoom); }

// --- notifications ------------------------------------------------------------------------------

int PEGraphDrawer::OnGraphNotify(std::uintptr_t wParam, std::intptr_t lParam, bool noLegend, int& point,
                                 double& milliseconds, double& value) {
  if (chart_ == nullptr || lParam != reinterpret_cast<std::intptr_t>(chart_) || SkipUpdates()) return 0;
  const int code = static_cast<int>((wParam >> 16) & 0xFFFF);
  switch (code) {
    case chart::kNotifyKeyDown: {
      int key[2] = {};
      chart::GetArray(chart_, cp::kLastKey, key);
      if ((key[1] & chart::kKeyFlagShift) == 0 && !noLegend) {
        ulvo::DebugOutput("%u PEWN_KEYDOWN begin ---> char:0x%08X, flags:0x%08X\n", TickCountMs(),
                          static_cast<unsigned>(key[0]), static_cast<unsigned>(key[1]));
        // Page Up, Page Down, End, Home, Left and Right move the cursor along the time axis.
        if ((key[0] >= 33 && key[0] <= 37) || key[0] == 39) keyMove_ = true;
      }
      return 0;
    }
    case chart::kNotifyCursorMove: {
      int subset = 0;
      int cursor = 0;
      GetCurSubsetPoint(subset, cursor);
      if (!keyMove_) return 0;
      ulvo::DebugOutput("%u PEWN_CURSORMOVE --- subset %d, point %d\n", TickCountMs(), subset, cursor);
      GetPointTimeValue(subset, cursor, noLegend, point, milliseconds, value);
      keyMove_ = false;
      return 1;
    }
    case chart::kNotifyClicked: {
      if (busy_) return 0;
      BusyScope busy(busy_);
      int subset = -1;
      int found = -1;
      int hot[7] = {};
      if (chart::GetArray(chart_, cp::kHotSpot, hot) >= 7 && hot[4] == chart::kHotSpotDataPoint) {
        subset = hot[5];
        found = hot[6];
      } else {
        int mouse[2] = {};
        int plot[4] = {};
        if (chart::GetArray(chart_, cp::kLastMouse, mouse) >= 2 && chart::GetArray(chart_, cp::kPlotRect, plot) >= 4 &&
            mouse[0] > plot[0] && mouse[0] < plot[2] && mouse[1] > plot[1] && mouse[1] < plot[3]) {
          int axis = -1;
          double x = 0.0;
          double y = 0.0;
          if (chart::PixelToGraph(chart_, &axis, mouse[0], mouse[1], &x, &y, 0, 0, 0) != 0 && axis >= 0 &&
              static_cast<std::size_t>(axis) < axes_.size()) {
            std::int64_t sample = timeAxis_ ? (rate_ == 0 ? 0 : SecondsToSamples(x, rate_)) : std::llround(x);
            sample = std::clamp<std::int64_t>(sample, first_, last_);
            const int p = static_cast<int>(sample - first_);
            int s = 0;
            for (int a = 0; a < axis; ++a) s += static_cast<int>(axes_[static_cast<std::size_t>(a)]->channels.size());
            double best = std::numeric_limits<double>::max();
            for (std::size_t c = 0; c < axes_[static_cast<std::size_t>(axis)]->channels.size(); ++c, ++s) {
              float v = 0.0f;
              if (chart::GetCell(chart_, cp::kYData, s, p, &v) != 1) continue;
              const double distance = std::abs(static_cast<double>(v) - y);
              if (distance < best) {
                best = distance;
                subset = s;
                found = p;
              }
            }
            if (subset >= 0) {
              chart::SetInt(chart_, cp::kCursorSubset, subset);
              chart::SetInt(chart_, cp::kCursorPoint, found);
            }
          }
        }
      }
      if (subset < 0 || found < 0) return 0;
      const int result = GetPointTimeValue(subset, found, noLegend, point, milliseconds, value);
      ulvo::DebugOutput("%u PEWN_CLICKED --- subset %d, point %d, msec %f\n", TickCountMs(), subset, found, milliseconds);
      return result;
    }
    case chart::kNotifyRepaint:
      chart::InvalidateChart(chart_);
      chart::UpdateChart(chart_);
      return 0;
    default:
      return 0;
  }
}

// --- image and printing -------------------------------------------------------------------------

int PEGraphDrawer::HideCursorMarkers(bool keep) {
  if (!keep) {
    for (int p : {cp::kMarkerVLineX, cp::kMarkerSymbolX, cp::kMarkerHLineY})
      chart::SetElement(chart_, p, 0, &kHiddenMarkerPosition);
  }
  return 1;
}

int PEGraphDrawer::GetImageSize(int& width, int& height) {
  chart::RebuildImage(chart_, 0, 0);
  chart::PaintChart(chart_);
  const auto* image = reinterpret_cast<const QImage*>(chart::GetInt(chart_, cp::kImageBitmap));
  if (image == nullptr || image->isNull()) return 0;
  width = image->width();
  height = image->height();
  return 1;
}

const QImage* PEGraphDrawer::DrawMarkerAt(double milliseconds) {
  const int point = ClampPoint(TimeToPoint(milliseconds));
  if (PESetLegendText(point) == 0) return nullptr;
  chart::DrawTable(chart_, kChannelLegendTable, 0);
  chart::DrawTable(chart_, kCursorTimeTable, 0);
  const int subset = static_cast<int>(chart::GetInt(chart_, cp::kCursorSubset));
  const int type = static_cast<int>(chart::GetInt(chart_, cp::kCursorType));
  float xf = 0.0f;
  float yf = 0.0f;
  chart::GetCell(chart_, cp::kXData, subset, point, &xf);
  chart::GetCell(chart_, cp::kYData, subset, point, &yf);
  const double x = xf;
  const double y = yf;
  const std::int32_t colour = static_cast<std::int32_t>(~frame_.insideBackground & 0xFFFFFF);
  const std::int32_t solid = 0;
  if (type == 1 || type == 2) {
    chart::SetElement(chart_, cp::kMarkerVLineX, 0, &x);
    chart::SetElement(chart_, cp::kMarkerVLineType, 0, &solid);
    chart::SetElement(chart_, cp::kMarkerVLineColor, 0, &colour);
  }
  if (type == 2) {
    chart::SetElement(chart_, cp::kMarkerHLineY, 0, &y);
    chart::SetElement(chart_, cp::kMarkerHLineType, 0, &solid);
    chart::SetElement(chart_, cp::kMarkerHLineColor, 0, &colour);
  }
  if (type == 3) {
    const std::int32_t square = kMarkerSymbolSquare;
    chart::SetElement(chart_, cp::kMarkerSymbolX, 0, &x);
    chart::SetElement(chart_, cp::kMarkerSymbolY, 0, &y);
    chart::SetElement(chart_, cp::kMarkerSymbolType, 0, &square);
    chart::SetElement(chart_, cp::kMarkerSymbolColor, 0, &colour);
  }
  chart::RebuildImage(chart_, 0, 0);
  chart::PaintChart(chart_);
  return reinterpret_cast<const QImage*>(chart::GetInt(chart_, cp::kImageBitmap));
}

platform::gdi::Dib PEGraphDrawer::CopyImageAt(double milliseconds) {
  const QImage* image = DrawMarkerAt(milliseconds);
  if (image == nullptr || image->isNull()) return {};
  const QImage rgb = image->convertToFormat(QImage::Format_RGB888);
  platform::gdi::Dib dib;
  try {
    dib = platform::gdi::Dib(rgb.width(), rgb.height(), 24);
  } catch (const std::exception&) {
    return {};
  }
  for (int row = 0; row < rgb.height(); ++row) {
    const std::uint8_t* in = rgb.constScanLine(row);
    std::uint8_t* out = dib.scanLine(row);
    for (int x = 0; x < rgb.width(); ++x) {
      out[3 * x] = in[3 * x + 2];
      out[3 * x + 1] = in[3 * x + 1];
      out[3 * x + 2] = in[3 * x];
    }
  }
  return dib;
}

void PEGraphDrawer::PrintGraph() {
  chart::SetInt(chart_, cp::kPrinting, 1);
  chart::PrintChart(chart_, 1, 0);
  chart::SetInt(chart_, cp::kPrinting, 0);
}

}  // namespace pelmora
