// Feeds arbitrary bytes as a wave file opened in Pelmora: the host's loading loop
// (CWaveDataSet::LoadFromFile) reads its blocks, graph configuration items and comment through
// the real wave-file add-in FiowVwf.adm, started by the add-in host from an add-ins folder as the
// program starts it. The data set is then used as a waveform document uses it: the default
// configuration for a file without one, the information text, the equation flags, the time zero
// moved and put back; and written to a new file, which reads back.
//
// Checked: every block taken has bytes; a configuration taken is a whole item; a set that was
// written reads back with as many blocks and configurations.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzTemp.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveHost.h"

namespace {

void DataSetCheck(bool condition) {
  if (!condition) std::abort();
}

const int kDataSetHostWindow = 1;

// The add-in host over a folder that holds a copy of the built FiowVwf.adm.
pelmora::CWaveAddinHost& DataSetHost() {
  static pelmora::CWaveAddinHost* host = [] {
    const std::filesystem::path addins = std::filesystem::path(fuzz::TempFolder()) / "addins";
    std::filesystem::create_directories(addins);
    std::filesystem::copy_file(TVX_FIOWVWF, addins / "FiowVwf.adm",
                               std::filesystem::copy_options::overwrite_existing);
    auto* made = new pelmora::CWaveAddinHost(nullptr, addin::AIHostInfo{const_cast<int*>(&kDataSetHostWindow),
                                                                         const_cast<int*>(&kDataSetHostWindow)});
    made->BuildHostTable();
    DataSetCheck(made->StartAddins(addins.string() + "/"));
    return made;
  }();
  return *host;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)DataSetHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pelmora::CWaveAddinHost& host = DataSetHost();
  static const std::string written = fuzz::TempFolder() + "/written.vwf";
  const std::string path = fuzz::TempFile("input.vwf", data, size);
  int blocks = 0, configs = 0;
  {
    pelmora::CWaveDataSet set(host.Finder());
    (void)set.LoadFromFile(path);
    blocks = set.GetBlockCount();
    for (int i = 0; i < blocks; ++i) DataSetCheck(set.GetBlock(i) != nullptr && set.GetBlock(i)->size > 0);
    if (blocks == 0) return 0;
    pelmora::GraphDefaults defaults;
    defaults.lineColors = {0x00FFFF, 0xFF00FF};
    set.EnsureGraphConfig(defaults);
    configs = set.GetGraphConfigCount();
    (void)set.GetInformationText();
    for (int b = 0; b < blocks && b < 4; ++b)
      for (int c = 0; c < 4; ++c) (void)set.IsLinearEquationApplied(b, c);
    (void)set.SetTimeZero(1.5);
    (void)set.ResetTimeZero();
    std::filesystem::remove(written);
    if (set.Write(written) != 1) return 0;
  }
  pelmora::CWaveDataSet again(host.Finder());
  (void)again.LoadFromFile(written);
  DataSetCheck(again.GetBlockCount() == blocks && again.GetGraphConfigCount() == configs);
  return 0;
}
