#include "testpeers/vokacam/CameraModel.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "testpeers/shared/LiveMark.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace vokacam {

namespace {

constexpr size_t kMaxDefects = 128;
constexpr uint32_t kFirstWireFrame = CameraModel::kFrameNumberOffset;
constexpr uint32_t kLastWireFrame = CameraModel::kFrameNumberOffset + CameraModel::kMemoryFrames - 1;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

}  // namespace

CameraModel::CameraModel(uint16_t width, uint16_t height) {
  switches_.frameWidth = width;
  switches_.frameHeight = height;
  for (int g = 0; g < kCalibrationGroups; ++g)
    for (int r = 0; r < kCurveRows; ++r) curves_[g][r] = DefaultCurve(g, r);
}

uint16_t CameraModel::PictureLevel(int frame, int x, int y) {
  // Levels of the 10-bit samples the recorded file keeps: the mark's white and black, and a
  // ramp that grows to the lower right.
  constexpr int kWhite = 720, kBlack = 120, kRampLow = 160, kRampSpan = 400;
  if (const auto mark = standin::MarkAt(x, y, kSensorWidth, kSensorHeight, static_cast<uint32_t>(frame)))
    return *mark != 0 ? kWhite : kBlack;
  const int along = std::clamp(x, 0, kSensorWidth - 1) + std::clamp(y, 0, kSensorHeight - 1);
  return static_cast<uint16_t>(kRampLow + along * kRampSpan / (kSensorWidth + kSensorHeight - 2));
}

uint16_t CameraModel::RawSample(int frame, int x, int y) {
  // The sensor sees the picture over its black level, each group of 45 columns with the
  // sensitivity that the first segment of its built-in correction curve evens out again.
  const CurveRow c = DefaultCurve(0, std::clamp(x / kCurveColumns, 0, kCurveRows - 1));
  const double signal = ((4.0 * PictureLevel(frame, x, y) - c.offset[0]) * 1024.0 / c.gain[0] - 256.0) / 4.0;
  return static_cast<uint16_t>(std::max(0, static_cast<int>(signal + 0.5) + BlackSample(frame, x, y)));
}

int16_t CameraModel::BlackSample(int frame, int x, int y) {
  return static_cast<int16_t>((x * 7 + y * 13 + frame * 3) % 128 - 16);
}

CameraModel::CurveRow CameraModel::DefaultCurve(int group, int row) {
  // Gains a little either side of 1.0 (1024), thresholds at 4 x 4000, 8000, 12000 and 16000,
  // and offsets that keep the curve continuous at every boundary.
  CurveRow c{};
  for (int s = 0; s < kSegments; ++s) c.gain[s] = static_cast<uint16_t>(1000 + 24 * row + 40 * s + 8 * group);
  for (int s = 0; s + 1 < kSegments; ++s) c.threshold[s] = static_cast<uint16_t>(16000 * (s + 1));
  c.offset[0] = static_cast<int16_t>(-40 + 4 * row);
  for (int s = 0; s + 1 < kSegments; ++s)
    c.offset[s + 1] = static_cast<int16_t>(c.offset[s] + (int{c.gain[s]} - c.gain[s + 1]) * c.threshold[s] / 1024);
  return c;
}

// ---- status word ----

void CameraModel::Schedule(int64_t afterMs, uint16_t set, uint16_t clear, bool endsRecording) {
  pending_.push_back({NowMs() + afterMs, set, clear, endsRecording});
}

void CameraModel::SettleLocked() {
  const int64_t now = NowMs();
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.dueMs < b.dueMs; });
  size_t done = 0;
  for (; done < pending_.size() && pending_[done].dueMs <= now; ++done) {
    const Pending& p = pending_[done];
    status_ = static_cast<uint16_t>((status_ & ~p.clear) | p.set);
    if (p.endsRecording) {
      triggerFrame_ = std::clamp(kMemoryFrames - switches_.recordFrames.load(), 0, kMemoryFrames - 1);
      const std::time_t t = std::time(nullptr);
      std::tm local{};
      localtime_r(&t, &local);
      triggerTime_ = {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
                      static_cast<uint8_t>(local.tm_mday),         static_cast<uint8_t>(local.tm_hour),
                      static_cast<uint8_t>(local.tm_min),          static_cast<uint8_t>(local.tm_sec)};
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(done));
}

int CameraModel::DelayOf(const std::atomic<int>& bitDelay) const {
  const int own = bitDelay.load();
  return own >= 0 ? own : switches_.statusDelayMs.load();
}

