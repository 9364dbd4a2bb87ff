#include "zelov56/FcDL/WkFrmInfo.h"

#include <cstring>

#include "jd_pkvd_fc/pkvd/FrameInfo.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/WkFrameInfo.h"
#include "jd_pkvd_fc/pkvd/WkFrameInfoDecode.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/WkTimeCode.h"
#include "zelov56/IF2TT/BlockInfo.h"

namespace zelov56 {

namespace {

constexpr int64_t kSecondNs = 1000000000;
constexpr int64_t kHourNs = 3600 * kSecondNs;
constexpr uint32_t kGuardTicks = 30;

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint16_t Host16(const uint8_t* r, size_t at) { uint16_t v; std::memcpy(&v, r + at, 2); return v; }
uint32_t Host32(const uint8_t* r, size_t at) { uint32_t v; std::memcpy(&v, r + at, 4); return v; }
void PutBe16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8), p[1] = uint8_t(v); }
void PutBe32(uint8_t* p, uint32_t v) { PutBe16(p, uint16_t(v >> 16)), PutBe16(p + 2, uint16_t(v)); }

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// n frames at r frames per second: whole seconds and the remainder scaled, rounded to nearest.
int64_t CountNs(int64_t n, uint32_t rate) {
  if (rate == 0) return 0;
  const int64_t whole = n / static_cast<int64_t>(rate);
  const int64_t rest = n % static_cast<int64_t>(rate);
  const int64_t scaled = rest * kSecondNs;
  const int64_t half = static_cast<int64_t>(rate) / 2;
  return whole * kSecondNs + (scaled >= 0 ? scaled + half : scaled - half) / static_cast<int64_t>(rate);
}

int64_t SubSecond(const CamDateTime& t) {
  return int64_t{t.millisecond} * 1000000 + int64_t{t.microsecond} * 1000 + t.nanosecond;
}

CamDateTime WholeSecond(const CamDateTime& t) {
  CamDateTime s = t;
  s.millisecond = s.microsecond = s.nanosecond = 0;
  return s;
}

CamDateTime Plus(const CamDateTime& t, int64_t ns) {
  CamDateTime r = t;
  AddNanoseconds(&r, ns);
  return r;
}

}  // namespace

WkFrmInfo::WkFrmInfo() = default;
WkFrmInfo::~WkFrmInfo() = default;

