#include "jd_pkvd_fc/pkvd/TimeStampWord.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/WkTimeCode.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {
namespace {

constexpr const char* kTimeStampWordSource = "PkvdLap";

[[noreturn]] void RaiseStampFault(int line, int code, const char* text) {
  throw ulvo::ulvoException(kTimeStampWordSource, line, code, errno, text);
}

struct ClockPart {
  uint32_t minutes, seconds, milliseconds, microseconds;
};
ClockPart SplitClock(uint32_t v) {
  return {v >> 26, (v >> 20) & 0x3F, (v >> 10) & 0x3FF, v & 0x3FF};
}

// Local midnight of 1 January of `year`; raises the conversion failures.
std::time_t YearStart(int year, int line) {
  if (year < 1900) RaiseStampFault(line, TimeStampRecord::kFail, "E_FAIL");
  ulvo::LocalTime t;
  t.year = year;
  t.month = 1;
  t.day = 1;
  const std::time_t base = ulvo::fromLocalTime(t);
  if (base == static_cast<std::time_t>(-1)) RaiseStampFault(line, TimeStampRecord::kInvalidArg, "E_INVALIDARG");
  return base;
}

void PutCalendar(TimeStampTime& out, std::time_t t) {
  const ulvo::LocalTime l = ulvo::toLocalTime(t);
  out.year = static_cast<uint16_t>(l.year);
  out.month = static_cast<uint8_t>(l.month);
  out.day = static_cast<uint8_t>(l.day);
  out.hour = static_cast<uint8_t>(l.hour);
  out.minute = static_cast<uint8_t>(l.minute);
  out.second = static_cast<uint8_t>(l.second);
}

}  // namespace

uint16_t TimeStampRecord::GetStatusWord() const { return LoadBE16(m_bytes + 12); }
int TimeStampRecord::GetTimeSourceCode() const { return LoadBE16(m_bytes + 20) >> 14; }

TimeStampTime TimeStampRecord::ToFirstTime(int year) const {
  YearStart(year, __LINE__);
  const std::time_t base = YearStart(year == 1970 ? 1971 : year, __LINE__);
  const uint16_t dayPart = LoadBE16(m_bytes + 20);
  int64_t day = (dayPart >> 5) & 0x1FF;
  if (day == 0) day = 1;
  const int64_t hours = dayPart & 0x1F;
  const ClockPart c = SplitClock(LoadBE32(m_bytes + 8));
  int64_t s = int64_t{c.minutes} * 60 + c.seconds;
  if (GetHourLatchAdjust(c.minutes, GetTimeSourceCode()) == -1) s += 3600;

  TimeStampTime out;
  ulvo::LocalTime hour = ulvo::toLocalTime(base + static_cast<std::time_t>(((day - 1) * 24 + hours) * 3600));
  const std::time_t start = ulvo::fromLocalTime(hour);
  if (start == static_cast<std::time_t>(-1)) {
    out.hour = out.minute = out.second = 255;
  } else {
    PutCalendar(out, start + static_cast<std::time_t>(s));
  }
  out.millisecond = static_cast<uint16_t>(c.milliseconds);
  out.microsecond = static_cast<uint16_t>(c.microseconds);
  if (m_wk) out.nanosecond = static_cast<uint16_t>(((LoadLE16(m_bytes + 30) >> 12) & 0xF) * 100);
  return out;
}

TimeStampTime TimeStampRecord::ToSecondTime(int year) const {
  const std::time_t base = YearStart(year, __LINE__);
  const uint16_t dayPart = LoadBE16(m_bytes + 14);
  const int64_t day = (dayPart >> 5) & 0x1FF;
  const int64_t hours = dayPart & 0x1F;
  const ClockPart c = SplitClock(LoadBE32(m_bytes + 16));
  TimeStampTime out;
  PutCalendar(out, base + static_cast<std::time_t>((((day - 1) * 24 + hours) * 60 + c.minutes) * 60 +
                                                   c.seconds));
  out.millisecond = static_cast<uint16_t>(c.milliseconds);
  out.microsecond = static_cast<uint16_t>(c.microseconds);
  if (m_wk) out.nanosecond = static_cast<uint16_t>((LoadLE16(m_bytes + 30) & 0xF) * 100);
  return out;
}

