// Wave files written by the host through the wave-file add-in: two channels at 1 kHz with the
// default configuration and a comment, and one block of four channels with a configuration of
// its own.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "addin/wave_fio/tests/VwfFixture.h"
#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/common/FuzzTemp.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveHost.h"

namespace {

fuzz::Seed DataSetSeed(pelmora::CWaveAddinHost& host, const std::string& name, int channels, bool comment) {
  fiowvwf::test::BlockSpec spec;
  spec.frequency = 1000;
  spec.held = 200;
  spec.channels = static_cast<std::uint32_t>(channels);
  const auto bytes = fiowvwf::test::MakeBlock(spec);
  auto* memory = static_cast<std::uint8_t*>(pelmora::AllocWaveMemory(bytes.size()));
  std::memcpy(memory, bytes.data(), bytes.size());
  const std::string path = fuzz::TempFolder() + "/" + name;
  {
    pelmora::CWaveDataSet set(host.Finder());
    pelmora::GraphDefaults colours;
    colours.lineColors = {0x00FFFF, 0xFF00FF};
    set.CreateFromBlocks({{memory, bytes.size()}}, colours);
    set.Write(path);
    if (comment) {
      set.SetComment("drop test\r\nsecond line");
      set.SaveComment(path);
    }
  }
  return {name, fuzz::FileBytes(path)};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  static const int window = 1;
  const std::filesystem::path addins = std::filesystem::path(fuzz::TempFolder()) / "seed-addins";
  std::filesystem::create_directories(addins);
  std::filesystem::copy_file(TVX_FIOWVWF, addins / "FiowVwf.adm", std::filesystem::copy_options::overwrite_existing);
  pelmora::CWaveAddinHost host(nullptr, addin::AIHostInfo{const_cast<int*>(&window), const_cast<int*>(&window)});
  host.BuildHostTable();
  host.StartAddins(addins.string() + "/");
  return {DataSetSeed(host, "two_channels.vwf", 2, true), DataSetSeed(host, "four_channels.vwf", 4, false)};
}