int WkFrmInfo::Attach(const jd_pkvd_fc::WkGen* gen, const jd_pkvd_fc::WkBasePlay* play,
                      const jd_pkvd_fc::WkFsz* fsz, const WkGnBlks* blocks) {
  gen_ = gen, play_ = play, fsz_ = fsz, blocks_ = blocks;
  if (!gen || !play) {
    timingValid_ = false;
    return digits_;
  }
  const std::span<const uint8_t> settings = play->GetConditionBlock();
  std::vector<uint8_t> c(400, 0);
  std::copy_n(settings.begin(), std::min<size_t>(settings.size(), c.size()), c.begin());
  const uint8_t* block0 = play->GetBlockEntry(0);
  timingValid_ = block0 != nullptr && Be16(block0 + 2) >= (play->IsBlockRecording() ? 3 : 1);
  timeBase_ = gen->GetRecord().U8(465);
  exposureTiming_ = play->GetExposureTiming();
  const int est = play->GetESTMode();
  externalSync_ = est >= 1 && est <= 3;
  const uint64_t position = play->GetSceneRecord();
  triggerBlock_ = static_cast<int32_t>((position >> 32) & 0xFF);
  triggerFrame_ = static_cast<int32_t>(static_cast<uint32_t>(position));
  rate_ = Be32(&c[4]);
  width_ = Be16(&c[8]);
  height_ = Be16(&c[10]);
  phase_ = play->GetExpPhase();
  clock_ = Be32(&c[224]);
  periodTicks_ = Be32(&c[228]);
  secondTicks_ = Be32(&c[232]);
  periodNs_ = clock_ ? static_cast<int64_t>((uint64_t{periodTicks_} * kSecondNs + clock_ / 2) / clock_) : 0;
  secondNs_ = clock_ ? static_cast<int64_t>((uint64_t{secondTicks_} * kSecondNs + clock_ / 2) / clock_) : 0;
  stampOffsetUs_ = static_cast<int64_t>(play->GetHubTimeOffset());
  timeStamps_ = play->HasFrameInfoData(*gen);
  referenceIsBase_ = gen->GetRecord().U8(492) == 1;
  // Frame decimation (frame-skipping and dual recordings) as the recorded-file model maps frames.
  decimation_ = jd_pkvd_fc::CreateWkFrameInfo(*play);
  decimation_->SetFrame(gen, *play, triggerBlock_, 0);
  doubleExposure_ = play->IsFrameStraddling();
  pairPhase_ = !play->IsBlockMarked(static_cast<int16_t>(triggerBlock_));
  alignment_ = play->IsTriggerReset();
  const uint32_t delayTicks = Be16(&c[248]) & 0x0FFF;
  delayNs_ = clock_ ? static_cast<int64_t>(uint64_t{delayTicks} * kSecondNs / clock_) : 0;
  const bool windowed = play->IsWindowBit2();
  const uint8_t kind = play->GetConditionByte385();
  readoutNs_ = jd_pkvd_fc::CalcLinePeriodNs(width_, height_, windowed && (kind == 0 || kind == 1),
                                            windowed && (kind == 0 || kind == 2), play->IsQvcEnabled(),
                                            static_cast<int32_t>(delayTicks), clock_);
  guardNs_ = clock_ ? static_cast<int64_t>(uint64_t{kGuardTicks} * kSecondNs / clock_) : 0;
  const uint8_t precision = gen->GetRecord().U8(346);
  digits_ = precision <= 10 ? 10 - precision : 0;

  block_ = triggerBlock_;
  frame = triggerFrame_;
  const bool burst = play->IsBlockRecording();
  firstFrame_ = burst && blocks && blocks->GetBlock(triggerBlock_) ? blocks->GetBlock(triggerBlock_)->recFirst : 0;
  base_ = trigger_ = BlockTime(burst ? 0 : triggerBlock_);
  frameTime_ = blockTime_ = BlockTime(triggerBlock_);
  frameStamp_ = triggerStamp_ = thirdStamp_ = Stamp{};
  frameStampMissing_ = true;
  return digits_;
}

CamDateTime WkFrmInfo::BlockTime(int32_t b) const {
  if (blocks_ != nullptr)
    if (const CWkBlockRecord* r = blocks_->GetBlock(b)) return r->trigger;
  CamDateTime t;
  if (play_ != nullptr) {
    const jd_pkvd_fc::WkStamp s = play_->GetBlockStamp(static_cast<int16_t>(b));
    t.year = s.year, t.month = s.month, t.day = s.day, t.hour = s.hour, t.minute = s.minute;
    t.second = s.second, t.millisecond = s.millisecond, t.microsecond = s.microsecond, t.nanosecond = s.nanosecond;
  }
  return t;
}

int64_t WkFrmInfo::MappedFrame(int32_t n) const {
  if (!decimation_) return n;
  decimation_->SetFrameNumber(n);
  return decimation_->GetEffectiveFrame();
}

uint32_t WkFrmInfo::GetRate() const { return doubleExposure_ ? (rate_ & ~1u) : rate_; }

