#pragma once
// PEGraphDrawer: the waveform graph a graph view shows for one data set. On top of the graph
// base it adds Y scaling per axis, grid lines whose density follows the window size, a legend of
// two table annotations (every channel's value at the cursor, and the cursor time), a cursor in
// three styles that moves with the document, the mouse and the keyboard, zoom to a time range,
// printing, and a bitmap copy of the graph with the marker line drawn over exported video
// frames. Times are milliseconds unless said otherwise; points are indexes from 0 within the
// plotted sample range.

#include <cstdint>
#include <string>
#include <vector>

#include "addin/common/WvadGraph.h"
#include "pelmora/wave/GraphConfig.h"
#include "platform/gdi/Dib.h"

class QImage;
class QWidget;

namespace pelmora {

class CWaveDataSet;

using addin::GraphChannel;
using addin::GraphYAxis;
using addin::WaveBlockRef;
using GraphRect = platform::chart::Rect;

// The application's display settings the graphs read (section WAVE_VIEW of the options file).
struct GraphDisplaySettings {
  int cursorType = 1;            // GCS_TYPE: 1 vertical line, 2 data cross, 3 data square
  bool legendShown = true;       // LGND_DISP
  bool showNanoseconds = false;  // DISP_NSEC: cursor time with nine decimals
};
void SetGraphDisplaySettings(const GraphDisplaySettings& settings);
const GraphDisplaySettings& GetGraphDisplaySettings();

// The wave blocks of a data set as the graphs read them.
std::vector<WaveBlockRef> GraphBlocksOf(const CWaveDataSet& data);

// Rectangles of `count` graphs tiled over width x height in row-major order: always rows x
// columns of them (1x1, 2x1, 2x2, 3x3 or 4x4); callers use the first `count`.
std::vector<GraphRect> TileGraphRects(int width, int height, int count, int insetX, int insetY);
// The legend symbol of a line style.
int LineStyleToSymbol(int lineStyle);

class PEGraphDrawer : public addin::PEWvadGraph {
 public:
  // The two table annotations of the legend.
  static constexpr int kChannelLegendTable = 0;
  static constexpr int kCursorTimeTable = 1;

  explicit PEGraphDrawer(QWidget* parent);
  ~PEGraphDrawer() override;

  // --- set-up and plotting
  void SetGraphConfig(const GraphConfig& config);
  int CreatePlotGraph2(const GraphRect& rect, int childId, const std::vector<WaveBlockRef>& blocks, bool timeAxis,
                       const std::string& defaultYAxisName);
  int SetupGraphFrame() override;
  int PlotGraph(const std::vector<WaveBlockRef>& blocks) override;
  int MoveGraph(const GraphRect& rect) override;
  void SetupGrid();
  void SetFixedXRange(double minimumSeconds, double maximumSeconds);
  int ApplyFixedXRange();
  int InitChLegend(int rows, bool shown);

  // --- cursor
  void PESetCsType(int type);
  void SetCsTypeNoRedraw(int type);
  void GetCurSubsetPoint(int& subset, int& point) const;
  int PESetCurSubsetPoint(int subset, int point);
  int SetCursorToSample(int sampleNo);
  int PESetCursorPos(double milliseconds, bool reinitialize = false);
  int PESetCurIdex(int point, bool noLegend);
  int PESetCurIdexAt(double milliseconds, bool noLegend);
  int SaveCursor();
  int RestoreCursor();
  int GetCursorTime(double& milliseconds) const;
  int GetPointTimeValue(int subset, int point, bool noLegend, int& outPoint, double& milliseconds, double& value);

  // --- legend
  int SetCurChLegend(int point);
  int PESetLegendText(int point);
  int PESetLegendTextAt(double milliseconds);
  void ApplyLegendVisibility();
  void SetLegendShown(bool shown);
  void RefreshLegend();
  void PELegendOnOff();
  void SetLegendOnOff(bool shown);
  void RedrawLegendTables();
  bool IsLegendShown() const { return legendShown_; }

  // --- zoom
  int PERangeZoom(double startSeconds, double endSeconds);
  void EnableZoom(bool on);
  void ResetZoom();

  // --- notifications of the chart (WM_COMMAND's wParam and lParam): 1 when the user moved the
  // cursor, with the point, its time and the value.
  int OnGraphNotify(std::uintptr_t wParam, std::intptr_t lParam, bool noLegend, int& point, double& milliseconds,
                    double& value);

  // --- image and printing
  int HideCursorMarkers(bool keep);
  int GetImageSize(int& width, int& height);
  // The chart's image with the legend and the cursor marker at the time; null on failure.
  const QImage* DrawMarkerAt(double milliseconds);
  // A 24-bit bottom-up copy of DrawMarkerAt's image; empty on failure.
  platform::gdi::Dib CopyImageAt(double milliseconds);
  void PrintGraph();

  const std::vector<std::string>& SubsetLabels() const { return subsetLabels_; }
  addin::ColourRef LegendTextColor() const { return legendTextColor_; }
  bool HasFixedXRange() const { return fixedXRange_; }

 private:
  int ClampPoint(int point) const;
  bool SkipUpdates() const;

  std::vector<std::string> subsetLabels_;
  addin::ColourRef legendTextColor_ = 0xFFFFFF;
  bool fixedXRange_ = false;
  double fixedXMinimum_ = 0.0;
  double fixedXMaximum_ = 0.0;
  bool legendShown_ = true;
  bool busy_ = false;
  bool keyMove_ = false;
  int savedSubset_ = -1;
  int savedPoint_ = -1;
  double lastReadSeconds_ = 0.0;
};

}  // namespace pelmora
