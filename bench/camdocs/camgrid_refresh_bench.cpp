// The control bar's periodic refresh of the camera grid's record page for 16 cameras whose
// texts did not change: every camera's row is built again and compared cell by cell, and no
// cell is written. The aim is well under 5 ms per refresh, so that the bar's refreshes never
// stall the user interface. Beside it, one row whose scene number changes on every refresh.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "pelmora/camdocs/camgrid/MultiCameraTabListAll.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace {

using pelmora::CDevCtlDoc;

class GridBenchDoc : public pelmora::testing::FakeCamDoc {
 public:
  explicit GridBenchDoc(int index) {
    m_nDocType = index % 2 ? 6 : 1;
    m_tableEntry.devType = index % 2 ? "jdr5" : "qv5 ";
    m_tableEntry.name = "Camera " + std::to_string(index);
    SetConnected(true);
    SetMemoryEmpty(false);
    m_strState = "READY";
    Answer("GetRecRateText", "1000");
    Answer("GetFrameSizeText", "1024x1024");
    Answer("GetRecShutterText", "1/2000");
  }
  std::string scene = "1";
  std::string GetRecSceneText() override { return scene; }
  std::string GetRecAutoExposureText() override { return "ON CENTER NORMAL 500"; }
  std::string GetLowLightRateText() override { return "100pps"; }
};

struct GridBenchSetup {
  GridBenchSetup() {
    for (int i = 0; i < 16; ++i) {
      docs.push_back(std::make_unique<GridBenchDoc>(i));
      pointers.push_back(docs.back().get());
    }
    grid.SetControlMode(1);
    grid.SetDocuments(pointers);
    grid.resize(1200, 500);
    grid.Create(nullptr, 1000);
    grid.Tabs()->setCurrentIndex(grid.GetTabOfPage(pelmora::kGridPageRec));
  }
  std::vector<std::unique_ptr<GridBenchDoc>> docs;
  std::vector<CDevCtlDoc*> pointers;
  pelmora::CMultiCameraTabListAll grid;
};

void BM_RecordPageRefreshUnchanged(benchmark::State& state) {
  GridBenchSetup setup;
  const int before = setup.grid.CellWrites();
  for (auto _ : state)
    for (CDevCtlDoc* doc : setup.pointers) setup.grid.UpdateCamera(doc);
  if (setup.grid.CellWrites() != before) state.SkipWithError("an unchanged refresh wrote cells");
}

void BM_RecordPageRefreshOneChange(benchmark::State& state) {
  GridBenchSetup setup;
  int n = 0;
  for (auto _ : state) {
    setup.docs[3]->scene = std::to_string(++n);
    for (CDevCtlDoc* doc : setup.pointers) setup.grid.UpdateCamera(doc);
  }
}

BENCHMARK(BM_RecordPageRefreshUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordPageRefreshOneChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the grid is a widget
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
