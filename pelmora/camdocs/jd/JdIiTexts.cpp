#include "pelmora/camdocs/jd/JdIiTexts.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace pelmora::jdii {

namespace {

// A whole decimal number, an optional sign first, that fits 32 bits.
bool JdIiWholeNumber(std::string_view text, int32_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  int32_t parsed = 0;
  const auto [end, error] = std::from_chars(first, last, parsed);
  if (error != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

}  // namespace

bool SplitMultiExposure(std::string_view text, int32_t& frequency, int32_t& interval) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos || text.find(' ', blank + 1) != std::string_view::npos) return false;
  int32_t f = 0, i = 0;
  if (!JdIiWholeNumber(text.substr(0, blank), f) || !JdIiWholeNumber(text.substr(blank + 1), i)) return false;
  frequency = f;
  interval = i;
  return true;
}

bool GateItemNanoseconds(std::string_view text, int64_t& nanoseconds) {
  if (text.size() < 3) return false;
  const std::string_view unit = text.substr(text.size() - 2);
  // Read the same whatever the locale.
  double number = 0.0;
  const char* first = text.data();
  const char* last = first + text.size() - unit.size();
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end == first || !std::isfinite(number)) return false;
  double scale = 1.0;
  if (unit == "us") scale = 1000.0;
  else if (unit == "ms") scale = 1000000.0;
  const double ns = std::round(number * scale);
  if (ns < std::numeric_limits<int32_t>::min() || ns > std::numeric_limits<int32_t>::max()) return false;
  nanoseconds = static_cast<int64_t>(ns);
  return true;
}

}  // namespace pelmora::jdii
