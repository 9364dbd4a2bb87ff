#pragma once
// Read-only fields of a wave block as the graphs read them (the AIWaveBlock layout of
// WaveLayout.h), bounded by the block's bytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace addin {

// A wave block in memory (the AIWaveBlock layout of WaveLayout.h) and its size in bytes.
struct WaveBlockRef {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// Read-only fields of a wave block, never outside its bytes: the channel count is what the
// block's bytes hold, samples only inside the held rows.
class WaveBlockFields {
 public:
  explicit WaveBlockFields(const WaveBlockRef& block);
  bool IsValid() const { return valid_; }
  int ChannelCount() const { return channels_; }
  int SamplingRate() const;
  std::int32_t FirstSample() const;
  std::int32_t LastSample() const;
  int SampleCount() const { return rows_; }
  std::string DeviceName() const;
  int ChannelNumber(int c) const;
  std::string ChannelName(int c) const;
  std::string ChannelUnit(int c) const;
  int RangeCode(int c) const;
  // By the linear-equation type: 1 from the calibration points, 2 as stored, else 0 and 0.
  // Type 1 with equal measured inputs cannot be applied: 0 and 0.
  double Gradient(int c) const;
  double Intercept(int c) const;
  // Input range in volts by range code: 1 5 V, 2 2.5 V, 3 1.25 V, otherwise 10 V.
  double InputRange(int c) const;
  // Channel c's interleaved samples from the first held row (stride: ChannelCount()), or null.
  const std::uint8_t* SampleColumn(int c) const;

 private:
  const std::uint8_t* Record(int c) const;
  const std::uint8_t* data_;
  std::size_t size_;
  bool valid_ = false;
  int channels_ = 0;
  int rows_ = 0;
};

// Seconds of a sample count at a rate, exact to the nanosecond (0 at rate 0).
double SamplesToSeconds(std::int64_t samples, int rate);

}  // namespace addin
