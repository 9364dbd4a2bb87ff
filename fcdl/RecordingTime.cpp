#include "fcdl/RecordingTime.h"

namespace fcdl {

namespace {

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int MonthLength(int64_t y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a civil date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<int64_t> CalendarSeconds(const TimeRecord& t) {
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > MonthLength(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t DateTimeDiffMicros(const TimeRecord& a, const TimeRecord& b) {
  const auto sa = CalendarSeconds(a), sb = CalendarSeconds(b);
  if (!sa || !sb) return 0;
  return (*sa - *sb) * 1000000 + (int64_t{a.millisecond} - b.millisecond) * 1000 +
         (int64_t{a.microsecond} - b.microsecond);
}

std::string AbsTimeText(const pelmora::AbsTime& time, int layout) {
  // The shared layouts 1 to 3 are the control's; every other layout is the tenths form.
  return time.Format(layout >= 1 && layout <= 3 ? layout : 0);
}

pelmora::AbsTime ParseRecordingTime(std::string_view date, std::string_view milliseconds,
                                    std::string_view subMilliseconds, int layout, bool microInput) {
  const int shared = layout >= 1 && layout <= 3 ? layout : 0;
  pelmora::AbsTime t(date, milliseconds, subMilliseconds, {}, shared, microInput ? 1 : 0);
  return t;
}

std::optional<int64_t> MicrosToFrames(int64_t t, int32_t rate) {
  switch (rate) {
    case 100: case 250: case 500: case 1000: case 2000: case 4000: case 5000: case 8000:
    case 10000: case 20000: case 40000:
      return FloorDiv(t, 1000000 / rate);
    default: break;
  }
  struct Rounded {
    int32_t rate;
    int64_t factor, divisor;
  };
  static constexpr Rounded kRounded[] = {{3000, 3, 1000}, {6000, 3, 500}, {30000, 3, 100},
                                         {60000, 3, 50},  {7000, 7, 1000}, {70000, 7, 100}};
  for (const Rounded& r : kRounded)
    if (r.rate == rate) {
      const int64_t half = r.divisor / 2;
      return (r.factor * t + (t < 0 ? -half : half)) / r.divisor;
    }
  return std::nullopt;
}

}  // namespace fcdl
