#include "jd_pkvd_fc/pkvd/FrameInfo.h"

#include <algorithm>
#include <cmath>

#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"
#include "jd_pkvd_fc/pkvd/src/FramePeriod.h"

namespace jd_pkvd_fc {
namespace {

using detail::FloorDiv;
using detail::FloorMod;

// A double in the 64-bit range (NaN 0, beyond the range its nearest end): quotients of the
// sensor arithmetic divide by fields of the recording, which may hold 0.
int64_t ToInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720368547758e18) return INT64_MAX;
  if (v <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<int64_t>(v);
}
int64_t RoundHalfUp(double v) { return ToInt64(std::floor(v + 0.5)); }
int64_t Trunc(double v) { return ToInt64(v); }

// Clamp that accepts its two bounds in either order.
int64_t ClampEither(int64_t v, int64_t a, int64_t b) {
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

constexpr double kQv8ClockHz = 7e7;

}  // namespace

// ---- FrameStamp ----

FrameStamp FrameStamp::FromBlockStamp(const BlockStamp& s) {
  return {s.year, s.month, s.day, s.spare, s.hour, s.minute, s.second, s.millisecond, s.fraction};
}

BlockStamp FrameStamp::ToBlockStamp() const {
  BlockStamp s;
  s.year = year;
  s.month = month;
  s.day = day;
  s.spare = spare;
  s.hour = hour;
  s.minute = minute;
  s.second = second;
  s.millisecond = millisecond;
  s.fraction = microsecond;
  return s;
}

// ---- clock model ----

CFrameInfo::~CFrameInfo() = default;
CFrameInfoQv5::~CFrameInfoQv5() = default;
CFrameInfoQv8::~CFrameInfoQv8() = default;

int64_t CFrameInfo::UsToLines(double us, int64_t cpl) const { return RoundHalfUp(us / (cpl * 0.02)); }
int64_t CFrameInfo::LinesToUs(int64_t lines, int64_t cpl) const {
  return RoundHalfUp(static_cast<double>(lines) * cpl * 0.02);
}
int64_t CFrameInfo::MinExposureLines(int64_t cpl) const { return Trunc(85.0 / cpl + 0.99) + 2; }
int64_t CFrameInfo::MaxExposureLines(uint32_t rate, int64_t cpl) const {
  return Trunc((1.0 / rate - 1.52e-6) / (cpl * 2e-8)) - 2;
}
uint16_t CFrameInfo::UsToClocks(double us) const {
  return static_cast<uint16_t>(ToInt64(us / 0.02));
}

int64_t CFrameInfoQv5::UsToLines(double us, int64_t cpl) const { return RoundHalfUp(us * 50 / cpl); }
int64_t CFrameInfoQv5::LinesToUs(int64_t lines, int64_t cpl) const {
  return RoundHalfUp(static_cast<double>(lines) * cpl / 50);
}
int64_t CFrameInfoQv5::MaxExposureLines(uint32_t rate, int64_t cpl) const {
  return Trunc((1.0 / rate - 3.2e-6) * 5e7 / cpl);
}

int64_t CFrameInfoQv8::UsToLines(double us, int64_t cpl) const {
  return RoundHalfUp(us / (cpl * (1.0 / 70)));
}
int64_t CFrameInfoQv8::LinesToUs(int64_t lines, int64_t cpl) const {
  return RoundHalfUp(static_cast<double>(lines) * cpl / 70);
}
uint16_t CFrameInfoQv8::UsToClocks(double us) const {
  return static_cast<uint16_t>(static_cast<int64_t>(us * 70));
}

namespace {
struct Qv8Constants {
  int first, second;
};
constexpr Qv8Constants kQv8Variants[2] = {{105, 100}, {70, 68}};

bool Qv8Feasible(double rate, int64_t sizeA, int64_t sizeB, double e, double f) {
  const double cpl = static_cast<double>(sizeA / 16 + 10);
  const double frameClocks = cpl * static_cast<double>(sizeB / 4 + 3) + f + 1;
  if (!(kQv8ClockHz / frameClocks > rate)) return false;
  const double lines = std::floor((1.0 / rate - (f + 3 - e) / kQv8ClockHz) * kQv8ClockHz / cpl) - 2;
  return lines >= 1 + std::ceil(e / cpl);
}
}  // namespace

int64_t CFrameInfoQv8::MinExposureLinesQv8(int64_t cpl, int variant) const {
  const Qv8Constants& c = kQv8Variants[variant == 1 ? 1 : 0];
  return Trunc(static_cast<double>(c.second) / cpl + 0.99) + 1;
}

int64_t CFrameInfoQv8::MaxExposureLinesQv8(uint32_t rate, int64_t cpl, int variant) const {
  const Qv8Constants& c = kQv8Variants[variant == 1 ? 1 : 0];
  return Trunc((1.0 / rate - (c.first - c.second + 1) / kQv8ClockHz) / (cpl / kQv8ClockHz)) - 2;
}

int CFrameInfoQv8::ReadoutVariant(uint32_t rate, uint16_t sizeA, uint16_t sizeB) {
  if (rate == 0 || sizeA % 16 != 0 || sizeB % 4 != 0) return 0;
  if (rate < 100000) {
    if (Qv8Feasible(rate, sizeA, sizeB, 100, 104)) return 0;
    if (Qv8Feasible(100000, sizeA, sizeB, 68, 69)) return 1;
    return 0;
  }
  return Qv8Feasible(rate, sizeA, sizeB, 68, 69) ? 1 : 0;
}

// ---- exposure ----

bool CFrameInfo::ExposureLimits(uint32_t rate, uint16_t sizeA, uint16_t sizeB, int64_t& minUs,
                                int64_t& maxUs) const {
  if (rate == 0 || sizeA % 4 != 0 || sizeB % 16 != 0) return false;
  const int64_t cpl = ClocksPerLine(sizeB);
  minUs = std::max<int64_t>(LinesToUs(MinExposureLines(cpl), cpl), 3);
  maxUs = std::min<int64_t>(LinesToUs(MaxExposureLines(rate, cpl), cpl), m_nShutterMaxUs);
  return true;
}

int64_t CFrameInfo::GetExposureUs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                  uint16_t sizeB, bool fine) const {
  int64_t minUs = 0, maxUs = 0;
  if (!ExposureLimits(rate, sizeA, sizeB, minUs, maxUs)) return 0;
  if (shutterUs == 0) return maxUs;
  if (KeepsFineShutter() && fine && shutterUs < minUs) return shutterUs;
  const int64_t cpl = ExposureClocksPerLine(sizeA, sizeB);
  return ClampEither(LinesToUs(UsToLines(shutterUs, cpl), cpl), minUs, maxUs);
}

