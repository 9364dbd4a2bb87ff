#include "common/FrameTime.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>

namespace pelmora {
namespace {

// 1e-11 as a single-precision value.
constexpr double kNudge = 9.999999960041972e-12;

double ReadNudged(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  double v = 0;
  if (std::from_chars(begin, end, v).ec != std::errc()) return 0;
  if (v == DBL_MAX || v == -DBL_MAX) return v;
  if (v > 0) return v + kNudge;
  if (v < 0) return v - kNudge;
  return v;
}

TimeOffset EndTime(const SBIITEM& b, int rate) {
  return TimeOffset::AbsoluteSum(b.offsetFromFirst, TimeOffset(rate, b.recEnd - b.recStart, 0));
}

const SBIITEM* FirstValid(const SBILIST& list) {
  for (const SBIITEM& b : list.blocks)
    if (b.IsRangeValid()) return &b;
  return nullptr;
}

const SBIITEM* LastValid(const SBILIST& list) {
  for (auto it = list.blocks.rbegin(); it != list.blocks.rend(); ++it)
    if (it->IsRangeValid()) return &*it;
  return nullptr;
}

int32_t AddClamped(int64_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

}  // namespace

// --- SBILIST members that place frames in time -----------------------------------------

TimeOffset SBILIST::FrameToOffset(int rate, int32_t frame) const {
  for (const SBIITEM& b : blocks) {
    if (b.recStart <= frame && frame <= b.recEnd)
      return TimeOffset::AbsoluteSum(b.offsetFromFirst, TimeOffset(rate, frame - b.recStart, 0));
  }
  return TimeOffset();
}

TimeOffset SBILIST::FrameToBlockOffset(int rate, int number, int32_t frame) const {
  const SBIITEM* b = FindBlock(number);
  if (b && b->recStart <= frame && frame <= b->recEnd) return TimeOffset(rate, frame, 0);
  return TimeOffset();
}

AbsTime SBILIST::GetFrameAbsTime(int rate, int number, int32_t frame, int layout) const {
  const SBIITEM* b = FindBlock(number);
  if (!b) return AbsTime();
  return AbsTime(b->t0Time, rate, frame, layout);
}

int32_t SBILIST::ClampToBlock(int number, int32_t frame) const {
  const SBIITEM* b = FindBlock(number);
  if (!b) return 0;
  return std::max(b->recStart, std::min(frame, b->recEnd));
}

// --- conversions --------------------------------------------------------------------------

double OffsetToSeconds(const TimeOffset& offset) {
  TimeOffset t = offset;
  t.Format(7);
  return ReadNudged(t.text);
}

double FrameToSeconds(int rate, int32_t frame) { return OffsetToSeconds(TimeOffset(rate, frame, 0)); }

double FrameToSecondsTenthMicro(int rate, int32_t frame) {
  if (rate <= 0) return 0;
  return ReadNudged(FormatTimeOffset(rate, frame, 9));
}

double FrameToSecondsInList(const SBILIST& list, int rate, int32_t frame) {
  if (list.kind == SBILIST::kBurst) return OffsetToSeconds(list.FrameToOffset(rate, frame));
  return FrameToSeconds(rate, frame);
}

int32_t SecondsToFrame(const SBILIST& list, int rate, double seconds) {
  if (rate <= 0) {
    if (!(seconds == seconds)) return 0;
    return static_cast<int32_t>(std::clamp(seconds, double{INT32_MIN}, double{INT32_MAX}));
  }
  const TimeOffset d(rate, seconds);
  const SBIITEM* g = FirstValid(list);
  const SBIITEM* l = LastValid(list);
  if (!list.HasBlocks() || list.kind != SBILIST::kBurst || !g) return d.ToCount();

  const TimeOffset lineEnd = EndTime(*l, rate);
  if (d <= g->offsetFromFirst)
    return AddClamped(g->recStart,
                      -int64_t{TimeOffset::AbsoluteDifference(g->offsetFromFirst, d).ToCount()});
  if (lineEnd <= d)
    return AddClamped(l->recEnd, TimeOffset::AbsoluteDifference(d, lineEnd).ToCount());

  TimeOffset prevEnd = EndTime(*g, rate);
  int32_t prevEndFrame = g->recEnd;
  for (const SBIITEM& r : list.blocks) {
    if (!r.IsRangeValid()) continue;
    const TimeOffset rEnd = EndTime(r, rate);
    if (r.offsetFromFirst <= d && d <= rEnd) {
      int32_t f = AddClamped(r.recStart, TimeOffset::AbsoluteDifference(d, r.offsetFromFirst).ToCount());
      return std::min(f, r.recEnd);
    }
    if (prevEnd < d && d < r.offsetFromFirst) {
      // In the gap between two blocks: the nearer block boundary.
      int64_t mean = (prevEnd.ToMicroseconds() + r.offsetFromFirst.ToMicroseconds()) / 2;
      return d.ToMicroseconds() > mean ? r.recStart : prevEndFrame;
    }
    prevEnd = rEnd;
    prevEndFrame = r.recEnd;
  }
  return d.ToCount();
}

// --- texts --------------------------------------------------------------------------------

std::string FormatFrameOffset(const SBILIST& list, int rate, int number, int32_t frame,
                              int layout) {
  TimeOffset o = list.kind == SBILIST::kBurst ? list.FrameToOffset(rate, frame)
                                              : list.FrameToBlockOffset(rate, number, frame);
  o.Format(layout);
  return o.text;
}

void FormatRelativeTime(int rate, const FramePos& pos, const SBILIST& list, std::string& out) {
  TimeOffset o;
  if (list.kind == SBILIST::kMultiTrigger) {
    o = list.FrameToBlockOffset(rate, pos.block, pos.frame);
  } else if (list.kind == SBILIST::kBurst) {
    o = list.FrameToOffset(rate, pos.frame);
  } else {
    out = FormatTimeOffset(rate, pos.frame, 1);
    return;
  }
  o.Format(1);
  out = o.text;
}

bool FormatTriggerTime(const SBILIST& list, int rate, int number, std::string& out, int layout) {
  SBIITEM block;
  if (!list.GetBlockByNumber(number, block)) return false;
  out = list.GetFrameAbsTime(rate, number, block.triggerFrame, layout).text;
  return true;
}

void GetTriggerTime(int rate, const SBILIST& list, const TriggerTimeList& triggers,
                    const SBIITEM& record, int number, AbsTime& time, std::string& text) {
  text = triggers.GetItemText(number, 2);
  if (!text.empty()) {
    triggers.GetItem(number, time);
    return;
  }
  if (list.kind == SBILIST::kBurst) {
    time = record.t0Time;
    text = record.t0Time.Format(2);
  } else {
    time = list.GetFrameAbsTime(rate, number, record.triggerFrame, 2);
    text = time.text;
  }
}

void SBILIST::GetBlockTriggerTime(int rate, const TriggerTimeList& triggers, const SBIITEM& record, int number,
                                  AbsTime& time, std::string& text) const {
  GetTriggerTime(rate, *this, triggers, record, number, time, text);
}

bool GetFirstTriggerTime(int rate, const SBILIST& list, const TriggerTimeList& triggers,
                         AbsTime& time, std::string& text) {
  if (list.blocks.empty()) return false;
  GetTriggerTime(rate, list, triggers, list.blocks.front(), 0, time, text);
  return true;
}

int64_t StretchFrameNumber(int64_t frame, int64_t factor, int64_t limit) {
  if (factor > 0 && frame < 0) return frame * factor;
  if (factor > 0 && frame >= limit) return limit + (frame - limit) * factor;
  return frame;
}

// --- ranges and positions -----------------------------------------------------------------

int GetBlockCountForDisplay(const SBILIST& list) {
  return list.kind == SBILIST::kBurst ? 1 : list.GetCount();
}

bool GetDownloadBounds(const SBILIST& list, int32_t& minStart, int32_t& maxEnd) {
  if (list.kind != SBILIST::kBurst) return false;
  bool found = false;
  for (const SBIITEM& b : list.blocks) {
    if (!b.IsDownloadRangeValid()) continue;
    minStart = found ? std::min(minStart, b.dlStart) : b.dlStart;
    maxEnd = found ? std::max(maxEnd, b.dlEnd) : b.dlEnd;
    found = true;
  }
  return found;
}

bool GetDownloadPositions(const SBILIST& list, FramePos& first, FramePos& last) {
  if (!list.HasBlocks() || list.HasNoRangeBlocks()) return false;
  if (list.kind == SBILIST::kBurst) {
    int32_t lo, hi;
    if (!GetDownloadBounds(list, lo, hi)) return false;
    first.frame = lo;
    last.frame = hi;
    return true;
  }
  const int16_t b = list.GetBlock(list.firstRangeBlock).blockNo;
  first = {b, 0};
  last = {b, -1};
  bool seen = false;
  for (const SBIITEM& r : list.blocks) {
    if (!r.IsDownloadRangeValid()) continue;
    if (!seen) first = {r.blockNo, r.dlStart};
    last = {r.blockNo, r.dlEnd};
    seen = true;
  }
  return true;
}

bool GetRecordedPositions(const SBILIST& list, FramePos& first, FramePos& last) {
  const SBIITEM* g = FirstValid(list);
  const SBIITEM* l = LastValid(list);
  if (!g) return false;
  first = {g->blockNo, g->recStart};
  last = {l->blockNo, l->recEnd};
  return true;
}

bool GetBlockFrameRange(const SBILIST& list, int number, int32_t& start, int32_t& end) {
  if (!list.HasBlocks()) return false;
  if (list.kind == SBILIST::kBurst) return list.GetFrameBounds(start, end);
  if (list.kind == SBILIST::kSingle) {
    start = list.blocks.front().recStart;
    end = list.blocks.front().recEnd;
    return true;
  }
  const SBIITEM* b = list.FindBlock(number);
  if (!b || !b->IsRangeValid()) return false;
  start = b->recStart;
  end = b->recEnd;
  return true;
}

bool GetBlockDownloadRange(const SBILIST& list, int number, int32_t& start, int32_t& end) {
  if (!list.HasBlocks()) return false;
  if (list.kind == SBILIST::kBurst) return GetDownloadBounds(list, start, end);
  if (list.kind == SBILIST::kSingle) {
    start = list.blocks.front().dlStart;
    end = list.blocks.front().dlEnd;
    return true;
  }
  const SBIITEM* b = list.FindBlock(number);
  if (!b || !b->IsDownloadRangeValid()) return false;
  start = b->dlStart;
  end = b->dlEnd;
  return true;
}

}  // namespace pelmora
