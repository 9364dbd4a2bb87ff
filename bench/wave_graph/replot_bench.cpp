// Replotting a waveform graph: 8 channels of 1,000,000 samples on one axis of a chart 1000
// pixels wide (offscreen Qt).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "addin/common/LittleEndian.h"
#include "addin/common/WvadGraph.h"

namespace {

namespace chart = platform::chart;

constexpr int kReplotChannels = 8;
constexpr std::uint32_t kReplotSamples = 1000000;

std::vector<std::uint8_t> MakeReplotBlock() {
  const std::size_t c = kReplotChannels;
  std::vector<std::uint8_t> b(128 + 160 * c + 8 * c * kReplotSamples, 0);
  addin::StoreU16(b.data(), 32);
  std::uint8_t* h = b.data() + 32;
  addin::StoreU32(h, 96);
  addin::StoreU32(h + 4, kReplotChannels);
  addin::StoreU32(h + 24, 100000);
  addin::StoreU32(h + 48, kReplotSamples);
  addin::StoreS32(h + 56, 0);
  addin::StoreS32(h + 60, kReplotSamples - 1);
  for (std::size_t k = 0; k < c; ++k) addin::StoreU32(b.data() + 128 + 160 * k, 160);
  std::uint8_t* s = b.data() + 128 + 160 * c;
  for (std::uint32_t j = 0; j < kReplotSamples; ++j)
    for (std::size_t k = 0; k < c; ++k) addin::StoreF64(s + 8 * (j * c + k), std::sin(j * 0.001 * (k + 1)) + k);
  return b;
}

struct ReplotSetup {
  ReplotSetup() : block(MakeReplotBlock()), graph(&parent) {
    parent.resize(1000, 600);
    auto axis = std::make_unique<addin::GraphYAxis>();
    for (int k = 0; k < kReplotChannels; ++k) {
      auto ch = std::make_unique<addin::GraphChannel>();
      ch->channelIndex = static_cast<std::uint8_t>(k);
      ch->lineStyle = 1;
      ch->shown = 1;
      ch->colour = 0x0000FFu << (k % 3 * 8);
      axis->channels.push_back(std::move(ch));
    }
    graph.Axes().push_back(std::move(axis));
    graph.CreateGraphWindow({0, 0, 1000, 600}, 1, true);
    graph.SetupSubSet("Voltage[V]");
    graph.SetupGraphFrame();
  }
  QWidget parent;
  std::vector<std::uint8_t> block;
  addin::PEWvadGraph graph;
};

ReplotSetup& Setup() {
  static ReplotSetup setup;
  return setup;
}

// The samples sent to the chart and the data image drawn anew.
void BM_ReplotEightChannels(benchmark::State& state) {
  ReplotSetup& s = Setup();
  const std::vector<addin::WaveBlockRef> blocks{{s.block.data(), s.block.size()}};
  for (auto _ : state) {
    s.graph.PlotGraph(blocks);
    benchmark::DoNotOptimize(s.graph.Reinitialize());
  }
}
BENCHMARK(BM_ReplotEightChannels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The data image alone (min/max per pixel column of the samples the chart holds).
void BM_RedrawImage(benchmark::State& state) {
  ReplotSetup& s = Setup();
  s.graph.PlotGraph({{s.block.data(), s.block.size()}});
  int grid = 0;
  for (auto _ : state) {
    chart::SetInt(s.graph.Chart(), chart::prop::kGridLines, grid ^= 3);
    benchmark::DoNotOptimize(s.graph.Reinitialize());
  }
}
BENCHMARK(BM_RedrawImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A cursor move with the chart's picture taken: no data drawn.
void BM_CursorMove(benchmark::State& state) {
  ReplotSetup& s = Setup();
  s.graph.PlotGraph({{s.block.data(), s.block.size()}});
  s.graph.Reinitialize();
  chart::SetInt(s.graph.Chart(), chart::prop::kCursorType, 1);
  int point = 0;
  for (auto _ : state) {
    chart::SetInt(s.graph.Chart(), chart::prop::kCursorPoint, point = (point + 997) % kReplotSamples);
    benchmark::DoNotOptimize(chart::GetInt(s.graph.Chart(), chart::prop::kImageBitmap));
  }
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
