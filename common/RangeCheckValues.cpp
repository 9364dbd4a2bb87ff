#include "common/RangeCheckValues.h"

#include "common/datetime.h"

namespace pelmora {
namespace {

std::string FormatOrDash(double seconds, int layout) {
  if (IsUnsetTime(seconds)) return "---";
  TimeOffset t(0, seconds);
  t.Format(layout);
  return t.text;
}

}  // namespace

std::string FormatTimeOrDash(double seconds) { return FormatOrDash(seconds, 3); }

std::string FormatTimeOrDashFine(double seconds) { return FormatOrDash(seconds, 10); }

}  // namespace pelmora
