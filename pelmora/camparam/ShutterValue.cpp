#include "pelmora/camparam/ShutterValue.h"

#include <algorithm>

#include "pelmora/camparam/Conversions.h"
#include "pelmora/camparam/src/ValueText.h"

namespace pelmora {

using namespace camparam_detail;

namespace {
constexpr int32_t kNanoUnit = 1000000000;
}

namespace {
int64_t ScaleRounded(int64_t count, int64_t scale, int32_t frequency) {
  if (frequency == 0) return 0;
  return (count * scale + frequency / 2) / frequency;
}
}  // namespace

int64_t ShutterCountToMicros(int64_t count, int32_t frequency) { return ScaleRounded(count, 1000000, frequency); }
int64_t ShutterCountToNanos(int64_t count, int32_t frequency) { return ScaleRounded(count, 1000000000, frequency); }

int32_t jdShtVal::MicroSeconds() const { return MulMillionDivRound(value, unit); }
int32_t jdShtVal::NanoSeconds() const { return MulBillionDivRound(value, unit); }

void jdShtVal::SetValue(int32_t v) {
  value = v;
  micro = MicroSeconds();
}

void jdShtVal::SetValueAndUnit(int32_t v, int32_t u) {
  value = v;
  unit = u;
  micro = MicroSeconds();
}

void jdShtVal::ParseShutterInfo(std::string_view text, int32_t v, int32_t u) {
  const std::vector<std::string> f = SplitStrict(Trim(text), ' ');
  if (f.empty()) return;
  unit = u > 0 ? u : 1;
  for (size_t i = 1; i < f.size(); ++i) limits[static_cast<int32_t>(i - 1)] = std::max(Decimal(f[i]), 1);
  SetValueAndUnit(v, unit);
  valid = 1;
}

std::string jdShtVal::FormatValue() {
  const int32_t r = CurrentLimit();
  const int32_t b = unit == kNanoUnit ? MulBillionDivRound(r, unit) : MulMillionDivRound(r, unit);
  // The limit and the value in the same base: microseconds, or nanoseconds for that unit.
  const int32_t c = std::min(b, unit == kNanoUnit ? NanoSeconds() : micro);
  value = unit == kNanoUnit ? MulDivBillionRound(c, unit) : MulDivMillionRound(c, unit);
  if (r < value) value = r;
  return std::to_string(value);
}

int32_t jdShtVal::CurrentLimit() { return limits[key]; }

}  // namespace pelmora
