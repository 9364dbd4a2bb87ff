#include "jd_pkvd_fc/pkvd/WkPlay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/FourCC.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/ShortFormat.h"

namespace jd_pkvd_fc {
namespace {

// Block entry fields.
constexpr size_t kStampCount = 2;
constexpr size_t kRecFirst = 4;
constexpr size_t kCurFirst = 12;
constexpr size_t kPlayFirst = 20;
constexpr size_t kFlags = 36;
constexpr size_t kStamp = 40;

constexpr uint16_t kEventBit = 0x0001;
constexpr uint16_t kMarkBit = 0x0008;

bool IsBurstType(uint8_t t) { return t == 6 || t == 7 || t == 8; }

const WkBasePlay::Layout& LayoutV1() {
  static const WkBasePlay::Layout l{364, 752, 1116, 1372, 1376, 1384, 2536, 2728, 2730,
                                    2732, 2924, 2926, 2928, 16};
  return l;
}
const WkBasePlay::Layout& LayoutV2() {
  static const WkBasePlay::Layout l{364, 240, 604, 860, 864, 872, 5480, 6248, 6250,
                                    6252, 7020, 7022, 7024, 64};
  return l;
}

using detail::ShortFormat;

}  // namespace

// ---- lookup table ----

BaseLutData::~BaseLutData() = default;

WkLutDat::WkLutDat(std::span<const uint8_t> section, uint32_t layoutVersion)
    : BaseLutData(layoutVersion), m_record(kRecordSize, 0) {
  std::copy_n(section.begin(), std::min(section.size(), kRecordSize), m_record.begin());
}

uint32_t WkLutDat::GetTag() const { return Fcc(" LUT"); }

bool WkLutDat::CopyTable(uint16_t* destination, int16_t count) const {
  if (count > kEntries) return false;
  if (count <= 0) return true;
  for (int i = 0; i < count; ++i) destination[i] = LoadBE16(m_record.data() + 64 + 2 * i);
  return true;
}

// ---- construction ----

WkBasePlay::WkBasePlay(const Layout& layout, size_t recordSize, std::span<const uint8_t> section,
                       uint32_t layoutVersion)
    : BasePlay(layoutVersion), m_layout(layout), m_record(recordSize, 0) {
  std::copy_n(section.begin(), std::min(section.size(), recordSize), m_record.begin());
}

WkBasePlay::~WkBasePlay() = default;

WkPlayV1::WkPlayV1(std::span<const uint8_t> section, uint32_t layoutVersion)
    : WkBasePlay(LayoutV1(), kRecordSize, section, layoutVersion) {}
WkPlayV2::WkPlayV2(std::span<const uint8_t> section, uint32_t layoutVersion)
    : WkBasePlay(LayoutV2(), kRecordSize, section, layoutVersion) {}

std::unique_ptr<WkBasePlay> MakeWkPlay(std::span<const uint8_t> section, uint32_t layoutVersion) {
  if (layoutVersion == 0x50001) return std::make_unique<WkPlayV2>(section, layoutVersion);
  return std::make_unique<WkPlayV1>(section, layoutVersion);
}

// ---- raw access ----

uint8_t WkBasePlay::R8(size_t o) const { return o < m_record.size() ? m_record[o] : 0; }
uint16_t WkBasePlay::R16(size_t o) const {
  return o + 2 <= m_record.size() ? LoadBE16(m_record.data() + o) : 0;
}
uint32_t WkBasePlay::R32(size_t o) const {
  return o + 4 <= m_record.size() ? LoadBE32(m_record.data() + o) : 0;
}
void WkBasePlay::Copy(size_t offset, size_t length, uint8_t* out) const {
  std::memcpy(out, m_record.data() + offset, length);
}

uint64_t WkBasePlay::GetSceneRecord() const { return LoadBE64(m_record.data() + 144); }
uint64_t WkBasePlay::GetRecord152() const { return LoadBE64(m_record.data() + 152); }
uint16_t WkBasePlay::GetCameraBits() const { return R16(160); }
uint16_t WkBasePlay::GetCameraNumberRaw() const { return R16(162); }
uint16_t WkBasePlay::GetSensorTemperatureRaw() const { return R16(164); }
uint8_t WkBasePlay::GetByte166() const { return R8(166); }
uint8_t WkBasePlay::GetRecordType() const { return R8(167); }
uint8_t WkBasePlay::GetNumBlocksRaw() const { return R8(168); }
uint8_t WkBasePlay::GetBlockCountRaw() const { return R8(169); }
uint8_t WkBasePlay::GetTriggerModeRaw() const { return R8(170); }
uint8_t WkBasePlay::GetExposureCompatRaw() const { return R8(171); }
uint32_t WkBasePlay::GetAEBytes() const { return R32(172); }
uint32_t WkBasePlay::GetTriggerValueRaw() const { return R32(176); }
void WkBasePlay::GetBytes180(uint8_t out[28]) const { Copy(180, 28, out); }
uint64_t WkBasePlay::GetBytes208() const { return LoadBE64(m_record.data() + 208); }
uint32_t WkBasePlay::GetWord216() const { return R32(216); }
uint32_t WkBasePlay::GetWord220() const { return R32(220); }
uint32_t WkBasePlay::GetWord224() const { return R32(224); }
uint32_t WkBasePlay::GetWord228() const { return R32(228); }
uint8_t WkBasePlay::GetByte232() const { return R8(232); }
uint8_t WkBasePlay::GetByte233() const { return R8(233); }
void WkBasePlay::GetBytes236(uint8_t out[128]) const { Copy(236, 128, out); }
uint32_t WkBasePlay::GetWordTableEntry(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= m_layout.wordTableBytes / 4) return 0;
  return R32(m_layout.wordTable + 4 * static_cast<size_t>(i));
}
void WkBasePlay::GetCommentRaw(uint8_t out[256]) const { Copy(m_layout.comment, 256, out); }
uint32_t WkBasePlay::GetModeFlags() const { return R32(m_layout.modeFlags); }
uint64_t WkBasePlay::GetHubTimeOffset() const {
  return LoadBE64(m_record.data() + m_layout.hubOffset);
}
uint8_t* WkBasePlay::GetBlockEntryForWrite(int block) {
  if (!ValidBlock(block)) return nullptr;
  return m_record.data() + m_layout.blockTable + kBlockEntrySize * static_cast<size_t>(block);
}
const uint8_t* WkBasePlay::GetBlockEntry(int block) const {
  if (!ValidBlock(block)) return nullptr;
  return m_record.data() + m_layout.blockTable + kBlockEntrySize * static_cast<size_t>(block);
}
int16_t WkBasePlay::GetChannelACount() const { return static_cast<int16_t>(R16(m_layout.channelACount)); }
uint8_t WkBasePlay::GetChannelANumber() const { return R8(m_layout.channelANumber); }
const uint8_t* WkBasePlay::GetChannelAEntry(int block) const {
  if (!ValidBlock(block)) return nullptr;
  return m_record.data() + m_layout.channelATable + kChannelEntrySize * static_cast<size_t>(block);
}
int16_t WkBasePlay::GetChannelBCount() const { return static_cast<int16_t>(R16(m_layout.channelBCount)); }
uint8_t WkBasePlay::GetChannelBNumber() const { return R8(m_layout.channelBNumber); }
const uint8_t* WkBasePlay::GetChannelBEntry(int block) const {
  if (!ValidBlock(block)) return nullptr;
  return m_record.data() + m_layout.channelBTable + kChannelEntrySize * static_cast<size_t>(block);
}
void WkBasePlay::GetHeader(uint8_t out[32]) const { Copy(0, 32, out); }
void WkBasePlay::GetWords32(uint8_t out[16]) const { Copy(32, 16, out); }
void WkBasePlay::GetBytes48(uint8_t out[96]) const { Copy(48, 96, out); }
std::span<const uint8_t> WkBasePlay::GetConditionBlock() const {
  return std::span<const uint8_t>(m_record).subspan(m_layout.condition, kConditionSize);
}
void WkBasePlay::GetRecord428(uint8_t out[20]) const { Copy(428, 20, out); }
void WkBasePlay::GetRecord448(uint8_t out[20]) const { Copy(448, 20, out); }

