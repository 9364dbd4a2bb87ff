#include "addin/wave_acq/ui/MonitorGraph.h"

#include <algorithm>

#include "ulvolib/Utility/IniFile.h"

namespace quillon {

namespace chart = platform::chart;

namespace {

constexpr addin::ColourRef kDefaultLineColours[] = {
    0x00FFFF, 0xFF00FF, 0xFFFF00, 0x0000FF, 0x00FF00, 0xFF0000, 0x008000, 0x000080,
    0x008080, 0x800000, 0x800080, 0x808000, 0x000000, 0x808080, 0xFFFFFF,
};
constexpr int kMaxLineColours = 256;
constexpr int kDefaultLineValue = 10;

}  // namespace

std::vector<addin::ColourRef> ChannelLineColours(const std::string& iniPath) {
  std::vector<addin::ColourRef> colours;
  if (!iniPath.empty()) {
    const ulvo::RIniFile ini(iniPath);
    const int items = std::min(ini.GetInt("CH_LINE_COLORS", "Items", 0), kMaxLineColours);
    for (int i = 0; i < items; ++i) {
      const std::string key = "Color" + std::to_string(i);
      const int c = ini.GetInt("CH_LINE_COLORS", key.c_str(), -1);
      if (c != -1) colours.push_back(static_cast<addin::ColourRef>(c));
    }
  }
  if (colours.empty()) colours.assign(std::begin(kDefaultLineColours), std::end(kDefaultLineColours));
  return colours;
}

MonitorGraph::MonitorGraph(QWidget* parent) : PEWvadGraph(parent) {}

void MonitorGraph::LoadSetup(const std::string& title, const ChannelMap& channels,
                             const std::vector<addin::ColourRef>& colours) {
  frame_.Init();
  frame_.SetTitle(title);
  axes_.clear();
  auto axis = std::make_unique<addin::GraphYAxis>();
  std::size_t k = 0;
  for (const auto& [number, record] : channels) {
    auto ch = std::make_unique<addin::GraphChannel>();
    ch->blockIndex = 0;
    ch->channelIndex = static_cast<std::uint8_t>(k);
    ch->lineStyle = kDefaultLineValue;
    ch->shown = 1;
    ch->colour = colours.empty() ? 0 : colours[k % colours.size()];
    ch->linearEquation = record.U16(cr::kEquationType) != 0 ? 1 : 0;
    axis->channels.push_back(std::move(ch));
    ++k;
  }
  axes_.push_back(std::move(axis));
}

int MonitorGraph::CreateGraph(const Rect& rect, const std::string& axisText) {
  if (parent_ == nullptr) return 0;
  if (CreateGraphWindow(rect, kChartId, false) == 0) return 0;
  SetupSubSet(axisText);
  SetupGraphFrame();
  const float zero = 0.0f;
  for (int j = 0; j < 4; ++j) {
    chart::SetCell(chart_, 2135, 0, j, &zero);
    chart::SetCell(chart_, 2140, 0, j, &zero);
  }
  return Refresh();
}

int MonitorGraph::Refresh() {
  if (chart::GetInt(chart_, 2916) == 1) return 1;
  if (chart::PartReinitialize(chart_) == 0) return 0;
  const int r = chart::RebuildImage(chart_, 0, 0);
  if (r != 0) chart::InvalidateChart(chart_);
  return r;
}

int MonitorGraph::Draw(const std::vector<addin::WaveBlockRef>& blocks) {
  if (parent_ == nullptr || blocks.empty() || chart_ == nullptr) return 0;
  PlotGraph(blocks);
  return Refresh();
}

int MonitorGraph::SetupSubSet(const std::string& axisText) {
  PEWvadGraph::SetupSubSet(axisText);
  chart::SetInt(chart_, 2973, 0);
  chart::SetInt(chart_, 2975, 1);
  return 1;
}

void MonitorGraph::ChannelTable(const addin::WaveBlockFields& block, int n) {
  const auto h = chart_;
  const addin::ColourRef b = frame_.outsideBackground;
  for (auto [p, v] : {std::pair<int, std::intptr_t>{2977, 0}, {2951, n}, {2952, 2}, {2968, 1}, {2961, 6},
                      {2963, b}, {2962, 2}}) {
    chart::SetInt(h, p, v);
  }
  const std::int32_t first = 4;
  chart::SetElement(h, 2959, 0, &first);
  std::size_t longest = 0;
  for (int c = 0; c < n; ++c) longest = std::max(longest, block.ChannelName(c).size());
  const std::int32_t width = static_cast<std::int32_t>(longest > 3 ? longest - 2 : longest);
  chart::SetElement(h, 2959, 1, &width);
  int i = 0;
  const std::int32_t kind = 38;
  const std::int32_t inverse = static_cast<std::int32_t>(~b & 0xFFFFFF);
  for (const auto& axis : axes_) {
    for (const auto& ch : axis->channels) {
      if (i >= n) return;
      const std::int32_t colour = static_cast<std::int32_t>(ch->colour);
      const std::string name = block.ChannelName(i);
      chart::SetCell(h, 2953, i, 0, &kind);
      chart::SetCell(h, 2955, i, 0, &colour);
      chart::SetCell(h, 2954, i, 1, name.c_str());
      chart::SetCell(h, 2955, i, 1, &inverse);
      ++i;
    }
  }
}

int MonitorGraph::PlotGraph(const std::vector<addin::WaveBlockRef>& blocks) {
  if (blocks.empty()) return 0;
  const addin::WaveBlockFields first(blocks[0]);
  const int n = first.ChannelCount();
  chart::SetInt(chart_, 2666, 0);
  ChannelTable(first, n);
  if (PEWvadGraph::PlotGraph(blocks) == 0) return 0;
  double low = 0.0;
  double high = 0.0;
  for (int c = 0; c < n; ++c) {
    const double r = first.InputRange(c);
    low = std::min(low, -r);
    high = std::max(high, r);
  }
  if (minData_ != kNone && minData_ < low) low = minData_;
  if (maxData_ != kNone && maxData_ > high) high = maxData_;
  low_ = low;
  high_ = high;
  if (chart::SetInt(chart_, 3050, 3) == 0) return 0;
  if (chart::SetArray(chart_, 3055, &low, 1) == 0) return 0;
  return chart::SetArray(chart_, 3060, &high, 1);
}

}  // namespace quillon
