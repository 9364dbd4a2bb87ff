#include "jd_pkvd_fc/pkvd/WkFrameInfo.h"

#include <algorithm>

#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/src/FramePeriod.h"

namespace jd_pkvd_fc {
namespace {

// Condition-block fields (host order; 0 outside the block).
struct Conditions {
  std::span<const uint8_t> block;
  uint16_t U16(size_t o) const { return o + 2 <= block.size() ? LoadBE16(block.data() + o) : 0; }
  uint32_t U32(size_t o) const { return o + 4 <= block.size() ? LoadBE32(block.data() + o) : 0; }
  uint8_t U8(size_t o) const { return o < block.size() ? block[o] : 0; }
};

// Sub-second part of a stamp in seconds, with or without its nanoseconds.
double SubSecondNs(const WkStamp& s) {
  return (s.millisecond * 1e6 + s.microsecond * 1e3 + s.nanosecond) / 1e9;
}
double SubSecondUs(const WkStamp& s) { return (s.millisecond * 1e6 + s.microsecond * 1e3) / 1e9; }

// The stamp's whole second plus `ns`.
void PlaceFromSecond(WkStamp& s, int64_t ns) {
  s.millisecond = 0;
  s.microsecond = 0;
  s.nanosecond = 0;
  AddNanoseconds(s, ns);
}

uint16_t DividerOf(const uint8_t* entry) { return entry ? LoadBE16(entry + 8) : 0; }

}  // namespace

WkFrameInfo::WkFrameInfo() { SyncSensor(); }
WkFrameInfo::~WkFrameInfo() = default;

std::unique_ptr<WkFrameInfo> CreateWkFrameInfo(const WkBasePlay&) {
  return std::make_unique<WkFrameInfo>();
}

void WkFrameInfo::SyncSensor() {
  CFrameInfo::Conditions c;
  c.shutterMaxUs = m_nShutterMaxUs;
  m_sensor.SetConditions(c);
}

int64_t WkFrameInfo::GetExposureUs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                   uint16_t sizeB, bool fine) const {
  return m_sensor.GetExposureUs(shutterUs, rate, sizeA, sizeB, fine);
}

int64_t WkFrameInfo::GetExposureNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                   uint16_t sizeB, bool fine) const {
  return m_sensor.GetExposureNs(shutterUs, rate, sizeA, sizeB, fine);
}

int64_t WkFrameInfo::GetEffectiveFrame() const {
  return detail::EffectiveFrame(m_nFrame, m_wSkip, m_nSkipStart);
}

uint32_t WkFrameInfo::GetEffectiveRate() const {
  return m_bStraddling ? (m_nFrameRate & ~1u) : m_nFrameRate;
}

void WkFrameInfo::StraddleSetup(bool straddling, bool straddleFirst, int32_t gapClocks) {
  m_bStraddling = straddling;
  m_bStraddleFirst = straddleFirst;
  m_nStraddleGapClocks = gapClocks;
  m_nStraddleGapNs = 0;
  m_nStraddleLineNs = 0;
  m_nStraddleMarginNs = 0;
  const uint64_t clock = m_Timing.clock;
  if (clock == 0) return;  // no sensor clock: nothing to derive
  bool flag1 = false, flag2 = false;
  if (m_bWindowBit2) {
    switch (m_nReadoutMode) {
      case 0: flag1 = true; flag2 = true; break;
      case 1: flag1 = true; break;
      case 2: flag2 = true; break;
      default: break;
    }
  }
  m_nStraddleGapNs = static_cast<uint32_t>(static_cast<uint64_t>(std::max(gapClocks, 0)) *
                                           1000000000u / clock);
  m_nStraddleLineNs = static_cast<uint32_t>(
      std::max<int64_t>(0, CalcLinePeriodNs(m_wSizeA, m_wSizeB, flag1, flag2, m_bQvc, gapClocks,
                                            m_Timing.clock)));
  m_nStraddleMarginNs = static_cast<int32_t>(30000000000ull / clock);
}