// ---- blocks ----

int32_t WkBasePlay::EntryS32(int block, size_t field, int32_t fallback) const {
  const uint8_t* e = GetBlockEntry(block);
  return e ? static_cast<int32_t>(LoadBE32(e + field)) : fallback;
}
void WkBasePlay::PutEntryS32(int block, size_t field, int32_t value) {
  if (uint8_t* e = GetBlockEntryForWrite(block)) StoreBE32(e + field, static_cast<uint32_t>(value));
}
uint16_t WkBasePlay::BlockFlags(int block) const {
  const uint8_t* e = GetBlockEntry(block);
  return e ? LoadBE16(e + kFlags) : 0;
}
bool WkBasePlay::PairSet(int block, size_t field) const {
  return EntryS32(block, field, 0) != 0 || EntryS32(block, field + 4, -1) != -1;
}

int32_t WkBasePlay::FirstOf(int16_t block, size_t field, bool onlySetBlocks) const {
  if (block >= 0) return EntryS32(block, field, 0);
  bool any = false;
  int32_t best = std::numeric_limits<int32_t>::max();
  for (int b = 0; b < GetBlockCount(); ++b) {
    if (onlySetBlocks && !PairSet(b, field)) continue;
    any = true;
    best = std::min(best, EntryS32(b, field, 0));
  }
  return any ? best : 0;
}

int32_t WkBasePlay::LastOf(int16_t block, size_t field, bool onlySetBlocks) const {
  if (block >= 0) return EntryS32(block, field + 4, -1);
  bool any = false;
  int32_t best = std::numeric_limits<int32_t>::min();
  for (int b = 0; b < GetBlockCount(); ++b) {
    if (onlySetBlocks && !PairSet(b, field)) continue;
    any = true;
    best = std::max(best, EntryS32(b, field + 4, -1));
  }
  return any ? best : -1;
}