int64_t TimeStampRecord::Fraction(const TimeStampTime& t) const {
  const int64_t us = int64_t{t.millisecond} * 1000 + t.microsecond;
  return m_wk ? us * 1000 + t.nanosecond : us;
}

void TimeStampRecord::GetFrameWindow(const TimeStampTime& t, uint32_t rate, int32_t& lo,
                                     int32_t& hi) const {
  // The period: QV in whole microseconds; WK in nanoseconds from the reciprocal of the rate in
  // extended precision (so 500 frames per second give 1999999 ns), as the cameras' tools do.
  // A rate of 0 has no period and no window.
  if (rate == 0) {
    lo = hi = 0;
    return;
  }
  const int64_t e = m_wk ? static_cast<int64_t>((1.0L / rate) * 1e9L) : int64_t{1000000} / rate;
  const int64_t k = e > 0 ? Fraction(t) / e : 0;
  lo = static_cast<int32_t>(static_cast<uint32_t>(k * e));
  hi = static_cast<int32_t>(static_cast<uint32_t>((k + 1) * e));
  if (lo != 0 && hi < lo) RaiseStampFault(__LINE__, kRange, "illegal range");
}

int GetTimeStampWord(JdIPKVD& reader, int16_t block, int32_t& frame, uint16_t& word) {
  const bool qv = reader.IsLayout30000();
  const bool wk = reader.IsWkFamily();
  if (!qv && !wk) return -1;
  word = 0;
  const BasePlay* play = reader.GetPlay();
  const BaseFsz* fsz = reader.GetFsz();
  if (!play || !fsz) return -1;
  if (qv ? play->IsKHedSyncMode() : play->IsBlockRecording()) frame += play->GetRecFirstFrame(block);

  // The record is copied: the reads of the following frame reuse the reader's buffer.
  const size_t size = reader.GetFrameInfoSize();
  if (reader.HasFrameInfo() <= 0 || size < (wk ? TimeStampRecord::kMinSizeWk : TimeStampRecord::kMinSize))
    return -1;
  const uint8_t* stored = reader.GetFrameInfo(block, frame);
  if (!stored) return -1;
  const std::vector<uint8_t> bytes(stored, stored + size);
  const TimeStampRecord record(bytes.data(), wk);

  int result = 0;
  auto nextRecord = [&]() -> std::vector<uint8_t> {
    const uint8_t* next = reader.GetFrameInfo(block, frame + 1);
    return next ? std::vector<uint8_t>(next, next + size) : std::vector<uint8_t>();
  };
  std::vector<uint8_t> next;
  bool nextRead = false;
  if (int64_t{frame} + 1 > play->GetLastFrame(block)) {
    next = nextRecord();
    nextRead = true;
    if (next.empty()) result = 1;
  }
  word = record.GetStatusWord();

  const uint32_t rate = fsz->GetFrameRate();
  if (play->GetExposureTiming() != 1 || rate >= 1000 || rate == 0) return result;

  int year = 0;
  if (const auto* q = dynamic_cast<const QvPlay*>(play)) year = q->GetBlockStamp(block).year;
  else if (const auto* w = dynamic_cast<const WkBasePlay*>(play)) year = w->GetBlockStamp(block).year;
  int32_t lo = 0, hi = 0;
  record.GetFrameWindow(record.ToFirstTime(year), rate, lo, hi);
  auto inside = [&](const TimeStampRecord& r) {
    const int64_t f = r.Fraction(r.ToSecondTime(year));
    return f > lo && f < hi;
  };
  if (word & 0x100) {
    if (!inside(record)) word = static_cast<uint16_t>(word & ~0x100);
  } else if (result == 0) {
    if (!nextRead) next = nextRecord();
    if (!next.empty()) {
      const TimeStampRecord following(next.data(), wk);
      if ((following.GetStatusWord() & 0x100) && inside(following)) word |= 0x100;
    }
  }
  return result;
}

}  // namespace jd_pkvd_fc
