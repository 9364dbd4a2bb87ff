#pragma once
// The camera's time-stamp records (P_TMSDAT): 32 bytes sent as hexadecimal text. Two 32-bit
// big-endian time words are used, at byte offsets 4 and 8, each packing minutes (6 bits),
// seconds (6), milliseconds (10) and microseconds (10) from the most significant bit.

#include <array>
#include <cstdint>
#include <string>

namespace pelmora {

using TimeStampRecord = std::array<uint8_t, 32>;

// Keeps the last 79 characters of the text and removes every blank.
std::string NormalizeTimeStampText(const std::string& text);

// Decodes an even, non-empty run of hexadecimal digits into the record, at most 32 bytes; bytes
// beyond the text keep their value. False (record untouched) for an empty or odd length or any
// character that is no hexadecimal digit.
bool HexToBytes(const std::string& text, TimeStampRecord& record);

// Microseconds from b's second time word to a's first one, within the second (a gap over a
// second boundary counts from the next second).
int64_t DiffTimeStamps(const TimeStampRecord& a, const TimeStampRecord& b);

}  // namespace pelmora
