#pragma once
// The frame range of a conversion-parameter file as the grid shows it: BEGIN_FRAME and
// END_FRAME of section CONV_PARAM (BEGIN_FRAME1 and END_FRAME1 when neither is there), read
// with the batch library's rules: a missing or empty key, or a number that does not fit, is
// the unset value.

#include <cstdint>
#include <string>

namespace convoya {

struct FcvRange {
  static constexpr int32_t kUnsetBegin = 0x7FFFFFFF;
  static constexpr int32_t kUnsetEnd = INT32_MIN;
  int32_t begin = kUnsetBegin;
  int32_t end = kUnsetEnd;
  bool HasBegin() const { return begin != kUnsetBegin && begin <= end; }
  bool HasEnd() const { return end != kUnsetEnd && end >= begin; }
};

// False when no file is there.
bool ReadFcvRange(const std::string& path, FcvRange& range);

}  // namespace convoya
