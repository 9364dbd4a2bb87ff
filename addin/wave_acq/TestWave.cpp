#include "addin/wave_acq/TestWave.h"

#include <algorithm>

#include "addin/wave_acq/AcqSettings.h"
#include "ulvolib/Utility/IniFile.h"

namespace quillon {

namespace {
constexpr std::uint16_t kTriggerPendingWord = 65535;
constexpr std::size_t kMaxWavePath = 260;
// Highest scan count of one generated buffer (one second at the fastest board).
constexpr std::int64_t kMaxGeneratedScans = 4'000'000;
}  // namespace

int DtTestWave::Load(std::uint32_t samplingFrequency, const std::string& path) {
  ulvo::RIniFile ini(path);
  frequency_ = static_cast<std::int32_t>(samplingFrequency);
  triggerMs_ = ini.GetInt("TEST_WAVE", "WAVE_TRIG_TIME", 0);
  waveHz_ = ini.GetInt("TEST_WAVE", "WAVE_FREQ", 0);
  high_ = ini.GetInt("TEST_WAVE", "WAVE_H", 0);
  low_ = ini.GetInt("TEST_WAVE", "WAVE_L", 0);
  burst_ = ini.GetInt("TEST_WAVE", "WAVE_T1_COUNT", 0);
  idle_ = ini.GetInt("TEST_WAVE", "WAVE_T1_INIT", 0);
  leftUs_ = static_cast<std::int64_t>(triggerMs_) * 1000;
  return waveHz_ < frequency_ ? 1 : 0;
}

int DtTestWave::Generate(SampleBlock& out, int width, int triggerPos) {
  out.clear();
  if (frequency_ <= 0 || width < 1) return 0;
  const std::int64_t scans = std::min<std::int64_t>(frequency_, kMaxGeneratedScans);
  out.assign(static_cast<std::size_t>(scans * width), 0);
  if (waveHz_ <= 0) return 1;  // a zeroed buffer
  const std::int64_t period = 1000000 / waveHz_;
  const std::int64_t half = 1000000 / (2 * static_cast<std::int64_t>(waveHz_));
  const std::int64_t step = 1000000 / frequency_;
  if (step <= 0) return 1;
  std::int64_t scan = 0;
  for (int cycle = 0; cycle < waveHz_ && scan < scans; ++cycle) {
    for (std::int64_t t = 0; t < period && scan < scans; t += step, ++scan) {
      std::uint16_t word = 0;
      if (leftUs_ != 0) {
        word = kTriggerPendingWord;
        leftUs_ -= step;
      }
      const std::uint16_t value = Value(t, half, word != 0);
      std::uint16_t* row = out.data() + scan * width;
      for (int j = 0; j < width; ++j) row[j] = j == triggerPos ? word : value;
    }
    EndCycle(leftUs_ != 0);
  }
  return 1;
}

std::uint16_t DtCycleWave::Value(std::int64_t t, std::int64_t halfPeriod, bool) {
  return static_cast<std::uint16_t>(t < halfPeriod ? high_ : low_);
}

int DtTrigWave::Load(std::uint32_t samplingFrequency, const std::string& path) {
  const int r = DtTestWave::Load(samplingFrequency, path);
  if (r == 1) ++burst_;
  return r;
}

std::uint16_t DtTrigWave::Value(std::int64_t t, std::int64_t halfPeriod, bool pending) {
  if (pending || burst_ == 0) return static_cast<std::uint16_t>(idle_);
  return static_cast<std::uint16_t>(t < halfPeriod ? high_ : low_);
}

void DtTrigWave::EndCycle(bool pending) {
  if (!pending && burst_ != 0) --burst_;
}

std::unique_ptr<DtTestWave> MakeTestWave(const std::string& addinIni, std::uint32_t samplingFrequency, bool& ok) {
  ok = true;
  ulvo::RIniFile ini(addinIni);
  if (ini.GetInt("DEBUG", "TEST_WAVE", 0) == 0) return nullptr;
  std::string path = ini.GetString("DEBUG", "TEST_WAVE_INI", "");
  if (path.size() > kMaxWavePath) path.resize(kMaxWavePath);
  if (!IsAcceptedPath(path)) {
    ok = false;
    return nullptr;
  }
  std::unique_ptr<DtTestWave> wave;
  if (ulvo::RIniFile(path).GetInt("TEST_WAVE", "WAVE_TYPE", 0) != 0) {
    wave = std::make_unique<DtTrigWave>();
  } else {
    wave = std::make_unique<DtCycleWave>();
  }
  wave->Load(samplingFrequency, path);
  return wave;
}

}  // namespace quillon
