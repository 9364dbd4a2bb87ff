#include "zeloax3/IF2TT/ConverterSupport.h"

#include <cstring>

namespace zeloax3::convert {

namespace {

const ttParam& At(const TtParamList& reply, std::size_t k) {
  if (k >= reply.size() || reply[k] == nullptr) throw ZeloParamError(kSource, __LINE__);
  return *reply[k];
}

bool Is(const ttParam& p, const char* kind) { return std::strcmp(p.TypeName(), kind) == 0; }

}  // namespace

void ExpectCount(const TtParamList& reply, std::size_t count, std::int32_t id) {
  if (reply.size() != count) throw ZeloParamCountMismatch(kSource, __LINE__, id);
}

const char* KindAt(const TtParamList& reply, std::size_t k) {
  return k < reply.size() && reply[k] != nullptr ? reply[k]->TypeName() : "";
}

std::int32_t Number(const TtParamList& reply, std::size_t k) {
  const ttParam& p = At(reply, k);
  if (Is(p, "DEC")) return static_cast<std::int32_t>(static_cast<const ttDecVal&>(p).value);
  if (Is(p, "HEX")) return static_cast<std::int32_t>(static_cast<const ttHexVal&>(p).value);
  throw ZeloParamError(kSource, __LINE__);
}

std::int64_t Number64(const TtParamList& reply, std::size_t k) {
  const ttParam& p = At(reply, k);
  if (Is(p, "DEC")) return static_cast<const ttDecVal&>(p).value;
  if (Is(p, "HEX")) return static_cast<const ttHexVal&>(p).value;
  throw ZeloParamError(kSource, __LINE__);
}

std::int32_t DecOnly(const TtParamList& reply, std::size_t k) {
  const ttParam& p = At(reply, k);
  if (!Is(p, "DEC")) throw ZeloParamError(kSource, __LINE__);
  return static_cast<std::int32_t>(static_cast<const ttDecVal&>(p).value);
}

const std::string& Text(const TtParamList& reply, std::size_t k) {
  const ttParam& p = At(reply, k);
  if (!Is(p, "TEXT")) throw ZeloParamError(kSource, __LINE__);
  return static_cast<const ttStr&>(p).value;
}

std::string JoinPiece(const TtParamList& reply, std::size_t k) {
  const ttParam& p = At(reply, k);
  if (Is(p, "TEXT")) return static_cast<const ttStr&>(p).value;
  if (Is(p, "HEX")) return std::to_string(static_cast<std::int32_t>(static_cast<const ttHexVal&>(p).value));
  if (Is(p, "DEC")) return std::to_string(static_cast<const ttDecVal&>(p).value);
  throw ZeloParamError(kSource, __LINE__);
}

std::unique_ptr<ttParam> Dec(std::int64_t value) {
  auto dec = std::make_unique<ttDecVal>();
  dec->value = value;
  return dec;
}

std::unique_ptr<ttParam> TextParam(const std::string& text) { return std::make_unique<ttStr>(text); }

void PutAt(TtParamList& list, std::size_t size, std::size_t position, std::unique_ptr<ttParam> p) {
  if (list.size() < size) list.resize(size);
  list[position] = std::move(p);
}

std::int32_t NumberOf(const ZeloFuncParam& value) {
  switch (value.type) {
    case ZFP_BOOL: return value.GetBool() ? 1 : 0;
    case ZFP_SHORT: return value.GetShort();
    case ZFP_LONG: return value.GetLong();
    default: throw ZeloParamError(kSource, __LINE__);
  }
}

void Refuse(int line) { throw ZeloParamError(kSource, line); }

}  // namespace zeloax3::convert
