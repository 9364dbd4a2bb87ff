#include "pelmora/wave/WaveBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "addin/common/FixedText.h"
#include "addin/common/LittleEndian.h"
#include "addin/common/WaveLayout.h"
#include "common/ErrorLog.h"

namespace pelmora {

namespace {

using namespace addin;

constexpr std::size_t kPage = 4096;
CPelmoraErrLog* warningLog = nullptr;
// One warning per device and channel, not one per drawing.
std::set<std::string>& WarnedChannels() {
  static std::set<std::string> warned;
  return warned;
}

}  // namespace

void* AllocWaveMemory(std::size_t bytes) {
  const std::size_t rounded = (std::max<std::size_t>(bytes, 1) + kPage - 1) / kPage * kPage;
  if (rounded < bytes) return nullptr;
  void* p = std::aligned_alloc(kPage, rounded);
  if (p != nullptr) std::memset(p, 0, rounded);
  return p;
}

void FreeWaveMemory(void* block) { std::free(block); }

void SetWaveWarningLog(CPelmoraErrLog* log) { warningLog = log; }

WaveBlockAccessor::WaveBlockAccessor(std::uint8_t* block, std::size_t bytes) : block_(block), bytes_(bytes) {}

int WaveBlockAccessor::VersionMajor() const { return IsValid() ? LoadU16(block_ + block_head::kVersionMajor) : 0; }
int WaveBlockAccessor::VersionMinor() const { return IsValid() ? LoadU16(block_ + block_head::kVersionMinor) : 0; }
std::uint8_t WaveBlockAccessor::EstFlag() const { return IsValid() ? block_[block_head::kFlags] : 0; }
std::array<int, 8> WaveBlockAccessor::TriggerDateTime() const {
  std::array<int, 8> t{};
  if (IsValid()) {
    for (int i = 0; i < 8; ++i) t[i] = LoadU16(block_ + block_head::kTriggerTime + 2 * i);
  }
  return t;
}

namespace {
inline const std::uint8_t* Header(const std::uint8_t* b) { return b + kBlockHeaderOffset; }
}  // namespace

int WaveBlockAccessor::ChannelCount() const {
  if (!IsValid()) return 0;
  const std::uint64_t stated = LoadU32(Header(block_) + block_header::kChannels);
  const std::uint64_t fits = (bytes_ - kChannelRecordsOffset) / kChannelRecordSize;
  return static_cast<int>(std::min<std::uint64_t>(stated, fits));
}
int WaveBlockAccessor::TriggerSelect() const { return IsValid() ? LoadU16(Header(block_) + block_header::kTriggerType) : 0; }
int WaveBlockAccessor::TriggerEdge() const { return IsValid() ? LoadU16(Header(block_) + block_header::kTriggerEdge) : 0; }
int WaveBlockAccessor::ExternalClock() const { return IsValid() ? LoadU16(Header(block_) + block_header::kClock) : 0; }
int WaveBlockAccessor::SamplingRate() const {
  return IsValid() ? static_cast<int>(std::min<std::uint32_t>(LoadU32(Header(block_) + block_header::kFrequency), 0x7FFFFFFF)) : 0;
}
std::int32_t WaveBlockAccessor::TimeZeroOffset() const { return IsValid() ? LoadS32(Header(block_) + block_header::kTimeZeroOffset) : 0; }
int WaveBlockAccessor::SampleCount() const {
  if (!IsValid()) return 0;
  const std::uint64_t stated = LoadU32(Header(block_) + block_header::kHeld);
  const std::uint64_t channels = static_cast<std::uint64_t>(ChannelCount());
  if (channels == 0) return 0;
  const std::uint64_t samplesStart = kChannelRecordsOffset + kChannelRecordSize * channels;
  const std::uint64_t fits = bytes_ > samplesStart ? (bytes_ - samplesStart) / (kSampleSize * channels) : 0;
  return static_cast<int>(std::min<std::uint64_t>({stated, fits, 0x7FFFFFFF}));
}
float WaveBlockAccessor::SamplingTime() const { return IsValid() ? LoadF32(Header(block_) + block_header::kHeldSpan) : 0.0f; }
std::int32_t WaveBlockAccessor::FirstSample() const { return IsValid() ? LoadS32(Header(block_) + block_header::kFirstHeld) : 0; }
std::int32_t WaveBlockAccessor::LastSample() const { return IsValid() ? LoadS32(Header(block_) + block_header::kLastHeld) : 0; }
std::string WaveBlockAccessor::DeviceName() const {
  return IsValid() ? ReadFixedText(Header(block_) + block_header::kDeviceName, block_header::kDeviceNameSize) : std::string();
}
int WaveBlockAccessor::TriggerDetected() const { return IsValid() ? Header(block_)[block_header::kTriggerDetected] : 0; }

const std::uint8_t* WaveBlockAccessor::Record(int c) const {
  if (c < 0 || c >= ChannelCount()) return nullptr;
  return block_ + kChannelRecordsOffset + kChannelRecordSize * static_cast<std::size_t>(c);
}
int WaveBlockAccessor::ChannelNumber(int c) const {
  const auto* r = Record(c);
  return r ? static_cast<int>(LoadU32(r + channel_record::kNumber)) : 0;
}
std::string WaveBlockAccessor::ChannelName(int c) const {
  const auto* r = Record(c);
  return r ? ReadFixedText(r + channel_record::kName, channel_record::kNameSize) : std::string();
}
std::string WaveBlockAccessor::ChannelUnit(int c) const {
  const auto* r = Record(c);
  return r ? ReadFixedText(r + channel_record::kUnit, channel_record::kUnitSize) : std::string();
}
int WaveBlockAccessor::RangeCode(int c) const {
  const auto* r = Record(c);
  return r ? LoadU16(r + channel_record::kRange) : 0;
}
int WaveBlockAccessor::EquationType(int c) const {
  const auto* r = Record(c);
  return r ? LoadU16(r + channel_record::kEquationType) : 0;
}
#define TVX_RECORD_FLOAT(Name, field)                        \
  float WaveBlockAccessor::Name(int c) const {              \
    const auto* r = Record(c);                              \
    return r ? LoadF32(r + channel_record::field) : 0.0f;   \
  }
TVX_RECORD_FLOAT(StoredGradient, kGradient)
TVX_RECORD_FLOAT(StoredIntercept, kIntercept)
TVX_RECORD_FLOAT(CalibrationY1, kY1)
TVX_RECORD_FLOAT(CalibrationY2, kY2)
TVX_RECORD_FLOAT(CalibrationX1, kX1)
TVX_RECORD_FLOAT(CalibrationX2, kX2)
TVX_RECORD_FLOAT(OffsetSeconds, kOffset)
#undef TVX_RECORD_FLOAT

double WaveBlockAccessor::Gradient(int c) const {
  switch (EquationType(c)) {
    case 1: {
      const double x1 = CalibrationX1(c), x2 = CalibrationX2(c);
      if (x1 == x2) {
        if (warningLog != nullptr &&
            WarnedChannels().insert(DeviceName() + "/" + std::to_string(ChannelNumber(c))).second) {
          warningLog->Write(CPelmoraErrLog::AppEntry(
              "Warning", "wave channel " + std::to_string(ChannelNumber(c)) + " of " + DeviceName() +
                             ": its two calibration voltages are equal; the values stay in volts"));
        }
        return 0.0;
      }
      return (CalibrationY1(c) - CalibrationY2(c)) / (x1 - x2);
    }
    case 2:
      return StoredGradient(c);
    default:
      return 0.0;
  }
}

double WaveBlockAccessor::Intercept(int c) const {
  switch (EquationType(c)) {
    case 1: {
      const double x1 = CalibrationX1(c), x2 = CalibrationX2(c);
      if (x1 == x2) return 0.0;
      return (CalibrationY2(c) * x1 - CalibrationY1(c) * x2) / (x1 - x2);
    }
    case 2:
      return StoredIntercept(c);
    default:
      return 0.0;
  }
}

double WaveBlockAccessor::InputRange(int c) const {
  switch (RangeCode(c)) {
    case 1: return 5.0;
    case 2: return 2.5;
    case 3: return 1.25;
    default: return 10.0;
  }
}

bool WaveBlockAccessor::Sample(int c, std::int64_t n, double& value) const {
  const int channels = ChannelCount();
  if (c < 0 || c >= channels) return false;
  const std::int64_t row = n - FirstSample();
  if (row < 0 || row >= SampleCount()) return false;
  const std::size_t at = kChannelRecordsOffset + kChannelRecordSize * static_cast<std::size_t>(channels) +
                         kSampleSize * (static_cast<std::size_t>(row) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c));
  value = LoadF64(block_ + at);
  return true;
}