void CameraModel::OnWrite(uint16_t code, uint32_t value) {
  std::lock_guard guard(lock_);
  const int delay = switches_.statusDelayMs.load();
  auto store = [&] {
    for (auto& [c, v] : values_)
      if (c == code) return void(v = value);
    values_.emplace_back(code, value);
  };
  store();
  using namespace StatusBits;
  switch (code) {
    case Codes::kCameraMode:
      Schedule(DelayOf(switches_.viewDelayMs), value == 1 ? kView : 0, value == 1 ? 0 : kView);
      break;
    case Codes::kRecMode:
      Schedule(DelayOf(switches_.armDelayMs), value == 1 ? kArmed : 0, value == 1 ? 0 : kArmed);
      break;
    case Codes::kTrigger: {
      SettleLocked();
      bool armed = status_ & kArmed;
      for (const Pending& p : pending_) armed = (armed && !(p.clear & kArmed)) || (p.set & kArmed);
      if (value != 1 || !armed) break;
      const int started = DelayOf(switches_.recordingDelayMs);
      Schedule(started, kRecording, 0);
      Schedule(int64_t{started} + switches_.recordMs.load(), kMemory, kView | kArmed | kRecording, true);
      break;
    }
    case Codes::kPlayMode:
      Schedule(delay, value == 0 ? 0 : kNotPlaying, value == 0 ? kNotPlaying : 0);
      break;
    case Codes::kWhiteBalance:
    case Codes::kBlackBalance:
      Schedule(delay, kBalance, 0);
      Schedule(int64_t{delay} + switches_.balanceMs.load(), 0, kBalance);
      break;
    case Codes::kPlayPosition:
      playPosition_ = value;
      break;
    case Codes::kRedGain: gains_[0] = static_cast<uint16_t>(value); break;
    case Codes::kGreenGain: gains_[1] = static_cast<uint16_t>(value); break;
    case Codes::kBlueGain: gains_[2] = static_cast<uint16_t>(value); break;
    case Codes::kHGain: gains_[3] = static_cast<uint16_t>(value); break;
    default: break;
  }
}

bool CameraModel::Read(uint16_t code, uint32_t& value) {
  std::lock_guard guard(lock_);
  switch (code) {
    case Codes::kCameraState:
      SettleLocked();
      value = status_;
      return true;
    case Codes::kBusy:
      SettleLocked();
      value = (status_ & StatusBits::kBalance) ? 1 : 0;
      return true;
    case Codes::kPlayPosition: {
      SettleLocked();
      if (!(status_ & StatusBits::kNotPlaying) && switches_.playPositionMoves.load()) {
        // Playing: every read finds the camera one frame further, round the play range.
        const uint32_t first = ValueLocked(Codes::kStartFrame, kFirstWireFrame);
        const uint32_t last = std::max(first, ValueLocked(Codes::kEndFrame, kLastWireFrame));
        playPosition_ = playPosition_ < first || playPosition_ >= last ? first : playPosition_ + 1;
      }
      value = playPosition_;
      return true;
    }
    default: return false;
  }
}

uint32_t CameraModel::ValueLocked(uint16_t code, uint32_t fallback) const {
  for (const auto& [c, v] : values_)
    if (c == code) return v;
  return fallback;
}

uint32_t CameraModel::Value(uint16_t code) const {
  std::lock_guard guard(lock_);
  return ValueLocked(code, 0);
}

// ---- blocks ----

void CameraModel::FrameHeadLocked(std::vector<uint8_t>& b, uint32_t value) const {
  Put16(b, kWidthOffset, switches_.frameWidth.load());
  Put16(b, kHeightOffset, switches_.frameHeight.load());
  Put32(b, vokacam::kFrameOffset, value);
  Put16(b, 42, ValueLocked(Codes::kFrameRate, 10));
  const uint32_t custom = ValueLocked(Codes::kExposureMode, 0);
  Put16(b, 44, custom);
  if (custom != 0) {
    Put16(b, 46, ValueLocked(Codes::kExposureMs, 0));
    Put16(b, 48, ValueLocked(Codes::kExposureUs, 0));
    Put16(b, 50, ValueLocked(Codes::kExposure100Ns, 0));
  } else {
    Put16(b, 46, ValueLocked(Codes::kShutterCode, 1));
  }
  Put16(b, 62, static_cast<uint32_t>(triggerFrame_ + kFrameNumberOffset));
  b[64] = static_cast<uint8_t>(triggerTime_.year >> 8);
  b[65] = static_cast<uint8_t>(triggerTime_.year);
  b[66] = triggerTime_.month;
  b[67] = triggerTime_.day;
  b[68] = triggerTime_.hour;
  b[69] = triggerTime_.minute;
  b[70] = triggerTime_.second;
  Put32(b, 72, ValueLocked(Codes::kGainSelect, 0));
  for (uint16_t i = 0; i < 4; ++i) Put16(b, 80 + 2u * i, ValueLocked(static_cast<uint16_t>(Codes::kTriggerDelay + 2 * i), 0));
}

