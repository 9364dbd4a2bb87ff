#include "jd_pkvd_fc/pkvd/FTimeSections.h"

#include <algorithm>
#include <cstdlib>

#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"
#include "jd_pkvd_fc/pkvd/src/TextFormat.h"

namespace jd_pkvd_fc {
namespace {

using detail::FloorDiv;
using detail::FloorMod;

void CheckDate(const FrameTime& t) {
  if (t.year < 1900 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31)
    throw PKVDException(__FILE__, __LINE__, kErrFrameTimeFail, 0, "frame time without a valid date");
}

// The date `days` days after (before) the given one, through the local calendar.
void MoveDate(FrameTime& t, int64_t days) {
  if (days == 0) return;
  detail::CalendarFields cal{t.year, t.month, t.day, 12, 0, 0};
  std::time_t seconds = 0;
  if (!detail::CalendarToTime(cal, seconds) ||
      !detail::TimeToCalendar(seconds + static_cast<std::time_t>(days * 86400), cal))
    throw PKVDException(__FILE__, __LINE__, kErrFrameTimeInvalidArg, 0,
                        "frame time date cannot be converted");
  t.year = static_cast<uint16_t>(cal.year);
  t.month = static_cast<uint8_t>(cal.month);
  t.day = static_cast<uint8_t>(cal.day);
}

// Normalises the five time fields upward and returns the whole days of the hour overflow.
int64_t Normalise(FrameTime& t, int64_t us, int64_t ms, int64_t s, int64_t mi, int64_t h) {
  ms += FloorDiv(us, 1000);
  s += FloorDiv(ms, 1000);
  mi += FloorDiv(s, 60);
  h += FloorDiv(mi, 60);
  t.microsecond = static_cast<uint16_t>(FloorMod(us, 1000));
  t.millisecond = static_cast<uint16_t>(FloorMod(ms, 1000));
  t.second = static_cast<uint8_t>(FloorMod(s, 60));
  t.minute = static_cast<uint8_t>(FloorMod(mi, 60));
  t.hour = static_cast<uint8_t>(FloorMod(h, 24));
  return FloorDiv(h, 24);
}

void TakeDateAndHour(FrameTime& t, const FrameTime& from) {
  t.year = from.year;
  t.month = from.month;
  t.day = from.day;
  t.hour = from.hour;
}

}  // namespace

// ---- FrameTime ----

FrameTime::FrameTime(uint64_t us) {
  minute = static_cast<uint8_t>((us / 60000000u) % 60);
  second = static_cast<uint8_t>((us / 1000000u) % 60);
  millisecond = static_cast<uint16_t>((us / 1000u) % 1000);
  microsecond = static_cast<uint16_t>(us % 1000);
}

FrameTime FrameTime::Add(const FrameTime& d) const {
  CheckDate(*this);
  FrameTime r = *this;
  int64_t days = Normalise(r, int64_t{microsecond} + d.microsecond,
                           int64_t{millisecond} + d.millisecond, int64_t{second} + d.second,
                           int64_t{minute} + d.minute, int64_t{hour} + d.hour);
  if (d.HasDate() && !SameDate(d)) ++days;
  MoveDate(r, days);
  return r;
}

FrameTime FrameTime::Subtract(const FrameTime& d) const {
  CheckDate(*this);
  FrameTime r = *this;
  int64_t days = Normalise(r, int64_t{microsecond} - d.microsecond,
                           int64_t{millisecond} - d.millisecond, int64_t{second} - d.second,
                           int64_t{minute} - d.minute, int64_t{hour} - d.hour);
  if (d.HasDate() && !SameDate(d)) --days;
  MoveDate(r, days);
  return r;
}

FrameTime FrameTime::Midpoint(const FrameTime& e) const {
  CheckDate(*this);
  CheckDate(e);
  const int64_t endHour = int64_t{e.hour} + (SameDate(e) ? 0 : 24);
  int64_t h = int64_t{hour} + endHour;
  int64_t mi = int64_t{minute} + e.minute + (h % 2 ? 60 : 0);
  h /= 2;
  int64_t s = int64_t{second} + e.second + (mi % 2 ? 60 : 0);
  mi /= 2;
  int64_t ms = int64_t{millisecond} + e.millisecond + (s % 2 ? 1000 : 0);
  s /= 2;
  int64_t us = int64_t{microsecond} + e.microsecond + (ms % 2 ? 1000 : 0);
  ms /= 2;
  us /= 2;
  FrameTime r = *this;
  MoveDate(r, Normalise(r, us, ms, s, mi, h));
  return r;
}

std::string FrameTime::ToText() const {
  return detail::Format("%04d/%02d/%02d %02d:%02d:%02d %03d %03d", year, month, day, hour, minute,
                        second, millisecond, microsecond);
}

// ---- ranges ----

void FrameTimeRange::AttachDate(const FrameTime& r) {
  if (begin.second == end.second || !r.HasDate()) {
    // One second for both, or no reference date to move (zeros stay zeros).
    TakeDateAndHour(begin, r);
    TakeDateAndHour(end, r);
  } else if (begin.second == r.second) {
    TakeDateAndHour(begin, r);
    TakeDateAndHour(end, r.Add(FrameTime(1000000u)));
  } else {
    TakeDateAndHour(begin, r.Subtract(FrameTime(1000000u)));
    TakeDateAndHour(end, r);
  }
}

F2FrameTimeRange::F2FrameTimeRange(const uint8_t* p) {
  uint16_t w[6];
  for (int i = 0; i < 6; ++i) w[i] = LoadBE16(p + 2 * i);
  for (FrameTime* t : {&begin, &end}) {
    t->year = 0xFFFF;
    t->month = t->day = t->hour = 255;
  }
  begin.minute = static_cast<uint8_t>((w[0] >> 8) & 0x3F);
  begin.second = static_cast<uint8_t>(w[0] & 0x3F);
  begin.millisecond = w[1] & 0x3FF;
  begin.microsecond = w[2] & 0x3FF;
  end.minute = static_cast<uint8_t>((w[3] >> 8) & 0x3F);
  end.second = static_cast<uint8_t>(w[3] & 0x3F);
  end.millisecond = w[4] & 0x3FF;
  end.microsecond = w[5] & 0x3FF;
}

// ---- BaseFTime ----

BaseFTime::~BaseFTime() = default;
uint32_t BaseFTime::GetFrameRate() const { return 0; }
void BaseFTime::StoreStartFrameTimes(int16_t) {}
FrameTime BaseFTime::GetBlockStartTime(int16_t) const { return FrameTime(); }
void BaseFTime::AddRecords(uint32_t, std::span<const uint8_t>) {}
void BaseFTime::SetRecordCount(uint32_t) {}
void BaseFTime::SetRecordLength(uint32_t) {}
uint32_t BaseFTime::GetHeadLength() const { return 80; }

bool BaseFTime::GetFrameTimes(int16_t block, int32_t frame, FrameTime* begin, FrameTime* middle,
                              FrameTime* end) const {
  const int64_t i = FindRecord(block, frame);
  if (i < 0 || static_cast<uint64_t>(i) >= m_ranges.size()) return false;
  const FrameTimeRange& r = m_ranges[static_cast<size_t>(i)];
  // Records that never received a date (those after the first bound block) give no time.
  auto dated = [](const FrameTime& t) {
    return t.year >= 1900 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31;
  };
  if (!dated(r.begin) || !dated(r.end)) return false;
  const FrameTime mid = r.begin.Midpoint(r.end);
  if (begin) *begin = r.begin;
  if (middle) *middle = mid;
  if (end) *end = r.end;
  return true;
}

void BaseFTime::GetFrameTimeTexts(int16_t block, int32_t frame, std::string* begin,
                                  std::string* middle, std::string* end) const {
  FrameTime b, m, e;
  const bool found = GetFrameTimes(block, frame, &b, &m, &e);
  if (begin) *begin = found ? b.ToText() : std::string();
  if (middle) *middle = found ? m.ToText() : std::string();
  if (end) *end = found ? e.ToText() : std::string();
}

void BaseFTime::BindToPlay(const BasePlay& play) {
  m_blocks.clear();
  const Range<short> blocks = play.GetBlockRange();
  for (int b = blocks.first; b <= blocks.last; ++b) {
    const auto block = static_cast<int16_t>(b);
    m_blocks.emplace(block, Range<long>(play.GetFirstFrame(block), play.GetLastFrame(block)));
  }
}

int64_t BaseFTime::FindRecord(int16_t block, int32_t frame) const {
  const auto found = m_blocks.find(block);
  if (found == m_blocks.end() || found->second.IsEmpty() || found->second.IsOutside(frame))
    return -1;
  int64_t index = 0;
  for (auto it = m_blocks.begin(); it != found; ++it) index += static_cast<int64_t>(it->second.Count());
  return index + (frame - found->second.first);
}

void BaseFTime::AttachDates(int16_t block) {
  if (m_blocks.empty()) return;
  const uint32_t rate = GetFrameRate();
  if (rate == 0) return;  // no frame period: the records keep their fields without date
  const FrameTime start = GetBlockStartTime(block);
  const uint64_t period = 1000000u / rate;
  const Range<long>& first = m_blocks.begin()->second;
  if (first.IsEmpty()) return;
  size_t i = 0;
  for (int64_t c = first.first; c <= first.last && i < m_ranges.size(); ++c, ++i) {
    FrameTime reference;
    if (start.HasDate()) {
      const uint64_t magnitude = static_cast<uint64_t>(c < 0 ? -c : c) * period;
      reference = c >= 0 ? start.Add(FrameTime(magnitude)) : start.Subtract(FrameTime(magnitude));
    }
    m_ranges[i].AttachDate(reference);
  }
}

void BaseFTime::CutFront(int16_t block, int32_t frame) {
  const int64_t i = FindRecord(block, frame);
  if (i < 0 || static_cast<uint64_t>(i) >= m_ranges.size()) return;
  m_ranges.erase(m_ranges.begin(), m_ranges.begin() + static_cast<std::ptrdiff_t>(i));
  m_blocks.erase(m_blocks.begin(), m_blocks.find(block));
  Range<long>& kept = m_blocks.at(block);
  kept = Range<long>(frame, kept.last);
  uint64_t count = 0;
  for (const auto& [b, r] : m_blocks) count += r.Count();
  SetRecordCount(static_cast<uint32_t>(count));
  UpdateRecordLength();
}

void BaseFTime::CutBack(int16_t block, int32_t frame) {
  const int64_t i = FindRecord(block, frame);
  if (i < 0 || static_cast<uint64_t>(i) >= m_ranges.size()) return;
  m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_ranges.end());
  m_blocks.erase(m_blocks.upper_bound(block), m_blocks.end());
  Range<long>& kept = m_blocks.at(block);
  kept = Range<long>(kept.first, frame);
  uint64_t count = 0;
  for (const auto& [b, r] : m_blocks) count += r.Count();
  SetRecordCount(static_cast<uint32_t>(count));
  UpdateRecordLength();
}

