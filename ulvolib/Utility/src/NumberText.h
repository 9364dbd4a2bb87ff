#pragma once
// Reading decimal numbers from the front of a text, the way "%d" does.

#include <string_view>

namespace ulvo::detail {

// Skips white space, reads an optional sign and at least one digit from the front of `s`,
// saturating to the int range. On success consumes what was read and returns true; otherwise
// leaves `s` and `value` unchanged.
bool readInt(std::string_view& s, int& value);

// The number the text begins with, 0 when none (the behaviour of atoi, without overflow).
int leadingInt(std::string_view s);

bool isSpace(char c);

}  // namespace ulvo::detail