int64_t CFrameInfo::GetExposureNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                  uint16_t sizeB, bool fine) const {
  int64_t minUs = 0, maxUs = 0;
  if (!ExposureLimits(rate, sizeA, sizeB, minUs, maxUs)) return 0;
  const int64_t e = GetExposureUs(shutterUs, rate, sizeA, sizeB, fine);
  const int64_t cpl = ClocksPerLine(sizeB);
  if (fine && e < minUs) return int64_t{UsToClocks(static_cast<double>(e))} * 20;
  return ClampEither(UsToLines(static_cast<double>(e), cpl), MinExposureLines(cpl),
                     MaxExposureLines(rate, cpl)) * cpl * 20;
}

int64_t CFrameInfo::GetDelayNs(uint32_t, uint32_t, uint16_t, uint16_t, uint8_t) const { return 0; }

int64_t CFrameInfoQv5::GetExposureNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                     uint16_t sizeB, bool) const {
  int64_t minUs = 0, maxUs = 0;
  if (!ExposureLimits(rate, sizeA, sizeB, minUs, maxUs)) return 0;
  const int64_t e = GetExposureUs(shutterUs, rate, sizeA, sizeB, false);
  const int64_t cpl = ClocksPerLine(sizeA);
  return ClampEither(UsToLines(static_cast<double>(e), cpl), 2, MaxExposureLines(rate, cpl)) *
         cpl * 20;
}

