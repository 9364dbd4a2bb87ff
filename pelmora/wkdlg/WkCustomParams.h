#pragma once
// The WK-1's custom image-trigger and custom dynamic-range settings as the new-function dialog
// holds them (recording and playback each): values that the custom dialogs edit on a copy.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// Custom image trigger: the type chosen in the custom dialog's list and its two values.
class CItCustomParam {
 public:
  virtual ~CItCustomParam() = default;
  std::string type;
  int16_t over = 0;
  int16_t under = 0;
  bool operator==(const CItCustomParam& o) const { return type == o.type && over == o.over && under == o.under; }
};

// Custom dynamic range: the number of slopes and the (slope, length) pairs.
class CCustomDresParam {
 public:
  virtual ~CCustomDresParam() = default;
  int32_t slopeCount = 0;
  std::vector<std::pair<int32_t, int32_t>> slopes;
  bool operator==(const CCustomDresParam& o) const { return slopeCount == o.slopeCount && slopes == o.slopes; }
};

}  // namespace pelmora
