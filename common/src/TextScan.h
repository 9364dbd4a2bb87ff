#pragma once
// Small text helpers of the time model: a bounded scanf-like integer reader, a decimal reader
// that never overflows, and printf into a string of whatever length the result needs.

#include <string>
#include <string_view>

namespace pelmora::detail {

// Reads integers from text by a pattern of literal characters, blanks (any run of white space,
// also none) and %d / %Nd conversions (N: at most N characters, a sign included), the way the
// C library's scanf reads them. Stops at the first mismatch; returns the number of values
// stored. Values beyond the int range are clamped instead of overflowing.
int ScanInts(std::string_view text, std::string_view pattern, int* const* out, int count);

// The leading decimal number of a text (white space, optional sign, digits), 0 when none;
// clamped to the int range.
int DecimalValue(std::string_view text);

// printf into a std::string; never cut.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pelmora::detail
