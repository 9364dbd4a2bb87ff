#include "pelmora/setdlg/JdShtValTimes.h"

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kJdShtStringMicrosOneDecimal = 1933;  // "%0.1fus"
constexpr int kJdShtStringMicrosWhole = 69;         // "%ldus"

int64_t JdShtScaleRounded(int64_t count, int64_t scale, int32_t frequency) {
  if (frequency == 0) return 0;
  return (count * scale + frequency / 2) / frequency;
}

}  // namespace

int64_t ShutterCountToMicros(int64_t count, int32_t frequency) {
  return JdShtScaleRounded(count, 1000000, frequency);
}

int64_t ShutterCountToNanos(int64_t count, int32_t frequency) {
  return JdShtScaleRounded(count, 1000000000, frequency);
}

int64_t JdShtBaseMicros(const jdShtVal& list) { return ShutterCountToMicros(list.value, list.unit); }

int64_t JdShtBaseNanos(const jdShtVal& list) { return ShutterCountToNanos(list.value, list.unit); }

int32_t JdShtCurrentKeyCount(jdShtVal& list) { return list.limits[list.key]; }

std::string FormatCustomShutterTime(const jdShtVal& list, double micros) {
  if (list.unit == kShutterNanoClock) return FormatText(LoadString(kJdShtStringMicrosOneDecimal).c_str(), micros);
  return FormatText(LoadString(kJdShtStringMicrosWhole).c_str(), static_cast<long>(micros));
}

}  // namespace pelmora