int64_t CFrameInfoQv5::GetDelayNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                  uint16_t sizeB, uint8_t mode) const {
  int64_t minUs = 0, maxUs = 0;
  if (!ExposureLimits(rate, sizeA, sizeB, minUs, maxUs)) return 0;
  const int64_t e = GetExposureUs(shutterUs, rate, sizeA, sizeB, false);
  const int64_t cpl = ClocksPerLine(sizeA);
  const int64_t lines = UsToLines(static_cast<double>(e), cpl);
  const int64_t max = MaxExposureLines(rate, cpl);
  return (mode != 0 && lines < max) ? (max - lines) * cpl * 20 : 0;
}

int64_t CFrameInfoQv8::GetExposureNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                     uint16_t sizeB, bool) const {
  int64_t minUs = 0, maxUs = 0;
  if (!ExposureLimits(rate, sizeA, sizeB, minUs, maxUs)) return 0;
  const int64_t e = GetExposureUs(shutterUs, rate, sizeA, sizeB, false);
  const int variant = ReadoutVariant(rate, sizeA, sizeB);
  const int64_t cpl = ClocksPerLine(sizeA);
  const int64_t lines = ClampEither(UsToLines(static_cast<double>(e), cpl),
                                    MinExposureLinesQv8(cpl, variant),
                                    MaxExposureLinesQv8(rate, cpl, variant));
  return RoundHalfUp(static_cast<double>(lines * cpl) * (1e9 / kQv8ClockHz));
}

int64_t CFrameInfoQv8::GetDelayNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                  uint16_t sizeB, uint8_t mode) const {
  int64_t minUs = 0, maxUs = 0;
  if (!ExposureLimits(rate, sizeA, sizeB, minUs, maxUs)) return 0;
  const int64_t e = GetExposureUs(shutterUs, rate, sizeA, sizeB, false);
  const int variant = ReadoutVariant(rate, sizeA, sizeB);
  const int64_t cpl = ClocksPerLine(sizeA);
  const int64_t lines = UsToLines(static_cast<double>(e), cpl);
  const int64_t max = MaxExposureLinesQv8(rate, cpl, variant);
  if (mode == 0 || lines >= max) return 0;
  return RoundHalfUp(static_cast<double>((max - lines) * cpl) * (1e9 / kQv8ClockHz));
}

// ---- loading ----

void CFrameInfo::SetConditions(const Conditions& c) {
  m_bTimeValid = c.timeValid;
  m_nMode = c.mode;
  m_bSuppress = c.suppress;
  m_nFrame = c.frame;
  m_nShutterUs = c.shutterUs;
  m_nShutterMaxUs = c.shutterMaxUs;
  m_nFrameRate = c.frameRate;
  m_bFineShutter = c.fineShutter;
  m_wSizeA = c.sizeA;
  m_wSizeB = c.sizeB;
  m_wPhase = c.phase;
  m_nFrameOffset = c.frameOffset;
  m_bTriggerReset = c.triggerReset;
}

void CFrameInfo::StraddleSetup(bool straddling, bool straddleFirst, int32_t gapClocks) {
  m_bStraddling = straddling;
  m_bStraddleFirst = straddleFirst;
  m_nStraddleGapClocks = gapClocks;
  const uint64_t clock = m_Timing.clock;
  if (clock == 0) return;  // no sensor clock: nothing to derive
  m_nStraddleGapNs = static_cast<uint32_t>(static_cast<uint64_t>(std::max(gapClocks, 0)) *
                                           1000000000u / clock);
  m_nStraddleLineNs = static_cast<uint32_t>(
      (uint64_t{m_Timing.repeat} * (m_wSizeB / 4u + 1u) + 110u) * 1000000000u / clock);
  m_nStraddleMarginNs = static_cast<int32_t>(30000000000ull / clock);
}