bool WkFrmInfo::SetFrame(int32_t b, int32_t n, const uint8_t* trig, const uint8_t* stamp,
                         const uint8_t* third, const WkGnBlks* list, bool forceEvent) {
  const bool burst = play_ != nullptr && play_->IsBlockRecording();
  block_ = b;
  frame = n;
  const WkGnBlks* l = list ? list : blocks_;
  firstFrame_ = 0;
  if (burst && l != nullptr && l->GetBlock(b) != nullptr) firstFrame_ = l->GetBlock(b)->recFirst;
  base_ = trigger_ = BlockTime(burst ? 0 : b);
  frameTime_ = blockTime_ = BlockTime(b);

  frameStamp_ = Stamp{};
  frameStampMissing_ = stamp == nullptr;
  if (stamp) {
    frameStamp_.present = true;
    std::memcpy(frameStamp_.bytes, stamp, kStampBytes);
    frameThird_ = ThirdTime(stamp, trigger_);
  }
  triggerStamp_ = Stamp{};
  if (trig) {
    bool containsZero = false;
    if (l != nullptr && l->GetBlock(b) != nullptr)
      containsZero = l->GetBlock(b)->recFirst <= 0 && l->GetBlock(b)->recLast >= 0;
    SetTriggerStamp(containsZero, trig);
  } else if (stamp) {
    SetTriggerStamp(false, stamp);
  }
  thirdStamp_ = Stamp{};
  if (third) {
    thirdStamp_.present = true;
    std::memcpy(thirdStamp_.bytes, third, kStampBytes);
    thirdThird_ = ThirdTime(third, trigger_);
  }
  event_ = (l != nullptr && l->IsEventBlock(false, n)) || forceEvent;
  return event_;
}

void WkFrmInfo::SetTriggerStamp(bool mark, const uint8_t* record) {
  triggerStamp_ = Stamp{};
  if (record == nullptr) return;
  triggerStamp_.present = true;
  triggerStamp_.mark = mark;
  std::memcpy(triggerStamp_.bytes, record, kStampBytes);
}

void WkFrmInfo::ClearTimes() {
  trigger_ = frameTime_ = base_ = CamDateTime{};
  relativeFrame_ = relativeTrigger_ = 0;
}

int64_t WkFrmInfo::PeriodNs() const {
  if (periodNs_ > 0) return periodNs_;
  return rate_ ? kSecondNs / rate_ : 0;
}

int64_t WkFrmInfo::PeriodStart(int64_t sub, int64_t period) const {
  if (period <= 0) return 0;
  const int64_t shift = period * phase_ / 360;
  return sub - (((sub - shift) % period) + period) % period;
}

bool WkFrmInfo::Native(int64_t k) {
  const int64_t P = PeriodNs();
  const int64_t tSub = SubSecond(trigger_), bSub = SubSecond(blockTime_);
  const int64_t position = alignment_ ? tSub - PeriodStart(tSub, P) : 0;
  const int64_t mapped = k + firstFrame_;
  frameTime_ = Plus(WholeSecond(blockTime_), CountNs(k, GetRate()) + (mapped >= 0 ? position : 0) +
                                                 PeriodStart(bSub, P) + P - P / 2);
  trigger_ = Plus(WholeSecond(trigger_), position + PeriodStart(tSub, P) + P - P / 2);
  return true;
}

bool WkFrmInfo::Compatible(int64_t k) {
  const int64_t P = PeriodNs();
  const int64_t tSub = SubSecond(trigger_), bSub = SubSecond(blockTime_);
  frameTime_ = Plus(WholeSecond(blockTime_), PeriodStart(bSub, P) + CountNs(k + 1, rate_) - P / 2);
  trigger_ = Plus(WholeSecond(trigger_), PeriodStart(tSub, P) + CountNs(1, rate_) - P / 2);
  return true;
}

