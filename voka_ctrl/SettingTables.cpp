#include "voka_ctrl/SettingTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace voka_ctrl {

namespace {

constexpr uint32_t kExposureStep = 100;  // ns: exposures the camera takes are multiples of this
constexpr uint32_t kShortestCustom = 100;

uint32_t DownToStep(uint32_t ns) { return ns / kExposureStep * kExposureStep; }

}  // namespace

CV4ShutFsz::CV4ShutFsz() {
  size_t row = 0;
  auto add = [&](uint32_t rate) {
    frameRates_[row++] = {std::to_string(rate), rate, MaxExposure(rate)};
  };
  add(60);
  for (uint32_t decade = 100; decade <= 100000; decade *= 10)
    for (uint32_t k = 1; k <= 9; ++k) add(k * decade);
  add(1000000);
  add(1250000);
  add(1500000);

  shutters_ = {{{"CUSTOM", kOneSecondNs},
                {"OPEN", kOneSecondNs},
                {"100", 10000000},
                {"250", 4000000},
                {"500", 2000000},
                {"1k", 1000000},
                {"2k", 500000},
                {"5k", 200000},
                {"10k", 100000},
                {"20k", 50000},
                {"50k", 20000},
                {"100k", 10000},
                {"200k", 5000},
                {"333k", 3333}}};
}

uint32_t CV4ShutFsz::MaxExposure(uint32_t rate) {
  if (rate == 0) return 0;
  return DownToStep(static_cast<uint32_t>(static_cast<double>(kOneSecondNs) / rate * 0.95));
}

uint32_t CV4ShutFsz::FramePeriod() const {
  const uint32_t rate = FrameRate().rate;
  return rate == 0 ? kOneSecondNs : kOneSecondNs / rate;
}

uint32_t CV4ShutFsz::CurrentMaxExposure() const { return DownToStep(FrameRate().maxExposure); }

std::string CV4ShutFsz::FrameRateNames() const {
  std::string out;
  for (const CV4FrtItem& f : frameRates_) {
    if (!out.empty()) out += ' ';
    out += f.name;
  }
  return out;
}

std::string CV4ShutFsz::MaxExposureList() const {
  std::string out;
  for (const CV4FrtItem& f : frameRates_) {
    if (!out.empty()) out += ' ';
    out += std::to_string(DownToStep(f.maxExposure));
  }
  return out;
}

uint32_t CV4ShutFsz::EffectiveExposure() const {
  return std::min(CurrentMaxExposure(), Shutter().exposure);
}

std::array<uint16_t, 3> CV4ShutFsz::EffectiveExposureParts() const {
  const uint32_t e = EffectiveExposure();
  return {static_cast<uint16_t>(e / 1000000), static_cast<uint16_t>(e % 1000000 / 1000),
          static_cast<uint16_t>(e % 1000 / 100)};
}

uint32_t CV4ShutFsz::CustomExposure() const {
  return DownToStep(std::min(CurrentMaxExposure(), shutters_[kCustomShutter].exposure));
}

uint32_t CV4ShutFsz::SetCustomExposure(uint32_t ns) {
  shutters_[kCustomShutter].exposure = ns;
  if (ns < kShortestCustom) return kShortestCustom;
  return DownToStep(std::min(ns, CurrentMaxExposure()));
}

int CV4ShutFsz::FirstShorterShutter() const {
  const uint32_t period = FramePeriod();
  for (int i = kFirstFixedShutter; i < kShutters; ++i)
    if (shutters_[static_cast<size_t>(i)].exposure < period) return i;
  return -1;
}

bool CV4ShutFsz::SelectShutterIndex(int index) {
  if (index < 0 || index >= kShutters) return false;
  if (index >= kFirstFixedShutter && shutters_[static_cast<size_t>(index)].exposure >= FramePeriod())
    return false;
  shutter_ = index;
  return true;
}

bool CV4ShutFsz::SelectShutter(const std::string& name) {
  for (int i = 0; i < kShutters; ++i)
    if (shutters_[static_cast<size_t>(i)].name == name) return SelectShutterIndex(i);
  return false;
}

bool CV4ShutFsz::SelectFrameRateIndex(int index) {
  if (index < 0 || index >= kFrameRates) return false;
  frameRate_ = index;
  FitShutterToFrameRate();
  return true;
}

bool CV4ShutFsz::SelectFrameRate(const std::string& name) {
  for (int i = 0; i < kFrameRates; ++i)
    if (frameRates_[static_cast<size_t>(i)].name == name) return SelectFrameRateIndex(i);
  return false;
}

void CV4ShutFsz::FitShutterToFrameRate() {
  if (shutter_ == kCustomShutter) {
    CV4ShutItem& custom = shutters_[kCustomShutter];
    custom.exposure = std::min(custom.exposure, CurrentMaxExposure());
  } else if (shutter_ != kOpenShutter && Shutter().exposure >= FramePeriod()) {
    shutter_ = kOpenShutter;
  }
}

std::string CV4ShutFsz::ExposureName(uint32_t ns, int frameRateIndex) const {
  if (frameRateIndex >= 0 && frameRateIndex < kFrameRates &&
      ns == frameRates_[static_cast<size_t>(frameRateIndex)].maxExposure)
    return shutters_[kOpenShutter].name;
  for (int i = kFirstFixedShutter; i < kShutters; ++i)
    if (shutters_[static_cast<size_t>(i)].exposure == ns) return shutters_[static_cast<size_t>(i)].name;
  return shutters_[kCustomShutter].name;
}

