// Reads arbitrary text as a camera's settings file, then uses what it read as the controller
// does: the application record and the layout of a save, and every parameter read. Whatever
// the file says, the selections stay inside their tables, trigger selections are 0 to 3,
// denominators are not 0, and the loop-play and save ranges lie in the camera memory with
// their first frame first, so a save plans exactly the frames of its range.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/voka_ctrl/ParamHost.h"
#include "voka_ctrl/AplRecord.h"
#include "voka_ctrl/PkvMaker.h"
#include "voka_ctrl/SettingsFile.h"
#include "voka_ctrl/VokaErrors.h"

namespace {

using namespace voka_ctrl;

void CheckSet(const CV4& set) {
  if (set.trgSel < 0 || set.trgSel > CV4::kCustom) std::abort();
  if (set.FrameRateIndex() < 0 || set.FrameRateIndex() >= CV4ShutFsz::kFrameRates) std::abort();
  if (set.ShutterIndex() < 0 || set.ShutterIndex() >= CV4ShutFsz::kShutters) std::abort();
  if (set.WhiteBalanceIndex() < 0 || set.WhiteBalanceIndex() >= CV4Dsp::kWhiteBalances) std::abort();
  if (set.EnhancementIndex() < 0 || set.EnhancementIndex() >= CV4Dsp::kEnhancements) std::abort();
  if (set.GainIndex() < 0 || set.GainIndex() >= CV4Dsp::kGains) std::abort();
  for (const CV4GaItem& g : set.Gains())
    if (g.denominator == 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  fuzz::ParamHost host;
  CV4ParamData& d = host.data;
  const ulvo::RIniFile ini(path);
  CV4RIniFile::ReadGen(ini, d);
  CV4RIniFile::ReadRec(ini, d.rec);
  CV4RIniFile::ReadPlay(ini, d.play);
  CheckSet(d.rec);
  CheckSet(d.play);
  if (d.plyBeg > d.plyEnd || d.plyEnd > kLastMemoryFrame) std::abort();
  if (d.saveBeg > d.saveEnd || d.saveEnd > kLastMemoryFrame) std::abort();

  static uint8_t apl[kAplBytes], cinfo[48], head[16], info[56], settings[64], defects[kDefectBlockBytes],
      calibration[kCalibrationBytes];
  FillAplRecord(d, apl);
  CV4SaveSources sources{apl, cinfo, head, info, settings, defects, calibration};
  CPkvMakerV4 maker;
  maker.Build(CPkvMakerV4::kAll, maker.Fill(sources));
  if (maker.FrameCount() != uint32_t{d.saveEnd} - d.saveBeg + 1u) std::abort();

  for (int id : fuzz::kParamIds) {
    try {
      CVokaParamTable::Read(id, host);
    } catch (const VokaParamNotSupport&) {
      if (id != 1557) std::abort();
    }
  }
  return 0;
}
