#pragma once
// Small text helpers of the QV document's setting texts: blanks trimmed, texts split at a
// character, leading decimal numbers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::v5text {

// Blanks (spaces, tabs, line ends) removed at both ends.
std::string TrimBlanks(std::string_view text);
// The words between runs of blanks; none for an empty or all-blank text.
std::vector<std::string> Words(std::string_view text);
// The fields between separators, empty ones included; none for an empty text.
std::vector<std::string> Fields(std::string_view text, char separator);
// The decimal number at the start of the text after leading blanks (sign allowed), as strtol
// reads it; 0 when there is none. Values beyond 32 bits saturate.
int32_t LeadingLong(std::string_view text);
// The same as a floating-point number.
double LeadingDouble(std::string_view text);
// Whether the text starts with a decimal number (after blanks, sign allowed).
bool HasLeadingNumber(std::string_view text);
bool Contains(std::string_view text, std::string_view part);
// printf into a string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pelmora::v5text