void WkBasePlay::SetFirstRule(int16_t block, size_t field, int32_t v) {
  const int n = GetBlockCount();
  if (block < 0) {
    for (int b = 0; b < n; ++b) {
      if (!PairSet(b, field)) continue;
      if (v > EntryS32(b, field + 4, -1)) {
        PutEntryS32(b, field, 0);
        PutEntryS32(b, field + 4, -1);
      } else if (v >= EntryS32(b, field, 0)) {
        PutEntryS32(b, field, v);
      }
    }
    return;
  }
  for (int b = 0; b < block && b < m_layout.maxBlocks; ++b) {
    PutEntryS32(b, field, 0);
    PutEntryS32(b, field + 4, -1);
  }
  PutEntryS32(block, field, v);
}

void WkBasePlay::SetLastRule(int16_t block, size_t field, int32_t v) {
  const int n = GetBlockCount();
  if (block < 0) {
    for (int b = 0; b < n; ++b) {
      if (!PairSet(b, field)) continue;
      if (v < EntryS32(b, field, 0)) {
        PutEntryS32(b, field, 0);
        PutEntryS32(b, field + 4, -1);
      } else if (EntryS32(b, field + 4, -1) >= v) {
        PutEntryS32(b, field + 4, v);
      }
    }
    return;
  }
  for (int b = block + 1; b < n; ++b) {
    PutEntryS32(b, field, 0);
    PutEntryS32(b, field + 4, -1);
  }
  PutEntryS32(block, field + 4, v);
}

int32_t WkBasePlay::GetFirstFrame(int16_t block) const { return FirstOf(block, kCurFirst, true); }
int32_t WkBasePlay::GetLastFrame(int16_t block) const { return LastOf(block, kCurFirst, true); }
void WkBasePlay::SetFirstFrame(int16_t block, int32_t frame) { SetFirstRule(block, kCurFirst, frame); }
void WkBasePlay::SetLastFrame(int16_t block, int32_t frame) { SetLastRule(block, kCurFirst, frame); }
int32_t WkBasePlay::GetRecFirstFrame(int16_t block) const { return FirstOf(block, kRecFirst, false); }
int32_t WkBasePlay::GetRecLastFrame(int16_t block) const { return LastOf(block, kRecFirst, true); }
int32_t WkBasePlay::GetPlayFirst(int16_t block) const { return FirstOf(block, kPlayFirst, false); }
int32_t WkBasePlay::GetPlayLast(int16_t block) const { return LastOf(block, kPlayFirst, true); }
void WkBasePlay::SetRecFirstFrame(int16_t block, int32_t frame) { PutEntryS32(block, kRecFirst, frame); }
void WkBasePlay::SetRecLastFrame(int16_t block, int32_t frame) { PutEntryS32(block, kRecFirst + 4, frame); }
void WkBasePlay::SetPlayFirst(int16_t block, int32_t frame) { SetFirstRule(block, kPlayFirst, frame); }
void WkBasePlay::SetPlayLast(int16_t block, int32_t frame) { SetLastRule(block, kPlayFirst, frame); }

Range<short> WkBasePlay::GetBlockRange() const {
  const int n = GetBlockCount();
  int first = 0;
  while (first < n && !PairSet(first, kPlayFirst)) ++first;
  if (first >= n) return Range<short>(0, 0);
  int last = first;
  while (last + 1 < n && PairSet(last + 1, kPlayFirst)) ++last;
  return Range<short>(static_cast<short>(first), static_cast<short>(last));
}

Range<long> WkBasePlay::GetPlayRange(int16_t block) const {
  const int32_t first = GetPlayFirst(block), last = GetPlayLast(block);
  if (last < first) return Range<long>();
  return Range<long>(first, last);
}

int32_t WkBasePlay::GetTotalFrames() const {
  int64_t total = 0;
  for (int b = 0; b < GetBlockCount(); ++b)
    total += int64_t{EntryS32(b, kCurFirst + 4, -1)} - EntryS32(b, kCurFirst, 0) + 1;
  return static_cast<int32_t>(total);
}

int16_t WkBasePlay::GetNumBlocks() const {
  const int n = std::max<int>(GetNumBlocksRaw(), 1);
  return static_cast<int16_t>(std::min(n, m_layout.maxBlocks));
}
int16_t WkBasePlay::GetBlockCount() const {
  const int n = std::max<int>(GetBlockCountRaw(), 1);
  return static_cast<int16_t>(std::min(n, m_layout.maxBlocks));
}
bool WkBasePlay::IsMultiBlock() const { return GetBlockCount() > 1; }
int16_t WkBasePlay::GetRecordedBlockCount() const {
  int16_t count = 0;
  for (int b = 0; b < m_layout.maxBlocks; ++b)
    if (LoadBE16(GetBlockEntry(b) + kStampCount) != 0) ++count;
  return count;
}
bool WkBasePlay::IsBlockMarked(int16_t block) const { return (BlockFlags(block) & kMarkBit) != 0; }

