#pragma once
// printf-like formatting of the string tables' format texts with arguments that carry their
// kind: %d, %ld and %s with the '-' and '0' flags and a width ("%-4s%04s" pads a text with zeros
// on the left, as the camera labels have it). An argument of the wrong kind or a missing one
// prints nothing, so a translated text can never read past its arguments; widths stop at 256.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ulvo {

using TableTextArg = std::variant<int64_t, std::string>;
std::string FormatTableText(const std::string& format, const std::vector<TableTextArg>& args);

}  // namespace ulvo
