// Per-frame superimposition at 1 MP (1024 x 1024, 24 bits): what the converter adds to every
// frame between developing it and writing it. "Frame" draws the frame-number items only
// (display type 1), "All" every item with the event mark and a corner picture, at
// the smallest and the largest size class.

#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <filesystem>
#include <memory>
#include <vector>

#include "fcdl/HeaderLayout.h"
#include "fcdl/PkvHedBuf.h"
#include "fcdl/SiCsi.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"

namespace {

namespace gdi = platform::gdi;
using namespace jd_pkvd_fc::testing;

constexpr int kSide = 1024;

std::unique_ptr<fcdl::JdPkvHed> Header() {
  JdFixtureOptions o;
  o.width = 32, o.height = 8, o.sensorWidth = 32, o.sensorHeight = 8;
  o.frames.assign(1, std::vector<uint16_t>(32 * 8, 100));
  o.blocks = EvenBlocks(1, 1000, false);
  o.blocks[0].firstRecorded = o.blocks[0].firstTransferred = -500;
  const std::vector<uint8_t> file = JdRecordingBuilder(o).Bytes();
  auto header = std::make_unique<fcdl::JdPkvHed>();
  const uint32_t first = fcdl::FileU32(file.data(), fcdl::kHeaderLengthOffset);
  header->AddData(file.data(), first);
  header->AddData(file.data() + first, header->HeaderSize() - first);
  return header;
}

void Run(benchmark::State& state, const fcdl::SiSettings& settings) {
  const auto header = Header();
  fcdl::JdFrameInfo info;
  info.Bind(header->GetGen(), header->GetPlay(), header->GetFsz(), header->etime.get(), header->blocks.get());
  fcdl::JdSI si(settings);
  si.Configure(fcdl::SourcesOf(*header), kSide, kSide);
  auto frame = fcdl::CreateFrameDib(kSide, kSide, 24, nullptr);
  gdi::DC dc;
  dc.SelectObject(frame.get());
  int32_t n = -500;
  for (auto _ : state) {
    info.SetPosition(0, n);
    info.Update(false);
    if (!si.Superimpose(&dc, kSide, kSide, &info)) state.SkipWithError("drawing failed");
    dc.Flush();  // the writer reads the pixels next
    benchmark::DoNotOptimize(frame->bits());
    n = n < 499 ? n + 1 : -500;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_SuperimposeFrame(benchmark::State& state) {
  fcdl::SiSettings s;
  s.FcSiType = 1;
  s.FcSiFontSize = static_cast<uint32_t>(state.range(0));
  Run(state, s);
}

void BM_SuperimposeAll(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tvx-superimpose-bench";
  std::filesystem::create_directories(dir);
  const std::string picture = (dir / "logo.png").string();
  QImage logo(200, 100, QImage::Format_RGB32);
  logo.fill(QColor(200, 30, 30));
  logo.save(QString::fromStdString(picture));
  fcdl::SiSettings s;
  s.FcSiType = 2;
  s.FcSiFontSize = static_cast<uint32_t>(state.range(0));
  s.FcSiComment = 1;
  s.FcSiImgSw = 1;
  s.FcSiImgFname = picture;
  s.FcSiImgSize = 2;
  Run(state, s);
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SuperimposeFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SuperimposeAll)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // fonts need the application object
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