void WkBasePlay::ShiftPairs(int16_t block, int32_t delta, bool current, uint32_t rate) {
  if (!ValidBlock(block)) return;
  const size_t fields[] = {kRecFirst, kRecFirst + 4, kPlayFirst, kPlayFirst + 4};
  for (size_t f : fields) PutEntryS32(block, f, EntryS32(block, f, 0) + delta);
  if (current) {
    PutEntryS32(block, kCurFirst, EntryS32(block, kCurFirst, 0) + delta);
    PutEntryS32(block, kCurFirst + 4, EntryS32(block, kCurFirst + 4, 0) + delta);
  }
  const WkStamp moved = ShiftStampByFrames(GetBlockStamp(block), rate, -int64_t{delta}, m_timeRounding);
  moved.Store(GetBlockEntryForWrite(block) + kStamp);
}

void WkBasePlay::ShiftBlockPartly(int16_t block, uint32_t frameRate, int32_t delta, int32_t,
                                  int32_t) {
  ShiftPairs(block, delta, false, frameRate);
}
void WkBasePlay::ShiftBlock(int16_t block, uint32_t frameRate, int32_t delta, int32_t) {
  ShiftPairs(block, delta, true, frameRate);
}

void WkBasePlay::RebaseBlock(int16_t block, const uint8_t* stampBytes, int32_t delta, int32_t) {
  uint8_t* e = GetBlockEntryForWrite(block);
  if (e == nullptr) return;
  const size_t order[] = {kRecFirst, kRecFirst + 4, kPlayFirst, kPlayFirst + 4, kCurFirst,
                          kCurFirst + 4};
  for (size_t f : order) PutEntryS32(block, f, EntryS32(block, f, 0) - delta);
  std::memcpy(e + kStamp, stampBytes, WkStamp::kSize);
}

WkStamp WkBasePlay::GetBlockStamp(int16_t block) const {
  const uint8_t* e = GetBlockEntry(block);
  return e ? WkStamp::Load(e + kStamp) : WkStamp{};
}

void WkBasePlay::ShiftEventBlocks(int32_t amount) {
  const size_t order[] = {kPlayFirst, kPlayFirst + 4, kCurFirst, kCurFirst + 4, kRecFirst,
                          kRecFirst + 4};
  for (int b = 1; b < m_layout.maxBlocks; ++b) {
    if ((BlockFlags(b) & kEventBit) == 0) continue;
    for (size_t f : order) PutEntryS32(b, f, EntryS32(b, f, 0) + amount);
  }
}

uint16_t WkBasePlay::SetTimeRounding(int digits) {
  const uint16_t v = static_cast<uint16_t>(10 - digits);
  m_timeRounding = v <= 10 ? v : 10;
  return m_timeRounding;
}

// ---- record fields ----

bool WkBasePlay::IsKHedCutExempt() const {
  const int est = GetESTMode();
  return est >= 1 && est <= 3;
}
uint32_t WkBasePlay::GetTag() const { return Fcc("PLAY"); }
uint32_t WkBasePlay::GetRecordLength() const { return R32(8); }
int16_t WkBasePlay::GetRecordRevision() const { return static_cast<int16_t>(R16(12)); }
int32_t WkBasePlay::GetSceneNumber() const { return R16(144); }
std::string WkBasePlay::GetComment() const {
  return std::string(reinterpret_cast<const char*>(m_record.data() + m_layout.comment), 256);
}
int32_t WkBasePlay::GetFrameLength() const { return static_cast<int32_t>(C32(52)); }
int16_t WkBasePlay::GetRecMethod() const { return GetRecordType(); }
int16_t WkBasePlay::GetTriggerMode() const {
  const uint8_t type = GetRecordType();
  if (IsBurstType(type)) return 4;
  if (type == 20) return 5;
  const uint8_t mode = GetTriggerModeRaw();
  return mode <= 5 ? mode : -1;
}
int32_t WkBasePlay::GetTriggerValue() const { return static_cast<int32_t>(R32(176)); }
int16_t WkBasePlay::GetLutSel() const { return C8(185); }

