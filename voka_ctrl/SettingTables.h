#pragma once
// The VOKA Eye's setting tables of one parameter set: frame rates and shutters (CV4ShutFsz)
// and white balance, enhancement and gain (CV4Dsp), each with its current selection, the rules
// that keep frame rate and shutter consistent, and the conversions between table values and
// the camera's registers. Exposures are in nanoseconds; gains count 64 as 1.0.

#include <array>
#include <cstdint>
#include <string>

namespace voka_ctrl {

struct CV4FrtItem {
  std::string name;
  uint32_t rate = 0;         // frames per second
  uint32_t maxExposure = 0;  // ns
};

struct CV4ShutItem {
  std::string name;
  uint32_t exposure = 0;  // ns
};

struct CV4WbItem {
  std::string name;
  uint8_t code = 0;
  uint16_t red = 0, green = 0, blue = 0;
};

struct CV4EnItem {
  std::string name;
  uint8_t code = 0;
  uint16_t horizontal = 0, vertical = 0;
};

struct CV4GaItem {
  std::string name;
  uint8_t code = 0;
  uint16_t numerator = 1, denominator = 1;
};

// Frame rates and shutters.
class CV4ShutFsz {
 public:
  static constexpr int kFrameRates = 40;
  static constexpr int kShutters = 14;
  static constexpr int kCustomShutter = 0, kOpenShutter = 1, kFirstFixedShutter = 2;
  static constexpr uint32_t kOneSecondNs = 1000000000;

  CV4ShutFsz();
  virtual ~CV4ShutFsz() = default;

  // 95 % of the frame period, rounded down to a multiple of 100 ns.
  static uint32_t MaxExposure(uint32_t rate);

  // The integer part of one second over the selected frame rate, in ns.
  uint32_t FramePeriod() const;
  uint32_t CurrentMaxExposure() const;
  std::string FrameRateNames() const;
  std::string MaxExposureList() const;
  uint32_t EffectiveExposure() const;
  // Milliseconds, microseconds and hundreds of nanoseconds of the effective exposure.
  std::array<uint16_t, 3> EffectiveExposureParts() const;
  uint32_t CustomExposure() const;
  // Stores `ns` as the custom exposure; answers what the camera will use (at least 100, at
  // most the frame rate's maximum, rounded down to 100).
  uint32_t SetCustomExposure(uint32_t ns);
  int FirstShorterShutter() const;
  // A fixed shutter (from index 2) only when it is shorter than the frame period.
  bool SelectShutter(const std::string& name);
  bool SelectShutterIndex(int index);
  bool SelectFrameRate(const std::string& name);
  bool SelectFrameRateIndex(int index);
  void FitShutterToFrameRate();
  std::string ExposureName(uint32_t ns, int frameRateIndex) const;
  bool SetExposure(uint16_t ms, uint16_t us, uint16_t hundredNs);
  bool SetExposureForMode(int mode);
  std::string ShutterChoiceList(bool all) const;

  int FrameRateIndex() const { return frameRate_; }
  int ShutterIndex() const { return shutter_; }
  const CV4FrtItem& FrameRate() const { return frameRates_[static_cast<size_t>(frameRate_)]; }
  const CV4ShutItem& Shutter() const { return shutters_[static_cast<size_t>(shutter_)]; }
  const std::array<CV4FrtItem, kFrameRates>& FrameRates() const { return frameRates_; }
  const std::array<CV4ShutItem, kShutters>& Shutters() const { return shutters_; }

 protected:
  std::array<CV4FrtItem, kFrameRates> frameRates_;
  int frameRate_ = 10;
  std::array<CV4ShutItem, kShutters> shutters_;
  int shutter_ = kOpenShutter;
};

// White balance, enhancement and gain on top of the frame rates and shutters.
class CV4Dsp : public CV4ShutFsz {
 public:
  static constexpr int kWhiteBalances = 4, kEnhancements = 4, kGains = 3;
  static constexpr int kRegWhiteBalance = 3;
  enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };

  CV4Dsp();

  // The row of that exact name, -1 when there is none.
  int FindWhiteBalance(const std::string& name) const;
  int FindEnhancement(const std::string& name) const;
  int FindGain(const std::string& name) const;
  // Select the row of that name; an unknown name leaves the selection. True in every case.
  bool SelectWhiteBalance(const std::string& name);
  bool SelectEnhancement(const std::string& name);
  bool SelectGain(const std::string& name);
  void SelectEnhancementByGain(uint16_t horizontal);
  bool SelectGainByRatio(uint16_t value);
  bool SelectWhiteBalanceByGains(uint16_t red, uint16_t blue);

  // The camera's gain register code: eight bits of mantissa under a power of two.
  static uint16_t GainCode(uint16_t gain);
  uint16_t WhiteBalanceCode(int row, Channel channel) const;
  uint16_t CameraRedGain() const;
  uint16_t CameraGreenGain() const;
  uint16_t CameraBlueGain() const;
  uint16_t EnhancementHGain() const { return enhancements_[static_cast<size_t>(enhancement_)].horizontal; }
  uint16_t EnhancementVGain() const { return enhancements_[static_cast<size_t>(enhancement_)].vertical; }
  // Numerator over denominator of the selected gain row (a denominator of 0 counts as 1).
  double GainRatio() const;

  int WhiteBalanceIndex() const { return whiteBalance_; }
  int EnhancementIndex() const { return enhancement_; }
  int GainIndex() const { return gain_; }
  const CV4WbItem& WhiteBalance() const { return whiteBalances_[static_cast<size_t>(whiteBalance_)]; }
  const CV4EnItem& Enhancement() const { return enhancements_[static_cast<size_t>(enhancement_)]; }
  const CV4GaItem& Gain() const { return gains_[static_cast<size_t>(gain_)]; }
  std::array<CV4WbItem, kWhiteBalances>& WhiteBalances() { return whiteBalances_; }
  std::array<CV4EnItem, kEnhancements>& Enhancements() { return enhancements_; }
  std::array<CV4GaItem, kGains>& Gains() { return gains_; }
  const std::array<CV4WbItem, kWhiteBalances>& WhiteBalances() const { return whiteBalances_; }
  const std::array<CV4EnItem, kEnhancements>& Enhancements() const { return enhancements_; }
  const std::array<CV4GaItem, kGains>& Gains() const { return gains_; }

 protected:
  uint16_t ScaledGain(uint16_t gain) const;

  int whiteBalance_ = 0;
  std::array<CV4WbItem, kWhiteBalances> whiteBalances_;
  int enhancement_ = 1;
  std::array<CV4EnItem, kEnhancements> enhancements_;
  int gain_ = 0;
  std::array<CV4GaItem, kGains> gains_;
};

}  // namespace voka_ctrl
