// Quillon.adm through Pelmora's add-in host: loaded from the add-ins folder with FiowVwf, its
// acquisition table of kind 107 driven through the host's AIWAcq wrapper in the host's slot
// order on the shipped simulated boards in stepped time, and the block saved and read back
// through the host's wave-file wrapper.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "addin/common/LittleEndian.h"
#include "addin/common/WaveLayout.h"
#include "pelmora/wave/AddinWrappers.h"
#include "pelmora/wave/WaveHost.h"

namespace quillon::test {
namespace {

void Pump(int turns) {
  for (int i = 0; i < turns; ++i) QCoreApplication::processEvents();
}

TEST(QuillonThroughTheHost, SlotSequenceGivesABlockTheWaveFileAddinStores) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  const char* boards = std::getenv("QUILLON_TEST_BOARDS");
  ASSERT_NE(bin, nullptr);
  ASSERT_NE(boards, nullptr);
  // The library's own board simulation reads these when it first runs.
  ::setenv("TORMAVEX_DAQ_BOARDS", boards, 1);
  ::setenv("TORMAVEX_DAQ_STEPPED", "1", 1);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quillon-host-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string settings = (dir / "DT9834(00).ini").string();
  std::ofstream(settings) << "[ADDEV]\nDEV_NAME=DT9834(00)\nFREQ_SAMPLE=1000\nUSE_CHANNELS=1\n[ADCH_0]\nCH_NO=2\n";

  int window = 0;
  int instance = 0;
  pelmora::CWaveAddinHost host(nullptr, addin::AIHostInfo{&window, &instance});
  host.BuildHostTable();
  ASSERT_TRUE(host.StartAddins(std::string(bin) + "/addins/"));
  const std::vector<void*> tables = host.GetAddinTables(addin::kKindAcquisition);
  ASSERT_EQ(tables.size(), 1u);
  std::vector<std::uint8_t> block;
  {
    pelmora::AIWAcq acq(static_cast<addin::AIHFT>(tables[0]));
    ASSERT_EQ(acq.InitManager(), 1);
    ASSERT_EQ(acq.GetDeviceTypeCount(), 2);
    acq.SetSettingsPath(dir.string());
    ASSERT_STREQ(acq.GetDeviceTypeName(0), "DT9834(00)");
    addin::AcqDevice d = acq.OpenDevice("DT9834(00)");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(acq.LoadDeviceSettings(d, settings), 1);
    acq.ResetCameraTable(1);
    addin::CameraTimingEntry camera;
    camera.recordedFrames = 1000;
    camera.frameRate = 2000;
    camera.triggerMode = 1;
    camera.lastFrame = 999;
    acq.SetCameraEntry(0, &camera);
    ASSERT_EQ(acq.Prepare(d), 1);
    Pump(4);
    acq.WriteOutputLine(d);
    Pump(2);
    acq.Notify(d, addin::kAcqEventRecordingEnded);
    const int size = acq.GetBlockSize(d);
    ASSERT_EQ(size, 128 + 160 + 8 * 500);
    block.assign(static_cast<std::size_t>(size), 0);
    ASSERT_EQ(acq.ReadBlock(d, block.data()), 1);
    acq.Collect(d);
    EXPECT_EQ(acq.CheckDevice(d), 1);
    acq.CloseDevice(d);
  }
  const std::uint8_t* h = block.data() + addin::kBlockHeaderOffset;
  EXPECT_EQ(h[addin::block_header::kTriggerDetected], 1);
  EXPECT_EQ(addin::LoadS32(h + addin::block_header::kFirstHeld), -250);
  EXPECT_EQ(addin::LoadS32(h + addin::block_header::kLastHeld), 249);

  std::unique_ptr<pelmora::AIWio> wio = host.FindWaveFileAddin("x.vwf");
  ASSERT_NE(wio, nullptr);
  const std::string vwf = (dir / "acquired.vwf").string();
  const void* blocks[] = {block.data()};
  addin::WaveWriteRequest set{1, blocks, 0, nullptr};
  ASSERT_EQ(wio->Write(vwf, &set), 1);
  addin::WioHandle f = wio->Open(vwf);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(wio->GetBlockCount(f), 1);
  EXPECT_EQ(wio->GetBlockDataSize(f, 0), static_cast<int>(block.size()));
  EXPECT_EQ(wio->Close(f), 1);
  host.ExitAll();
  host.DeleteHostTable();
  ::unsetenv("TORMAVEX_DAQ_BOARDS");
  ::unsetenv("TORMAVEX_DAQ_STEPPED");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillon::test