// ---- F2FTime ----

F2FTime::F2FTime(std::span<const uint8_t> section) : m_head(kHeadSize, section) {
  if (section.size() < kHeadSize)
    throw PKVDException(__FILE__, __LINE__, kErrRead, static_cast<int>(section.size()),
                        "frame-time section shorter than its head");
  const uint32_t count = GetRecordCount();
  // The count comes from the file: every record it announces must be there.
  if ((section.size() - kHeadSize) / kRecordSize < count)
    throw PKVDException(__FILE__, __LINE__, kErrRead, static_cast<int>(count),
                        "frame-time section holds fewer records than its count");
  AddRecords(count, section.subspan(kHeadSize));
}

uint32_t F2FTime::GetTag() const { return kTagFTIM; }

void F2FTime::UpdateRecordLength() {
  m_head.PutU32(8, static_cast<uint32_t>(kHeadSize + kRecordSize * uint64_t{m_head.U32(64)}));
}

void F2FTime::AddRecords(uint32_t count, std::span<const uint8_t> bytes) {
  const size_t n = std::min<size_t>(count, bytes.size() / kRecordSize);
  m_ranges.reserve(m_ranges.size() + n);
  for (size_t i = 0; i < n; ++i) m_ranges.push_back(F2FrameTimeRange(bytes.data() + kRecordSize * i));
}