void CFrameInfo::SetFrame(const BaseGen*, const QvPlay& play, int32_t partition, int32_t frame,
                          int32_t) {
  const SectionRecord& r = play.GetRecord();
  m_nLoadPartition = partition;
  m_nLoadFrame = frame;
  // A partition outside the block table carries no time.
  const bool inTable = partition >= 0 && partition < QvPlay::kMaxBlocks;
  const auto block = static_cast<int16_t>(inTable ? partition : 0);

  m_bTimeValid = inTable && play.GetTimeStampCount(0) >= (play.IsKHedSyncMode() ? 3 : 1);
  m_nMode = play.GetExposureCompat();
  m_bSuppress = play.GetESTFlag();
  m_nFrame = frame;
  m_nPartition = static_cast<uint32_t>(partition) & 0xFFu;
  m_nShutterMaxUs = r.U32(1600);
  const int8_t code = static_cast<int8_t>(r.U8(1626));
  m_nShutterUs = 0;
  if (!play.IsIISupported() && code == -1) {
    m_nShutterUs = static_cast<uint32_t>(play.GetShutterNumerator());
  } else if (!play.IsIISupported() && code == 0) {
    m_nShutterUs = m_nShutterMaxUs;
  } else if (const int32_t n = play.GetShutterSpeed(); n != 0) {
    m_nShutterUs = static_cast<uint32_t>(static_cast<int64_t>(1.0 / static_cast<uint32_t>(n) * 1000000.0));
  }
  m_bFineShutter = play.GetConditionFlag() == 1;
  m_nFrameRate = play.GetRecordRate();
  m_wSizeA = r.U16(1544);
  m_wSizeB = r.U16(1546);
  m_wPhase = static_cast<uint16_t>(play.GetExpPhase());
  if (play.IsKHedSyncMode()) {
    m_nFrameOffset = play.GetRecFirstFrame(block);
    m_TriggerStamp = FrameStamp::FromBlockStamp(play.GetBlockStamp(0));
  } else {
    m_nFrameOffset = 0;
    m_TriggerStamp = FrameStamp::FromBlockStamp(play.GetBlockStamp(block));
  }
  m_FrameStamp = FrameStamp::FromBlockStamp(play.GetBlockStamp(block));
  m_Timing = {r.U32(1760), r.U32(1764), r.U32(1768), r.U16(1772), r.U16(1774), r.U32(1776)};

  if (m_Timing.clock != 0) {
    const double clock = m_Timing.clock;
    const uint32_t rep = (play.IsFrameStraddling() || (play.IsKHedCutExempt() && play.IsAdvancedEst()))
                             ? 1u
                             : m_Timing.repeat;
    const double readout = static_cast<double>(m_Timing.exposure) * rep / clock;
    SetReadoutSec(readout);
    SetExposureSec(m_Timing.exposureOverride != 0 ? m_Timing.exposureOverride / clock : readout);
    SetDelaySec((static_cast<double>(m_Timing.exposure) + m_Timing.delay) * m_Timing.repeat / clock);
    m_wSkip = play.IsVariableFrameRate() ? r.U16(1750) : 0;
    const int16_t reference = play.IsKHedSyncMode() ? int16_t{0} : block;
    int64_t start = static_cast<int64_t>(r.U32(1780));
    if (play.GetRecFirstFrame(reference) > 0) start -= play.GetTriggerValue();
    m_nSkipStart = static_cast<int32_t>(start - 1);
    m_bTriggerReset = play.IsTriggerReset();
    StraddleSetup(play.IsFrameStraddling(), !play.IsBlockMarked(block), r.U16(1784) & 0x0FFF);
  } else {
    SetExposureNs(static_cast<uint32_t>(
        GetExposureNs(m_nShutterUs, m_nFrameRate, m_wSizeA, m_wSizeB, m_bFineShutter)));
    SetReadoutNs(0);
    SetDelayNs(static_cast<uint32_t>(
        GetDelayNs(m_nShutterUs, m_nFrameRate, m_wSizeA, m_wSizeB, m_nMode)));
  }
}