std::vector<uint8_t> CameraModel::CinDataLocked() const {
  std::vector<uint8_t> b(kCinBytes, 0);
  for (size_t i = 16; i < 24; ++i) b[i] = static_cast<uint8_t>(0xA0 + i);
  const uint8_t ip[4] = {192, 168, 0, 10}, mask[4] = {255, 255, 255, 0};
  std::copy(ip, ip + 4, b.begin() + 36);
  std::copy(mask, mask + 4, b.begin() + 40);
  std::copy(mac_.begin(), mac_.end(), b.begin() + 44);
  Put16(b, 52, 1);
  Put16(b, 54, 2);
  for (size_t i = 56; i < kCinBytes; ++i) b[i] = static_cast<uint8_t>(0x50 + i);
  return b;
}

std::vector<uint8_t> CameraModel::SetDataLocked() const {
  std::vector<uint8_t> b(kSetBytes, 0);
  for (size_t i = 16; i < 26; ++i) b[i] = static_cast<uint8_t>(0x30 + i);
  Put16(b, 26, gains_[0]);
  Put16(b, 28, gains_[1]);
  Put16(b, 30, gains_[2]);
  Put16(b, 42, ValueLocked(Codes::kGamma, 1));
  Put16(b, 46, gains_[3]);
  for (size_t i = 0; i < 3; ++i) Put16(b, 66 + 2 * i, 214);
  // The correction curves from byte 80: three groups of a number, two spare bytes and eight rows.
  for (int g = 0; g < kCalibrationGroups; ++g) {
    const size_t group = 88 + 260 * static_cast<size_t>(g);
    Put16(b, group, static_cast<uint32_t>(g));
    for (int r = 0; r < kCurveRows; ++r) {
      const size_t row = group + 4 + 32 * static_cast<size_t>(r);
      const CurveRow& c = curves_[g][r];
      Put16(b, row, static_cast<uint32_t>(r));
      for (size_t s = 0; s < kSegments; ++s) {
        Put16(b, row + 2 + 2 * s, c.gain[s]);
        Put16(b, row + 22 + 2 * s, static_cast<uint16_t>(c.offset[s]));
      }
      for (size_t s = 0; s + 1 < kSegments; ++s) Put16(b, row + 12 + 2 * s, c.threshold[s]);
    }
  }
  return b;
}

std::vector<uint8_t> CameraModel::DefDataLocked() const {
  std::vector<uint8_t> b(kDefBytes, 0);
  Put16(b, 24, static_cast<uint32_t>(defectCount_));
  Put16(b, 28, static_cast<uint16_t>(defectColumnOffset_));
  Put16(b, 30, static_cast<uint16_t>(defectRowOffset_));
  Put16(b, 32, defectKind_);
  for (size_t i = 0; i < defects_.size(); ++i) {
    Put16(b, 40 + 4 * i, defects_[i].first);
    Put16(b, 42 + 4 * i, defects_[i].second);
  }
  return b;
}