int32_t WkBasePlay::GetShutterSpeed() const {
  const int32_t word = static_cast<int32_t>(C32(200));
  if (word == -2) return 0;
  if (word == -1) return -1;
  if (word == 0) {
    if (IsIISupported() != 0) return -9999;
    static const int32_t table[] = {0,     100,   250,    500,    1000,   2000,  5000,
                                    10000, 20000, 50000, 100000, 200000, 333000};
    const int8_t index = static_cast<int8_t>(C8(90));
    return index >= 0 && index <= 12 ? table[index] : -1;
  }
  return word > 0 ? word : -1;
}
int32_t WkBasePlay::GetShutterNumerator() const { return static_cast<int32_t>(C32(132)); }
int32_t WkBasePlay::GetShutterDenominator() const { return static_cast<int32_t>(C32(128)); }
int32_t WkBasePlay::GetSensorTemperature() const { return static_cast<int16_t>(R16(164)); }
std::string WkBasePlay::GetSyncStatusText() const { return {}; }
int32_t WkBasePlay::GetModelNumber() const { return static_cast<int16_t>(R16(162)); }
bool WkBasePlay::IsKHedSyncMode() const { return IsBurstType(GetRecordType()); }
bool WkBasePlay::IsRecordType20() const { return GetRecordType() == 20; }
bool WkBasePlay::IsBlockRecording() const { return IsKHedSyncMode() || IsRecordType20(); }
int32_t WkBasePlay::GetExposureTiming() const { return GetExposureCompatRaw(); }
bool WkBasePlay::GetAEMode() const { return R8(172) != 0; }
uint8_t WkBasePlay::GetAELevel() const { return R8(174); }
uint8_t WkBasePlay::GetAEArea() const { return R8(173); }
uint8_t WkBasePlay::GetDresMode() const { return C8(93); }
uint8_t WkBasePlay::GetEffectiveDresMode() const {
  return IsFrameStraddling() || IsAEActive() ? 0 : GetDresMode();
}
uint8_t WkBasePlay::GetExposureCompatCode() const { return GetExposureCompatRaw(); }
uint8_t WkBasePlay::GetBBSel() const { return C8(94); }
bool WkBasePlay::GetImageTrigMode() const { return C8(158) != 0; }
uint8_t WkBasePlay::GetImageTrigLevel() const { return C8(159); }
int16_t WkBasePlay::GetLiveRotate() const {
  const uint8_t o = C8(210);
  if (o & 1) return 90;
  if (o & 2) return 180;
  if (o & 4) return 270;
  return 0;
}
int16_t WkBasePlay::GetLiveFlip() const {
  const uint8_t o = C8(210);
  return static_cast<int16_t>(((o >> 4) & 1) + ((o >> 5) & 1) * 2);
}
int16_t WkBasePlay::GetFrameHeaderType() const { return GetCameraBits() & 0xF; }
int16_t WkBasePlay::GetESTMode() const { return C8(92) & 0xF; }
int16_t WkBasePlay::GetEST1Polarity() const { return (C8(92) >> 4) & 1; }
int16_t WkBasePlay::GetEST2Polarity() const { return (C8(92) >> 5) & 1; }
int16_t WkBasePlay::GetWhiteBalance() const {
  const int8_t v = static_cast<int8_t>(C8(84));
  return v >= 0 && v <= 4 ? v : -1;
}

int16_t WkBasePlay::WbGain(int kind, size_t colour) const {
  const int preset = kind == 1 ? 1 : kind == 3 ? 3 : kind == 4 ? 0 : 2;
  const uint16_t g = C16(96 + 8 * static_cast<size_t>(preset) + 2 * colour);
  return static_cast<int16_t>(static_cast<uint16_t>((g & 0xFFu) << ((g >> 8) & 31)));
}
int16_t WkBasePlay::GetWBGainR(int kind) const { return WbGain(kind, 0); }
int16_t WkBasePlay::GetWBGainG(int kind) const { return WbGain(kind, 1); }
int16_t WkBasePlay::GetWBGainB(int kind) const { return WbGain(kind, 2); }

int16_t WkBasePlay::GetGain() const {
  const int8_t v = static_cast<int8_t>(C8(87));
  return v >= 0 && v <= 2 ? static_cast<int16_t>(v * 6) : -1;
}
int16_t WkBasePlay::GetEnhance() const {
  const int8_t v = static_cast<int8_t>(C8(86));
  return v >= 0 && v <= 3 ? static_cast<int16_t>(v * 2) : -1;
}
int16_t WkBasePlay::GetGamma() const {
  const int8_t v = static_cast<int8_t>(C8(85));
  return v >= 0 && v <= 2 ? static_cast<int16_t>(v * 2) : -1;
}
int16_t WkBasePlay::GetKnee() const {
  const int8_t v = static_cast<int8_t>(C8(89));
  return v == -1 ? -1 : (v != 0 ? 1 : 0);
}
int16_t WkBasePlay::GetChroma() const { return C8(88); }
int32_t WkBasePlay::GetAuxFlag() const { return C16(136) & 1; }
uint8_t WkBasePlay::GetAEAreaCode() const { return R8(173); }
uint8_t WkBasePlay::GetAELevelCode() const { return R8(174); }
uint8_t WkBasePlay::GetTimeStampStatus() const { return C8(184); }

bool WkBasePlay::GetInfoWords(int16_t words[9]) const {
  bool any = false;
  for (int i = 0; i < 9; ++i) {
    words[i] = static_cast<int16_t>(C16(i < 8 ? 138 + 2 * static_cast<size_t>(i) : 154));
    any = any || words[i] != 0;
  }
  return any;
}
bool WkBasePlay::GetInfoBytes(uint8_t bytes[6]) const {
  bool any = false;
  for (int i = 0; i < 6; ++i) {
    bytes[i] = C8(256 + 2 * static_cast<size_t>(i));
    any = any || bytes[i] != 0;
  }
  return any;
}
int16_t WkBasePlay::GetExpPhaseValue() const { return static_cast<int16_t>(C16(156)); }
uint8_t WkBasePlay::GetExposureCompat() const {
  if (IsAEst() || IsFrameStraddling() || IsTriggerReset()) return 0;
  return GetExposureCompatRaw();
}
uint8_t WkBasePlay::GetSensorGain() const { return C8(252); }
bool WkBasePlay::GetSensorGainSel() const { return C8(384) != 0; }
int16_t WkBasePlay::GetExpPhase() const {
  const uint8_t compat = GetExposureCompat();
  if (compat == 0) return IsFrameStraddling() || IsTriggerReset() ? 0 : GetExpPhaseValue();
  if (compat == 1) return static_cast<int16_t>(C16(78));
  return 0;
}
bool WkBasePlay::GetLineSync() const { return C8(386) != 0; }

