#pragma once
// What the converters share (not part of the control's interface): reading the elements of a
// reply by kind, and making the tt parameters of a command.

#include <cstdint>
#include <memory>
#include <string>

#include "zeloax3/IF2TT/Converters.h"

namespace zeloax3::convert {

inline constexpr const char* kSource = "IF2TT/AxIf2ttCmd";
inline constexpr std::int32_t kMalformed = 11;

// A reply of another count: ZeloParamCountMismatch (caught inside the converter).
void ExpectCount(const TtParamList& reply, std::size_t count, std::int32_t id);
// The element's kind, "" for a position holding none.
const char* KindAt(const TtParamList& reply, std::size_t k);
// A number: DEC (its low 32 bits) or HEX; else ZeloParamError.
std::int32_t Number(const TtParamList& reply, std::size_t k);
// A number whole: DEC as 64 bits, HEX as its unsigned 32-bit value.
std::int64_t Number64(const TtParamList& reply, std::size_t k);
// A DEC only (its low 32 bits).
std::int32_t DecOnly(const TtParamList& reply, std::size_t k);
// A TEXT (a SEL is refused).
const std::string& Text(const TtParamList& reply, std::size_t k);
// An element as text for the joining converters: TEXT as it is, HEX by "%d" of its 32 bits,
// DEC in signed decimal.
std::string JoinPiece(const TtParamList& reply, std::size_t k);

// (a << 16) + (b AND 65535), a keeping its low 16 bits.
inline std::int32_t Pack(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(a) << 16) |
                                   (static_cast<std::uint32_t>(b) & 0xFFFFu));
}

// The result of a converter: its kind built from (id, value, status, -1).
inline ZeloFuncParam Long(std::int32_t id, std::int32_t v, std::int32_t status = 0) {
  return ZeloFuncParamL(id, v, status, -1);
}
inline ZeloFuncParam Short(std::int32_t id, std::int32_t v, std::int32_t status = 0) {
  return ZeloFuncParamW(id, v, status, -1);
}
inline ZeloFuncParam Bool(std::int32_t id, std::int32_t v, std::int32_t status = 0) {
  return ZeloFuncParamB(id, v, status, -1);
}
inline ZeloFuncParam TextValue(std::int32_t id, const std::string& v, std::int32_t status = 0) {
  return ZeloFuncParamS(id, v, status, -1);
}

// Runs `build`; a malformed reply (ZeloParamException inside) gives `fallback()`.
template <class Build, class Fallback>
ZeloFuncParam Guarded(Build&& build, Fallback&& fallback) {
  try {
    return build();
  } catch (const ZeloParamException&) {
    return fallback();
  }
}

// The tt parameters a converter makes: a DEC of its own (no limits) and a TEXT.
std::unique_ptr<ttParam> Dec(std::int64_t value);
std::unique_ptr<ttParam> TextParam(const std::string& text);
// Puts a parameter at a 0-based position of a list sized to at least `size` positions.
void PutAt(TtParamList& list, std::size_t size, std::size_t position, std::unique_ptr<ttParam> p);
// A boolean (0 or 1), short or long value as a number; ZeloParamError for another type.
std::int32_t NumberOf(const ZeloFuncParam& value);
[[noreturn]] void Refuse(int line);

}  // namespace zeloax3::convert
