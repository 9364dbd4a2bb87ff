#pragma once
// Backslash escapes of the camera's reply texts: "\n" a line feed, "\t" a tab, a backslash
// before any other character that character; a backslash at the very end is dropped.

#include <string>
#include <string_view>

namespace zeloax3 {

std::string UnescapeText(std::string_view text);

}  // namespace zeloax3