bool CV4ShutFsz::SetExposure(uint16_t ms, uint16_t us, uint16_t hundredNs) {
  const uint32_t ns = uint32_t{ms} * 1000000u + uint32_t{us} * 1000u + uint32_t{hundredNs} * 100u;
  const std::string name = ExposureName(ns, frameRate_);
  SelectShutter(name);
  if (name != shutters_[kCustomShutter].name) return true;
  return SetCustomExposure(ns) == ns;
}

bool CV4ShutFsz::SetExposureForMode(int mode) {
  const uint32_t period = FramePeriod();
  const uint32_t ns = mode >= 0 && mode <= 4 ? period / 4 * 3 : period;
  SetExposure(static_cast<uint16_t>(ns / 1000000), static_cast<uint16_t>(ns % 1000000 / 1000),
              static_cast<uint16_t>(ns % 1000 / 100));
  return false;
}

std::string CV4ShutFsz::ShutterChoiceList(bool all) const {
  std::string out = shutters_[kOpenShutter].name;
  const uint32_t period = FramePeriod();
  for (int i = kFirstFixedShutter; i < kShutters; ++i) {
    const CV4ShutItem& s = shutters_[static_cast<size_t>(i)];
    if (all || s.exposure < period) out += ' ' + s.name;
  }
  char custom[32];
  std::snprintf(custom, sizeof custom, " %.1fus", CustomExposure() / 1000.0);
  return out + custom;
}

CV4Dsp::CV4Dsp()
    : whiteBalances_{{{"3100K", 1, 56, 64, 126},
                      {"5000K", 2, 83, 64, 101},
                      {"9000K", 3, 109, 64, 83},
                      {"REG", 4, 98, 64, 106}}},
      enhancements_{{{"OFF", 0, 0, 0}, {"LOW", 1, 0, 0}, {"NORMAL", 2, 64, 64}, {"HIGH", 3, 160, 160}}},
      gains_{{{"0db", 0, 1, 1}, {"+6db", 1, 2, 1}, {"+12db", 2, 4, 1}}} {}

namespace {

template <typename Table>
int FindByName(const Table& table, const std::string& name) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].name == name) return static_cast<int>(i);
  return -1;
}

double Ratio(const CV4GaItem& g) { return static_cast<double>(g.numerator) / (g.denominator ? g.denominator : 1); }

}  // namespace

int CV4Dsp::FindWhiteBalance(const std::string& name) const { return FindByName(whiteBalances_, name); }
int CV4Dsp::FindEnhancement(const std::string& name) const { return FindByName(enhancements_, name); }
int CV4Dsp::FindGain(const std::string& name) const { return FindByName(gains_, name); }

bool CV4Dsp::SelectWhiteBalance(const std::string& name) {
  if (const int i = FindWhiteBalance(name); i >= 0) whiteBalance_ = i;
  return true;
}

bool CV4Dsp::SelectEnhancement(const std::string& name) {
  if (const int i = FindEnhancement(name); i >= 0) enhancement_ = i;
  return true;
}

bool CV4Dsp::SelectGain(const std::string& name) {
  if (const int i = FindGain(name); i >= 0) gain_ = i;
  return true;
}

void CV4Dsp::SelectEnhancementByGain(uint16_t horizontal) {
  int best = 0;
  int bestDistance = -1;
  for (int i = 0; i < kEnhancements; ++i) {
    const int d = std::abs(int{enhancements_[static_cast<size_t>(i)].horizontal} - int{horizontal});
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  enhancement_ = best;
}

bool CV4Dsp::SelectGainByRatio(uint16_t value) {
  const double ratio = value / 64.0;
  for (int i = 0; i < kGains; ++i) {
    if (Ratio(gains_[static_cast<size_t>(i)]) == ratio) {
      gain_ = i;
      return true;
    }
  }
  int best = 0;
  double bestDistance = -1;
  for (int i = 0; i < kGains; ++i) {
    const double d = std::fabs(Ratio(gains_[static_cast<size_t>(i)]) - ratio);
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  gain_ = best;
  return false;
}

bool CV4Dsp::SelectWhiteBalanceByGains(uint16_t red, uint16_t blue) {
  const double r = GainRatio();
  for (int i = 0; i < kWhiteBalances; ++i) {
    const CV4WbItem& w = whiteBalances_[static_cast<size_t>(i)];
    if (red == r * w.red && blue == r * w.blue) {
      whiteBalance_ = i;
      return true;
    }
  }
  whiteBalance_ = kRegWhiteBalance;
  return false;
}

uint16_t CV4Dsp::GainCode(uint16_t gain) {
  double x = gain * 2.0;
  unsigned exponent = 0;
  while (static_cast<unsigned>(x + 0.5) >= 256) {
    x /= 2;
    ++exponent;
  }
  return static_cast<uint16_t>(exponent * 256 + static_cast<unsigned>(x + 0.5));
}

uint16_t CV4Dsp::WhiteBalanceCode(int row, Channel channel) const {
  if (row < 0 || row >= kWhiteBalances) return 0;
  const CV4WbItem& w = whiteBalances_[static_cast<size_t>(row)];
  return GainCode(channel == kRed ? w.red : channel == kGreen ? w.green : w.blue);
}

double CV4Dsp::GainRatio() const { return Ratio(Gain()); }

uint16_t CV4Dsp::ScaledGain(uint16_t gain) const {
  const double scaled = gain * GainRatio() + 0.5;
  return static_cast<uint16_t>(static_cast<uint32_t>(std::min(scaled, 4294967295.0)));
}

uint16_t CV4Dsp::CameraRedGain() const { return ScaledGain(WhiteBalance().red); }
uint16_t CV4Dsp::CameraGreenGain() const { return ScaledGain(WhiteBalance().green); }
uint16_t CV4Dsp::CameraBlueGain() const { return ScaledGain(WhiteBalance().blue); }

}  // namespace voka_ctrl