int64_t CFrameInfo::GetEffectiveFrame() const {
  return detail::EffectiveFrame(m_nFrame, m_wSkip, m_nSkipStart);
}

uint32_t CFrameInfo::GetEffectiveRate() const {
  return m_bStraddling ? (m_nFrameRate & ~1u) : m_nFrameRate;
}

// ---- stamp arithmetic ----

bool CFrameInfo::AddNs(FrameStamp& s, int64_t ns) {
  detail::CalendarFields cal{s.year, s.month, s.day, s.hour, s.minute, s.second};
  std::time_t t = 0;
  if (!detail::CalendarToTime(cal, t)) return false;
  int64_t whole = FloorDiv(ns, 1000000000);
  const int64_t rem = ns - whole * 1000000000;
  int64_t ms = rem / 1000000;
  int64_t us = (rem / 1000) % 1000;
  if (rem % 1000 >= 500) ++us;
  if (us >= 1000) {
    us -= 1000;
    ++ms;
  }
  if (ms >= 1000) {
    ms -= 1000;
    ++whole;
  }
  if (!detail::TimeToCalendar(t + static_cast<std::time_t>(whole), cal)) return false;
  s.year = static_cast<uint16_t>(cal.year);
  s.month = static_cast<uint8_t>(cal.month);
  s.day = static_cast<uint8_t>(cal.day);
  s.hour = static_cast<uint8_t>(cal.hour);
  s.minute = static_cast<uint8_t>(cal.minute);
  s.second = static_cast<uint8_t>(cal.second);
  s.millisecond = static_cast<uint16_t>(ms);
  s.microsecond = static_cast<uint16_t>(us);
  return true;
}

bool CFrameInfo::DifferenceUs(const FrameStamp& a, const FrameStamp& b, int64_t& us) {
  detail::CalendarFields ca{a.year, a.month, a.day, a.hour, a.minute, a.second};
  detail::CalendarFields cb{b.year, b.month, b.day, b.hour, b.minute, b.second};
  std::time_t ta = 0, tb = 0;
  if (!detail::CalendarToTime(ca, ta) || !detail::CalendarToTime(cb, tb)) {
    us = 0;
    return false;
  }
  us = static_cast<int64_t>(ta - tb) * 1000000 +
       (int64_t{a.millisecond} - b.millisecond) * 1000 + (int64_t{a.microsecond} - b.microsecond);
  return true;
}

namespace {
double SubSecond(const FrameStamp& s) {
  return (s.millisecond * 1e6 + s.microsecond * 1e3) / 1e9;
}
}  // namespace

int64_t CFrameInfo::Boundary(const FrameStamp& s, double r) const {
  return detail::BoundaryNs(SubSecond(s), r, m_wPhase);
}

int64_t CFrameInfo::BoundaryAfterExposure(const FrameStamp& s, int64_t w, double r) const {
  return detail::BoundaryAfterExposureNs(SubSecond(s), w, r, m_wPhase);
}

int64_t CFrameInfo::PhaseOffset(const FrameStamp& s, int64_t frame, bool enabled, double r) const {
  return detail::PhaseOffsetNs(SubSecond(s), frame, enabled, r);
}

int64_t CFrameInfo::FramesToNs(int64_t frames, uint32_t rate) {
  return detail::FramesToNs(frames, rate);
}

// ---- placement ----

