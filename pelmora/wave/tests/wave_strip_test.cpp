// A generated recording beside a VWF of the same name: the document opens with the waveform
// pane, and its conversion draws the waveform below every converted frame.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>
#include <filesystem>
#include <set>

#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/WaveLinkPane.h"
#include "pelmora/wave/WaveTabView.h"
#include "pelmora/wave/tests/vwf_host_fixture.h"
#include "platform/gdi/BmpFile.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace gdi = platform::gdi;

const auto* const kStripServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

class WaveStripTest : public testkit::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(wave_test::StartVwfHost(folder, host));
    InstallWaveLinkServices(host->Finder());
  }
  void TearDown() override {
    DocumentTest::TearDown();
    waveLinkServices() = WaveLinkServices{};
    host.reset();
  }
  void WriteVwf(const std::string& name) {
    wave_test::WriteTwoChannelVwf(*host, File(name));
  }
  std::unique_ptr<CWaveAddinHost> host;
};

TEST_F(WaveStripTest, TheConversionDrawsTheWaveformBelowEveryFrame) {
  WriteVwf("strip.vwf");
  testkit::JdRecordingSpec spec;
  spec.blocks = {{0, 9}};
  const std::string path = testkit::WriteJdRecording(File("strip.pkv"), spec);
  auto* doc = dynamic_cast<CLuvexDoc*>(M().OpenDocument(path));
  ASSERT_NE(doc, nullptr);
  QApplication::processEvents();
  ASSERT_NE(doc->GetWaveLink(), nullptr);
  auto* pane = dynamic_cast<CWaveLinkPane*>(doc->GetWavePane());
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(doc->GetViewFrame()->IsGraphShown());
  ASSERT_TRUE(pane->TabView()->HasGraphList());
  Screenshot("recording_with_waveform_pane.png");

  auto* pkvd = dynamic_cast<CPkvdDoc*>(doc);
  ASSERT_NE(pkvd, nullptr);
  pkvd->conversion.outputPath = File("out.bmp");
  ASSERT_EQ(pkvd->StartConversion(1), 1);
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".bmp" || entry.path().filename().string().rfind("out", 0) != 0) continue;
    gdi::Dib dib;
    ASSERT_EQ(gdi::readBmpFile(entry.path().string(), dib), gdi::BmpStatus::Ok);
    // The frame on top (96 rows), the waveform picture below it.
    ASSERT_GT(dib.height(), spec.height + 50) << entry.path();
    std::set<gdi::COLORREF> colours;
    for (int y = spec.height + 10; y < dib.height() - 10; y += 3)
      for (int x = 10; x < dib.width() - 10; x += 3) colours.insert(dib.pixel(x, y));
    EXPECT_GE(colours.size(), 3u) << entry.path();
    if (checked++ == 0) {
      if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"))
        fs::copy_file(entry.path(), fs::path(out) / "converted_frame_with_waveform.bmp",
                      fs::copy_options::overwrite_existing);
    }
  }
  EXPECT_EQ(checked, 10);
}

}  // namespace
}  // namespace pelmora
