#include "addin/common/WvadGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "addin/common/FixedText.h"
#include "addin/common/LittleEndian.h"
#include "addin/common/WaveLayout.h"

namespace addin {

namespace chart = platform::chart;
namespace cp = platform::chart::prop;

namespace {

std::int64_t RoundHalfAway(double v) { return static_cast<std::int64_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

void SetDoubleProperty(chart::HCHART h, int property, double value) { chart::SetArray(h, property, &value, 1); }

void SetIntElement(chart::HCHART h, int property, int index, std::int32_t value) {
  chart::SetElement(h, property, index, &value);
}

}  // namespace

// --- PEWvadGraph --------------------------------------------------------------------------------

PEWvadGraph::PEWvadGraph(QWidget* parent) : parent_(parent) { frame_.Init(); }

PEWvadGraph::~PEWvadGraph() {
  ClearAxes();
  DestroyGraphWindow();
}

void PEWvadGraph::ClearAxes() { axes_.clear(); }

int PEWvadGraph::CreateGraphWindow(const Rect& rect, int childId, bool timeAxis) {
  DestroyGraphWindow();
  timeAxis_ = timeAxis;
  chart_ = chart::CreateChart(chart::kObjectGraph, chart::kStyleVisible, rect, parent_, childId);
  return chart_ != nullptr ? 1 : 0;
}

bool PEWvadGraph::IsGraphWindow() const { return chart::IsChart(chart_); }

int PEWvadGraph::DestroyGraphWindow() {
  if (chart_ == nullptr) return 0;
  chart::DestroyChart(chart_);
  chart_ = nullptr;
  return 1;
}

int PEWvadGraph::MoveGraph(const Rect& r) {
  if (!IsGraphWindow()) return 0;
  return chart::MoveChart(chart_, r.left, r.top, r.right - r.left, r.bottom - r.top, false);
}

int PEWvadGraph::PartUpdateGraph() {
  if (chart::GetInt(chart_, 2916) == 1) return 0;
  if (chart::PartReinitialize(chart_) == 0) return 0;
  const int result = chart::RebuildImage(chart_, 0, 0);
  chart::InvalidateChart(chart_);
  return result;
}

int PEWvadGraph::Reinitialize() {
  if (chart::GetInt(chart_, 2916) == 1) return 0;
  if (chart::Reinitialize(chart_) == 0) return 0;
  const int result = chart::RebuildImage(chart_, 0, 0);
  chart::InvalidateChart(chart_);
  return result;
}

void PEWvadGraph::InvalidateGraph() {
  if (chart::GetInt(chart_, 2916) == 0) chart::InvalidateChart(chart_);
}

int PEWvadGraph::SetupSubSet(const std::string& defaultYAxisName) {
  const auto h = chart_;
  chart::SetInt(h, 3029, 2);
  chart::SetText(h, cp::kMainTitle, frame_.Title());
  chart::SetText(h, cp::kSubTitle, frame_.Subtitle());
  for (auto [p, v] : {std::pair{2632, 0}, {2155, 1}, {2574, 1}, {3090, 0}, {cp::kGridLines, 3}, {2615, 0},
                      {cp::kZoomMode, 3}, {3154, 0}})
    chart::SetInt(h, p, v);
  subsetCount_ = 0;
  int s = 0;
  // The axis list starts empty, so that a chart set up again keeps no axis of before.
  chart::SetArray(h, cp::kSubsetsOnAxis, nullptr, 0);
  for (std::size_t a = 0; a < axes_.size(); ++a) {
    const GraphYAxis& axis = *axes_[a];
    for (const auto& ch : axis.channels) {
      SetIntElement(h, cp::kSubsetColors, s, static_cast<std::int32_t>(ch->colour));
      SetIntElement(h, cp::kSubsetLineTypes, s, ch->lineStyle - 1);
      SetIntElement(h, 3270, s, 73);
      ++s;
    }
    subsetCount_ += static_cast<int>(axis.channels.size());
    SetIntElement(h, cp::kSubsetsOnAxis, static_cast<int>(a), static_cast<std::int32_t>(axis.channels.size()));
    chart::SetInt(h, cp::kWorkingAxis, static_cast<std::intptr_t>(a));
    chart::SetText(h, cp::kAxisTitle, axis.name.empty() ? defaultYAxisName : axis.name);
  }
  const ColourRef outside = frame_.outsideBackground;
  for (auto [p, v] : {std::pair<int, std::intptr_t>{cp::kWorkingAxis, 0}, {2938, 1}, {3149, 1}, {2703, 0},
                      {cp::kGraphBackColor, frame_.insideBackground}, {cp::kDeskColor, outside},
                      {cp::kDeskColor2, outside}, {cp::kInvertedDeskColor, ~outside & 0xFFFFFF},
                      {cp::kGridColor, 0xC0C0C0}, {3178, 8}, {2122, 1}, {2450, 0}, {2490, 0}, {2530, 0},
                      {3177, 0}, {2435, 1}, {3652, 1}})
    chart::SetInt(h, p, v);
  SetDoubleProperty(h, 3656, -999999.0);
  SetDoubleProperty(h, 3268, -999999.0);
  return 1;
}

int PEWvadGraph::SetupGraphFrame() {
  for (auto [p, v] : {std::pair{cp::kCursorType, 0}, {3215, 0}, {2622, 1}, {3210, 1}, {2180, 0}, {2165, 0},
                      {cp::kPrinting, 0}, {2620, 0}, {3082, 3}, {3057, 0}, {3104, 10}})
    chart::SetInt(chart_, p, v);
  return 1;
}

std::string PEWvadGraph::SubsetLabel(const std::vector<WaveBlockRef>& blocks, const GraphChannel& ch) {
  if (ch.blockIndex >= blocks.size()) return {};
  const WaveBlockFields b(blocks[ch.blockIndex]);
  std::string label = b.ChannelName(ch.channelIndex);
  if (blocks.size() >= 2) label = b.DeviceName() + " " + label;
  return label;
}

int PEWvadGraph::PlotGraph(const std::vector<WaveBlockRef>& blocks) {
  const auto h = chart_;
  int count = 0;
  for (const auto& axis : axes_) {
    for (const auto& ch : axis->channels) {
      if (ch->blockIndex >= blocks.size()) continue;
      const WaveBlockFields b(blocks[ch->blockIndex]);
      first_ = b.FirstSample();
      last_ = b.LastSample();
      rate_ = b.SamplingRate();
      count = b.SampleCount();
    }
  }
  if (subsetCount_ == 0) {
    const float zero = 0.0f;
    for (int j = 0; j < 4; ++j) {
      chart::SetCell(h, cp::kXData, 0, j, &zero);
      chart::SetCell(h, cp::kYData, 0, j, &zero);
    }
    return 0;
  }
  chart::SetInt(h, cp::kSubsets, subsetCount_);
  if (chart::SetInt(h, cp::kPoints, count) == 0) count = 0;
  const std::size_t points = static_cast<std::size_t>(count);
  const std::size_t subsets = static_cast<std::size_t>(subsetCount_);
  // One X row serves every subset (the chart keeps it once).
  plotX_.resize(points);
  plotY_.resize(points * subsets);
  for (std::size_t j = 0; j < points; ++j) {
    const double n = static_cast<double>(first_) + static_cast<double>(j);
    plotX_[j] = timeAxis_ ? static_cast<float>(rate_ > 0 ? n / rate_ : 0.0) : static_cast<float>(n);
  }

  // What each subset reads: the rows of its block inside the plotted range; the other rows are 0.
  struct SubsetRead {
    float* out = nullptr;
    const std::uint8_t* column = nullptr;
    std::size_t stride = 0;
    std::int64_t offset = 0;
    std::int64_t begin = 0;
    std::int64_t end = 0;
    double gradient = 0.0;
    double intercept = 0.0;
    bool apply = false;
    float low = std::numeric_limits<float>::max();
    float high = -std::numeric_limits<float>::max();
  };
  std::vector<SubsetRead> reads;
  std::size_t s = 0;
  for (const auto& axis : axes_) {
    for (const auto& ch : axis->channels) {
      if (s >= subsets) break;
      SubsetRead r;
      r.out = plotY_.data() + s * points;
      if (ch->blockIndex < blocks.size()) {
        const WaveBlockFields b(blocks[ch->blockIndex]);
        r.column = b.SampleColumn(ch->channelIndex);
        r.gradient = b.Gradient(ch->channelIndex);
        r.intercept = b.Intercept(ch->channelIndex);
        r.apply = ch->linearEquation == 1 && r.gradient != 0.0;
        r.stride = kSampleSize * static_cast<std::size_t>(b.ChannelCount());
        r.offset = static_cast<std::int64_t>(first_) - b.FirstSample();
        r.begin = std::clamp<std::int64_t>(-r.offset, 0, count);
        r.end = std::clamp<std::int64_t>(b.SampleCount() - r.offset, 0, count);
      }
      if (r.column == nullptr) r.begin = r.end = 0;
      std::fill(r.out, r.out + r.begin, 0.0f);
      std::fill(r.out + std::max(r.begin, r.end), r.out + count, 0.0f);
      if (r.begin > 0 || r.end < count) r.low = r.high = 0.0f;
      reads.push_back(r);
      if (labelSubsets_) {
        const std::string label = SubsetLabel(blocks, *ch);
        chart::SetElement(h, cp::kSubsetLabels, static_cast<int>(s), label.c_str());
      }
      ++s;
    }
  }
  // Rows in chunks over every subset, so that the interleaved samples of a chunk are read from
  // the cache by all channels of the block.
  constexpr std::int64_t kRowsPerChunk = 4096;
  for (std::int64_t start = 0; start < count; start += kRowsPerChunk) {
    const std::int64_t stop = std::min<std::int64_t>(start + kRowsPerChunk, count);
    for (SubsetRead& r : reads) {
      const std::int64_t from = std::max(start, r.begin);
      const std::int64_t to = std::min(stop, r.end);
      if (to <= from) continue;
      if (r.apply) {
        for (std::int64_t j = from; j < to; ++j)
          r.out[j] = static_cast<float>(r.gradient * LoadF64(r.column + static_cast<std::size_t>(j + r.offset) * r.stride) +
                                        r.intercept);
      } else {
        for (std::int64_t j = from; j < to; ++j)
          r.out[j] = static_cast<float>(LoadF64(r.column + static_cast<std::size_t>(j + r.offset) * r.stride));
      }
      // The chunk's range while its values are still in the cache.
      float low = 0.0f;
      float high = 0.0f;
      chart::FloatRange(r.out + from, to - from, low, high);
      r.low = std::min(r.low, low);
      r.high = std::max(r.high, high);
    }
  }
  s = 0;
  for (const auto& axis : axes_) {
    float lo = std::numeric_limits<float>::max();
    float hi = -std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < axis->channels.size() && s < reads.size(); ++k, ++s) {
      lo = std::min(lo, reads[s].low);
      hi = std::max(hi, reads[s].high);
    }
    axis->dataMinimum = lo;
    axis->dataMaximum = hi;
  }
  chart::SetArray(h, cp::kXData, plotX_.data(), count);
  chart::SetArray(h, cp::kYData, plotY_.data(), static_cast<int>(std::min<std::size_t>(plotY_.size(), 0x7FFFFFFF)));
  return 1;
}

double PEWvadGraph::XToMilliseconds(double x) const {
  return timeAxis_ ? x * 1000.0 : SamplesToSeconds(RoundHalfAway(x), rate_) * 1000.0;
}

int PEWvadGraph::GetPointValue(int subset, int point, double& milliseconds, double& value) const {
  float x = 0.0f;
  float y = 0.0f;
  if (chart::GetCell(chart_, cp::kXData, subset, point, &x) != 1) return 0;
  if (chart::GetCell(chart_, cp::kYData, subset, point, &y) != 1) return 0;
  // The chart holds X as a single-precision number, which is some microseconds off after a few
  // hundred seconds and a sample or more off beyond 2^24 samples; the point's own sample number
  // (X of every subset is first sample + point) gives its time to the nanosecond.
  const double exact = SamplesToSeconds(static_cast<std::int64_t>(first_) + point, rate_) * 1000.0;
  milliseconds = static_cast<double>(RoundHalfAway(exact * 1e6)) / 1e6;
  value = y;
  return 1;
}

int PEWvadGraph::GetPointSampleNo(int subset, int point, int& sampleNo) const {
  if (timeAxis_) return 0;
  float x = 0.0f;
  if (chart::GetCell(chart_, cp::kXData, subset, point, &x) != 1) return 0;
  // Not the single-precision X, which misses sample numbers beyond 2^24.
  sampleNo = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(first_) + point, INT32_MIN, INT32_MAX));
  return 1;
}

int PEWvadGraph::TimeToPoint(double milliseconds) const {
  if (rate_ == 0) return -first_;
  const std::int64_t n = RoundHalfAway(static_cast<double>(rate_) * milliseconds / 1000.0);
  return static_cast<int>(std::clamp<std::int64_t>(n - first_, INT32_MIN, INT32_MAX));
}

}  // namespace addin