bool CFrameInfo::CalcStampsStart() {
  if (m_TriggerStamp.IsNoTime()) return true;
  const int64_t e = m_nExposureNs;
  const double r = m_nFrameRate;
  const int64_t frameOffset = BoundaryAfterExposure(m_FrameStamp, e, r) +
                              FramesToNs(m_nFrame, m_nFrameRate) + e / 2;
  const int64_t triggerOffset = e / 2 + BoundaryAfterExposure(m_TriggerStamp, e, r);
  AddNs(m_FrameStamp, frameOffset);
  AddNs(m_TriggerStamp, triggerOffset);
  return true;
}

bool CFrameInfo::CalcStampsEnd() {
  if (m_TriggerStamp.IsNoTime()) return true;
  const int64_t e = m_nExposureNs;
  const double r = m_nFrameRate;
  const int64_t frameOffset =
      FramesToNs(int64_t{m_nFrame} + 1, m_nFrameRate) + Boundary(m_FrameStamp, r) - e / 2;
  const int64_t triggerOffset = Boundary(m_TriggerStamp, r) - e / 2 + FramesToNs(1, m_nFrameRate);
  AddNs(m_FrameStamp, frameOffset);
  AddNs(m_TriggerStamp, triggerOffset);
  return true;
}

bool CFrameInfo::CalcStampsStartTimed() {
  const int64_t e = m_nExposureNs, rd = m_nReadoutNs;
  const int64_t n = GetEffectiveFrame();
  const uint32_t rate = GetEffectiveRate();
  const double r = rate;
  const int64_t frameOffset = FramesToNs(n - m_nFrameOffset, rate) +
                              PhaseOffset(m_TriggerStamp, n, m_bTriggerReset, r) + rd +
                              BoundaryAfterExposure(m_FrameStamp, e, r) - e / 2;
  const int64_t triggerOffset = PhaseOffset(m_TriggerStamp, 0, m_bTriggerReset, r) +
                                BoundaryAfterExposure(m_TriggerStamp, e, r) + rd - e / 2;
  AddNs(m_FrameStamp, frameOffset);
  AddNs(m_TriggerStamp, triggerOffset);
  return true;
}

void CFrameInfo::CalcEndStamp(FrameStamp& stamp, int64_t offset, uint32_t rate, uint16_t,
                              int64_t exposureNs, int64_t) const {
  AddNs(stamp, FramesToNs(offset + 1, rate) + Boundary(stamp, rate) - exposureNs / 2);
}

bool CFrameInfo::CalcStampsEndTimed() {
  const int64_t n = GetEffectiveFrame();
  const uint32_t rate = GetEffectiveRate();
  CalcEndStamp(m_FrameStamp, n - m_nFrameOffset, rate, m_wPhase, m_nExposureNs, 0);
  CalcEndStamp(m_TriggerStamp, 0, rate, m_wPhase, m_nExposureNs, 0);
  return true;
}

bool CFrameInfo::CalcStraddle() {
  detail::StraddleTerms t;
  t.exposureNs = m_nExposureNs;
  t.gapNs = m_nStraddleGapNs;
  t.lineNs = m_nStraddleLineNs;
  t.marginNs = m_nStraddleMarginNs;
  t.frame = GetEffectiveFrame() - m_nFrameOffset;
  t.pairRate = GetEffectiveRate() / 2;
  t.first = m_bStraddleFirst;
  t.phase = m_wPhase;
  int64_t frameOffset = 0, triggerOffset = 0;
  if (!detail::StraddleOffsets(t, SubSecond(m_FrameStamp), SubSecond(m_TriggerStamp), frameOffset,
                               triggerOffset))
    return false;
  AddNs(m_FrameStamp, frameOffset);
  AddNs(m_TriggerStamp, triggerOffset);
  return true;
}

