#pragma once
// Wave blocks as the host holds them (the AIWaveBlock layout of addin/common/WaveLayout.h):
// their memory, and an accessor that answers the block's fields by name. The accessor never
// reads outside the block: the channel count it answers is what the block's bytes hold, a
// sample is answered only for a channel and sample number inside the held rows that the
// block's bytes hold.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

class CPelmoraErrLog;

// Zero-filled, page-aligned memory for a wave block or an item record; null without memory.
void* AllocWaveMemory(std::size_t bytes);
void FreeWaveMemory(void* block);

// One block and its size in bytes.
struct WaveBlockMemory {
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// Where the accessor writes its warning lines (an equation it cannot apply); null: nowhere.
void SetWaveWarningLog(CPelmoraErrLog* log);

class WaveBlockAccessor {
 public:
  WaveBlockAccessor(std::uint8_t* block, std::size_t bytes);
  explicit WaveBlockAccessor(const WaveBlockMemory& block) : WaveBlockAccessor(block.data, block.size) {}

  // The block has its head and block header.
  bool IsValid() const { return block_ != nullptr && bytes_ >= 128; }

  // Head.
  int VersionMajor() const;
  int VersionMinor() const;
  // Major and minor as one number (major in the high 16 bits), to compare with a version.
  std::uint32_t Version() const {
    return (static_cast<std::uint32_t>(VersionMajor()) << 16) | static_cast<std::uint32_t>(VersionMinor());
  }
  std::uint8_t EstFlag() const;
  std::array<int, 8> TriggerDateTime() const;  // y, mo, d, h, mi, s, ms, us
  // Block header.
  int ChannelCount() const;     // the channel records the block's bytes hold
  int TriggerSelect() const;
  int TriggerEdge() const;
  int ExternalClock() const;
  int SamplingRate() const;
  std::int32_t TimeZeroOffset() const;
  int SampleCount() const;      // held rows that the block's bytes hold
  float SamplingTime() const;
  std::int32_t FirstSample() const;
  std::int32_t LastSample() const;
  std::string DeviceName() const;
  int TriggerDetected() const;
  // Channel records (c in 0..ChannelCount()-1; other c answer 0 or empty).
  int ChannelNumber(int c) const;
  std::string ChannelName(int c) const;
  std::string ChannelUnit(int c) const;
  int RangeCode(int c) const;
  int EquationType(int c) const;
  float StoredGradient(int c) const;
  float StoredIntercept(int c) const;
  float CalibrationY1(int c) const;
  float CalibrationY2(int c) const;
  float CalibrationX1(int c) const;
  float CalibrationX2(int c) const;
  float OffsetSeconds(int c) const;
  // The gradient and intercept that the linear-equation type gives: 1 from the two
  // calibration points, 2 as stored, otherwise 0 and 0. Type 1 with equal measured voltages
  // cannot be applied: 0 and 0 (values stay volts) and a warning line.
  double Gradient(int c) const;
  double Intercept(int c) const;
  // The input range in volts by range code: 1 5 V, 2 2.5 V, 3 1.25 V, otherwise 10 V.
  double InputRange(int c) const;

  // The value of channel c at sample number n; false outside the held rows or channels.
  bool Sample(int c, std::int64_t n, double& value) const;

  // T=0: moves first and last sample number by the change of the offset; a change that would
  // carry either past 32 bits moves them only as far as both fit, and the offset by as much.
  void SetTimeZeroOffset(std::int32_t offset);

 private:
  const std::uint8_t* Record(int c) const;
  std::uint8_t* block_;
  std::size_t bytes_;
};

// Fields of block `block` of a block list: empty (a channel number of -1) when the index is out of
// range, or the channel c is not one of the block's.
std::string GetBlockDeviceName(const std::vector<WaveBlockMemory>& blocks, int block);
std::string GetBlockChannelName(const std::vector<WaveBlockMemory>& blocks, int block, int c);
std::string GetBlockChannelUnit(const std::vector<WaveBlockMemory>& blocks, int block, int c);
int GetBlockChannelNumber(const std::vector<WaveBlockMemory>& blocks, int block, int c);

}  // namespace pelmora
