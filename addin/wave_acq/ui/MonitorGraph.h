#pragma once
// One graph of the live monitor: the channels of one device as curves over the sample index, in
// volts (or the physical unit of a channel with a linear equation), a table of the channels
// with their line colours, and a fixed Y range covering the input ranges and the data.

#include <string>
#include <vector>

#include "addin/common/WvadGraph.h"
#include "addin/wave_acq/AcqSettings.h"

namespace quillon {

// The channel line colours: section CH_LINE_COLORS of the add-in's ini file, else 15 defaults.
std::vector<addin::ColourRef> ChannelLineColours(const std::string& iniPath);

class MonitorGraph : public addin::PEWvadGraph {
 public:
  static constexpr int kChartId = 5025;
  static constexpr double kNone = 1.7976931348623157e308;

  explicit MonitorGraph(QWidget* parent);

  // One curve per channel of the map, in channel order, coloured from the list.
  void LoadSetup(const std::string& title, const ChannelMap& channels, const std::vector<addin::ColourRef>& colours);
  int CreateGraph(const Rect& rect, const std::string& axisText);
  // Plots the blocks and refreshes; 0 without a chart, a parent or blocks.
  int Draw(const std::vector<addin::WaveBlockRef>& blocks);
  void SetDataRange(double minimum, double maximum) {
    minData_ = minimum;
    maxData_ = maximum;
  }
  int Refresh();

  int SetupSubSet(const std::string& axisText) override;
  int PlotGraph(const std::vector<addin::WaveBlockRef>& blocks) override;

  double LowLimit() const { return low_; }
  double HighLimit() const { return high_; }

 private:
  void ChannelTable(const addin::WaveBlockFields& block, int n);
  double minData_ = kNone;
  double maxData_ = kNone;
  double low_ = 0.0;
  double high_ = 0.0;
};

}  // namespace quillon
