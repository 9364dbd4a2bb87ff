#pragma once
// The waveform graph base shared by Pelmora's graphs and the acquisition add-in's monitor: one
// chart window of platform/chart, one subset per drawn channel, channels grouped by Y axis, each
// axis with its own area of the chart. PEWvadGraph owns the chart window, its Y axes and their
// channels; the wave blocks it plots belong to the caller and are only read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/common/GraphRecords.h"
#include "addin/common/WaveBlockFields.h"
#include "platform/chart/Chart.h"

class QWidget;

namespace addin {

struct GraphChannel {
  std::uint8_t blockIndex = 0;
  std::uint8_t channelIndex = 0;
  std::uint8_t lineStyle = 0;
  std::uint8_t shown = 0;
  ColourRef colour = 0;
  std::uint8_t linearEquation = 0;
  int Key() const { return blockIndex * 1000 + channelIndex; }
};

struct GraphYAxis {
  std::uint8_t scaleType = 0;  // 0 automatic, 1 input range, 2 manual
  double minimum = 0.0;
  double maximum = 0.0;
  std::string name;            // at most 16 characters
  std::vector<std::unique_ptr<GraphChannel>> channels;
  float dataMinimum = 0.0f;
  float dataMaximum = 0.0f;
};

class PEWvadGraph {
 public:
  using HCHART = platform::chart::HCHART;
  using Rect = platform::chart::Rect;

  explicit PEWvadGraph(QWidget* parent);
  PEWvadGraph(const PEWvadGraph&) = delete;
  PEWvadGraph& operator=(const PEWvadGraph&) = delete;

  // Fixed properties, subsets with colours and line types, axis titles (the default name for an
  // axis without one).
  virtual int SetupSubSet(const std::string& defaultYAxisName);
  virtual int SetupGraphFrame();
  // Sends the samples of every channel of every axis; 1 when sent, 0 without any channel.
  virtual int PlotGraph(const std::vector<WaveBlockRef>& blocks);
  virtual ~PEWvadGraph();
  // Moves the chart window without repainting; 0 without a chart window.
  virtual int MoveGraph(const Rect& rect);

  // Destroys an existing chart window and creates a new one; 0 on failure.
  int CreateGraphWindow(const Rect& rect, int childId, bool timeAxis);
  void ClearAxes();
  int PartUpdateGraph();
  int Reinitialize();
  void InvalidateGraph();
  bool IsGraphWindow() const;
  int DestroyGraphWindow();

  // Time (ms) and value of a plotted point; 1 on success.
  int GetPointValue(int subset, int point, double& milliseconds, double& value) const;
  // Sample number of a point: only with the sample axis (0 with the time axis).
  int GetPointSampleNo(int subset, int point, int& sampleNo) const;
  int PointCount() const { return last_ - first_ + 1; }
  int TimeToPoint(double milliseconds) const;
  // The X value of a point as milliseconds.
  double XToMilliseconds(double x) const;

  HCHART Chart() const { return chart_; }
  QWidget* Parent() const { return parent_; }
  const GscSettings& FrameSettings() const { return frame_; }
  GscSettings& FrameSettings() { return frame_; }
  const std::vector<std::unique_ptr<GraphYAxis>>& Axes() const { return axes_; }
  std::vector<std::unique_ptr<GraphYAxis>>& Axes() { return axes_; }
  int SamplingRate() const { return rate_; }
  int FirstSample() const { return first_; }
  int LastSample() const { return last_; }
  bool IsTimeAxis() const { return timeAxis_; }
  int SubsetCount() const { return subsetCount_; }

 protected:
  // The label of a channel: its name, after the device name and a blank with two or more blocks.
  static std::string SubsetLabel(const std::vector<WaveBlockRef>& blocks, const GraphChannel& channel);

  HCHART chart_ = nullptr;
  QWidget* parent_;
  GscSettings frame_;
  std::vector<std::unique_ptr<GraphYAxis>> axes_;
  int rate_ = 0;
  std::int32_t first_ = 0;
  std::int32_t last_ = -1;
  bool timeAxis_ = false;
  int subsetCount_ = 0;
  bool labelSubsets_ = true;

 private:
  // The X and Y values sent to the chart, kept between plots so that a replot reuses them.
  std::vector<float> plotX_;
  std::vector<float> plotY_;
};

}  // namespace addin
