#pragma once
// Small text helpers of the recording information.

#include <string>
#include <string_view>
#include <vector>

#include "common/BlockList.h"

namespace pelmora::pkvdinfo_detail {

// printf into a std::string of whatever length the result needs.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every field between separators, empty fields included ("a//b" gives a, "", b).
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

// The decimal numbers of a blank-separated list, as the C library's atol reads each word.
std::vector<long> BlankSeparatedNumbers(std::string_view text);

// Blank-separated start frames of the second and later records; a record without a recorded
// range counts as starting one frame after the end of the record before it.
std::string FormatBlockStarts(const SBILIST& list);

// Inside a catch handler: writes the failure being handled to the debug output, for the
// operations that go on without the value they could not read.
void TraceDropped(const char* operation);

}  // namespace pelmora::pkvdinfo_detail
