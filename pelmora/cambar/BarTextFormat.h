#pragma once
// printf-like formatting of the string table's format texts for the bar's messages: %d, %ld
// and %s with the '-' and '0' flags and a width ("%-4s%04s" pads a text with zeros on the
// left, as the camera labels have it). An argument of the wrong kind or a missing one prints
// nothing, so a translated text can never read past its arguments.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace pelmora::cambar {

using BarArg = std::variant<int64_t, std::string>;
std::string FormatBarText(const std::string& format, const std::vector<BarArg>& args);

}  // namespace pelmora::cambar