// ---- WK predicates ----

bool WkBasePlay::IsCameraBit14() const { return (GetCameraBits() >> 14) & 1; }
bool WkBasePlay::IsQvcEnabled() const { return (GetCameraBits() >> 15) & 1; }
int16_t WkBasePlay::GetHeadType() const { return (GetCameraBits() >> 4) & 0xF; }
bool WkBasePlay::IsWindowStored() const { return C16(250) & 1; }
bool WkBasePlay::IsWindowBit1() const { return (C16(250) >> 1) & 1; }
bool WkBasePlay::IsWindowBit2() const { return (C16(250) >> 2) & 1; }
uint8_t WkBasePlay::GetConditionByte385() const { return C8(385); }
bool WkBasePlay::IsModeFlag0() const { return GetModeFlags() & 1; }
int16_t WkBasePlay::GetRecMethodCode() const {
  const uint8_t type = GetRecordType();
  if (type == 13) return IsMultiBlock() ? 9 : 3;
  return type;
}

bool WkBasePlay::IsDual() const { return GetRecordType() == 13; }
bool WkBasePlay::IsDualBothChannels() const {
  return IsDual() && GetChannelACount() > 0 && GetChannelBCount() > 0;
}
bool WkBasePlay::IsDualChannelAOnly() const {
  return IsDual() && GetChannelACount() > 0 && GetChannelBCount() == 0;
}
bool WkBasePlay::IsChannelA(int c) const { return GetChannelANumber() == c; }
bool WkBasePlay::IsChannelB(int c) const { return GetChannelBCount() > 0 && GetChannelBNumber() == c; }

bool WkBasePlay::IsAEstCapable() const {
  if ((m_firmware >> 16) == 0 || (m_firmware & 0xFF00u) < 0x0900u) return true;
  return C8(211) & 1;
}
bool WkBasePlay::IsAEst() const {
  const int est = GetESTMode();
  return est >= 1 && est <= 3 && IsAEstCapable();
}
bool WkBasePlay::IsTriggerReset() const {
  if (GetESTMode() != 0 || (GetModeFlags() & 2) != 0) return false;
  switch (GetRecordType()) {
    case 6: case 7: case 8: case 20: case 14: case 15: case 18: case 19: case 13:
      return false;
    default:
      return (C8(211) >> 2) & 1;
  }
}
bool WkBasePlay::IsVariableFrameRate() const {
  const uint8_t type = GetRecordType();
  if (IsBurstType(type) || type == 20 || type == 13) return false;
  return (C8(211) >> 5) & 1;
}
bool WkBasePlay::IsFrameStraddling() const {
  return ((C8(211) >> 4) & 1) && GetRecordType() != 13 && !IsTriggerReset() &&
         !IsVariableFrameRate();
}
bool WkBasePlay::IsAEActive() const { return R8(172) != 0 && !IsFrameStraddling() && !IsAEst(); }

int64_t WkBasePlay::GetTriggerPosition() const {
  const int64_t n = C32(56);
  switch (GetTriggerModeRaw()) {
    case 0: return (n * 5 + 94) / 100;
    case 1: return (n * 50 + 49) / 100;
    case 2: return (n * 95 + 4) / 100;
    default: return static_cast<int32_t>(GetTriggerValueRaw());
  }
}

double WkBasePlay::GetDualRecRate(int c) const {
  if (!IsDual()) return -1.0;
  const uint16_t channel = R16(448 + 2);
  const uint16_t divider = R16(448 + 18);
  if (channel != ((c + 1) & 0xFF) || divider == 0) return -1.0;
  const uint32_t rate = C32(4) / 2;
  return static_cast<double>(rate) / (divider + 1);
}

bool WkBasePlay::HasFrameInfoData(const BaseGen& gen) const {
  if (C8(95) != 1) return false;
  // The second version word of the general record tells the sensor generation.
  uint16_t word = 0;
  if (const auto* wk = dynamic_cast<const WkGen*>(&gen)) word = wk->GetVersionWord(1);
  const int c = (word >> 4) & 0xFF;
  const int64_t a = static_cast<int16_t>(C16(8));
  const int64_t b = static_cast<int16_t>(C16(10));
  if (c <= 3 && a < 320) return false;
  if (c > 3 && a * b < 1280) return false;
  return true;
}

// ---- texts ----

WkStamp WkBasePlay::FrameInfoStampOrStored(const PlayTextContext& ctx, int16_t block) const {
  WkStamp s;
  // Conditions that give no time leave the stored stamp standing rather than a zero date.
  return GetFrameInfoStamp(ctx.gen, block, s) ? s : GetBlockStamp(block);
}

