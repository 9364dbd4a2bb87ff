#include "pelmora/setdlg/JdShtValTimes.h"

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kJdShtStringMicrosOneDecimal = 1933;  // "%0.1fus"
constexpr int kJdShtStringMicrosWhole = 69;         // "%ldus"

}  // namespace

std::string FormatCustomShutterTime(const jdShtVal& list, double micros) {
  if (list.unit == kShutterNanoClock) return FormatText(LoadString(kJdShtStringMicrosOneDecimal).c_str(), micros);
  return FormatText(LoadString(kJdShtStringMicrosWhole).c_str(), static_cast<long>(micros));
}

}  // namespace pelmora
