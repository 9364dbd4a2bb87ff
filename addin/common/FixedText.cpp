#include "addin/common/FixedText.h"

#include <algorithm>
#include <cstring>

namespace addin {

std::string ReadFixedText(const std::uint8_t* field, std::size_t width) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(field, 0, width));
  const std::size_t length = end ? static_cast<std::size_t>(end - field) : width;
  return std::string(reinterpret_cast<const char*>(field), length);
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t cut = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the character that does not fit.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

void WriteFixedText(std::uint8_t* field, std::size_t width, std::string_view text) {
  const std::string_view kept = CutUtf8(text, width);
  std::memset(field, 0, width);
  std::memcpy(field, kept.data(), kept.size());
}

}  // namespace addin