WkStamp WkBasePlay::ShortTextStamp(const PlayTextContext& ctx, int16_t block) const {
  const int16_t mode = GetTriggerMode();
  if (mode == 4 || mode == 5 || ctx.frameTimeMode != 0) return FrameInfoStampOrStored(ctx, block);
  return GetBlockStamp(block);
}

WkStamp WkBasePlay::OffsetRangeStamp(const PlayTextContext& ctx, int16_t block) const {
  if (ctx.gen != nullptr && ctx.gen->HasExtendedInfo()) return GetBlockStamp(block);
  const int16_t mode = GetTriggerMode();
  if (mode == 4 || mode == 5) return FrameInfoStampOrStored(ctx, block);
  if (ctx.frameTimeMode == 0) return GetBlockStamp(block);
  return FrameInfoStampOrStored(ctx, block);
}

std::string WkBasePlay::GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const {
  return WkTimeText(ShortTextStamp(ctx, block));
}
std::string WkBasePlay::GetBlockTimeTextShortNs(const PlayTextContext& ctx, int16_t block) const {
  return WkTimeTextNs(ShortTextStamp(ctx, block));
}

std::string WkBasePlay::OffsetRange(const PlayTextContext& ctx, bool ns) const {
  const int n = GetBlockCount();
  std::string text = ShortFormat("%d", n);
  for (int b = 0; b < n; ++b) text += GetBlockRangeText(ctx, static_cast<int16_t>(b), ns, true);
  return text;
}
std::string WkBasePlay::GetBlockRangeText(const PlayTextContext& ctx, int16_t block, bool ns,
                                          bool saveRange) const {
  const WkStamp s = OffsetRangeStamp(ctx, block);
  const long first = saveRange ? GetPlayFirst(block) : GetRecFirstFrame(block);
  const long last = saveRange ? GetPlayLast(block) : GetRecLastFrame(block);
  return ShortFormat("/%d %s %ld..%ld", static_cast<int>(block),
                     (ns ? WkBlockCodeNs(s) : WkBlockCode(s)).c_str(), first, last);
}
std::pair<int32_t, int32_t> WkBasePlay::GetSaveRange(int16_t block) const {
  const int32_t first = GetSaveFirstFrame(block), last = GetSaveLastFrame(block);
  if (last < first) return {0, -1};
  return {first, last};
}
std::pair<int16_t, int16_t> WkBasePlay::GetSaveBlockSpan() const {
  const int16_t n = GetBlockCount();
  int16_t b = 0;
  while (b < n && GetSaveRange(b).second < GetSaveRange(b).first) ++b;
  if (b == n) return {0, 0};
  int16_t last = b;
  while (last + 1 < n && GetSaveRange(static_cast<int16_t>(last + 1)).second >=
                             GetSaveRange(static_cast<int16_t>(last + 1)).first)
    ++last;
  return {b, last};
}
std::string WkBasePlay::GetOffsetRangeText(const PlayTextContext& ctx) const { return OffsetRange(ctx, false); }
std::string WkBasePlay::GetOffsetRangeTextNs(const PlayTextContext& ctx) const { return OffsetRange(ctx, true); }

std::string WkBasePlay::TriggerList(bool ns) const {
  const int n = GetBlockCount();
  std::string text = ShortFormat("%d", n);
  for (int b = 0; b < n; ++b) {
    const WkStamp s = GetBlockStamp(static_cast<int16_t>(b));
    text += ShortFormat("/%d %s", b, (ns ? WkBlockCodeNs(s) : WkBlockCode(s)).c_str());
  }
  return text;
}
std::string WkBasePlay::GetTriggerTimeList() const { return TriggerList(false); }
std::string WkBasePlay::GetTriggerTimeListNs() const { return TriggerList(true); }

std::string WkBasePlay::GetTriggerTimeText(int16_t block) const {
  const WkStamp s = GetBlockStamp(block);
  return ShortFormat("%02d/%02d/%02d %02d:%02d:%02d.%03d%03d", s.year, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.microsecond);
}
std::string WkBasePlay::GetTriggerTimeTextNs(int16_t block) const {
  const WkStamp s = GetBlockStamp(block);
  return ShortFormat("%02d/%02d/%02d %02d:%02d:%02d.%03d%03d%03d", s.year, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.microsecond, s.nanosecond);
}
std::string WkBasePlay::GetRecOffsetText(int32_t, int32_t v) const { return ShortFormat("%+09ld", static_cast<long>(v)); }
std::string WkBasePlay::GetPlayOffsetText(int32_t, int32_t v) const { return ShortFormat("%+09ld", static_cast<long>(v)); }
std::string WkBasePlay::GetEventOffsetText(int32_t, int32_t v) const { return ShortFormat("%+09ld", static_cast<long>(v)); }