void F2FTime::StoreStartFrameTimes(int16_t block) {
  const int64_t i = FindRecord(block, 0);
  if (i < 0 || static_cast<uint64_t>(i) >= m_ranges.size()) return;
  const FrameTimeRange& r = m_ranges[static_cast<size_t>(i)];
  m_head.PutU16(72, r.begin.millisecond);
  m_head.PutU16(74, r.begin.microsecond);
  m_head.PutU16(76, r.end.millisecond);
  m_head.PutU16(78, r.end.microsecond);
}

FrameTime F2FTime::GetBlockStartTime(int16_t block) const {
  const int headSecond = m_head.U8(63);
  int64_t us = 0, ms = 0, s = 0;
  const int64_t i = FindRecord(block, 0);
  if (i >= 0 && static_cast<uint64_t>(i) < m_ranges.size()) {
    const FrameTime& b = m_ranges[static_cast<size_t>(i)].begin;
    const FrameTime& e = m_ranges[static_cast<size_t>(i)].end;
    us = (int64_t{b.microsecond} + e.microsecond) / 2 + ((b.millisecond + e.millisecond) % 2 ? 500 : 0);
    ms = (int64_t{b.millisecond} + e.millisecond) / 2 + ((b.second % 2) != (e.second % 2) ? 500 : 0);
    s = (int64_t{b.second} + e.second) / 2 + ((b.minute + e.minute) % 2 ? 30 : 0);
  } else {
    const int64_t bms = m_head.U16(72), bus = m_head.U16(74);
    const int64_t ems = m_head.U16(76), eus = m_head.U16(78);
    us = (bus + eus) / 2 + ((bms + ems) % 2 ? 500 : 0);
    ms = (bms + ems) / 2;
    s = headSecond;
    if (ems < bms) {
      ms += 500;
      s -= 1;
    }
  }
  ms += us / 1000;
  us %= 1000;
  s += ms / 1000;
  ms %= 1000;

  FrameTime t;
  t.year = m_head.U16(56);
  t.month = m_head.U8(58);
  t.day = m_head.U8(59);
  t.hour = m_head.U8(61);
  t.minute = m_head.U8(62);
  t.second = static_cast<uint8_t>(headSecond);
  if (FloorMod(s, 60) != headSecond) {
    detail::CalendarFields cal{t.year, t.month, t.day, t.hour, t.minute, t.second};
    std::time_t seconds = 0;
    if (!detail::CalendarToTime(cal, seconds) || !detail::TimeToCalendar(seconds - 1, cal))
      return FrameTime();
    t.year = static_cast<uint16_t>(cal.year);
    t.month = static_cast<uint8_t>(cal.month);
    t.day = static_cast<uint8_t>(cal.day);
    t.hour = static_cast<uint8_t>(cal.hour);
    t.minute = static_cast<uint8_t>(cal.minute);
    t.second = static_cast<uint8_t>(cal.second);
  }
  t.millisecond = static_cast<uint16_t>(ms);
  t.microsecond = static_cast<uint16_t>(us);

  const uint32_t rate = GetFrameRate();
  if (rate == 0 || !t.HasDate()) return t;  // nothing to correct by
  const uint64_t period = 1000000u / rate;
  const int64_t d = m_firstDifference;
  return d < 0 ? t.Add(FrameTime(static_cast<uint64_t>(-d) * period))
               : t.Subtract(FrameTime(static_cast<uint64_t>(d) * period));
}

