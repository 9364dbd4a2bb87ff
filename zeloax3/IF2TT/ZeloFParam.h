#pragma once
// A camera parameter value as it crosses the control's channels: its parameter id, the status
// word (-1 new, -2/-3/-4 pending inquiry, set or control request, else the camera's status),
// the tag word that pairs a request with its reply, and the tick count when it was made.
//
// This is the value's identity only, which the thread managers' lists and the transport's
// records rely on; the typed values and their accessors join it with the tt parameter model.

#include <cstdint>

#include "zeloax3/Util/Tick.h"

namespace zeloax3 {

// Kinds of value.
enum ZeloValueType : std::int32_t {
  ZFP_NONE = 0,
  ZFP_BOOL = 1,
  ZFP_LONG = 2,
  ZFP_SHORT = 3,
  ZFP_TEXT = 4,
  ZFP_QUAD = 5,
  ZFP_RANGE = 6,
};

// Status words of pending requests.
inline constexpr std::int32_t kStatusNew = -1;
inline constexpr std::int32_t kStatusInquiry = -2;
inline constexpr std::int32_t kStatusSet = -3;
inline constexpr std::int32_t kStatusControl = -4;

class ZeloFuncParam {
 public:
  explicit ZeloFuncParam(std::int32_t valueType = ZFP_NONE, std::int32_t parameterId = 0,
                         std::int32_t status = kStatusNew, std::int32_t tag = 0)
      : valueType(valueType),
        parameterId(parameterId),
        status(status),
        tag(tag),
        timeStamp(GetTickCount()) {}
  ZeloFuncParam(const ZeloFuncParam&) = default;
  ZeloFuncParam& operator=(const ZeloFuncParam&) = default;
  virtual ~ZeloFuncParam() = default;

  std::int32_t valueType;
  std::int32_t parameterId;
  std::int32_t status;
  std::int32_t tag;
  std::uint32_t timeStamp;
  std::int32_t longValue = 0;  // the value of a ZFP_LONG
};

}  // namespace zeloax3