std::string WkBasePlay::GetCameraSyncText() const {
  if (GetESTMode() == 0) return "Internal";
  return IsAEstCapable() ? "A-EST" : "EST";
}
std::string WkBasePlay::GetCamHeadDrpPortText() const {
  const int p = C8(186);
  switch (GetHeadType()) {
    case 1: return ShortFormat("%d", p);
    case 2: return ShortFormat("%d,%d,%d,%d", p, p + 1, p + 2, p + 3);
    default: return {};
  }
}
std::string WkBasePlay::GetCamHeadTypeText() const {
  switch (GetHeadType()) {
    case 1: return "Q-HED";
    case 2: return "YS-HED";
    default: return {};
  }
}
std::string WkBasePlay::GetCamHeadNoText() const { return ShortFormat("%d", C8(186)); }
std::string WkBasePlay::GetFrameStraddlingText() const { return IsFrameStraddling() ? "ON" : "OFF"; }
std::string WkBasePlay::GetVariableFrameRateText() const {
  if (!IsVariableFrameRate()) return "OFF";
  const uint32_t rate = C32(4);
  return ShortFormat("%ldpps,%ld,%dpps", static_cast<long>(rate), static_cast<long>(C32(244)),
                static_cast<int>(rate / (uint32_t{C16(214)} + 1)));
}
std::string WkBasePlay::GetCameraTimeTypeText() const {
  if (GetHubTimeOffset() != 0) return "QV-HUB Time";
  if (IsTriggerReset()) return "Trigger Reset";
  if (GetTimeStampStatus() == 1) return "IRIG/K-HUB Time";
  return "Internal Time";
}
const char* WkBasePlay::GetDresModeText() const {
  WkDresRecord dres;
  ReadWkDresRecord(*this, dres);
  if (dres.words[0] == 0) return "OFF";
  static const char* const names[] = {"OFF", "LOW", "MID", "HIGH", "MORE", "CUSTOM"};
  const uint8_t mode = GetDresMode();
  return mode <= 5 ? names[mode] : "";
}
std::string WkBasePlay::GetFrameRateText() const {
  if ((GetESTMode() & 3) != 0) return "EST1";
  return ShortFormat("%lu", static_cast<unsigned long>(C32(4)));
}
std::string WkBasePlay::GetShutterText(uint8_t option, const BaseFsz* fsz) const {
  if (GetShutterSpeed() == 0 && IsKHedCutExempt() && (option == 0 || !IsAEActive()))
    return ShutterTextRule(true, fsz, true);
  return ShutterTextRule(false, fsz, true);
}

std::string WkBasePlay::EventInfo(bool ns) const {
  std::string items;
  int count = 0;
  for (int b = 1; b < m_layout.maxBlocks; ++b) {
    if ((BlockFlags(b) & kEventBit) == 0) continue;
    ++count;
    const WkStamp s = GetBlockStamp(static_cast<int16_t>(b));
    const long frame = EntryS32(b, kPlayFirst, 0);
    items += ns ? ShortFormat("%ld %s/", frame, WkBlockCodeNs(s).c_str())
                : ShortFormat("%ld %s/", frame, WkBlockCode(s).c_str());
  }
  return ShortFormat("%d/", count) + items;
}
std::string WkBasePlay::GetEventInfo() const { return EventInfo(false); }
std::string WkBasePlay::GetEventInfoNs() const { return EventInfo(true); }
std::string WkBasePlay::GetEventFrameList() const {
  std::string text;
  for (int b = 1; b < m_layout.maxBlocks; ++b)
    if (BlockFlags(b) & kEventBit) text += ShortFormat("%ld ", static_cast<long>(EntryS32(b, kPlayFirst, 0)));
  return text;
}

std::string WkBasePlay::GetWindowPositionText(const BaseFsz& fsz) const {
  long x = 0, y = 0, h = 0;
  bool binning = false;
  if (!IsWindowStored()) {
    const long w = fsz.GetDispWidth();
    h = fsz.GetDispHeight();
    x = 1280 - w / 2;
    y = 960 - h / 2;
  } else {
    const uint8_t mode = C8(366);
    binning = mode & 1;
    if (mode & 2) {
      x = static_cast<int16_t>(C16(296));
      y = static_cast<int16_t>(C16(298));
      h = static_cast<int16_t>(C16(302));
    } else {
      long w = static_cast<int16_t>(C16(300));
      h = static_cast<int16_t>(C16(302));
      const long storedH = h;
      if (binning) {
        w *= 2;
        h *= 2;
      }
      x = 1280 - w / 2;
      y = 960 - h / 2;
      if (binning) h = storedH;
    }
  }
  x -= x % 64;
  y -= y % 8;
  long total = 1920;
  if (binning) {
    x /= 2;
    y /= 2;
    total = 960;
  }
  return ShortFormat("%ld, %ld", x, total - h - y);
}

void ReadWkDresRecord(const WkBasePlay& play, WkDresRecord& out) {
  out = {};
  const std::span<const uint8_t> c = play.GetConditionBlock();
  constexpr size_t kAt = 284;
  if (c.size() < kAt + 12) return;
  for (size_t i = 0; i < 5; ++i) out.words[i] = LoadBE16(c.data() + kAt + 2 * i);
  out.tail[0] = c[kAt + 10];
  out.tail[1] = c[kAt + 11];
}

}  // namespace jd_pkvd_fc