bool WkFrmInfo::Pairs(int64_t k) {
  const uint32_t half = GetRate() / 2;
  if (half == 0) return false;
  const int64_t P = PeriodNs();
  const int64_t pair = kSecondNs / half;
  auto term = [&](int64_t sub, int64_t limit) {
    int64_t start = PeriodStart(sub, pair);
    if (sub - start > limit) start += pair;
    return start;
  };
  const int64_t limit = pairPhase_ ? P + guardNs_ : delayNs_ + readoutNs_ + guardNs_;
  const int64_t u = pairPhase_ ? FloorDiv(k, 2) : FloorDiv(k + 1, 2);
  int64_t offset = CountNs(u, half) + term(SubSecond(blockTime_), limit);
  const bool odd = (k & 1) != 0;
  offset += (odd == pairPhase_) ? delayNs_ + readoutNs_ / 2 + guardNs_ + P : guardNs_ + P / 2;
  frameTime_ = Plus(WholeSecond(blockTime_), offset);
  const int64_t t = term(SubSecond(trigger_), limit);
  trigger_ = Plus(WholeSecond(trigger_), pairPhase_ ? P / 2 + t : readoutNs_ / 2 + delayNs_ + guardNs_ + t + P);
  return true;
}

bool WkFrmInfo::StampTime(const Stamp& s, const CamDateTime& reference, CamDateTime& out) const {
  // The packed stamps as the recorded-file model decodes them (from the record's stored form).
  uint8_t stored[kStampBytes] = {};
  PutBe32(stored + 4, Host32(s.bytes, 4));
  PutBe32(stored + 8, Host32(s.bytes, 8));
  PutBe16(stored + 20, Host16(s.bytes, 20));
  PutBe16(stored + 30, Host16(s.bytes, 30));
  const jd_pkvd_fc::WkTimeCode code = jd_pkvd_fc::WkTimeCode::FromRecord(stored);
  DoyTime doy;
  doy.dayOfYear = static_cast<uint16_t>(code.day);
  doy.hour = static_cast<uint8_t>(code.hour);
  const int latchMinute = code.latch * 15;
  auto place = [&](const jd_pkvd_fc::WkTimeCode::Reading& r, CamDateTime& t) {
    if (r.minute > 59 || r.second > 59 || r.millisecond > 999 || r.microsecond > 999) return false;
    t = reference;
    if (IrigToCamDateTime(&t, &doy, reference.year, reference.month) != 0) return false;
    t.minute = static_cast<uint8_t>(r.minute);
    t.second = static_cast<uint8_t>(r.second);
    t.millisecond = static_cast<uint16_t>(r.millisecond);
    t.microsecond = static_cast<uint16_t>(r.microsecond);
    t.nanosecond = static_cast<uint16_t>(r.nanosecond);
    // A minute before the latched quarter hour lies in the next hour.
    if (r.minute < latchMinute && AddNanoseconds(&t, kHourNs) != 0) return false;
    return AddMicroseconds(&t, stampOffsetUs_) == 0;
  };
  CamDateTime a, b;
  if (!place(code.a, a) || !place(code.b, b)) return false;
  int64_t d = 0;
  if (DiffNanoseconds(&d, &b, &a) != 0) return false;
  if (d < 0) d += kHourNs;  // the second stamp follows the first
  out = Plus(a, (d + 1) / 2);
  return true;
}

CamDateTime WkFrmInfo::ThirdTime(const uint8_t* record, const CamDateTime& reference) const {
  const uint16_t date = Host16(record, 14);
  const uint32_t time = Host32(record, 16);
  DoyTime doy;
  doy.dayOfYear = static_cast<uint16_t>((date >> 5) & 0x1FF);
  doy.hour = static_cast<uint8_t>(date & 0x1F);
  CamDateTime t = reference;
  if (IrigToCamDateTime(&t, &doy, reference.year, reference.month) != 0) return CamDateTime{};
  t.minute = static_cast<uint8_t>(time >> 26);
  t.second = static_cast<uint8_t>((time >> 20) & 0x3F);
  t.millisecond = static_cast<uint16_t>((time >> 10) & 0x3FF);
  t.microsecond = static_cast<uint16_t>(time & 0x3FF);
  t.nanosecond = static_cast<uint16_t>((Host16(record, 30) >> 8 & 0x0F) * 100);
  return t;
}