void WkFrameInfo::SetFrame(const BaseGen* gen, const WkBasePlay& p, int32_t block, int32_t frame,
                           int32_t) {
  const Conditions c{p.GetConditionBlock()};
  m_nLoadPartition = block;
  m_nLoadFrame = frame;
  // A block outside the table carries no time; its values are read as those of block 0.
  const bool inTable = block >= 0 && block < p.GetMaxBlocks();
  const auto b = static_cast<int16_t>(inTable ? block : 0);
  const uint8_t* entry0 = p.GetBlockEntry(0);
  const uint16_t stamps0 = entry0 ? LoadBE16(entry0 + 2) : 0;

  m_bTimeValid = inTable && stamps0 >= (p.IsBlockRecording() ? 3 : 1);
  m_nMode = p.GetExposureCompat();
  m_bSuppress = p.GetESTFlag();
  m_nDualRecMode = gen ? gen->GetDualRecMode() : 255;
  m_nFrame = frame;
  m_nPartition = static_cast<uint32_t>(block) & 0xFFu;
  m_nShutterMaxUs = c.U32(64);
  SyncSensor();

  const int8_t index = static_cast<int8_t>(c.U8(90));
  m_nShutterUs = 0;
  if (p.IsIISupported() == 0 && index == -1) {
    m_nShutterUs = static_cast<uint32_t>(p.GetShutterNumerator());
  } else if (p.IsIISupported() == 0 && index == 0) {
    m_nShutterUs = m_nShutterMaxUs;
  } else if (const int32_t n = p.GetShutterSpeed(); n != 0) {
    m_nShutterUs = static_cast<uint32_t>(
        static_cast<int64_t>(1.0 / static_cast<uint32_t>(n) * 1000000.0));
  }
  m_bFineShutter = p.IsModeFlag0();
  m_nFrameRate = c.U32(4);
  m_wSizeA = c.U16(8);
  m_wSizeB = c.U16(10);
  m_wPhase = static_cast<uint16_t>(p.GetExpPhase());

  if (p.IsBlockRecording()) {
    m_nFrameOffset = p.GetRecFirstFrame(b);
    m_TriggerStamp = p.GetBlockStamp(0);
  } else {
    m_nFrameOffset = 0;
    m_TriggerStamp = p.GetBlockStamp(b);
  }
  m_FrameStamp = p.GetBlockStamp(b);

  ReadWkTimingRecord(p, m_Timing);
  if (m_Timing.clock != 0) {
    const double clock = m_Timing.clock;
    SetExposureSec(m_Timing.exposure / clock);
    SetReadoutSec(m_Timing.exposure / clock);
    SetDelaySec(m_Timing.delay / clock);
  } else {
    SetExposureNs(0);
    SetReadoutNs(0);
    SetDelayNs(0);
  }

  m_wSkip = 0;
  m_nSkipStart = 0;
  if (p.IsVariableFrameRate()) {
    const int64_t n = c.U32(56);
    const int64_t j = (c.U16(8) == 16 && c.U16(10) == 4) ? 2 : 1;
    const int64_t t = p.GetTriggerPosition();
    const int64_t count = c.U32(244);
    const int64_t a = n + j;
    const int64_t bb = p.IsBlockRecording() ? a : a - t;
    const int64_t s = std::min(bb, a < bb ? count + bb - a : count);
    m_wSkip = c.U16(214);
    m_nSkipStart = static_cast<int32_t>(s - 1);
  } else if (p.IsDual()) {
    const bool both = p.IsDualBothChannels();
    const int k = both ? 2 : 1, add = both ? 1 : 0;
    const uint8_t* e = p.IsChannelA(m_nDualRecMode) ? p.GetChannelAEntry(b) : p.GetChannelBEntry(b);
    m_wSkip = static_cast<uint16_t>(DividerOf(e) * k + add);
  }

  m_bTriggerReset = p.IsTriggerReset();
  m_bWindowBit2 = p.IsWindowBit2();
  m_nReadoutMode = p.GetConditionByte385();
  m_bQvc = p.IsQvcEnabled();
  StraddleSetup(p.IsFrameStraddling(), !p.IsBlockMarked(b), c.U16(248) & 0x0FFF);
  m_nRoundDigits = p.GetTimeRounding();
}

