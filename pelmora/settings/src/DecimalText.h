#pragma once
// Number texts that the settings records accept from ini files.

#include <string>

namespace pelmora::detail {

// True when the whole text (blanks around it allowed) is one decimal number; its value in
// `value`.
bool ParseDecimal(const std::string& text, double& value);
// True when the whole text (blanks around it allowed) is one decimal integer.
bool ParseInteger(const std::string& text, long long& value);
// A filter or delay text as it is stored: ".0" appended when it holds no '.'.
std::string WithDecimalPoint(const std::string& text);

}  // namespace pelmora::detail
