// The first page of a merged waveform list of 1,000,000 rows: 500,000 samples at 1 kHz and
// 1,000,000 at 2 kHz over the same 500 s, four channels each (offscreen Qt).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <cstring>
#include <memory>
#include <vector>

#include "addin/common/LittleEndian.h"
#include "pelmora/wave/GraphConfig.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveListTable.h"
#include "pelmora/wave/WaveListView.h"

namespace {

constexpr int kListChannels = 4;
constexpr int kListPageRows = 40;

std::unique_ptr<pelmora::CWaveDataSet> MakeListDataSet(std::uint32_t rate, std::uint32_t samples) {
  const std::size_t c = kListChannels;
  const std::size_t bytes = 128 + 160 * c + 8 * c * samples;
  auto* b = static_cast<std::uint8_t*>(pelmora::AllocWaveMemory(bytes));
  addin::StoreU16(b, 32);
  std::uint8_t* h = b + 32;
  addin::StoreU32(h, 96);
  addin::StoreU32(h + 4, kListChannels);
  addin::StoreU32(h + 24, rate);
  addin::StoreU32(h + 48, samples);
  addin::StoreS32(h + 56, 0);
  addin::StoreS32(h + 60, static_cast<std::int32_t>(samples) - 1);
  for (std::size_t k = 0; k < c; ++k) addin::StoreU32(b + 128 + 160 * k, 160);
  std::uint8_t* s = b + 128 + 160 * c;
  for (std::uint32_t j = 0; j < samples; ++j)
    for (std::size_t k = 0; k < c; ++k) addin::StoreF64(s + 8 * (j * c + k), j * 0.001 + k);
  auto set = std::make_unique<pelmora::CWaveDataSet>(pelmora::WaveAddinFinder{});
  set->CreateFromBlocks({{b, bytes}}, pelmora::GraphDefaults{});
  return set;
}

struct ListSetup {
  ListSetup() : slow(MakeListDataSet(1000, 500000)), fast(MakeListDataSet(2000, 1000000)) {}
  std::unique_ptr<pelmora::CWaveDataSet> slow, fast;
};

ListSetup& Setup() {
  static ListSetup setup;
  return setup;
}

// Merging the table and making the texts of its first page.
void BM_MergedListFirstPageTexts(benchmark::State& state) {
  ListSetup& s = Setup();
  for (auto _ : state) {
    pelmora::CWaveListTable table;
    table.Build({s.slow.get(), s.fast.get()});
    std::size_t length = 0;
    for (int r = 0; r < kListPageRows; ++r)
      for (int c = 0; c < table.ValueColumnCount() + 2; ++c) length += table.CellText(r, c, false).size();
    benchmark::DoNotOptimize(length);
    if (table.RowCount() != 1000000) state.SkipWithError("the merged list does not have 1,000,000 rows");
  }
}
BENCHMARK(BM_MergedListFirstPageTexts)->Unit(benchmark::kMillisecond);

// The list view taking both data sets and drawing its first page.
void BM_ListViewFirstPage(benchmark::State& state) {
  ListSetup& s = Setup();
  pelmora::CWaveListView view;
  view.resize(1000, 800);
  for (auto _ : state) {
    view.SetWaveDataList({{s.slow.get(), 0}, {s.fast.get(), 0}});
    QPixmap picture = view.grab();
    benchmark::DoNotOptimize(picture.width());
  }
}
BENCHMARK(BM_ListViewFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
