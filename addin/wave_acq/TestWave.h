#pragma once
// Test waveforms that replace a board's samples while the board still paces the acquisition:
// a square wave (DtCycleWave) or a level with a burst of square cycles after the trigger
// (DtTrigWave), each with its own trigger word, switched on by [DEBUG] TEST_WAVE of the add-in's
// ini file and set up by the file [DEBUG] TEST_WAVE_INI names.

#include <cstdint>
#include <memory>
#include <string>

#include "addin/wave_acq/DtAcqBrd.h"

namespace quillon {

class DtTestWave {
 public:
  virtual ~DtTestWave() = default;
  // Reads section TEST_WAVE; 1 when the wave frequency is below the sampling frequency.
  virtual int Load(std::uint32_t samplingFrequency, const std::string& path);
  // One second of scans of `width` samples: the trigger word at `triggerPos`, the value in every
  // other position. 0 when nothing could be made.
  int Generate(SampleBlock& out, int width, int triggerPos);

  std::int32_t TriggerTimeMs() const { return triggerMs_; }
  std::int32_t BurstCount() const { return burst_; }

 protected:
  // The value of the scan at time t (microseconds) within a cycle, the trigger still pending or not.
  virtual std::uint16_t Value(std::int64_t t, std::int64_t halfPeriod, bool pending) = 0;
  // Called at the end of every cycle.
  virtual void EndCycle(bool /*pending*/) {}

  std::int32_t frequency_ = 0;  // scans per second
  std::int32_t triggerMs_ = 0;
  std::int32_t waveHz_ = 0;
  std::int32_t high_ = 0;
  std::int32_t low_ = 0;
  std::int32_t burst_ = 0;
  std::int32_t idle_ = 0;
  std::int64_t leftUs_ = 0;
};

class DtCycleWave : public DtTestWave {
 protected:
  std::uint16_t Value(std::int64_t t, std::int64_t halfPeriod, bool pending) override;
};

class DtTrigWave : public DtTestWave {
 public:
  int Load(std::uint32_t samplingFrequency, const std::string& path) override;

 protected:
  std::uint16_t Value(std::int64_t t, std::int64_t halfPeriod, bool pending) override;
  void EndCycle(bool pending) override;
};

// The test waveform the add-in's ini file asks for, or null with `ok` false when TEST_WAVE is on
// and the waveform file is not usable; null with `ok` true when TEST_WAVE is off.
std::unique_ptr<DtTestWave> MakeTestWave(const std::string& addinIni, std::uint32_t samplingFrequency, bool& ok);

}  // namespace quillon