// ---- re-encoding for a cut file ----

std::vector<uint8_t> EncodeFrameTime(std::span<const uint8_t> section, const BasePlay& uncutPlay,
                                     int16_t startBlock, int32_t firstFrame, int16_t endBlock,
                                     int32_t lastFrame) {
  F2FTime ftime(section);
  ftime.BindToPlay(uncutPlay);
  ftime.AttachDates(0);
  ftime.CutFront(startBlock, firstFrame);
  ftime.CutBack(endBlock, lastFrame);
  ftime.StoreStartFrameTimes(0);
  // The section keeps exactly the records that hold kept frames: when the blocks have more
  // frames than the section has records, the count would name records that do not exist, so
  // count and length follow the kept records (and a stored length is never trusted for size).
  const auto& ranges = ftime.GetRanges();
  ftime.SetRecordCount(static_cast<uint32_t>(ranges.size()));
  ftime.UpdateRecordLength();

  const size_t length = F2FTime::kHeadSize + F2FTime::kRecordSize * ranges.size();
  std::vector<uint8_t> out(section.begin(), section.begin() + static_cast<std::ptrdiff_t>(length));
  std::copy_n(ftime.GetHead().Bytes().begin(), F2FTime::kHeadSize, out.begin());
  for (size_t i = 0; i < ranges.size(); ++i) {
    const FrameTimeRange& r = ranges[i];
    uint8_t* p = out.data() + F2FTime::kHeadSize + F2FTime::kRecordSize * i;
    auto put = [&](int word, uint16_t mask, uint16_t value) {
      const uint16_t old = LoadBE16(p + 2 * word);
      StoreBE16(p + 2 * word, static_cast<uint16_t>((old & ~mask) | (value & mask)));
    };
    put(0, 0x3F00, static_cast<uint16_t>(r.begin.minute << 8));
    put(0, 0x003F, r.begin.second);
    put(1, 0x03FF, r.begin.millisecond);
    put(2, 0x03FF, r.begin.microsecond);
    put(3, 0x3F00, static_cast<uint16_t>(r.end.minute << 8));
    put(3, 0x003F, r.end.second);
    put(4, 0x03FF, r.end.millisecond);
    put(5, 0x03FF, r.end.microsecond);
  }
  return out;
}

}  // namespace jd_pkvd_fc
