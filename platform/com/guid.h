#pragma once
// Globally unique identifiers of classes, interfaces and type libraries, in their registry text
// form "{8597B741-59AA-11D5-8125-00B0D02DDC96}".

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces required, hex digits of either case).
  static constexpr std::optional<Guid> parse(std::string_view text);
  // Upper-case text form with braces.
  std::string toString() const;

  constexpr bool isNull() const { return *this == Guid{}; }
  friend constexpr bool operator==(const Guid&, const Guid&) = default;
  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;
};

using IID = Guid;
using CLSID = Guid;

inline constexpr Guid GUID_NULL{};
inline constexpr IID IID_NULL{};

namespace detail {
constexpr int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace detail

constexpr std::optional<Guid> Guid::parse(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  const std::string_view body = text.substr(1, 36);
  if (body[8] != '-' || body[13] != '-' || body[18] != '-' || body[23] != '-') return std::nullopt;
  std::array<uint8_t, 16> bytes{};
  size_t n = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) continue;
    const int hi = detail::hexValue(body[i]);
    const int lo = detail::hexValue(body[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[n++] = static_cast<uint8_t>(hi * 16 + lo);
    ++i;
  }
  Guid g;
  g.data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
            bytes[3];
  g.data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  g.data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  for (size_t i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
  return g;
}

// For identifiers fixed in code: fails to compile when the text is not a valid identifier.
consteval Guid makeGuid(std::string_view text) {
  const std::optional<Guid> g = Guid::parse(text);
  if (!g) throw "invalid GUID text";
  return *g;
}

}  // namespace platform::com

template <>
struct std::hash<platform::com::Guid> {
  size_t operator()(const platform::com::Guid& g) const noexcept {
    uint64_t h = (uint64_t{g.data1} << 32) ^ (uint64_t{g.data2} << 16) ^ g.data3;
    for (uint8_t b : g.data4) h = h * 1099511628211ULL ^ b;
    return static_cast<size_t>(h);
  }
};
