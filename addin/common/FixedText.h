#pragma once
// Texts in fixed-width fields of the add-ins' layouts: UTF-8 bytes padded with zero bytes, not
// necessarily zero-terminated when they fill the field.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace addin {

// The bytes up to the first zero byte or the field's end.
std::string ReadFixedText(const std::uint8_t* field, std::size_t width);
// Writes the text, cut at a UTF-8 character boundary so that at most `width` bytes remain, and
// fills the rest of the field with zero bytes.
void WriteFixedText(std::uint8_t* field, std::size_t width, std::string_view text);
// The longest prefix of `text` of at most `maxBytes` bytes that ends at a character boundary.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace addin
