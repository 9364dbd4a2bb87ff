#pragma once
// The bar's messages are the string table's format texts filled in with FormatTableText: %d,
// %ld and %s with the '-' and '0' flags and a width ("%-4s%04s" pads a text with zeros on the
// left, as the camera labels have it). An argument of the wrong kind or a missing one prints
// nothing, so a translated text can never read past its arguments.

#include <string>
#include <vector>

#include "ulvolib/Utility/TableTextFormat.h"

namespace pelmora::cambar {

using BarArg = ulvo::TableTextArg;
inline std::string FormatBarText(const std::string& format, const std::vector<BarArg>& args) {
  return ulvo::FormatTableText(format, args);
}

// The string of the USB save dialogs' state line once every block asked for is on the drive:
// "USB Save has ended: the range is saved on the drive. " (string 282, "ended preservation
// ahead", says that a save stopped early, which a whole save did not).
inline constexpr int kUsbSaveEndedString = 5956;

}  // namespace pelmora::cambar
