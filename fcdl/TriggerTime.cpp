#include "fcdl/TriggerTime.h"

#include <cstring>

#include "jd_pkvd_fc/pkvd/BlockTimeCalc.h"

namespace fcdl {

namespace {

constexpr size_t kBlockTable = 272;
constexpr size_t kEntrySize = 64;

bool HasBlock(int block) { return block >= 0 && block < 16; }
size_t Entry(int block) { return kBlockTable + kEntrySize * static_cast<size_t>(block); }

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct Fraction {
  uint64_t numerator, denominator;
};
constexpr Fraction kTable1[9] = {{0, 0},     {1, 1000},   {1, 2000},   {1, 5000},  {1, 10000},
                                 {1, 20000}, {1, 50000},  {1, 100000}, {1, 200000}};
constexpr Fraction kTable2[6] = {{0, 0}, {1, 1000}, {1, 2000}, {1, 4000}, {1, 10000}, {1, 20000}};

enum class Rule { A0, A1, A2, A3, A4, A5, A6, B0, B1, B2, B3, B4 };

// The shutter of a rule: the recorded index (bit 15: custom numerator and denominator).
struct Shutter {
  uint16_t index;
  uint32_t numerator;
  uint32_t denominator;
};

bool IsOpen(const Shutter& s) { return s.index == 0 || ((s.index & 0x8000) && s.numerator == 0); }

// The two resolutions: ticks and nanoseconds.
struct Ticks {
  static constexpr int64_t kUnit = 840000;
  using Stamp = BlockStamp;
  static void Clear(BlockStamp& s) { s.fraction = 0; }
  static void Add(BlockStamp& s, int64_t units) { jd_pkvd_fc::AddTicks(&s, units); }
  static BlockStamp From(const BlockStamp& s) { return s; }
};
struct Nanoseconds {
  static constexpr int64_t kUnit = 1000000000;
  using Stamp = ExactStamp;
  static void Clear(ExactStamp& s) { s.microsecond = 0, s.nanosecond = 0; }
  static void Add(ExactStamp& s, int64_t units) { DtAddNanoseconds(&s, units); }
  static ExactStamp From(const BlockStamp& s) { return jd_pkvd_fc::ToExactStamp(s); }
};

template <class Res>
void ApplyRule(typename Res::Stamp& out, Rule rule, const SectionRecord& play, int block,
               int64_t R, int m58, int m59, const Shutter& shutter) {
  const size_t entry = Entry(block);
  out = Res::From(BlockStamp::Load(play, entry + 32));
  const uint16_t status = play.U16(entry + 2);
  if (status != 3 && status != 4 && status != 5) return;
  if (R <= 0) return;  // no frame period: the stamp stands
  constexpr int64_t U = Res::kUnit, ms = U / 1000;
  const bool table2 = rule == Rule::A3 || rule == Rule::A4 || rule == Rule::A6 ||
                      rule == Rule::B3 || rule == Rule::B4;
  const bool needsF1 = rule == Rule::A1 || rule == Rule::A4 || rule == Rule::A5 ||
                       rule == Rule::A6 || rule == Rule::B1 || rule == Rule::B4;
  const bool even = table2;
  if (needsF1 && !((play.U16(entry + 30) >> 1) & 1u)) return;

  uint64_t N = 0, D = 0;
  if (shutter.index & 0x8000) {
    N = shutter.numerator;
    D = shutter.denominator;
  } else if (table2 ? shutter.index < 6 : shutter.index < 9) {
    const Fraction f = table2 ? kTable2[shutter.index] : kTable1[shutter.index];
    N = f.numerator;
    D = f.denominator;
  }
  const int64_t P = (U + R / 2) / R;
  int64_t X = (rule == Rule::A3 || rule == Rule::B3) ? 2 * ms : P;
  if (N != 0 && D != 0) X = static_cast<int64_t>((N * static_cast<uint64_t>(U) + D / 2) / D);

  const int64_t c = play.U16(entry + 28);
  int64_t add = 0;
  switch (rule) {
    case Rule::A0:
    case Rule::B0: {
      const int64_t e = (rule == Rule::A0 ? m59 < 2 : R <= 1000) ? 0 : c;
      add = ((e + 1) * U + R / 2) / R - X / 2;
      break;
    }
    case Rule::A1: case Rule::B1: add = ms - c * ms - X / 2; break;
    case Rule::A2: case Rule::B2: add = ms - X / 2; break;
    case Rule::A3: case Rule::B3: add = 2 * ms - X / 2; break;
    case Rule::A4: case Rule::B4: add = 2 * ms - c * 2 * ms - X / 2; break;
    case Rule::A5: add = (m58 - c) * ms - X / 2; break;
    case Rule::A6: add = (m58 - c) * 2 * ms - X / 2; break;
  }
  if (even) out.millisecond = static_cast<uint16_t>(out.millisecond & ~1u);
  Res::Clear(out);
  Res::Add(out, add);
}

Shutter PlayShutter(const SectionRecord& play) {
  return {play.U16(1590), play.U16(1626), play.U32(1632)};
}

// Recordings of one trigger in block mode.
bool BlockModeFlag(const SectionRecord& play) {
  const uint16_t trigger = play.U16(162);
  return play.U16(184) < 2 && (trigger == 4 || (trigger & 0x8000));
}

template <class Res>
void GroupA(typename Res::Stamp& out, const SectionRecord& play, int block,
            const SectionRecord& gen, const SectionRecord& fsz) {
  if (!HasBlock(block)) return;
  Shutter shutter = PlayShutter(play);
  const bool flag = BlockModeFlag(play);
  char device[4];
  for (int i = 0; i < 4; ++i) device[i] = static_cast<char>(gen.U8(80 + static_cast<size_t>(i)));
  const bool t45 = std::memcmp(device, "jdt4", 4) == 0 || std::memcmp(device, "jdt5", 4) == 0;
  const int type = (gen.U16(280) & 0x70) == 0x20 ? 1 : t45 ? 2 : 0;
  const int32_t R = static_cast<int32_t>(fsz.U32(48));
  // The exposures the camera chose: its exposure schedule, kept in the frame-size section
  // and read by the same reader as the recording's block times.
  if (jd_pkvd_fc::UsesExposureChangeList(play, gen)) {
    shutter.numerator = jd_pkvd_fc::SelectExposureNumerator(0, play, block, fsz);
    shutter.index = 0xFFFF;
  }
  const uint32_t flags = play.U32(188);
  const bool open = IsOpen(shutter);
  const bool t20 = !open && ((flags >> 5) & 1u);
  const bool t40 = !open && ((flags >> 6) & 1u);
  const int m58 = fsz.U8(106), m59 = fsz.U8(107);
  Rule rule;
  if (type == 1)
    rule = m58 == 1 ? Rule::A3 : t40 ? Rule::A6 : Rule::A4;
  else if (m59 < 2 && m58 > 1)
    rule = (type == 2 ? t20 : !t40) ? Rule::A1 : Rule::A5;
  else if (m59 >= 2 && flag)
    rule = Rule::A2;
  else
    rule = Rule::A0;
  ApplyRule<Res>(out, rule, play, block, R, m58, m59, shutter);
}

template <class Res>
void GroupB(typename Res::Stamp& out, const SectionRecord& play, int block, int32_t R,
            uint16_t timingWord) {
  if (!HasBlock(block)) return;
  const bool flag = BlockModeFlag(play);
  Rule rule;
  if ((timingWord & 0x70) == 0x20)
    rule = R == 500 ? Rule::B3 : Rule::B4;
  else if (R < 1000)
    rule = Rule::B1;
  else if (R == 1000)
    rule = Rule::B0;
  else
    rule = flag ? Rule::B2 : Rule::B0;
  ApplyRule<Res>(out, rule, play, block, R, 0, 0, PlayShutter(play));
}

}  // namespace

int DtAddNanoseconds(ExactStamp* t, int64_t nanoseconds) {
  if (t == nullptr) return -1;
  const int64_t sub = int64_t{t->millisecond} * 1000000 + int64_t{t->microsecond} * 1000 +
                      t->nanosecond + nanoseconds;
  const int64_t seconds = FloorDiv(sub, 1000000000);
  const int64_t rest = sub - seconds * 1000000000;
  t->millisecond = static_cast<uint16_t>(rest / 1000000);
  t->microsecond = static_cast<uint16_t>(rest / 1000 % 1000);
  t->nanosecond = static_cast<uint16_t>(rest % 1000);
  BlockStamp date;
  date.year = t->year, date.month = t->month, date.day = t->day, date.spare = t->spare;
  date.hour = t->hour, date.minute = t->minute, date.second = t->second;
  jd_pkvd_fc::AddSeconds(&date, &date, seconds);
  t->year = date.year, t->month = date.month, t->day = date.day, t->spare = date.spare;
  t->hour = date.hour, t->minute = date.minute, t->second = date.second;
  return 0;
}

void DtAddFrames(BlockStamp* time, int64_t frames, int32_t rate) {
  if (rate <= 0) return;
  jd_pkvd_fc::AddFramesAtRate(time, frames, static_cast<uint32_t>(rate));
}

void BlockTriggerTime(BlockStamp& out, const SectionRecord& play, int block, int n, int32_t rate,
                      bool flag) {
  if (!HasBlock(block)) return;
  const size_t entry = Entry(block);
  out = BlockStamp::Load(play, entry + 32);
  const int64_t c = play.U16(entry + 28);
  if (flag && n > 1 && n != c + 1) DtAddFrames(&out, n - c - 1, rate);
}

void ExposureTimeA(BlockStamp& out, const SectionRecord& play, int block, const SectionRecord& gen,
                   const SectionRecord& fsz) {
  GroupA<Ticks>(out, play, block, gen, fsz);
}
void ExposureTimeA(ExactStamp& out, const SectionRecord& play, int block, const SectionRecord& gen,
                   const SectionRecord& fsz) {
  GroupA<Nanoseconds>(out, play, block, gen, fsz);
}
void ExposureTimeB(BlockStamp& out, const SectionRecord& play, int block, int32_t rate,
                   uint16_t timingWord) {
  GroupB<Ticks>(out, play, block, rate, timingWord);
}
void ExposureTimeB(ExactStamp& out, const SectionRecord& play, int block, int32_t rate,
                   uint16_t timingWord) {
  GroupB<Nanoseconds>(out, play, block, rate, timingWord);
}

}  // namespace fcdl
