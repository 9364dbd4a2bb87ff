#include "fcdl/InfoTexts.h"

#include <cstdio>

namespace fcdl {

namespace {

std::string Offset(const char* format, int64_t value, int64_t unit) {
  // Magnitudes taken in unsigned arithmetic, so the most negative value has one as well.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char text[64];
  std::snprintf(text, sizeof text, format, value < 0 ? '-' : '+',
                static_cast<unsigned long long>(magnitude / static_cast<uint64_t>(unit)),
                static_cast<unsigned long long>(magnitude % static_cast<uint64_t>(unit)));
  return text;
}

std::string Number(const char* format, int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<long long>(value));
  return text;
}

}  // namespace

std::string FrameNoText(int64_t frame) { return Number("%+lld", frame); }
std::string FrameNoText9(int64_t frame) { return Number("%+09lld", frame); }
std::string NumberText(int64_t value) { return Number("%lld", value); }

std::string DateTimeText(const TimeRecord& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2u/%.2u/%.2u %.2u:%.2u:%.2u.%.3u%.3u", unsigned{t.year} % 100u,
                unsigned{t.month}, unsigned{t.day}, unsigned{t.hour}, unsigned{t.minute},
                unsigned{t.second}, unsigned{t.millisecond}, unsigned{t.microsecond});
  return text;
}

std::string DateTimeText(const BlockDateTime& t) { return DateTimeText(ToTimeRecord(t)); }

std::string TimeOfDayText(const TimeRecord& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2u:%.2u:%.2u.%.3u%.3u", unsigned{t.hour}, unsigned{t.minute},
                unsigned{t.second}, unsigned{t.millisecond}, unsigned{t.microsecond});
  return text;
}

std::string OffsetText4(int64_t micros) { return Offset("%c%.4llu.%.6llu", micros, 1000000); }
std::string OffsetText5(int64_t micros) { return Offset("%c%.5llu.%.6llu", micros, 1000000); }
std::string OffsetText(int64_t micros) { return Offset("%c%llu.%.6llu", micros, 1000000); }
std::string MsOffsetText(int64_t millis) { return Offset("%c%.8llu.%.3llu", millis, 1000); }

TimeRecord ToTimeRecord(const BlockDateTime& t) {
  TimeRecord r;
  r.year = t.year;
  r.month = t.month;
  r.day = t.day;
  r.spare = t.extra;
  r.hour = t.hour;
  r.minute = t.minute;
  r.second = t.second;
  r.millisecond = t.millisecond;
  r.microsecond = t.microsecond;
  return r;
}

}  // namespace fcdl
