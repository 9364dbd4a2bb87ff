#include "zelov56/FcDL/QvFrmInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "zelov56/FcDL/QvGnBlks.h"
#include "zelov56/FcDL/QvPlayValues.h"

namespace zelov56 {

namespace {

uint32_t QvFiLe32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t QvFiLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Advances the hour of `t`, carrying into the day, month and (a year other than 0) the year.
void QvFiNextHour(DateTime& t) {
  if (++t.hour < 24) return;
  t.hour = 0;
  if (++t.day <= DaysInMonth(t.year, t.month)) return;
  t.day = 1;
  if (++t.month <= 12) return;
  t.month = 1;
  if (t.year != 0) ++t.year;
}

}  // namespace

QvStampFields MakeStampRecord(const uint8_t* r) {
  QvStampFields f;
  if (r == nullptr) return f;
  f.startCode = QvFiLe32(r + 4);
  f.endCode = QvFiLe32(r + 8);
  f.trigger = (r[13] & 1u) != 0;
  f.triggerDate = QvFiLe16(r + 14);
  f.triggerCode = QvFiLe32(r + 16);
  f.frameDate = QvFiLe16(r + 20);
  return f;
}

DateTime TimeCodeToDateTime(const DateTime& base, uint32_t code, uint64_t cameraTimeUs) {
  DateTime t = base;
  const QvTimeCode c = QvTimeCode::From(code);
  if (c.minute < t.minute) QvFiNextHour(t);
  t.minute = static_cast<uint8_t>(c.minute);
  t.second = static_cast<uint8_t>(c.second);
  t.millisecond = static_cast<uint16_t>(c.millisecond);
  t.microsecond = static_cast<uint16_t>(c.microsecond);
  AddMicroseconds(t, static_cast<int64_t>(cameraTimeUs));
  return t;
}

DateTime StampTime(const uint8_t* record, int year, int month, uint64_t cameraTimeUs) {
  const QvStampFields f = MakeStampRecord(record);
  DateTime base;
  DayOfYearToDate(QvDateWordDay(f.frameDate), QvDateWordHour(f.frameDate), QvDateWordQuarter(f.frameDate) * 15, 0, year,
                  month, base);
  base.millisecond = base.microsecond = 0;
  DateTime a = TimeCodeToDateTime(base, f.startCode, cameraTimeUs);
  const DateTime b = TimeCodeToDateTime(base, f.endCode, cameraTimeUs);
  AddMicroseconds(a, (MicrosecondsBetween(b, a) + 1) / 2);
  return a;
}

// ---- QvFrameInfo ----

void QvFrameInfo::Reset() {
  gen_ = nullptr;
  play_ = nullptr;
  fsz_ = nullptr;
  blocks_ = nullptr;
  block_ = frame_ = blockStart_ = 0;
  timesAvailable_ = perFrameSync_ = burst_ = false;
  genByte_ = 0;
  timingDefined_ = false;
  timingMode_ = 0;
  stampsUsable_ = playModeFlag_ = useSecondRef_ = eventFrame_ = marked_ = false;
  stampMissing_ = secondStampPresent_ = blockTriggerPresent_ = blockListByte_ = false;
  rate_ = 0;
  playValue1_ = playValue2_ = 0;
  phase_ = 0;
  blockRef_ = frameTime_ = secondRef_ = DateTime{};
  difference_ = secondDifference_ = 0;
  cameraTime_ = 0;
  stamp_.fill(0);
  blockTrigger_.fill(0);
  secondStamp_.fill(0);
  firstTriggerTime_ = secondTriggerTime_ = DateTime{};
  SetTiming(QvTimingRecord{});
}

void QvFrameInfo::SetTiming(const QvTimingRecord& t) {
  timing_ = t;
  if (t.clock != 0) {
    const double c = t.clock;
    SetTimeValue(t.multiplier * static_cast<double>(t.l) / c, mS_, mNs_);
    if (t.j != 0)
      SetTimeValue(t.j / c, oS_, oNs_);
    else
      SetTimeValue(mS_, oS_, oNs_);
    SetTimeValue(t.multiplier * (static_cast<double>(t.k) + t.l) / c, nS_, nNs_);
  } else {
    oS_ = mS_ = nS_ = 0;
    oNs_ = mNs_ = nNs_ = 0;
  }
}

bool QvFrameInfo::Attach(const jd_pkvd_fc::QvGen* gen, const jd_pkvd_fc::QvPlay* play, const jd_pkvd_fc::QvFsz* fsz,
                         const QvGnBlks* blocks) {
  Reset();
  if (gen == nullptr || play == nullptr || fsz == nullptr || blocks == nullptr) return false;
  gen_ = gen;
  play_ = play;
  fsz_ = fsz;
  blocks_ = blocks;
  const QvPlayValues v(*play);
  burst_ = v.Burst();
  timesAvailable_ = v.TimeInfoLevel() >= (burst_ ? 3 : 1);
  timingDefined_ = gen->GetFTimeMode() == 1;
  genByte_ = gen->GetFTimeMode();
  timingMode_ = v.TimingMode();
  perFrameSync_ = v.EstMode() >= 1 && v.EstMode() <= 3;
  block_ = 0;
  frame_ = 0;
  playModeFlag_ = v.ModeFlag24();
  rate_ = v.FrameRate();
  playValue1_ = v.SizeA();
  playValue2_ = v.SizeB();
  phase_ = v.ExposurePhase();
  int32_t reference = block_;
  if (burst_) {
    blockStart_ = blocks->RangeA(block_).first;
    reference = 0;
  }
  const QvBlockRecord* ref = blocks->Record(reference);
  const QvBlockRecord* cur = blocks->Record(block_);
  blockRef_ = secondRef_ = ref ? ref->time : DateTime{};
  frameTime_ = cur ? cur->time : DateTime{};
  cameraTime_ = v.CameraTime();
  stampsUsable_ = v.StampKind() == 1;
  stamp_.fill(0);
  SetTiming(v.Timing());
  eventFrame_ = cur != nullptr && cur->IsEvent();
  useSecondRef_ = gen->GetIRIGSync() == 1;
  blockListByte_ = blocks->eventMode;
  marked_ = blocks->IsEventFrame(false, frame_);
  stampMissing_ = false;
  return stampsUsable_;
}

DateTime QvFrameInfo::TriggerTimeOf(const uint8_t* record) const {
  const QvStampFields f = MakeStampRecord(record);
  const QvTimeCode c = QvTimeCode::From(f.triggerCode);
  DateTime t;
  if (!DayOfYearToDate(QvDateWordDay(f.triggerDate), QvDateWordHour(f.triggerDate), c.minute, c.second, blockRef_.year,
                       blockRef_.month, t))
    return DateTime{};
  t.millisecond = static_cast<uint16_t>(c.millisecond);
  t.microsecond = static_cast<uint16_t>(c.microsecond);
  return t;
}

void QvFrameInfo::SetFrame(int32_t block, int32_t frame, const uint8_t* blockTrigger, const uint8_t* frameStamp,
                           const uint8_t* secondStamp, const QvGnBlks* blocks, uint32_t hint) {
  if (blocks == nullptr) blocks = blocks_;
  block_ = block;
  frame_ = frame;
  int32_t reference = block;
  if (burst_) {
    blockStart_ = blocks ? blocks->RangeA(block).first : 0;
    reference = 0;
  } else {
    blockStart_ = 0;
  }
  const QvBlockRecord* ref = blocks ? blocks->Record(reference) : nullptr;
  const QvBlockRecord* cur = blocks ? blocks->Record(block) : nullptr;
  blockRef_ = secondRef_ = ref ? ref->time : DateTime{};
  frameTime_ = cur ? cur->time : DateTime{};
  if (frameStamp != nullptr) {
    std::memcpy(stamp_.data(), frameStamp, kQvStampBytes);
    stampMissing_ = false;
  } else {
    stamp_.fill(0);
    stampMissing_ = true;
  }
  firstTriggerTime_ = TriggerTimeOf(stamp_.data());
  if (blockTrigger != nullptr) {
    std::memcpy(blockTrigger_.data(), blockTrigger, kQvStampBytes);
    const auto range = blocks ? blocks->RangeA(reference) : std::pair{0, -1};
    blockTriggerPresent_ = range.first <= 0 && 0 <= range.second;
  } else {
    blockTrigger_ = stamp_;
    blockTriggerPresent_ = false;
  }
  if (secondStamp != nullptr) {
    std::memcpy(secondStamp_.data(), secondStamp, kQvStampBytes);
    secondTriggerTime_ = TriggerTimeOf(secondStamp_.data());
    secondStampPresent_ = true;
  } else {
    secondStamp_.fill(0);
    secondTriggerTime_ = DateTime{};
    secondStampPresent_ = false;
  }
  marked_ = (blocks != nullptr && blocks->IsEventFrame(false, frame)) || (hint & 0xFFu) != 0;
  this->frame = frame;  // the interface's view of the selection
  stampsPresent = !stampMissing_;
}

void QvFrameInfo::ClearTimes() {
  difference_ = secondDifference_ = 0;
  blockRef_ = frameTime_ = secondRef_ = DateTime{};
}

bool QvFrameInfo::Unavailable(bool perFrame) {
  const bool wantStamp = perFrame && perFrameSync_;
  if (!timesAvailable_ || (wantStamp && (!stampsUsable_ || stampMissing_))) {
    ClearTimes();
    return true;
  }
  return false;
}

bool QvFrameInfo::Compute(bool perFrame) {
  if (Unavailable(perFrame)) return false;
  if (!timingDefined_)
    TimesByCount();
  else if (stampsUsable_ && !stampMissing_)
    TimesFromStamp();
  else if (timingMode_ == 0)
    TimesInternal();
  else if (timingMode_ == 1 || timingMode_ == 2)
    TimesExternal();
  else
    return false;
  difference_ = MicrosecondsBetween(frameTime_, useSecondRef_ ? secondRef_ : blockRef_);
  secondDifference_ = useSecondRef_ ? MicrosecondsBetween(blockRef_, secondRef_) : 0;
  return true;
}

void QvFrameInfo::TimesByCount() {
  int residue = 0;
  const int64_t n = int64_t{frame_} - blockStart_;
  const int64_t us = FramesToMicros(n, rate_, residue);
  AddMicroseconds(frameTime_, us + (residue >= 500 ? (n < 0 ? -1 : 1) : 0));
}

void QvFrameInfo::TimesInternal() {
  const int64_t n = int64_t{frame_} - blockStart_;
  PlaceNanoseconds(frameTime_, FramesToNanos(n, rate_) + SlotStartAfter(frameTime_, rate_, phase_, oNs_) + mNs_ - oNs_ / 2);
  // Signed like the frame's: an exposure that starts before the reference's second (a phase
  // shift with a long exposure) lies in the second before, not 4.29 s later.
  PlaceNanoseconds(blockRef_, SlotStartAfter(blockRef_, rate_, phase_, oNs_) + mNs_ - oNs_ / 2);
}

void QvFrameInfo::TimesExternal() {
  auto place = [&](DateTime& t, int64_t n) {
    PlaceNanoseconds(t, FramesToNanos(n + 1, rate_) + SlotStart(t, rate_, phase_) - oNs_ / 2);
  };
  place(frameTime_, int64_t{frame_} - blockStart_);
  place(blockRef_, 0);
}

void QvFrameInfo::TimesFromStamp() {
  const int year = blockRef_.year, month = blockRef_.month;
  if (blockTriggerPresent_) {
    blockRef_ = StampTime(blockTrigger_.data(), year, month, cameraTime_);
  } else if (timingMode_ == 0 || timingMode_ == 1 || timingMode_ == 2) {
    const DateTime frame = frameTime_;
    if (timingMode_ == 0)
      TimesInternal();
    else
      TimesExternal();
    frameTime_ = frame;
  }
  frameTime_ = StampTime(stamp_.data(), year, month, cameraTime_);
}

bool QvFrameInfo::IsMarkedFrame() const {
  if (frame_ == blockStart_ || marked_) return true;
  if (!stampsUsable_ || stampMissing_ || !blockListByte_) return false;
  if (timingMode_ == 1 && rate_ < 1000) return IsTriggerInside();
  return MakeStampRecord(stamp_.data()).trigger;
}

bool QvFrameInfo::IsTriggerInside() const {
  const QvStampFields first = MakeStampRecord(stamp_.data());
  const QvStampFields second = MakeStampRecord(secondStamp_.data());
  if (!first.trigger && !(secondStampPresent_ && second.trigger)) return false;
  DateTime base;
  DayOfYearToDate(QvDateWordDay(first.frameDate), QvDateWordHour(first.frameDate), QvDateWordQuarter(first.frameDate) * 15,
                  0, blockRef_.year, blockRef_.month, base);
  base.millisecond = base.microsecond = 0;
  const DateTime end = TimeCodeToDateTime(base, first.endCode, cameraTime_);
  const int64_t g = SlotStart(end, rate_, 0);
  const int64_t p = FramesToNanos(1, rate_);
  auto inside = [&](const DateTime& t) {
    const int64_t s = SlotStart(t, rate_, 0);
    return s >= g && s < g + p;
  };
  if (inside(firstTriggerTime_)) return true;
  return secondStampPresent_ && inside(secondTriggerTime_);
}

bool QvFrameInfo::MeasuredExposure(uint32_t& microseconds) const {
  microseconds = 0;
  if (!stampsUsable_ || stampMissing_ || play_ == nullptr) return false;
  const QvPlayValues v(*play_);
  if (v.NotApplicable() || !v.AeOn()) return false;
  const QvStampFields f = MakeStampRecord(stamp_.data());
  const QvTimeCode a = QvTimeCode::From(f.startCode), b = QvTimeCode::From(f.endCode);
  const int64_t tb = ((b.second + b.minute * 60 + (b.minute < a.minute ? 3600 : 0)) * 1000LL + b.millisecond) * 1000 +
                     b.microsecond;
  const int64_t ta = a.microsecond + a.second * 1000000LL + a.minute * 60000000LL + a.millisecond * 1000LL;
  if (tb <= ta) return true;  // no exposure between the codes: nothing measured
  const int64_t r = static_cast<int64_t>(std::llround(1e6 / static_cast<double>(tb - ta)));
  if (r != 0) microseconds = static_cast<uint32_t>((r / 2 + 1000000) / r);
  return true;
}

void QvFrameInfo::CopyStamp(uint8_t* out) const {
  if (out != nullptr) std::memcpy(out, stamp_.data(), kQvStampBytes);
}

void QvFrameInfo::AllocDecodeBuffer(size_t) {}

const uint8_t* QvFrameInfo::DecodeStamp(uint32_t, uint32_t, uint32_t, const uint8_t* data) { return data; }

// ---- Qv5FrameInfo ----

bool Qv5FrameInfo::Attach(const jd_pkvd_fc::QvGen* gen, const jd_pkvd_fc::QvPlay* play, const jd_pkvd_fc::QvFsz* fsz,
                          const QvGnBlks* blocks) {
  QvFrameInfo::Attach(gen, play, fsz, blocks);
  if (play == nullptr || play_ == nullptr) return false;
  const QvPlayValues v(*play);
  head_ = v.HeadByte();
  stampsUsable_ = v.StampKind() == 1 && v.FormatWord() != 0;
  return stampsUsable_;
}

void Qv5FrameInfo::Reset() {
  QvFrameInfo::Reset();
  head_ = 0;
  nS_ = 0;
  nNs_ = 0;
  secondStampPresent_ = false;
}

const uint8_t* Qv5FrameInfo::DecodeStamp(uint32_t size, uint32_t piece, uint32_t index, const uint8_t* data) {
  if (data == nullptr || size > decode_.size()) return nullptr;
  if (piece == 0) {
    std::memcpy(decode_.data(), data, size);
    return decode_.data();
  }
  // Every second piece of the frame's area: one copied, the next skipped.
  const uint8_t* from = data + static_cast<size_t>(size) * index;
  const uint32_t pieces = size / piece;
  for (uint32_t i = 0; i < pieces; ++i)
    std::memcpy(decode_.data() + static_cast<size_t>(i) * piece, from + static_cast<size_t>(2 * i) * piece, piece);
  return decode_.data();
}

bool Qv5FrameInfo::Compute(bool perFrame) {
  if (Unavailable(perFrame)) return false;
  if (!timingDefined_)
    TimesByCount();
  else if (stampsUsable_ && !stampMissing_)
    TimesFromStamp();
  else if (oNs_ == 0)
    TimesByCount();
  else if (timingMode_ == 0)
    TimesInternal();
  else if (timingMode_ == 1 || timingMode_ == 2)
    TimesExternal();
  else
    return false;
  difference_ = MicrosecondsBetween(frameTime_, useSecondRef_ ? secondRef_ : blockRef_);
  return true;
}

void Qv5FrameInfo::TimesExternal() {
  // The middle of the exposure that ends a cycle after its slot's start.
  auto locate = [&](DateTime& t, int64_t n) {
    const int64_t a = FramesToNanos(n, rate_) + SlotStart(t, rate_, phase_) + nNs_;
    PlaceNanoseconds(t, (a - oNs_) + oNs_ / 2);
  };
  locate(frameTime_, int64_t{frame_} - blockStart_);
  locate(blockRef_, 0);
}

// ---- Qv8FrameInfo ----

void Qv8FrameInfo::Reset() {
  QvFrameInfo::Reset();
  aEst_ = false;
  skip_ = 0;
  skipStart_ = 0;
  residue_ = paired_ = order_ = false;
  extraClocks_ = 0;
  extraNs_ = gapNs_ = fixedNs_ = 0;
  gapS_ = 0;
}

int32_t Qv8FrameInfo::SkipStartOf(const jd_pkvd_fc::QvPlay& play, const jd_pkvd_fc::QvFsz* fsz) {
  const QvPlayValues v(play);
  const int64_t count = v.RecordedFrameCount();
  int64_t pre = 0;
  switch (v.TriggerPosition()) {
    case 0: pre = (count * 5 + 94) / 100; break;
    case 1: pre = (count * 50 + 49) / 100; break;
    case 2: pre = (count * 95 + 4) / 100; break;
    default: pre = v.PreTriggerValue(); break;
  }
  int64_t frames = count + 1;
  if (fsz != nullptr && fsz->GetWidth() == 4096 && fsz->GetHeight() == 1024) ++frames;
  const int64_t c = frames - (v.Burst() ? 0 : pre);
  const int64_t word = v.SkipStartWord();
  const int64_t d = frames >= c ? word : word + c - frames;
  return static_cast<int32_t>(std::clamp<int64_t>(std::min(c, d), INT32_MIN, INT32_MAX));
}

bool Qv8FrameInfo::Attach(const jd_pkvd_fc::QvGen* gen, const jd_pkvd_fc::QvPlay* play, const jd_pkvd_fc::QvFsz* fsz,
                          const QvGnBlks* blocks) {
  // The base binding keeps the event and stamp-record flags as a DA-8 reads them: untouched.
  const bool eventFrame = eventFrame_, missing = stampMissing_, byte = blockListByte_;
  QvFrameInfo::Attach(gen, play, fsz, blocks);
  eventFrame_ = eventFrame;
  stampMissing_ = missing;
  blockListByte_ = byte;
  if (play_ == nullptr) return false;
  const QvPlayValues v(*play);
  stampsUsable_ = v.StampKind() == 1 && !v.Residue();
  const QvTimingRecord t = v.Timing();
  SetTiming(t);
  if (t.clock != 0 && (v.Paired() || (v.FrameMode() >= 1 && v.FrameMode() <= 3 && v.AdvancedEst())))
    SetTimeValue(static_cast<double>(t.l) / t.clock, mS_, mNs_);
  if (t.clock != 0 && t.j == 0) SetTimeValue(mS_, oS_, oNs_);
  aEst_ = v.AdvancedEst();
  skip_ = v.SkipOn() && !v.Burst() ? v.SkipCount() : 0;
  skipStart_ = SkipStartOf(*play, fsz) - 1;
  residue_ = v.Residue();
  const QvBlockRecord* cur = blocks ? blocks->Record(block_) : nullptr;
  SetDelays(v.Paired(), cur == nullptr || (cur->flags & 8u) == 0, v.ExtraClocks() & 0x0FFFu, v.ReadoutHeight());
  return stampsUsable_;
}

void Qv8FrameInfo::SetDelays(bool paired, bool order, uint32_t extra, uint16_t readoutWord) {
  paired_ = paired;
  order_ = order;
  extraClocks_ = extra;
  const uint32_t clock = timing_.clock;
  if (clock == 0) {
    // No clock, no delays: every delay is a count of clock periods.
    extraNs_ = gapNs_ = fixedNs_ = 0;
    gapS_ = 0;
    return;
  }
  extraNs_ = static_cast<int64_t>(uint64_t{extra} * 1000000000ULL / clock);
  const uint64_t g = (uint64_t{static_cast<uint32_t>(readoutWord >> 2)} + 1) * timing_.multiplier + 110;
  gapNs_ = static_cast<int64_t>(g * 1000000000ULL / clock);
  gapS_ = static_cast<double>(g) / clock;
  fixedNs_ = static_cast<int64_t>(30000000000ULL / clock);
}

int64_t Qv8FrameInfo::MapFrame(int64_t f) const {
  const int64_t k = skip_;
  if (k == 0) return f;
  if (f < 0) return (k + 1) * f;
  if (f >= skipStart_) return skipStart_ + (k + 1) * (f - skipStart_);
  return f;
}

int64_t Qv8FrameInfo::SlotResidue(const DateTime& t, uint32_t rate, bool enabled, int64_t n) const {
  if (!enabled || n < 0 || rate == 0) return 0;
  const double d = t.millisecond * 1e6 + t.microsecond * 1e3;
  return static_cast<int64_t>(d - std::trunc(std::trunc(d / 1e9 * rate) / rate * 1e9));
}

bool Qv8FrameInfo::Compute(bool perFrame) {
  if (Unavailable(perFrame)) return false;
  if (!timingDefined_)
    TimesByCount();
  else if (stampsUsable_ && !stampMissing_)
    TimesFromStamp();
  else if (paired_)
    TimesPaired();
  else if (timingMode_ == 0)
    TimesInternal();
  else if (timingMode_ == 1 || timingMode_ == 2)
    TimesExternal();
  else
    return false;
  difference_ = MicrosecondsBetween(frameTime_, useSecondRef_ ? secondRef_ : blockRef_);
  return true;
}

void Qv8FrameInfo::TimesByCount() {
  const int64_t n = MapFrame(frame_) - blockStart_;
  int residue = 0;
  const int64_t us = FramesToMicros(n, CountRate(), residue);
  AddMicroseconds(frameTime_, us + (residue >= 500 ? (n < 0 ? -1 : 1) : 0));
}

void Qv8FrameInfo::TimesInternal() {
  const int64_t mapped = MapFrame(frame_);
  const int64_t n = mapped - blockStart_;
  const uint32_t rate = CountRate();
  const int64_t refResidue = SlotResidue(blockRef_, rate, residue_, mapped);
  PlaceNanoseconds(frameTime_, FramesToNanos(n, rate) + refResidue + SlotStartAfter(frameTime_, rate, phase_, oNs_) +
                                   mNs_ - oNs_ / 2);
  const int64_t own = residue_ ? SlotResidue(blockRef_, rate, true, 0) : 0;
  PlaceNanoseconds(blockRef_, own + mNs_ + SlotStartAfter(blockRef_, rate, phase_, oNs_) - oNs_ / 2);
}

void Qv8FrameInfo::TimesExternal() {
  const uint32_t rate = CountRate();
  auto place = [&](DateTime& t, int64_t n) {
    PlaceNanoseconds(t, FramesToNanos(n + 1, rate) + SlotStart(t, rate, phase_) - oNs_ / 2);
  };
  place(frameTime_, MapFrame(frame_) - blockStart_);
  place(blockRef_, 0);
}

void Qv8FrameInfo::TimesPaired() {
  const int64_t n = MapFrame(frame_) - blockStart_;
  const uint32_t half = rate_ >> 1;
  const int64_t e = oNs_;
  const int64_t pairs = order_ ? n / 2 : (n + 1) / 2;
  const int64_t add = order_ ? fixedNs_ : gapNs_ + extraNs_ + fixedNs_;
  const int64_t base = FramesToNanos(pairs, half);
  const int64_t l = SlotStartAfter(frameTime_, half, phase_, e + add);
  const bool even = n % 2 == 0;
  const bool late = (order_ && !even) || (!order_ && even);
  if (late)
    PlaceNanoseconds(frameTime_, base + extraNs_ + gapNs_ / 2 + fixedNs_ + l + e);
  else
    PlaceNanoseconds(frameTime_, base + l + fixedNs_ + e / 2);
  const int64_t v = SlotStartAfter(blockRef_, half, phase_, e + add);
  PlaceNanoseconds(blockRef_, order_ ? e / 2 + v : gapNs_ / 2 + extraNs_ + fixedNs_ + v + e);
}

}  // namespace zelov56
