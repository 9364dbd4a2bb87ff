#pragma once
// Small text helpers of the JD camera document: trimming, decimal numbers at the start of a
// text, and printf-style formatting.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::jdutil {

std::string Trim(std::string_view text);
// The signed decimal number at the start of the text (after blanks); none when there is none
// or it does not fit 32 bits.
std::optional<int32_t> LeadingNumber(std::string_view text);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string ToUpper(std::string text);
bool Contains(std::string_view text, std::string_view part);

}  // namespace pelmora::jdutil
