#include "jd_pkvd_fc/pkvd/JdPlay.h"

#include <algorithm>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/BlockTimeCalc.h"
#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"
#include "jd_pkvd_fc/pkvd/src/PlayRecords.h"
#include "jd_pkvd_fc/pkvd/src/TextFormat.h"

namespace jd_pkvd_fc {

using detail::Format;

// ---- GnComPlay ----

GnComPlay::GnComPlay(size_t recordSize, std::span<const uint8_t> section, uint32_t layoutVersion,
                     std::string deviceType)
    : BasePlay(layoutVersion), m_record(recordSize, section) {
  SetDeviceType(std::move(deviceType));
}

uint32_t GnComPlay::GetTag() const { return kTagPLAY; }

int32_t GnComPlay::EntryS32(int16_t block, size_t at, int32_t missing) const {
  return HasEntry(block) ? static_cast<int32_t>(m_record.U32(EntryOffset(block) + at)) : missing;
}

uint16_t GnComPlay::EntryU16(int16_t block, size_t at) const {
  return HasEntry(block) ? m_record.U16(EntryOffset(block) + at) : 0;
}

void GnComPlay::PutEntryS32(int16_t block, size_t at, int32_t value) {
  if (HasEntry(block)) m_record.PutU32(EntryOffset(block) + at, static_cast<uint32_t>(value));
}

void GnComPlay::PutEntryRange(int16_t block, int32_t first, int32_t last) {
  PutEntryS32(block, 12, first);
  PutEntryS32(block, 16, last);
}

int16_t GnComPlay::GetNumBlocks() const {
  const uint16_t n = m_record.U16(184);
  return static_cast<int16_t>(n == 0 ? 1 : std::min<uint16_t>(n, 0x7FFF));
}

int16_t GnComPlay::GetBlockCount() const {
  // The table has 16 entries whatever the stored count says.
  const uint16_t n = m_record.U16(186);
  return static_cast<int16_t>(n == 0 ? 1 : std::min<int>(n, kMaxBlocks));
}

int16_t GnComPlay::GetRecordedBlockCount() const {
  int16_t n = 0;
  for (int16_t b = 0; b < kMaxBlocks; ++b)
    if (EntryU16(b, 2) != 0) ++n;
  return n;
}

int32_t GnComPlay::GetTotalFrames() const {
  int64_t total = 0;
  for (int16_t b = 0; b < GetBlockCount(); ++b)
    total += int64_t{EntryLast(b)} - EntryFirst(b) + 1;
  return static_cast<int32_t>(total);
}

int32_t GnComPlay::GetFirstFrame(int16_t block) const {
  return block < 0 ? SmallestFirst() : EntryFirst(block);
}

int32_t GnComPlay::GetLastFrame(int16_t block) const {
  return block < 0 ? LargestLast() : EntryLast(block);
}

int16_t GnComPlay::GetTriggerMode() const {
  const uint16_t word = m_record.U16(162);
  if (IsMultiBlock() && (word & 0x8000)) return 4;
  const int mode = word & 0x7FFF;
  return mode <= 4 ? static_cast<int16_t>(mode) : -1;
}

int16_t GnComPlay::GetLutSel() const {
  const std::string& type = GetDeviceType();
  return (type == "jdp5" || type == "jhp5") ? -1 : 0;
}

int32_t GnComPlay::JdShutterSpeed(int16_t code) const {
  static const int32_t kSpeeds[9] = {0, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
  if (IsIISupported()) code = -9999;
  if (code >= 0 && code <= 8) return kSpeeds[code];
  if (code == -9999) return -9999;
  return -1;
}

int32_t GnComPlay::GetShutterCode() const {
  const int16_t code = IsIISupported() ? int16_t{-9999} : m_record.S16(1590);
  if (code == 0) return 0;
  if (code >= 1 && code <= 8) return -2;
  return -11;
}

int32_t GnComPlay::GetShutterSpeed() const { return JdShutterSpeed(m_record.S16(1590)); }

std::string GnComPlay::GetTriggerTimeList() const {
  std::string text = Format("%d", GetBlockCount());
  for (int16_t b = 0; b < GetBlockCount(); ++b)
    text += Format("/%d %s", b, StampTimeCode(GetBlockStamp(b)).c_str());
  return text;
}

std::string GnComPlay::GetEventFrameList() const {
  std::string text;
  for (int16_t b = 1; b < kMaxBlocks; ++b) {
    if (!IsEventBlock(b)) continue;
    const std::string item = Format("%ld ", static_cast<long>(EntryFirst(b)));
    if (text.size() + item.size() > 1024) break;
    text += item;
  }
  return text;
}

std::string GnComPlay::GetEventInfo() const {
  int n = 0;
  std::string items;
  for (int16_t b = 1; b < kMaxBlocks; ++b) {
    if (!IsEventBlock(b)) continue;
    ++n;
    const BlockStamp s = GetBlockStamp(b);
    items += Format("%ld %02d%02d%02d%02d%02d%02d %03d %03d/", static_cast<long>(EntryFirst(b)),
                    s.year % 100, s.month, s.day, s.hour, s.minute, s.second, s.millisecond,
                    s.fraction);
  }
  return Format("%d/", n) + items;
}

int16_t GnComPlay::GetWhiteBalance() const {
  const int16_t v = m_record.S16(1576);
  return (v >= 0 && v <= 4) ? v : int16_t{-1};
}

namespace {
size_t PresetOffset(int kind) {
  switch (kind) {
    case 4: return 1596;
    case 1: return 1600;
    case 3: return 1608;
    default: return 1604;
  }
}
int16_t MappedCode(int16_t code, std::initializer_list<int16_t> values) {
  if (code < 0 || static_cast<size_t>(code) >= values.size()) return -1;
  return *(values.begin() + code);
}
}  // namespace

int16_t GnComPlay::GetWBGainR(int kind) const {
  const size_t at = PresetOffset(kind);
  return static_cast<int16_t>(uint32_t{m_record.U8(at + 1)} << (m_record.U8(at) % 32));
}
int16_t GnComPlay::GetWBGainG(int) const { return 128; }
int16_t GnComPlay::GetWBGainB(int kind) const {
  const size_t at = PresetOffset(kind);
  return static_cast<int16_t>(uint32_t{m_record.U8(at + 3)} << (m_record.U8(at + 2) % 32));
}

int16_t GnComPlay::GetGamma() const { return MappedCode(m_record.S16(1578), {0, 2, 4}); }
int16_t GnComPlay::GetEnhance() const { return MappedCode(m_record.S16(1580), {0, 4, 6}); }
int16_t GnComPlay::GetGain() const { return MappedCode(m_record.S16(1582), {0, 6, 12}); }
int16_t GnComPlay::GetChroma() const {
  const int16_t code = m_record.S16(1584);
  const int16_t mapped = MappedCode(code, {0, 25, 50, 75, 100, 150, 200});
  return (code >= 0 && code <= 6) ? mapped : code;
}
int16_t GnComPlay::GetKnee() const {
  const int16_t v = m_record.S16(1586);
  return v == -1 ? -1 : (v == 0 ? 0 : 1);
}

int64_t GnComPlay::GetIIGate() const {
  if (!IsIISupported()) return -1;
  static const int64_t kGates[6] = {20, 100, 1000, 10000, 100000, 1000000};
  const uint16_t code = m_record.U16(1630);
  if (code <= 5) return kGates[code];
  const uint16_t v = m_record.U16(1640);
  return ScaleToNanoseconds(v >> 4, v & 0x0F);
}

int64_t GnComPlay::GetIIExposureInterval() const {
  if (!IsIISupported()) return -1;
  const uint16_t v = m_record.U16(194);
  return ScaleToNanoseconds(v >> 4, v & 0x0F);
}

int64_t JdPlay::GetCoded194() const {
  if (!Flag1594()) return -1;
  const uint16_t v = m_record.U16(194);
  return ScaleToNanoseconds(v >> 4, v & 0x0F);
}

int16_t GnComPlay::GetIIGain() const {
  const uint16_t code = m_record.U16(1642);
  if (code <= 10) return static_cast<int16_t>(code * 10);
  return static_cast<int16_t>(m_record.U16(1644));
}

BlockStamp GnComPlay::GetBlockStamp(int16_t block) const {
  return HasEntry(block) ? BlockStamp::Load(m_record, EntryOffset(block) + 32) : BlockStamp{};
}

void GnComPlay::SetBlockStamp(int16_t block, const BlockStamp& stamp) {
  if (HasEntry(block)) stamp.Store(m_record, EntryOffset(block) + 32);
}

void GnComPlay::CutBlock(int16_t block, int32_t delta, const BlockStamp& stamp, int32_t cycle) {
  if (!HasEntry(block)) return;
  for (size_t at : {size_t{4}, size_t{8}, size_t{12}, size_t{16}})
    PutEntryS32(block, at, EntryS32(block, at, 0) - delta);
  SetBlockStamp(block, stamp);
  if (cycle >= 2) {
    const int64_t c = EntryU16(block, 28);
    m_record.PutU16(EntryOffset(block) + 28,
                    static_cast<uint16_t>(detail::FloorMod(c + delta, cycle)));
  }
}

void GnComPlay::ShiftEventBlocks(int32_t delta) {
  for (int16_t b = 1; b < kMaxBlocks; ++b)
    if (IsEventBlock(b)) PutEntryS32(b, 12, EntryFirst(b) + delta);
}

void GnComPlay::ShiftEntry(int16_t block, uint32_t rate, int32_t delta, int32_t cycle, int unit) {
  if (!HasEntry(block)) return;
  for (size_t at : {size_t{4}, size_t{8}, size_t{12}, size_t{16}})
    PutEntryS32(block, at, EntryS32(block, at, 0) + delta);
  SetBlockStamp(block, MoveStampByFrames(GetBlockStamp(block), -int64_t{delta}, rate, unit));
  if (cycle >= 2) {
    const int64_t c = EntryU16(block, 28);
    m_record.PutU16(EntryOffset(block) + 28,
                    static_cast<uint16_t>(detail::FloorMod(c - delta, cycle)));
  }
}

// ---- JdPlay ----

JdPlay::JdPlay(std::span<const uint8_t> section, uint32_t layoutVersion, std::string deviceType)
    : GnComPlay(kRecordSize, section, layoutVersion, std::move(deviceType)) {
  // Presets the camera left empty take their defaults.
  static const struct {
    size_t at;
    uint32_t word;
  } kDefaults[] = {{1600, 0x018D00DD}, {1604, 0x01A800B4}, {1608, 0x01B7009D}};
  for (const auto& d : kDefaults)
    if (m_record.U32(d.at) == 0) m_record.PutU32(d.at, d.word);
}

int16_t JdPlay::GetRecMethod() const {
  if (GetTriggerMode() == 4) return 2;
  if (IsMultiBlock()) return (m_record.U32(188) & 2u) ? 4 : 3;
  for (int16_t b = 1; b < kMaxBlocks; ++b)
    if (IsEventBlock(b)) return 1;
  return 0;
}

void JdPlay::ShiftBlock(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle) {
  ShiftEntry(block, frameRate, delta, cycle, 840);
}

std::string JdPlay::GetFrameRateText() const {
  return Format("%lu", static_cast<unsigned long>(m_record.U32(1572)));
}

bool GnComPlay::EventTimeCorrectionApplies(const BaseGen* gen) const {
  // The block-time arithmetic's test: the recorded exposures stand in for the shutter exactly
  // when the exposure schedule does. A play without an automatic-exposure mode of its own
  // (the F2 family's) never takes them.
  return GetAEMode() && UsesExposureChangeList(m_record, detail::GenRecordOf(gen));
}

BlockStamp GnComPlay::BlockTime(const PlayTextContext& ctx, int16_t block, bool eventCorrection) const {
  const BlockStamp stored = GetBlockStamp(block);
  const bool burst = GetTriggerMode() == 4;
  if (!burst && ctx.frameTimeMode == 0) return stored;
  const SectionRecord& gen = detail::GenRecordOf(ctx.gen);
  const SectionRecord& fsz = detail::FszRecordOf(ctx.fsz);
  BlockStamp out = stored;
  if (ctx.frameTimeMode == 0) {
    ComputeBlockTime(&out, m_record, block, fsz, (EntryU16(block, 30) >> 2) & 1u);
    return out;
  }
  if (eventCorrection && block == 0 && ctx.etime != nullptr &&
      EventTimeCorrectionApplies(ctx.gen)) {
    uint32_t n = 0, d = 0;
    if (ctx.etime->GetExposureAt(ctx.cutOffset, &n, &d)) {
      const ExposurePair pair{static_cast<int32_t>(n), static_cast<int32_t>(d)};
      ComputeBlockTimeNewTiming(&out, m_record, block, gen, fsz, &pair);
      return out;
    }
  }
  ComputeBlockTimeNewTiming(&out, m_record, block, gen, fsz);
  return out;
}

std::string JdPlay::GetBlockTimeText(const PlayTextContext& ctx, int16_t block) const {
  return StampTimeText(BlockTime(ctx, block, true));
}

std::string JdPlay::GetBlockTimeCode(const PlayTextContext& ctx, int16_t block) const {
  return StampTimeCode(BlockTime(ctx, block, true));
}

std::string JdPlay::RangeList(const PlayTextContext& ctx, bool recorded, bool exact) const {
  std::string text = Format("%d", GetBlockCount());
  for (int16_t b = 0; b < GetBlockCount(); ++b) {
    const BlockStamp time = BlockTime(ctx, b, true);
    const std::string code =
        exact ? ExactTimeCode(ComputeExactBlockTime(time)) : StampTimeCode(time);
    const long first = recorded ? GetRecFirstFrame(b) : GetFirstFrame(b);
    const long last = recorded ? GetRecLastFrame(b) : GetLastFrame(b);
    text += Format("/%d %s %ld..%ld", b, code.c_str(), first, last);
  }
  return text;
}

std::string JdPlay::GetBlockInfoText(const PlayTextContext& ctx) const {
  return RangeList(ctx, true, false);
}
std::string JdPlay::GetBlockInfoTextExact(const PlayTextContext& ctx) const {
  return RangeList(ctx, true, true);
}
std::string JdPlay::GetPlayRangeText(const PlayTextContext& ctx) const {
  return RangeList(ctx, false, false);
}
std::string JdPlay::GetPlayRangeTextExact(const PlayTextContext& ctx) const {
  return RangeList(ctx, false, true);
}

std::string JdPlay::GetOffsetRangeText(const PlayTextContext& ctx) const {
  PlayTextContext noEvents = ctx;
  noEvents.etime = nullptr;
  const bool stored = ctx.gen != nullptr && ctx.gen->HasExtendedInfo();
  std::string text = Format("%d", GetBlockCount());
  for (int16_t b = 0; b < GetBlockCount(); ++b) {
    const BlockStamp time = stored ? GetBlockStamp(b) : BlockTime(noEvents, b, false);
    text += Format("/%d %s %ld..%ld", b, StampTimeCode(time).c_str(),
                   static_cast<long>(GetFirstFrame(b)), static_cast<long>(GetLastFrame(b)));
  }
  return text;
}

std::string JdPlay::GetOffsetRangeTextAlt(const PlayTextContext& ctx, int32_t) const {
  return GetOffsetRangeText(ctx);
}

namespace {
// The frame's exposure as numerator / denominator seconds.
void ShutterPair(const BasePlay& play, int32_t* numerator, int32_t* denominator) {
  const int32_t speed = play.GetShutterSpeed();
  int32_t n = 0, d = 1;
  if (speed == -1) {
    n = play.GetShutterNumerator();
    d = play.GetShutterDenominator();
  } else if (speed != 0) {
    n = 1;
    d = speed;
  }
  if (numerator) *numerator = n;
  if (denominator) *denominator = d;
}
}  // namespace

std::string JdPlay::GetFrameTimeShutter(const PlayTextContext& ctx, int16_t block, int32_t frame,
                                        int32_t* numerator, int32_t* denominator) const {
  const int16_t count = GetBlockCount();
  if (block < 0 || block >= count) return {};
  ShutterPair(*this, numerator, denominator);
  if (block == 0 && ctx.etime != nullptr && EventTimeCorrectionApplies(ctx.gen)) {
    uint32_t n = 0, d = 0;
    if (ctx.etime->GetExposureAt(frame - ctx.cutOffset, &n, &d)) {
      if (numerator) *numerator = static_cast<int32_t>(n);
      if (denominator) *denominator = static_cast<int32_t>(d);
    }
  }
  const uint32_t rate = ctx.fsz != nullptr ? ctx.fsz->GetFrameRate() : 0;
  return StampFrameText(MoveStampByFrames(BlockTime(ctx, block, true), frame, rate, 840));
}

std::string JdPlay::GetFrameTimeShutterExact(const PlayTextContext& ctx, int16_t block,
                                             int32_t frame, int32_t* numerator,
                                             int32_t* denominator) const {
  const int16_t count = GetBlockCount();
  if (block < 0 || block >= count) return {};
  // The same time and exposure, printed with microsecond and nanosecond.
  GetFrameTimeShutter(ctx, block, frame, numerator, denominator);
  const uint32_t rate = ctx.fsz != nullptr ? ctx.fsz->GetFrameRate() : 0;
  const BlockStamp time = MoveStampByFrames(BlockTime(ctx, block, true), frame, rate, 840);
  return ExactFrameText(ToExactStamp(time));
}

}  // namespace jd_pkvd_fc
