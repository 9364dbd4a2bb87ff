#include "jd_pkvd_fc/pkvd/QvPlay.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "jd_pkvd_fc/pkvd/FrameInfo.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/src/TextFormat.h"

namespace jd_pkvd_fc {

using detail::Format;

QvPlay::QvPlay(std::span<const uint8_t> section, uint32_t layoutVersion, std::string deviceType)
    : BasePlay(layoutVersion), m_record(kRecordSize, section) {
  SetDeviceType(std::move(deviceType));
}

uint32_t QvPlay::GetTag() const { return kTagPLAY; }

int32_t QvPlay::EntryS32(int16_t block, size_t at, int32_t missing) const {
  return HasEntry(block) ? static_cast<int32_t>(m_record.U32(EntryOffset(block) + at)) : missing;
}
uint16_t QvPlay::EntryU16(int16_t block, size_t at) const {
  return HasEntry(block) ? m_record.U16(EntryOffset(block) + at) : 0;
}
void QvPlay::PutEntryS32(int16_t block, size_t at, int32_t value) {
  if (HasEntry(block)) m_record.PutU32(EntryOffset(block) + at, static_cast<uint32_t>(value));
}
void QvPlay::PutEntryRange(int16_t block, int32_t first, int32_t last) {
  PutEntryS32(block, 12, first);
  PutEntryS32(block, 16, last);
}

int16_t QvPlay::GetNumBlocks() const {
  const uint8_t n = m_record.U8(168);
  return n == 0 ? 1 : n;
}

int16_t QvPlay::GetBlockCount() const {
  // The table has 16 entries whatever the stored count says.
  const uint8_t n = m_record.U8(169);
  return static_cast<int16_t>(n == 0 ? 1 : std::min<int>(n, kMaxBlocks));
}

int16_t QvPlay::GetRecordedBlockCount() const {
  int16_t n = 0;
  for (int16_t b = 0; b < kMaxBlocks; ++b)
    if (EntryU16(b, 2) != 0) ++n;
  return n;
}

bool QvPlay::IsKHedSyncMode() const {
  const uint8_t type = m_record.U8(167);
  return type >= 6 && type <= 8;
}

bool QvPlay::IsKHedCutExempt() const {
  const int mode = m_record.U8(1628) & 0x0F;
  return mode >= 1 && mode <= 3;
}

int32_t QvPlay::GetTotalFrames() const {
  int64_t total = 0;
  for (int16_t b = 0; b < GetBlockCount(); ++b)
    total += int64_t{EntryLast(b)} - EntryFirst(b) + 1;
  return static_cast<int32_t>(total);
}

namespace {
// Smallest first and largest last over the entries whose (first, last) pair is not {0, -1}.
template <typename GetPair>
void Extremes(int16_t count, GetPair pair, int32_t& first, int32_t& last) {
  bool any = false;
  first = std::numeric_limits<int32_t>::max();
  last = std::numeric_limits<int32_t>::min();
  for (int16_t b = 0; b < count; ++b) {
    const auto [f, l] = pair(b);
    if (f == 0 && l == -1) continue;
    any = true;
    first = std::min(first, f);
    last = std::max(last, l);
  }
  if (!any) {
    first = 0;
    last = -1;
  }
}
}  // namespace

int32_t QvPlay::GetFirstFrame(int16_t block) const {
  return block < 0 ? SmallestFirst() : EntryFirst(block);
}
int32_t QvPlay::GetLastFrame(int16_t block) const {
  return block < 0 ? LargestLast() : EntryLast(block);
}

int32_t QvPlay::GetRecFirstFrame(int16_t block) const {
  if (block >= 0) return EntryS32(block, 4, 0);
  // Over every entry in use, empty recorded ranges included.
  int32_t first = std::numeric_limits<int32_t>::max();
  for (int16_t b = 0; b < GetBlockCount(); ++b) first = std::min(first, EntryS32(b, 4, 0));
  return first;
}

int32_t QvPlay::GetRecLastFrame(int16_t block) const {
  if (block >= 0) return EntryS32(block, 8, -1);
  int32_t first = 0, last = -1;
  Extremes(GetBlockCount(), [&](int16_t b) {
    return std::pair{EntryS32(b, 4, 0), EntryS32(b, 8, -1)};
  }, first, last);
  return last;
}

int32_t QvPlay::GetPlayFirst(int16_t block) const {
  if (block >= 0) return EntryS32(block, 20, 0);
  int32_t first = 0, last = -1;
  Extremes(GetBlockCount(), [&](int16_t b) {
    return std::pair{EntryS32(b, 20, 0), EntryS32(b, 24, -1)};
  }, first, last);
  return first;
}

int32_t QvPlay::GetPlayLast(int16_t block) const {
  if (block >= 0) return EntryS32(block, 24, -1);
  int32_t first = 0, last = -1;
  Extremes(GetBlockCount(), [&](int16_t b) {
    return std::pair{EntryS32(b, 20, 0), EntryS32(b, 24, -1)};
  }, first, last);
  return last;
}

void QvPlay::SetPlayFirst(int16_t block, int32_t frame) {
  const int16_t count = GetBlockCount();
  auto empty = [&](int16_t b) { return EntryS32(b, 20, 0) == 0 && EntryS32(b, 24, -1) == -1; };
  if (block < 0) {
    for (int16_t b = 0; b < count; ++b) {
      if (empty(b)) continue;
      if (EntryS32(b, 24, -1) < frame) {
        PutEntryS32(b, 20, 0);
        PutEntryS32(b, 24, -1);
      } else if (EntryS32(b, 20, 0) < frame) {
        PutEntryS32(b, 20, frame);
      }
    }
    return;
  }
  for (int16_t b = 0; b < block && b < count; ++b) {
    PutEntryS32(b, 20, 0);
    PutEntryS32(b, 24, -1);
  }
  PutEntryS32(block, 20, frame);
}

void QvPlay::SetPlayLast(int16_t block, int32_t frame) {
  const int16_t count = GetBlockCount();
  auto empty = [&](int16_t b) { return EntryS32(b, 20, 0) == 0 && EntryS32(b, 24, -1) == -1; };
  if (block < 0) {
    for (int16_t b = 0; b < count; ++b) {
      if (empty(b)) continue;
      if (EntryS32(b, 20, 0) > frame) {
        PutEntryS32(b, 20, 0);
        PutEntryS32(b, 24, -1);
      } else if (EntryS32(b, 24, -1) > frame) {
        PutEntryS32(b, 24, frame);
      }
    }
    return;
  }
  for (int16_t b = static_cast<int16_t>(block + 1); b < count; ++b) {
    PutEntryS32(b, 20, 0);
    PutEntryS32(b, 24, -1);
  }
  PutEntryS32(block, 24, frame);
}

BlockStamp QvPlay::GetBlockStamp(int16_t block) const {
  return HasEntry(block) ? BlockStamp::Load(m_record, EntryOffset(block) + 40) : BlockStamp{};
}

void QvPlay::AddToEntry(int16_t block, int32_t delta, bool current) {
  for (size_t at : {size_t{4}, size_t{8}, size_t{12}, size_t{16}, size_t{20}, size_t{24}}) {
    if (!current && (at == 12 || at == 16)) continue;
    PutEntryS32(block, at, EntryS32(block, at, 0) + delta);
  }
}

void QvPlay::ShiftBlock(int16_t block, uint32_t frameRate, int32_t delta, int32_t) {
  if (!HasEntry(block)) return;
  AddToEntry(block, delta, true);
  MoveStampByFrames(GetBlockStamp(block), -int64_t{delta}, frameRate, 1000, true)
      .Store(m_record, EntryOffset(block) + 40);
}

void QvPlay::ShiftBlockPartly(int16_t block, uint32_t frameRate, int32_t delta, int32_t, int32_t) {
  if (!HasEntry(block)) return;
  AddToEntry(block, delta, false);
  MoveStampByFrames(GetBlockStamp(block), -int64_t{delta}, frameRate, 1000, true)
      .Store(m_record, EntryOffset(block) + 40);
}

void QvPlay::ShiftEventBlocks(int32_t delta) {
  for (int16_t b = 1; b < kMaxBlocks; ++b)
    if (IsEventBlock(b)) AddToEntry(b, delta, true);
}

void QvPlay::CutBlock(int16_t block, const BlockStamp& stamp, int32_t delta, int32_t) {
  if (!HasEntry(block)) return;
  AddToEntry(block, -delta, true);
  stamp.Store(m_record, EntryOffset(block) + 40);
}

int32_t QvPlay::GetShutterSpeed() const {
  const int32_t value = static_cast<int32_t>(m_record.U32(1736));
  if (value == -2) return 0;
  if (value < 0) return -1;
  if (value > 0) return value;
  static const int32_t kSpeeds[13] = {0,     100,   250,    500,    1000,   2000,  5000,
                                      10000, 20000, 50000, 100000, 200000, 333000};
  int32_t code = static_cast<int8_t>(m_record.U8(1626));
  if (IsIISupported()) code = -9999;
  if (code >= 0 && code <= 12) return kSpeeds[code];
  return code == -9999 ? -9999 : -1;
}

bool QvPlay::IsTriggerReset() const {
  return ((m_record.U8(1747) >> 2) & 1u) && !IsKHedCutExempt();
}

bool QvPlay::IsVariableFrameRate() const {
  return ((m_record.U8(1747) >> 5) & 1u) && !IsKHedSyncMode();
}

bool QvPlay::IsFrameStraddling() const {
  return ((m_record.U8(1747) >> 4) & 1u) && !IsTriggerReset() && !IsVariableFrameRate();
}

uint8_t QvPlay::GetEffectiveDresMode() const { return IsFrameStraddling() ? 0 : GetDresMode(); }

uint8_t QvPlay::GetExposureCompat() const {
  if (IsFrameStraddling() || IsTriggerReset() || (IsKHedCutExempt() && IsAdvancedEst())) return 0;
  return m_record.U8(171);
}

int16_t QvPlay::GetExpPhase() const {
  switch (GetExposureCompat()) {
    case 0: return GetExpPhaseValue();
    case 1: return static_cast<int16_t>(m_record.U16(1614));
    default: return 0;
  }
}

uint64_t QvPlay::GetHubTimeUs() const {
  return (uint64_t{m_record.U32(1528)} << 32) | m_record.U32(1532);
}

QvPlay::HubTimeOffset QvPlay::GetHubTimeOffset() const {
  const uint64_t us = GetHubTimeUs();
  HubTimeOffset h;
  h.days = us / 86400000000ull;
  h.hours = static_cast<uint32_t>((us / 3600000000ull) % 24);
  h.minutes = static_cast<uint32_t>((us / 60000000ull) % 60);
  h.seconds = static_cast<uint32_t>((us / 1000000ull) % 60);
  h.milliseconds = static_cast<uint32_t>((us / 1000ull) % 1000);
  h.microseconds = static_cast<uint32_t>(us % 1000);
  return h;
}

int16_t QvPlay::GetLiveRotate() const {
  const uint8_t bits = m_record.U8(1746);
  if (bits & 1) return 90;
  if (bits & 2) return 180;
  if (bits & 4) return 270;
  return 0;
}

bool QvPlay::GetInfoWords(int16_t words[9]) const {
  bool any = false;
  for (int i = 0; i < 9; ++i) {
    words[i] = m_record.S16(1674 + 2 * static_cast<size_t>(i));
    any = any || words[i] != 0;
  }
  return any;
}

bool QvPlay::GetInfoBytes(uint8_t bytes[6]) const {
  bool any = false;
  for (int i = 0; i < 6; ++i) {
    bytes[i] = m_record.U8(1712 + static_cast<size_t>(i));
    any = any || bytes[i] != 0;
  }
  return any;
}

std::string QvPlay::GetCameraSyncText() const {
  if (GetESTMode() == 0) return "Internal";
  return IsAdvancedEst() ? "A-EST" : "EST";
}

std::string QvPlay::GetCamHeadDrpPortText() const {
  const int port = m_record.U8(1722);
  switch (GetFrameInfoMode()) {
    case 1: return Format("%d", port);
    case 2: return Format("%d,%d,%d,%d", port, port + 1, port + 2, port + 3);
    default: return {};
  }
}

std::string QvPlay::GetCamHeadTypeText() const {
  switch (GetFrameInfoMode()) {
    case 1: return "Q-HED";
    case 2: return "YS-HED";
    default: return {};
  }
}

std::string QvPlay::GetCamHeadNoText() const { return Format("%d", m_record.U8(1722)); }

std::string QvPlay::GetFrameStraddlingText() const { return IsFrameStraddling() ? "ON" : "OFF"; }

std::string QvPlay::GetVariableFrameRateText() const {
  if (!IsVariableFrameRate()) return "OFF";
  const uint32_t rate = GetRecordRate();
  const uint32_t divisor = m_record.U16(1750);
  return Format("%ldpps,%ld,%dpps", static_cast<long>(rate), static_cast<long>(m_record.U32(1780)),
                static_cast<int>(rate / (divisor + 1)));
}

std::string QvPlay::GetCameraTimeTypeText() const {
  if (GetHubTimeUs() != 0) return "QV-HUB Time";
  if (IsTriggerReset()) return "Trigger Reset";
  if (GetTimeStampStatus() == 1) return "IRIG/K-HUB Time";
  return "Internal Time";
}

const char* QvPlay::GetDresModeText() const {
  static const char* const kTexts[4] = {"OFF", "LOW", "MID", "HIGH"};
  const uint8_t mode = GetEffectiveDresMode();
  return mode <= 3 ? kTexts[mode] : "";
}

std::string QvPlay::GetFrameRateText() const {
  if (m_record.U8(1628) & 0x03) return "EST1";
  return Format("%lu", static_cast<unsigned long>(GetRecordRate()));
}

std::string QvPlay::GetShutterText(uint8_t option, const BaseFsz* fsz) const {
  const bool external = IsKHedCutExempt() && (option == 0 || !GetAEMode());
  return ShutterTextRule(external, fsz, true);
}

std::string QvPlay::GetTriggerTimeText(int16_t block) const {
  const BlockStamp s = GetBlockStamp(block);
  return Format("%02d/%02d/%02d %02d:%02d:%02d.%03d%03d", s.year, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.fraction);
}

std::string QvPlay::GetRecOffsetText(int32_t, int32_t value) const {
  return Format("%+09ld", static_cast<long>(value));
}
std::string QvPlay::GetPlayOffsetText(int32_t, int32_t value) const {
  return Format("%+09ld", static_cast<long>(value));
}
std::string QvPlay::GetEventOffsetText(int32_t, int32_t value) const {
  return Format("%+09ld", static_cast<long>(value));
}

std::string QvPlay::GetEventFrameList() const {
  std::string text;
  for (int16_t b = 1; b < kMaxBlocks; ++b) {
    if (!IsBlockMarked(b)) continue;
    const std::string item = Format("%ld ", static_cast<long>(EntryFirst(b)));
    if (text.size() + item.size() > 1024) break;
    text += item;
  }
  return text;
}

std::string QvPlay::GetEventInfo() const {
  int n = 0;
  std::string items;
  for (int16_t b = 1; b < kMaxBlocks; ++b) {
    if (!IsBlockMarked(b)) continue;
    ++n;
    items += Format("%ld %s/", static_cast<long>(EntryFirst(b)),
                    StampTimeCode(GetBlockStamp(b)).c_str());
  }
  return Format("%d/", n) + items;
}

BlockStamp QvPlay::BlockTime(const PlayTextContext& ctx, int16_t block) const {
  const BlockStamp stored = GetBlockStamp(block);
  if (ctx.frameTimeMode == 0 || !HasEntry(block)) return stored;
  std::unique_ptr<CFrameInfo> info = CreateFrameInfo(*this);
  info->SetFrame(ctx.gen, *this, block, GetFirstFrame(block), ctx.frameTimeMode);
  if (!info->Calculate(true)) return stored;
  return info->GetFrameStamp().ToBlockStamp();
}

std::string QvPlay::GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const {
  const BlockStamp s = BlockTime(ctx, block);
  return Format("%04d/%02d/%02d %02d:%02d:%02d %03d %03d", s.year, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.fraction);
}

std::string QvPlay::ItemText(const BlockTimeCorrection& correction, int16_t block,
                             bool recorded) const {
  BlockStamp s = GetBlockStamp(block);
  if (!correction.Correct(s) || s.year < 1900) return {};
  const long first = recorded ? GetRecFirstFrame(block) : GetPlayFirst(block);
  const long last = recorded ? GetRecLastFrame(block) : GetPlayLast(block);
  return Format("/%d %s %ld..%ld", block, StampTimeCode(s).c_str(), first, last);
}

std::string QvPlay::GetBlockInfoItemText(const BlockTimeCorrection& correction, int16_t block) const {
  return ItemText(correction, block, true);
}

std::string QvPlay::GetPlayRangeItemText(const BlockTimeCorrection& correction, int16_t block) const {
  return ItemText(correction, block, false);
}

std::string QvPlay::GetOffsetRangeText(const PlayTextContext& ctx) const {
  std::string text = Format("%d", GetBlockCount());
  for (int16_t b = 0; b < GetBlockCount(); ++b)
    text += Format("/%d %s %ld..%ld", b, StampTimeCode(BlockTime(ctx, b)).c_str(),
                   static_cast<long>(GetFirstFrame(b)), static_cast<long>(GetLastFrame(b)));
  return text;
}

std::string QvPlay::GetTriggerTimeList() const {
  std::string text = Format("%d", GetBlockCount());
  for (int16_t b = 0; b < GetBlockCount(); ++b)
    text += Format("/%d %s", b, StampTimeCode(GetBlockStamp(b)).c_str());
  return text;
}

std::string QvPlay::GetFrameTimeText(const PlayTextContext& ctx, int16_t block, int32_t frame) const {
  if (!HasEntry(block)) return "__.__.__.______";
  std::unique_ptr<CFrameInfo> info = CreateFrameInfo(*this);
  info->SetFrame(ctx.gen, *this, block, frame, ctx.frameTimeMode);
  if (!info->Calculate(true)) return "__.__.__.______";
  const FrameStamp& s = info->GetFrameStamp();
  return Format("%04d/%02d/%02d %02d:%02d:%02d %03d %03d", s.year, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.microsecond);
}

}  // namespace jd_pkvd_fc
