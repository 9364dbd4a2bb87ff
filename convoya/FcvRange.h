#pragma once
// The frame range of a conversion-parameter file as the grid shows it: BEGIN_FRAME and
// END_FRAME of section CONV_PARAM (BEGIN_FRAME1 and END_FRAME1 when neither key is there),
// read as the batch library reads them: a missing key is the unset value, any other text the
// integer the profile reader makes of it (an empty text 0, a number beyond 32 bits the nearest
// end).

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
