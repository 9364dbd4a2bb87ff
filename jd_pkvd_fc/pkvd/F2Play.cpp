#include "jd_pkvd_fc/pkvd/F2Play.h"

#include "jd_pkvd_fc/pkvd/src/TextFormat.h"

namespace jd_pkvd_fc {

F2Play::F2Play(std::span<const uint8_t> section, uint32_t layoutVersion, std::string deviceType)
    : GnComPlay(kRecordSize, section, layoutVersion, std::move(deviceType)) {}

std::string F2Play::GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const {
  return StampTimeText(BlockTime(ctx, block, false));
}

std::string F2Play::GetBlockTimeCodeShort(const PlayTextContext& ctx, int16_t block) const {
  return StampTimeCode(BlockTime(ctx, block, false));
}

int32_t F2Play::GetShutterNumerator() const {
  return IsQva0() ? static_cast<int32_t>(m_record.U32(1648)) : m_record.S16(1626);
}

int32_t F2Play::GetShutterSpeed() const {
  int16_t code = m_record.S16(1590);
  if (!IsQva0()) return JdShutterSpeed(code);
  static const int32_t kSpeeds[9] = {50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
  if (IsIISupported()) code = -9999;
  if (code >= 0 && code <= 8) return kSpeeds[code];
  return code == -9999 ? -9999 : -1;
}

void F2Play::ShiftBlockPartly(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle,
                              int32_t timeDivisor) {
  ShiftEntry(block, frameRate, delta, cycle, timeDivisor);
}

namespace {
FrameTime ToFrameTime(const BlockStamp& s) {
  FrameTime t;
  t.year = s.year;
  t.month = s.month;
  t.day = s.day;
  t.hour = s.hour;
  t.minute = s.minute;
  t.second = s.second;
  t.millisecond = s.millisecond;
  t.microsecond = s.fraction;
  return t;
}
}  // namespace

bool F2Play::GetFtimFrameTimes(const BaseFTime* ftime, int16_t block, int32_t frame,
                               uint32_t frameRate, int32_t timeMode, FrameTime* begin,
                               FrameTime* middle, FrameTime* end) const {
  bool found = false;
  if (ftime != nullptr) found = ftime->GetFrameTimes(block, frame, begin, middle, end);
  if (timeMode == 0 && HasEntry(block)) {
    const BlockStamp moved = MoveStampByFrames(GetBlockStamp(block), frame, frameRate, 1000, true);
    if (middle) *middle = ToFrameTime(moved);
    found = true;
  }
  return found;
}

void F2Play::GetFtimFrameTimeTexts(const BaseFTime* ftime, int16_t block, int32_t frame,
                                   uint32_t frameRate, int32_t timeMode, std::string* begin,
                                   std::string* middle, std::string* end) const {
  FrameTime b, m, e;
  const bool found = GetFtimFrameTimes(ftime, block, frame, frameRate, timeMode, &b, &m, &e);
  if (begin) *begin = found ? b.ToText() : std::string();
  if (middle) *middle = found ? m.ToText() : std::string();
  if (end) *end = found ? e.ToText() : std::string();
}

std::string F2Play::FtimList(const BaseFTime* ftime, uint32_t frameRate, int32_t timeMode,
                             bool recorded) const {
  std::string text = detail::Format("%d", GetBlockCount());
  for (int16_t b = 0; b < GetBlockCount(); ++b) {
    FrameTime m;
    GetFtimFrameTimes(ftime, b, 0, frameRate, timeMode, nullptr, &m, nullptr);
    const long first = recorded ? GetRecFirstFrame(b) : GetFirstFrame(b);
    const long last = recorded ? GetRecLastFrame(b) : GetLastFrame(b);
    text += detail::Format("/%d %02d%02d%02d%02d%02d%02d %03d %03d %ld..%ld", b, m.year % 100,
                           m.month, m.day, m.hour, m.minute, m.second, m.millisecond,
                           m.microsecond, first, last);
  }
  return text;
}

std::string F2Play::GetFtimBlockInfo(const BaseFTime* ftime, uint32_t frameRate,
                                     int32_t timeMode) const {
  return FtimList(ftime, frameRate, timeMode, true);
}

std::string F2Play::GetFtimPlayRange(const BaseFTime* ftime, uint32_t frameRate,
                                     int32_t timeMode) const {
  return FtimList(ftime, frameRate, timeMode, false);
}

}  // namespace jd_pkvd_fc
