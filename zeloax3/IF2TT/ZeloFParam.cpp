#include "zeloax3/IF2TT/ZeloFParam.h"

#include <cerrno>

namespace zeloax3 {

namespace {

constexpr const char* kSource = "IF2TT/ZeloFParam";

// The source lines the accessors report, as documented for the value.
enum AccessorLine : int {
  kGetBool = 169,
  kGetLong = 174,
  kGetShort = 179,
  kGetString = 184,
  kGetQuad = 189,
  kGetRange = 194,
  kSetBool = 205,
  kSetLong = 210,
  kSetShort = 215,
  kSetText = 220,
  kSetBytes = 225,
  kSetQuad = 230,
  kSetRange = 235,
};

}  // namespace

ZeloParamError::ZeloParamError(const char* file, int line)
    : ZeloParamException(file, line, 0, errno, "ZeloParamError") {}

ZeloParamCountMismatch::ZeloParamCountMismatch(const char* file, int line, int parameterId)
    : ZeloParamException(file, line, parameterId, errno,
                         "TT-Command responce parameter count mismatch") {}

const std::string& ZeloText::Empty() {
  static const std::string empty;
  return empty;
}

#define ZFP_CHECK(code, line) \
  if (type != (code)) throw ZeloParamError(kSource, (line))

std::int32_t ZeloFuncParam::GetBool() const {
  ZFP_CHECK(ZFP_BOOL, kGetBool);
  return boolValue;
}

std::int32_t ZeloFuncParam::GetBoolValue() const {
  ZFP_CHECK(ZFP_BOOL, kGetBool);
  return boolValue;
}

std::int32_t ZeloFuncParam::GetLong() const {
  ZFP_CHECK(ZFP_LONG, kGetLong);
  return longValue;
}

std::int16_t ZeloFuncParam::GetShort() const {
  ZFP_CHECK(ZFP_SHORT, kGetShort);
  return shortValue;
}

const std::string& ZeloFuncParam::GetString() const {
  ZFP_CHECK(ZFP_TEXT, kGetString);
  return text.str();
}

const ZeloText& ZeloFuncParam::GetText() const {
  ZFP_CHECK(ZFP_TEXT, kGetString);
  return text;
}

std::int64_t ZeloFuncParam::GetQuad() const {
  ZFP_CHECK(ZFP_QUAD, kGetQuad);
  return quadValue;
}

const RangeL& ZeloFuncParam::GetRange() const {
  ZFP_CHECK(ZFP_RANGE, kGetRange);
  return range;
}

void ZeloFuncParam::SetBool(std::int32_t value) {
  ZFP_CHECK(ZFP_BOOL, kSetBool);
  boolValue = value;
}

void ZeloFuncParam::SetLong(std::int32_t value) {
  ZFP_CHECK(ZFP_LONG, kSetLong);
  longValue = value;
}

void ZeloFuncParam::SetShort(std::int32_t value) {
  ZFP_CHECK(ZFP_SHORT, kSetShort);
  shortValue = static_cast<std::int16_t>(value);
}

void ZeloFuncParam::SetString(const ZeloText& value) {
  ZFP_CHECK(ZFP_TEXT, kSetText);
  text = value;
}

void ZeloFuncParam::SetString(const char* value) {
  ZFP_CHECK(ZFP_TEXT, kSetBytes);
  text.Assign(value ? std::string(value) : std::string());
}

void ZeloFuncParam::SetString(const std::string& value) {
  ZFP_CHECK(ZFP_TEXT, kSetBytes);
  text.Assign(value);
}

void ZeloFuncParam::SetQuad(std::int64_t value) {
  ZFP_CHECK(ZFP_QUAD, kSetQuad);
  quadValue = value;
}

void ZeloFuncParam::SetRange(const RangeL& value) {
  ZFP_CHECK(ZFP_RANGE, kSetRange);
  range = value;
}

void ZeloFuncParam::SetRange(std::int32_t begin, std::int32_t end) {
  ZFP_CHECK(ZFP_RANGE, kSetRange);
  range.Assign(begin, end);
}

#undef ZFP_CHECK

void ZeloFuncParam::AssignValue(const ZeloFuncParam& source) {
  switch (source.type) {
    case ZFP_BOOL: SetBool(source.GetBoolValue()); break;
    case ZFP_LONG: SetLong(source.GetLong()); break;
    case ZFP_SHORT: SetShort(source.GetShort()); break;
    case ZFP_TEXT: SetString(source.GetText()); break;
    case ZFP_QUAD: SetQuad(source.GetQuad()); break;
    case ZFP_RANGE: SetRange(source.GetRange()); break;
    default: break;
  }
}

ZeloFuncParamError::ZeloFuncParamError(std::int16_t errorType, std::int32_t error,
                                       const std::string& message)
    : ZeloFuncParam(ZFP_NONE, 0, kStatusCameraError) {
  shortValue = errorType;
  longValue = error;
  text.Assign(message);
}

}  // namespace zeloax3
