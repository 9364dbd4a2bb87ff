#pragma once
// Colour references in the options file: 32-bit values with red in the low byte, then green,
// then blue (0x0000FF is red).

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

using ColorRef = std::uint32_t;

// A text whose first two characters are exactly "0x" is hexadecimal after them, any other text
// a signed decimal number (a negative number keeps its 32-bit pattern). Blanks around the
// number are allowed. Nothing when the text is no number of that form or does not fit in 32
// bits; the caller then keeps its default.
std::optional<ColorRef> ParseColorText(const std::string& text);
inline std::optional<ColorRef> ParseColourText(const std::string& text) { return ParseColorText(text); }

// "0x" followed by at least six upper-case hexadecimal digits ("0x0000FF").
std::string FormatColorHex(ColorRef color);

}  // namespace pelmora
