#include "addin/common/WaveBlockFields.h"

#include <algorithm>

#include "addin/common/FixedText.h"
#include "addin/common/LittleEndian.h"
#include "addin/common/WaveLayout.h"

namespace addin {

namespace {
constexpr std::size_t kWvHeader = kBlockHeaderOffset;
}  // namespace

// --- WaveBlockFields ----------------------------------------------------------------------------

WaveBlockFields::WaveBlockFields(const WaveBlockRef& block) : data_(block.data), size_(block.size) {
  if (data_ == nullptr || size_ < kChannelRecordsOffset) return;
  valid_ = true;
  const std::uint64_t declared = LoadU32(data_ + kWvHeader + block_header::kChannels);
  const std::uint64_t fit = (size_ - kChannelRecordsOffset) / kChannelRecordSize;
  channels_ = static_cast<int>(std::min<std::uint64_t>({declared, fit, 0xFFFF}));
  if (channels_ == 0) return;
  const std::uint64_t samplesAt = BlockBytesWithoutSamples(static_cast<std::uint64_t>(channels_));
  const std::uint64_t heldRows = LoadU32(data_ + kWvHeader + block_header::kHeld);
  const std::uint64_t fitRows = size_ > samplesAt ? (size_ - samplesAt) / (kSampleSize * channels_) : 0;
  rows_ = static_cast<int>(std::min<std::uint64_t>({heldRows, fitRows, 0x7FFFFFFF}));
}

int WaveBlockFields::SamplingRate() const {
  return valid_ ? static_cast<int>(LoadU32(data_ + kWvHeader + block_header::kFrequency)) : 0;
}
std::int32_t WaveBlockFields::FirstSample() const {
  return valid_ ? LoadS32(data_ + kWvHeader + block_header::kFirstHeld) : 0;
}
std::int32_t WaveBlockFields::LastSample() const {
  return valid_ ? LoadS32(data_ + kWvHeader + block_header::kLastHeld) : 0;
}
std::string WaveBlockFields::DeviceName() const {
  return valid_ ? ReadFixedText(data_ + kWvHeader + block_header::kDeviceName, block_header::kDeviceNameSize) : "";
}
const std::uint8_t* WaveBlockFields::Record(int c) const {
  if (c < 0 || c >= channels_) return nullptr;
  return data_ + kChannelRecordsOffset + static_cast<std::size_t>(c) * kChannelRecordSize;
}
int WaveBlockFields::ChannelNumber(int c) const {
  const auto* r = Record(c);
  return r ? static_cast<int>(LoadU32(r + channel_record::kNumber)) : 0;
}
std::string WaveBlockFields::ChannelName(int c) const {
  const auto* r = Record(c);
  return r ? ReadFixedText(r + channel_record::kName, channel_record::kNameSize) : "";
}
std::string WaveBlockFields::ChannelUnit(int c) const {
  const auto* r = Record(c);
  return r ? ReadFixedText(r + channel_record::kUnit, channel_record::kUnitSize) : "";
}
int WaveBlockFields::RangeCode(int c) const {
  const auto* r = Record(c);
  return r ? LoadU16(r + channel_record::kRange) : 0;
}
double WaveBlockFields::Gradient(int c) const {
  const auto* r = Record(c);
  if (r == nullptr) return 0.0;
  switch (LoadU16(r + channel_record::kEquationType)) {
    case 1: {
      const double y1 = LoadF32(r + channel_record::kY1), y2 = LoadF32(r + channel_record::kY2);
      const double x1 = LoadF32(r + channel_record::kX1), x2 = LoadF32(r + channel_record::kX2);
      return x1 == x2 ? 0.0 : (y1 - y2) / (x1 - x2);
    }
    case 2: return LoadF32(r + channel_record::kGradient);
    default: return 0.0;
  }
}
double WaveBlockFields::Intercept(int c) const {
  const auto* r = Record(c);
  if (r == nullptr) return 0.0;
  switch (LoadU16(r + channel_record::kEquationType)) {
    case 1: {
      const double y1 = LoadF32(r + channel_record::kY1), y2 = LoadF32(r + channel_record::kY2);
      const double x1 = LoadF32(r + channel_record::kX1), x2 = LoadF32(r + channel_record::kX2);
      return x1 == x2 ? 0.0 : (y2 * x1 - y1 * x2) / (x1 - x2);
    }
    case 2: return LoadF32(r + channel_record::kIntercept);
    default: return 0.0;
  }
}
double WaveBlockFields::InputRange(int c) const {
  switch (RangeCode(c)) {
    case 1: return 5.0;
    case 2: return 2.5;
    case 3: return 1.25;
    default: return 10.0;
  }
}
const std::uint8_t* WaveBlockFields::SampleColumn(int c) const {
  if (Record(c) == nullptr || rows_ <= 0) return nullptr;
  return data_ + BlockBytesWithoutSamples(static_cast<std::uint64_t>(channels_)) + static_cast<std::size_t>(c) * kSampleSize;
}

double SamplesToSeconds(std::int64_t samples, int rate) {
  if (rate <= 0) return 0.0;
  // Whole nanoseconds, rounded half away from zero; |samples| of 32 bits times 1e9 fits 64 bits.
  const std::int64_t clamped = std::clamp<std::int64_t>(samples, -(std::int64_t{1} << 33), std::int64_t{1} << 33);
  const std::int64_t num = clamped * 1'000'000'000;
  const std::int64_t half = rate / 2;
  const std::int64_t ns = num >= 0 ? (num + half) / rate : -((-num + half) / rate);
  return static_cast<double>(ns) / 1e9;
}

}  // namespace addin
