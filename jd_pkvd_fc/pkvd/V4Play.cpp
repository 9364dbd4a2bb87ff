#include "jd_pkvd_fc/pkvd/V4Play.h"

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/src/CalendarSeconds.h"
#include "jd_pkvd_fc/pkvd/src/TextFormat.h"

namespace jd_pkvd_fc {

v4Play::v4Play(std::span<const uint8_t> section, uint32_t layoutVersion, std::string deviceType)
    : BasePlay(layoutVersion), m_record(kRecordSize, section) {
  SetDeviceType(std::move(deviceType));
}

uint32_t v4Play::GetTag() const { return kTagPLAY; }

int32_t v4Play::GetTotalFrames() const {
  return static_cast<int32_t>(int64_t{GetPlayLast(0)} - GetPlayFirst(0) + 1);
}

void v4Play::PutEntryRange(int16_t, int32_t first, int32_t last) {
  PutS32(160, first);
  PutS32(164, last);
}

void v4Play::SetFirstFrame(int16_t block, int32_t frame) {
  SetFirstOverBlocks(block < 0 ? int16_t{-1} : int16_t{0}, frame);
}

void v4Play::SetLastFrame(int16_t block, int32_t frame) {
  SetLastOverBlocks(block < 0 ? int16_t{-1} : int16_t{0}, frame);
}

void v4Play::ShiftBlock(int16_t, uint32_t frameRate, int32_t delta, int32_t) {
  for (size_t at = 152; at <= 172; at += 4) PutS32(at, S32(at) + delta);
  MoveStampByFrames(GetBlockStamp(), -int64_t{delta}, frameRate, 840).Store(m_record, 176);
}

void v4Play::CutBlock(int32_t delta, const BlockStamp& stamp) {
  for (size_t at = 152; at <= 172; at += 4) PutS32(at, S32(at) - delta);
  stamp.Store(m_record, 176);
}

int32_t v4Play::GetShutterSpeed() const {
  static const int32_t kSpeeds[9] = {0, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
  const int8_t code = static_cast<int8_t>(m_record.U8(511));
  return (code >= 0 && code <= 8) ? kSpeeds[code] : -1;
}

int16_t v4Play::GetLiveRotate() const {
  const uint8_t bits = m_record.U8(584);
  if (bits & 1) return 90;
  if (bits & 2) return 180;
  if (bits & 4) return 270;
  return 0;
}

std::string v4Play::GetOffsetRangeText(const PlayTextContext&) const {
  return detail::Format("1/0 %s %ld..%ld", StampTimeCode(GetBlockStamp()).c_str(),
                        static_cast<long>(GetFirstFrame(0)), static_cast<long>(GetLastFrame(0)));
}

std::string v4Play::GetTriggerTimeList() const {
  return "1/0 " + StampTimeCode(GetBlockStamp());
}

std::string v4Play::GetFrameTimeShutterExact(const PlayTextContext& ctx, int16_t, int32_t f,
                                             int32_t* shutter, int32_t* divisor) const {
  int32_t s = 0, d = 1;
  const uint8_t code = m_record.U8(511);
  if (code == 255) {
    s = GetShutterNumerator();
    d = GetShutterDenominator();
  } else if (code != 0) {
    s = GetShutterSpeed();
  }
  if (shutter) *shutter = s;
  if (divisor) *divisor = d;

  const BlockStamp stamp = GetBlockStamp();
  int year = stamp.year, month = stamp.month, day = stamp.day;
  int hour = stamp.hour, minute = stamp.minute, second = stamp.second;
  int millisecond = stamp.millisecond, microsecond = 0;
  const int64_t r = ctx.fsz != nullptr ? ctx.fsz->GetFrameRate() : 0;
  if (f != 0 && r > 0) {
    int64_t n = int64_t{stamp.millisecond} * 1000000 + (f % r) * (1000000000 / r);
    int64_t seconds = f / r;
    if (n >= 1000000000) {
      n -= 1000000000;
      ++seconds;
    } else if (n < 0) {
      n += 1000000000;
      --seconds;
    }
    detail::CalendarFields cal{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
                               stamp.second};
    std::time_t t = 0;
    if (detail::CalendarToTime(cal, t) && detail::TimeToCalendar(t + seconds, cal)) {
      month = cal.month;
      day = cal.day;
      hour = cal.hour;
      minute = cal.minute;
      second = cal.second;
    } else {
      month = day = 0;
      hour = minute = second = 255;
    }
    millisecond = static_cast<int>(n / 1000000);
    microsecond = static_cast<int>((n % 1000000) / 1000);
  }
  return detail::Format("%04d/%02d/%02d %02d:%02d:%02d %03d %03d %03d", year, month, day, hour,
                        minute, second, millisecond, microsecond, 0);
}

}  // namespace jd_pkvd_fc