bool WkFrmInfo::Compute(bool requireStamps) {
  if (!timingValid_ || (requireStamps && frameStampMissing_ && externalSync_)) {
    ClearTimes();
    return false;
  }
  const int64_t k = MappedFrame(frame) - firstFrame_;
  bool ok = false;
  if (timeBase_ == 0) {
    frameTime_ = Plus(blockTime_, CountNs(k, GetRate()));
    ok = true;
  } else if (timeStamps_ && frameStamp_.present) {
    if (triggerStamp_.present && triggerStamp_.mark) {
      CamDateTime t;
      if (StampTime(triggerStamp_, trigger_, t)) trigger_ = t;
    } else if (exposureTiming_ == 0 || exposureTiming_ == 1 || exposureTiming_ == 2) {
      const CamDateTime keep = frameTime_;
      if (exposureTiming_ == 0) Native(0); else Compatible(0);
      frameTime_ = keep;
    }
    ok = StampTime(frameStamp_, trigger_, frameTime_);
  } else if (doubleExposure_) {
    ok = Pairs(k);
  } else if (exposureTiming_ == 0) {
    ok = Native(k);
  } else if (exposureTiming_ == 1 || exposureTiming_ == 2) {
    ok = Compatible(k);
  }
  if (!ok) {
    ClearTimes();
    return false;
  }
  RoundCamDateTime(&trigger_, digits_);
  RoundCamDateTime(&frameTime_, digits_);
  CamDateTime reference = trigger_;
  if (referenceIsBase_) {
    reference = base_;
    RoundCamDateTime(&reference, digits_);
  }
  DiffNanoseconds(&relativeFrame_, &frameTime_, &reference);
  DiffNanoseconds(&relativeTrigger_, &trigger_, &reference);
  return true;
}

bool WkFrmInfo::IsTriggerFrame() const { return frame == firstFrame_ || event_; }

void WkFrmInfo::GetFrameStamp(uint8_t* buffer, size_t size) const {
  if (buffer != nullptr && size >= kStampBytes) std::memcpy(buffer, frameStamp_.bytes, kStampBytes);
}

bool WkFrmInfo::IsIrigTime() const { return play_ != nullptr && play_->GetTimeStampStatus() == 1; }

bool WkFrmInfo::GetMeasuredExposure(int32_t& microseconds) const {
  if (!timeStamps_ || !frameStamp_.present || doubleExposure_ || play_ == nullptr || !play_->GetAEMode())
    return false;
  auto us = [](uint32_t w) {
    return ((int64_t{w >> 26} * 60 + ((w >> 20) & 0x3F)) * 1000 + ((w >> 10) & 0x3FF)) * 1000 + (w & 0x3FF);
  };
  const uint32_t a = Host32(frameStamp_.bytes, 4), b = Host32(frameStamp_.bytes, 8);
  const int64_t t1 = us(a);
  int64_t t2 = us(b);
  if ((b >> 26) < (a >> 26)) t2 += 60LL * 60 * 1000000;  // the second minute in the next hour
  if (t2 <= t1) return false;
  const int64_t r = (2000000 / (t2 - t1) + 1) / 2;  // 10^6 / d rounded to nearest
  if (r == 0) return false;
  microseconds = static_cast<int32_t>((r / 2 + 1000000) / r);
  return true;
}

int WkFrmInfo::ReadEmbeddedStamp(const uint8_t* pixels, size_t bytes, int width, int rows, int format,
                                 bool alternate, bool qvc, int headerType, uint8_t* out) const {
  // Frames narrower than 64 pixels carry no stamp (the band would divide by width / 64 = 0).
  if (pixels == nullptr || out == nullptr || width < 64) return 0;
  uint8_t record[jd_pkvd_fc::kWkFrameInfoSize];
  if (jd_pkvd_fc::DecodeWkFrameInfo({pixels, bytes}, width, rows, format, alternate, qvc, headerType == 1 ? 1 : 0,
                                    record) != jd_pkvd_fc::kWkFrameInfoSize)
    return 0;
  std::memcpy(out, record, sizeof record);
  return static_cast<int>(sizeof record);
}

}  // namespace zelov56