std::vector<uint8_t> CameraModel::Block(uint16_t code, uint32_t value) {
  std::lock_guard guard(lock_);
  SettleLocked();
  switch (code) {
    case Codes::kCinData: return CinDataLocked();
    case Codes::kSetData: return SetDataLocked();
    case Codes::kDefData: return DefDataLocked();
    default: break;
  }
  std::vector<uint8_t> b(BlockSize(code), 0);
  if (b.size() < kPixelOffset) return b;
  const uint32_t w = switches_.frameWidth.load(), h = switches_.frameHeight.load();
  uint8_t* p = b.data() + kPixelOffset;
  if (code == Codes::kLiveImage || code == Codes::kFrameImage) {
    // Three bytes a pixel, rows top first, as many rows as the block holds.
    if (code == Codes::kLiveImage) value = liveImages_++;
    FrameHeadLocked(b, value);
    const uint64_t room = (b.size() - kPixelOffset) / 3;
    const uint64_t count = w == 0 ? 0 : std::min<uint64_t>(uint64_t{w} * h, room - room % w);
    for (uint64_t i = 0; i < count; ++i) {
      const auto rgb = ImagePixel(value, static_cast<int>(i % w), static_cast<int>(i / w), w, h);
      std::copy(rgb.begin(), rgb.end(), p + 3 * i);
    }
    return b;
  }
  FrameHeadLocked(b, value);
  const uint64_t room = (b.size() - kPixelOffset) / 2;
  const uint64_t count = w == 0 ? 0 : std::min<uint64_t>(uint64_t{w} * h, room - room % w);
  const int frame = static_cast<int>(value) - kFrameNumberOffset;
  for (uint64_t i = 0; i < count; ++i) {
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    uint32_t sample;
    if (code == Codes::kRawFrame) sample = RawSample(frame, x, y);
    else if (code == Codes::kBlackFrame) sample = static_cast<uint16_t>(BlackSample(frame, x, y));
    else sample = (static_cast<uint32_t>(x) + 2u * static_cast<uint32_t>(y) + value) & 0x3FF;
    p[2 * i] = static_cast<uint8_t>(sample);
    p[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
  }
  return b;
}

std::array<uint8_t, 3> CameraModel::ImagePixel(uint32_t value, int x, int y, int width, int height) {
  // A white bar that moves 4 columns an image over a red-green ramp whose blue follows the
  // image's number: the bars come back every 16 images, the blue only after 256, so that two
  // live images seconds apart differ whatever the rate they are read at.
  constexpr int kBarPeriod = 64, kBarWidth = 4, kBarStep = 4;
  if ((x + kBarStep * static_cast<int>(value % kBarPeriod)) % kBarPeriod < kBarWidth) return {255, 255, 255};
  const int wide = std::max(width - 1, 1), high = std::max(height - 1, 1);
  return {static_cast<uint8_t>(x * 255 / wide), static_cast<uint8_t>(y * 255 / high),
          static_cast<uint8_t>((value * 17) & 0xFF)};
}

// ---- test settings ----

uint16_t CameraModel::Status() {
  std::lock_guard guard(lock_);
  SettleLocked();
  return status_;
}

void CameraModel::SetMemoryHoldsRecording(bool holds) {
  std::lock_guard guard(lock_);
  status_ = static_cast<uint16_t>(holds ? status_ | StatusBits::kMemory : status_ & ~StatusBits::kMemory);
}

int CameraModel::PlayPosition() {
  std::lock_guard guard(lock_);
  return static_cast<int>(playPosition_) - kFrameNumberOffset;
}

void CameraModel::SetMac(const std::array<uint8_t, 6>& mac) {
  std::lock_guard guard(lock_);
  mac_ = mac;
}

std::array<uint8_t, 6> CameraModel::Mac() const {
  std::lock_guard guard(lock_);
  return mac_;
}

void CameraModel::SetGains(uint16_t red, uint16_t green, uint16_t blue, uint16_t horizontal) {
  std::lock_guard guard(lock_);
  gains_[0] = red;
  gains_[1] = green;
  gains_[2] = blue;
  gains_[3] = horizontal;
}

void CameraModel::SetCurve(int group, int row, const CurveRow& curve) {
  std::lock_guard guard(lock_);
  curves_[group][row] = curve;
}

CameraModel::CurveRow CameraModel::Curve(int group, int row) const {
  std::lock_guard guard(lock_);
  return curves_[group][row];
}

void CameraModel::SetDefects(uint16_t kind, int16_t columnOffset, int16_t rowOffset,
                             std::vector<std::pair<uint16_t, uint16_t>> entries, int count) {
  std::lock_guard guard(lock_);
  defectKind_ = kind;
  defectColumnOffset_ = columnOffset;
  defectRowOffset_ = rowOffset;
  defectCount_ = count >= 0 ? count : static_cast<int>(entries.size());
  if (entries.size() > kMaxDefects) entries.resize(kMaxDefects);
  defects_ = std::move(entries);
}

void CameraModel::SetTriggerTime(const TriggerTime& time) {
  std::lock_guard guard(lock_);
  triggerTime_ = time;
}

void CameraModel::SetTriggerFrame(int frame) {
  std::lock_guard guard(lock_);
  triggerFrame_ = frame;
}

int CameraModel::TriggerFrame() const {
  std::lock_guard guard(lock_);
  return triggerFrame_;
}

}  // namespace vokacam
