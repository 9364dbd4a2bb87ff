#pragma once
// The identification number a camera reports in its Inquiry data: the four bytes at offsets 49
// to 52 (in the vendor-specific area), cut at the first NUL byte, trimmed of white space at both
// ends and read as a hexadecimal number.

#include <cstddef>
#include <cstdint>
#include <string>

namespace findkelv {

inline constexpr std::size_t kInquiryIdOffset = 49;
inline constexpr std::size_t kInquiryIdLength = 4;

// The identification text of Inquiry data of which `received` bytes arrived; only those are
// read. Empty when the camera reports none.
std::string InquiryIdText(const uint8_t* data, std::size_t received);

// The text read as hexadecimal (an optional sign and "0x" before the digits, reading stops at
// the first other character); `start` when it holds no hexadecimal digit.
int32_t InquiryIdNumber(const std::string& text, int32_t start);

// A table text read as a decimal number (blanks and one sign before the digits, reading stops
// at the first other character, no digits give 0). A null text reads as 0; a number beyond
// 32 bits keeps its size and so never equals an identification number.
long long DecimalTextValue(const char* text);

}  // namespace findkelv