bool WkFrameInfo::CalcStampsStart() {
  const int64_t e = m_nExposureNs, rd = m_nReadoutNs;
  const int64_t n = GetEffectiveFrame();
  const uint32_t rate = GetEffectiveRate();
  const double r = rate;
  const double dFrame = SubSecondNs(m_FrameStamp), dTrigger = SubSecondNs(m_TriggerStamp);
  const int64_t frameOffset = detail::FramesToNs(n - m_nFrameOffset, rate) +
                              detail::PhaseOffsetNs(dTrigger, n, m_bTriggerReset, r) + rd +
                              detail::BoundaryAfterExposureNs(dFrame, e, r, m_wPhase) - e / 2;
  const int64_t triggerOffset = detail::PhaseOffsetNs(dTrigger, 0, m_bTriggerReset, r) +
                                detail::BoundaryAfterExposureNs(dTrigger, e, r, m_wPhase) + rd -
                                e / 2;
  PlaceFromSecond(m_FrameStamp, frameOffset);
  PlaceFromSecond(m_TriggerStamp, triggerOffset);
  return true;
}

void WkFrameInfo::CalcEndStamp(WkStamp& stamp, int64_t offset, uint32_t rate, uint16_t phase,
                               int64_t exposureNs, int64_t) const {
  const int64_t ns = detail::FramesToNs(offset + 1, rate) +
                     detail::BoundaryNs(SubSecondUs(stamp), rate, phase) - exposureNs / 2;
  PlaceFromSecond(stamp, ns);
}

bool WkFrameInfo::CalcStampsEnd() {
  const int64_t n = GetEffectiveFrame();
  const uint32_t rate = GetEffectiveRate();
  CalcEndStamp(m_FrameStamp, n - m_nFrameOffset, rate, m_wPhase, m_nExposureNs, 0);
  CalcEndStamp(m_TriggerStamp, 0, rate, m_wPhase, m_nExposureNs, 0);
  return true;
}

bool WkFrameInfo::CalcStraddle() {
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
  if (!detail::StraddleOffsets(t, SubSecondNs(m_FrameStamp), SubSecondNs(m_TriggerStamp),
                               frameOffset, triggerOffset))
    return false;
  PlaceFromSecond(m_FrameStamp, frameOffset);
  PlaceFromSecond(m_TriggerStamp, triggerOffset);
  return true;
}

bool WkFrameInfo::Calculate(bool honourSuppress) {
  const auto clear = [this] {
    m_FrameStamp = WkStamp{};
    m_TriggerStamp = WkStamp{};
    return false;
  };
  if (!m_bTimeValid || m_nsOverflow != 0 || (honourSuppress && m_bSuppress)) return clear();
  // Without a recording rate no frame period exists to place the exposure in.
  if (GetEffectiveRate() == 0) return clear();
  bool done = false;
  if (m_bStraddling) {
    done = CalcStraddle();
  } else {
    switch (m_nMode) {
      case 0: done = CalcStampsStart(); break;
      case 1: done = CalcStampsEnd(); break;
      case 2: done = CalcStampsEnd2(); break;
      default: done = false; break;
    }
  }
  if (!done) return false;
  RoundStamp(m_FrameStamp, m_nRoundDigits);
  RoundStamp(m_TriggerStamp, m_nRoundDigits);
  return true;
}

void ReadWkTimingRecord(const WkBasePlay& play, SensorTiming& out) {
  const Conditions c{play.GetConditionBlock()};
  out = {c.U32(224), c.U32(228), c.U32(232), c.U16(236), c.U16(238), c.U32(240)};
}

}  // namespace jd_pkvd_fc
