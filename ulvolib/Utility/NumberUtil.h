#pragma once
// Number texts and small arithmetic helpers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ulvo {

// Reads up to four fields separated by '.' (runs of dots count as one); when four were read,
// rewrites the text as "%d.%d.%d.%d" of their values (192.168.001.010 -> 192.168.1.10; a
// fifth field is dropped) and returns true; otherwise false and the text stays as it was.
bool NormalizeIPv4Text(std::string& text);
// Reads "<first> -> <second>" (blanks optional around the arrow); returns how many of the two
// numbers were read (0, 1 or 2). Numbers not read leave their output unchanged.
int ParseArrowPair(std::string_view text, int& first, int& second);

// Greatest common divisor of the magnitudes; 0 when either is 0 or the result does not fit.
int Gcd(int a, int b);
// Least common multiple of the magnitudes, computed in 64 bits; 0 when either is 0 or the
// result exceeds 2147483647.
int Lcm(int a, int b);

// Writes two upper-case hexadecimal digits per byte, high half first, without a terminator
// (text must hold 2 * count characters).
void BytesToHex(char* text, const std::uint8_t* bytes, std::size_t count);
std::string BytesToHex(const std::uint8_t* bytes, std::size_t count);
// Reads `length` hexadecimal digits (either case) into (length + 1) / 2 bytes, high half
// first; an odd last digit fills a high half. False when a character is no hexadecimal
// digit (it then counts as 0).
bool HexToBytes(std::uint8_t* bytes, const char* text, std::size_t length);

}  // namespace ulvo