bool CFrameInfo::Calculate(bool honourSuppress) {
  if (!m_bTimeValid || m_nsOverflow != 0 || (honourSuppress && m_bSuppress)) {
    m_FrameStamp = FrameStamp{};
    m_TriggerStamp = FrameStamp{};
    m_llOffsetUs = 0;
    return false;
  }
  const bool timed = m_Timing.clock != 0;
  bool done = false;
  if (m_bStraddling) {
    done = CalcStraddle();
  } else {
    switch (m_nMode) {
      case 0: done = timed ? CalcStampsStartTimed() : CalcStampsStart(); break;
      case 1: done = timed ? CalcStampsEndTimed() : CalcStampsEnd(); break;
      case 2: done = timed ? CalcStampsEnd2Timed() : CalcStampsEnd2(); break;
      default: done = false; break;
    }
  }
  if (!done) return false;
  DifferenceUs(m_FrameStamp, m_TriggerStamp, m_llOffsetUs);
  return true;
}

// ---- DE-5 placement ----

bool CFrameInfoQv5::CalcStampsStartTimed() {
  const int64_t e = m_nExposureNs, rd = m_nReadoutNs;
  const double r = m_nFrameRate;
  const int64_t frameOffset = FramesToNs(int64_t{m_nFrame} - m_nFrameOffset, m_nFrameRate) + rd +
                              BoundaryAfterExposure(m_FrameStamp, e, r) - e / 2;
  const int64_t triggerOffset = rd + BoundaryAfterExposure(m_TriggerStamp, e, r) - e / 2;
  AddNs(m_FrameStamp, frameOffset);
  AddNs(m_TriggerStamp, triggerOffset);
  return true;
}

bool CFrameInfoQv5::CalcStampsEnd() {
  if (m_TriggerStamp.IsNoTime()) return true;
  // The exposure runs from S = boundary + frames + delay to S + e; the stamp is its middle.
  const int64_t e = m_nExposureNs, dl = m_nDelayNs;
  const double r = m_nFrameRate;
  AddNs(m_FrameStamp, Boundary(m_FrameStamp, r) + FramesToNs(m_nFrame, m_nFrameRate) + dl +
                          (e + 1) / 2);
  AddNs(m_TriggerStamp, Boundary(m_TriggerStamp, r) + dl + (e + 1) / 2);
  return true;
}

void CFrameInfoQv5::CalcEndStamp(FrameStamp& stamp, int64_t offset, uint32_t rate, uint16_t,
                                 int64_t exposureNs, int64_t delayNs) const {
  // The exposure ends at E = boundary + frames + delay and starts at E - e.
  AddNs(stamp, Boundary(stamp, rate) + FramesToNs(offset, rate) + delayNs - exposureNs +
                   exposureNs / 2);
}

bool CFrameInfoQv5::CalcStampsEndTimed() {
  CalcEndStamp(m_FrameStamp, int64_t{m_nFrame} - m_nFrameOffset, m_nFrameRate, m_wPhase,
               m_nExposureNs, m_nDelayNs);
  CalcEndStamp(m_TriggerStamp, 0, m_nFrameRate, m_wPhase, m_nExposureNs, m_nDelayNs);
  return true;
}

// ---- creation and WK line period ----

std::unique_ptr<CFrameInfo> CreateFrameInfo(const QvPlay& play) {
  const int16_t mode = play.GetFrameInfoMode();
  if (mode == 1 || mode == 2) return std::make_unique<CFrameInfoQv5>();
  const std::string& type = play.GetDeviceType();
  if (type == "qv8 " || type == "qv8f") return std::make_unique<CFrameInfoQv8>();
  return std::make_unique<CFrameInfo>();
}

int64_t CalcLinePeriodNs(int32_t sizeA, int32_t sizeB, bool flag1, bool flag2, bool flag3,
                         int32_t extraClocks, uint32_t clockHz) {
  if (clockHz == 0) return 0;
  const int64_t k = !flag2 ? 0 : 1 + (flag3 ? 0 : 1);
  const int64_t clocks = (std::max(sizeA, 320) / 32 - (flag1 ? 0 : 1) + 4) * (sizeB / 4 + k + 1) -
                         extraClocks + 116;
  return Trunc(static_cast<double>(clocks) * 1e9 / clockHz + 0.5);
}

}  // namespace jd_pkvd_fc
