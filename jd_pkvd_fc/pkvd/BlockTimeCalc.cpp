#include "jd_pkvd_fc/pkvd/BlockTimeCalc.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/pkvd/JdFlags.h"
#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"

namespace jd_pkvd_fc {
namespace {

using detail::FloorDiv;
using detail::FloorMod;

constexpr int16_t kMonthLengthTable[2][13] = {
    {365, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {366, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

struct ShutterRow {
  uint32_t numerator, denominator;
};
constexpr ShutterRow ShutterTableA[9] = {{0, 0},         {1, 1000},    {1, 2000},
                                          {1, 5000},      {1, 10000},   {1, 20000},
                                          {1, 50000},     {1, 100000},  {1, 200000}};
constexpr ShutterRow ShutterTableB[6] = {{0, 0},    {1, 1000},  {1, 2000},
                                          {1, 4000}, {1, 10000}, {1, 20000}};

int LeapRow(int64_t year) { return FloorMod(year, 4) == 0 ? 1 : 0; }

// Block records of the JD play record: 16 entries of 64 bytes from 272.
constexpr size_t kBlockTable = 272;
constexpr size_t kBlockEntry = 64;
constexpr int kBlockEntries = 16;
bool HasBlock(int block) { return block >= 0 && block < kBlockEntries; }
size_t BlockOffset(int block) { return kBlockTable + kBlockEntry * static_cast<size_t>(block); }

uint32_t FrameRate(const SectionRecord& fsz) { return fsz.U32(48); }

}  // namespace

int IsValidDateTime(const BlockStamp* r) {
  if (r == nullptr || r->year == 0 || r->month < 1 || r->month > 12 || r->day == 0) return -1;
  if (r->day > kMonthLengthTable[LeapRow(r->year)][r->month]) return -1;
  if (r->hour >= 24 || r->minute >= 60 || r->second >= 60) return -1;
  return 0;
}

int AddSeconds(BlockStamp* out, const BlockStamp* in, int64_t n) {
  if (out == nullptr || IsValidDateTime(in) != 0) return 0;
  int64_t year = in->year;
  const int row = LeapRow(year);
  int64_t t = in->day - 1;
  for (int m = 1; m < in->month; ++m) t += kMonthLengthTable[row][m];

  int64_t s = in->second + n;
  int64_t carry = FloorDiv(s, 60);
  const int64_t second = FloorMod(s, 60);
  int64_t mi = in->minute + carry;
  carry = FloorDiv(mi, 60);
  const int64_t minute = FloorMod(mi, 60);
  int64_t h = in->hour + carry;
  carry = FloorDiv(h, 24);
  const int64_t hour = FloorMod(h, 24);
  t += carry;

  // Whole four-year cycles first, so a large count does not walk year by year.
  const int64_t cycles = FloorDiv(t, 1461);
  t -= cycles * 1461;
  year += cycles * 4;
  while (t >= kMonthLengthTable[LeapRow(year)][0]) {
    t -= kMonthLengthTable[LeapRow(year)][0];
    ++year;
  }
  while (t < 0) {
    --year;
    t += kMonthLengthTable[LeapRow(year)][0];
  }
  const int r = LeapRow(year);
  int month = 1;
  int64_t dayOfYear = t + 1;
  while (month < 12 && dayOfYear > kMonthLengthTable[r][month]) {
    dayOfYear -= kMonthLengthTable[r][month];
    ++month;
  }
  out->year = static_cast<uint16_t>(year);
  out->month = static_cast<uint8_t>(month);
  out->day = static_cast<uint8_t>(dayOfYear);
  out->spare = 255;
  out->hour = static_cast<uint8_t>(hour);
  out->minute = static_cast<uint8_t>(minute);
  out->second = static_cast<uint8_t>(second);
  return 0;
}

int AddTicks(BlockStamp* record, int64_t ticks) {
  if (record == nullptr) return -1;
  const int64_t tick = record->fraction + ticks;
  const int64_t ms = record->millisecond + FloorDiv(tick, 840);
  record->fraction = static_cast<uint16_t>(FloorMod(tick, 840));
  record->millisecond = static_cast<uint16_t>(FloorMod(ms, 1000));
  AddSeconds(record, record, FloorDiv(ms, 1000));
  return 0;
}

void AddFrames(BlockStamp* record, int64_t frames, const SectionRecord* fsz) {
  if (fsz != nullptr) AddFramesAtRate(record, frames, FrameRate(*fsz));
}

void AddFramesAtRate(BlockStamp* record, int64_t signedFrames, uint32_t rate) {
  if (record == nullptr || rate == 0) return;  // no frame period to add
  const uint64_t r = rate;
  if (signedFrames < 0) {
    // Backwards: the signed tick count with borrows through the calendar. Counts beyond any
    // recording are bounded so the product stays within 64 bits.
    constexpr int64_t kFurthest = int64_t{1} << 40;
    const int64_t frames = std::max(signedFrames, -kFurthest);
    AddTicks(record, frames * 840000 / static_cast<int64_t>(r));
    return;
  }
  const uint64_t frames = static_cast<uint64_t>(signedFrames);
  const uint64_t d = frames * 840000u / r;
  uint32_t tick = record->fraction + static_cast<uint32_t>(d % 840);
  uint32_t ms = record->millisecond;
  if (tick >= 840) {
    tick -= 840;
    ++ms;
  }
  ms += static_cast<uint32_t>((d / 840) % 1000);
  int64_t carry = 0;
  if (ms >= 1000) {
    ms -= 1000;
    carry = 1;
  }
  BlockStamp temp = *record;
  AddSeconds(&temp, record, static_cast<int64_t>(frames / r) + carry);
  record->year = temp.year;
  record->month = temp.month;
  record->day = temp.day;
  record->spare = temp.spare;
  record->hour = temp.hour;
  record->minute = temp.minute;
  record->second = temp.second;
  record->millisecond = static_cast<uint16_t>(ms);
  record->fraction = static_cast<uint16_t>(tick);
}

bool IsShutterOff(int16_t code, int32_t numerator) {
  return code == 0 || (code == -1 && numerator == 0);
}
bool IsShutterFlagA(int16_t code, int32_t numerator, uint32_t flags) {
  return !IsShutterOff(code, numerator) && ((flags >> 5) & 1u);
}
bool IsShutterFlagB(int16_t code, int32_t numerator, uint32_t flags) {
  return !IsShutterOff(code, numerator) && ((flags >> 6) & 1u);
}

int GetExposureClockType(uint16_t clockWord, const char* deviceType) {
  if ((clockWord & 0x70) == 0x20) return 1;
  if (deviceType != nullptr &&
      (std::strncmp(deviceType, "jdk4", 4) == 0 || std::strncmp(deviceType, "jdk5", 4) == 0))
    return 2;
  return 0;
}

bool UsesExposureChangeList(const SectionRecord& play, const SectionRecord& gen) {
  if (!jd_flags::AutoExposureData(gen)) return false;
  if (play.U8(204) == 0) return false;
  if (jd_flags::ExternalSyncOn(gen, play)) return false;
  if (play.U16(184) > 1) return false;
  const uint16_t trigger = play.U16(162);
  return trigger != 4 && !(trigger & 0x8000);
}

uint32_t GetExposureChangeLag(uint32_t rate) {
  if (rate == 0 || rate >= 1000000) return 0;
  return 19000 / (1000000 / rate);
}

uint16_t SelectExposureNumerator(uint32_t extra, const SectionRecord& play, int block,
                                 const SectionRecord& fsz) {
  if (!HasBlock(block)) return 0;
  const uint16_t count = fsz.U16(368);
  const uint16_t start = fsz.U16(370);
  if (count == 0 || start > count) return 0;
  const int64_t p = int64_t{GetExposureChangeLag(FrameRate(fsz))} +
                    static_cast<int32_t>(play.U32(BlockOffset(block) + 44)) + extra;
  auto numerator = [&](int i) { return fsz.U16(372 + 8 * static_cast<size_t>(i)); };
  auto first = [&](int i) {
    return static_cast<int32_t>(fsz.U32(372 + 8 * static_cast<size_t>(i) + 4));
  };
  const bool ring = count >= 8;
  const int steps = ring ? 8 : count;
  int i = ring ? (start % 8) : 0;
  uint16_t answer = numerator(i);
  for (int step = 0; step < steps; ++step) {
    if (p < first(i)) break;
    answer = numerator(i);
    i = (i + 1) % 8;
  }
  return answer;
}

int64_t ScaleToNanoseconds(int64_t value, int digits) {
  if (digits >= 9) return value;
  int64_t scale = 1;
  for (int i = digits; i < 9; ++i) scale *= 10;
  return value * scale;
}

void GetPhasedBlockTime(BlockStamp* out, const SectionRecord& play, int block,
                        const SectionRecord& fsz, bool phaseSwitch) {
  if (out == nullptr || !HasBlock(block)) return;
  *out = BlockStamp::Load(play, BlockOffset(block) + 32);
  const int phaseCount = fsz.U8(107);
  const int phase = play.U16(BlockOffset(block) + 28);
  // A phase at or past the count has no place in the cycle; the date-time stays.
  if (phaseSwitch && phaseCount >= 2 && phase + 1 < phaseCount)
    AddFrames(out, static_cast<uint64_t>(phaseCount - phase - 1), &fsz);
}

void GetExposureTime(BlockStamp* out, const SectionRecord& play, int block,
                     const SectionRecord& gen, const SectionRecord& fsz,
                     const ExposurePair* exposure) {
  if (out == nullptr || !HasBlock(block)) return;
  int16_t code = play.S16(1590);
  int32_t numerator = play.S16(1626);
  uint32_t denominator = play.U32(1632);
  if (exposure != nullptr) {
    numerator = exposure->numerator;
    denominator = static_cast<uint32_t>(exposure->denominator);
    code = -1;
  }
  const uint16_t trigger = play.U16(162);
  const bool phaseSwitch = play.U16(184) < 2 && (trigger == 4 || (trigger & 0x8000));
  char device[5] = {};
  for (int i = 0; i < 4; ++i) device[i] = static_cast<char>(gen.U8(80 + i));
  const int clockType = GetExposureClockType(gen.U16(280), device);
  if (UsesExposureChangeList(play, gen)) {
    numerator = SelectExposureNumerator(0, play, block, fsz);
    code = -1;
  }
  SelectFrameTimeRule(out, play, block, fsz, code, numerator, denominator, phaseSwitch,
                      clockType, play.U32(188));
}

void SelectFrameTimeRule(BlockStamp* out, const SectionRecord& play, int block,
                         const SectionRecord& fsz, int16_t code, int32_t numerator,
                         uint32_t denominator, bool phaseSwitch, int clockType,
                         uint32_t playFlags) {
  const int m = fsz.U8(106);
  const int c = fsz.U8(107);
  int rule;
  if (clockType == 1) {
    rule = m == 1 ? 4 : IsShutterFlagB(code, numerator, playFlags) ? 7 : 5;
  } else if (c < 2) {
    if (m > 1) {
      const bool first = clockType == 2 ? IsShutterFlagA(code, numerator, playFlags)
                                        : !IsShutterFlagB(code, numerator, playFlags);
      rule = first ? 2 : 6;
    } else {
      rule = 1;
    }
  } else {
    rule = phaseSwitch ? 3 : 1;
  }
  ExposureTimeRule(rule, out, play, block, fsz, code, numerator, denominator);
}

void ExposureTimeRule(int rule, BlockStamp* out, const SectionRecord& play, int block,
                      const SectionRecord& fsz, int16_t code, int32_t numerator,
                      uint32_t denominator) {
  if (out == nullptr || !HasBlock(block)) return;
  const size_t entry = BlockOffset(block);
  *out = BlockStamp::Load(play, entry + 32);
  const uint16_t kind = play.U16(entry + 2);
  if (kind != 3 && kind != 4 && kind != 5) return;
  const uint32_t r = FrameRate(fsz);
  if (r == 0) return;  // no frame period: the block date-time stands

  const bool tableB = rule == 4 || rule == 5 || rule == 7;
  uint64_t num = 0, den = 0;
  if (static_cast<uint16_t>(code) & 0x8000) {
    num = static_cast<uint32_t>(numerator);
    den = denominator;
  } else {
    const int rows = tableB ? 6 : 9;
    if (code >= 0 && code < rows) {
      const ShutterRow row = tableB ? ShutterTableB[code] : ShutterTableA[code];
      num = row.numerator;
      den = row.denominator;
    }
  }
  const int64_t period = (840000 + r / 2) / r;
  int64_t x = (rule == 4) ? 1680 : period;
  if (num != 0 && den != 0) x = static_cast<int64_t>((num * 840000 + den / 2) / den);

  const int64_t h = play.U16(entry + 28);
  const bool phaseValid = (play.U16(entry + 30) >> 1) & 1u;
  const int64_t m = fsz.U8(106);
  int64_t add = 0;
  switch (rule) {
    case 1: {
      const int64_t e = fsz.U8(107) < 2 ? 0 : h;
      add = static_cast<int64_t>(((e + 1) * 840000 + r / 2) / r) - x / 2;
      break;
    }
    case 2: add = 840 - h * 840 - x / 2; break;
    case 3: add = 840 - x / 2; break;
    case 4: add = 1680 - x / 2; break;
    case 5: add = 1680 - h * 1680 - x / 2; break;
    case 6: add = (m - h) * 840 - x / 2; break;
    case 7: add = (m - h) * 1680 - x / 2; break;
    default: return;
  }
  const bool needsPhase = rule == 2 || rule == 5 || rule == 6 || rule == 7;
  if (needsPhase && !phaseValid) return;
  if (tableB) out->millisecond = static_cast<uint16_t>(out->millisecond & ~1u);
  out->fraction = 0;
  AddTicks(out, add);
}

}  // namespace jd_pkvd_fc
