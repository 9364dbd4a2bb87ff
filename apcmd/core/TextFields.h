#pragma once
// Splitting and number reading of the command files: fields at a separator outside double
// quotes, trimming, and numbers read the way the files' numbers have always been read (a
// leading number, 0 without digits, saturating instead of overflowing).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvapcmd {

// Blanks, tabs and line-end characters.
std::string Trim(std::string_view text);

// A double quote toggles quoting and is dropped; outside quoting the separator ends the field,
// which is trimmed and appended (empty ones too). The last field is appended untrimmed. An
// empty text gives one empty field.
std::vector<std::string> SplitFields(std::string_view text, char separator);

// Leading blanks, an optional sign, decimal digits up to the first other character; 0 without
// digits. Saturates at the type's limits.
int32_t ReadLong(std::string_view text);
int64_t ReadInt64(std::string_view text);
// Leading blanks, an optional "0x", hexadecimal digits; saturates at the largest value.
uint64_t ReadHex64(std::string_view text);
// Leading blanks, binary digits up to the first other character; saturates at the largest
// value.
uint64_t ReadBin64(std::string_view text);
// A hexadecimal number as 32 bits: leading blanks, an optional sign, an optional "0x", digits;
// a number above 32 bits gives 4294967295, a minus sign negates the number modulo 2^32.
uint32_t ReadHex32(std::string_view text);

// The text with each line end a carriage return and line feed.
std::string WithCrLf(std::string_view text);

}  // namespace qvapcmd