void WaveBlockAccessor::SetTimeZeroOffset(std::int32_t offset) {
  if (!IsValid()) return;
  std::uint8_t* h = block_ + kBlockHeaderOffset;
  const std::int64_t first = FirstSample();
  const std::int64_t last = LastSample();
  const std::int64_t current = TimeZeroOffset();
  // The first and last sample numbers move together, and only as far as both still fit 32 bits,
  // so that they keep spanning the held samples; the offset follows the shift actually made.
  const std::int64_t d = std::clamp<std::int64_t>(std::int64_t{offset} - current, INT32_MIN - std::min(first, last),
                                                  INT32_MAX - std::max(first, last));
  StoreS32(h + block_header::kFirstHeld, static_cast<std::int32_t>(first + d));
  StoreS32(h + block_header::kLastHeld, static_cast<std::int32_t>(last + d));
  StoreS32(h + block_header::kTimeZeroOffset, static_cast<std::int32_t>(current + d));
}

namespace {

// The block's accessor, or none when the index is out of range.
bool BlockAt(const std::vector<WaveBlockMemory>& blocks, int block, WaveBlockAccessor& out) {
  if (block < 0 || static_cast<std::size_t>(block) >= blocks.size()) return false;
  out = WaveBlockAccessor(blocks[static_cast<std::size_t>(block)]);
  return true;
}

}  // namespace

std::string GetBlockDeviceName(const std::vector<WaveBlockMemory>& blocks, int block) {
  WaveBlockAccessor b(nullptr, 0);
  return BlockAt(blocks, block, b) && b.IsValid() ? b.DeviceName() : std::string();
}

std::string GetBlockChannelName(const std::vector<WaveBlockMemory>& blocks, int block, int c) {
  WaveBlockAccessor b(nullptr, 0);
  return BlockAt(blocks, block, b) ? b.ChannelName(c) : std::string();
}

std::string GetBlockChannelUnit(const std::vector<WaveBlockMemory>& blocks, int block, int c) {
  WaveBlockAccessor b(nullptr, 0);
  return BlockAt(blocks, block, b) ? b.ChannelUnit(c) : std::string();
}

int GetBlockChannelNumber(const std::vector<WaveBlockMemory>& blocks, int block, int c) {
  WaveBlockAccessor b(nullptr, 0);
  if (!BlockAt(blocks, block, b) || c < 0 || c >= b.ChannelCount()) return -1;
  return b.ChannelNumber(c);
}

}  // namespace pelmora
