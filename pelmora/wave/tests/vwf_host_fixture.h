#pragma once
// What the waveform tests over the real FiowVwf.adm share: a waveform add-in host started on a
// copy of the built add-in in the test's folder, and the VWF they write through it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "addin/wave_fio/tests/VwfFixture.h"
#include "pelmora/wave/WaveBlock.h"
#include "pelmora/wave/WaveHost.h"

namespace pelmora::wave_test {

// The window handle the host hands to the add-ins.
inline const int kVwfHostWindow = 1;

// Copies the built FiowVwf.adm into `folder`/addins and starts a host on that folder.
inline void StartVwfHost(const std::filesystem::path& folder, std::unique_ptr<CWaveAddinHost>& host) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  std::filesystem::create_directories(folder / "addins");
  std::filesystem::copy_file(std::string(bin) + "/addins/FiowVwf.adm", folder / "addins/FiowVwf.adm");
  host = std::make_unique<CWaveAddinHost>(nullptr, addin::AIHostInfo{const_cast<int*>(&kVwfHostWindow),
                                                                     const_cast<int*>(&kVwfHostWindow)});
  host->BuildHostTable();
  ASSERT_TRUE(host->StartAddins((folder / "addins/").string()));
}

// Writes a VWF of two channels at 1 kHz over one second to `path`.
inline void WriteTwoChannelVwf(const CWaveAddinHost& host, const std::string& path) {
  fiowvwf::test::BlockSpec spec;
  spec.frequency = 1000;
  spec.held = 1000;
  const auto b = fiowvwf::test::MakeBlock(spec);
  auto* p = static_cast<std::uint8_t*>(AllocWaveMemory(b.size()));
  std::memcpy(p, b.data(), b.size());
  CWaveDataSet made(host.Finder());
  GraphDefaults colours;  // lines that show on the black graph
  colours.lineColors = {0x00FFFF, 0xFF00FF};
  made.CreateFromBlocks({{p, b.size()}}, colours);
  EXPECT_EQ(made.Write(path), 1);
}

}  // namespace pelmora::wave_test
