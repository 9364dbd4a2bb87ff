#pragma once
// List settings of the WK-1 and the custom shutter triple.
//
//   CDualRecParam    dual recording (R_DUALREC_PRI 2082, R_DUALREC_SEC 2083, P_DUALREC_PRI
//                    3082): "v1,v2,a b c a b c ... " (entries of three numbers)
//   CWindowingParam  windowing (R_IFSZW 2085, P_IFSZW 3085): "number,ON|OFF,count,x y w h ... "
//   CSegDivParam     segment division (1110): "count,v v v"
//   ParseShutterCustom  the custom shutter (R_SH_CUSTOM 2033, P_SH_CUSTOM 3033): "a b c"
// A parse that fails leaves its lists empty; numbers read before the failing step keep their
// new values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class CDualRecParam {
 public:
  // Strict split at ",": exactly three fields; the third, trimmed and strictly split at
  // blanks, must hold a multiple of three numbers. An empty third field is an empty list.
  bool Parse(std::string_view text);
  // "%d,%d," then "%d " for each number of each entry.
  std::string Format() const;
  // Number `column` (1 to 3) of entry `index`; false outside the lists.
  bool GetColumnValue(int index, int column, int32_t& out) const;
  void Clear();
  size_t Count() const { return column1.size(); }

  int32_t value1 = 0;
  int32_t value2 = 0;
  std::vector<int32_t> column1;
  std::vector<int32_t> column2;
  std::vector<int32_t> column3;
};

// A window of the windowing setting: four unsigned 32-bit numbers in text order.
struct WindowingRect {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const WindowingRect&) const = default;
};

class CWindowingParam {
 public:
  // Field split at "," (empty fields dropped): exactly four fields; the fourth, split at
  // blanks, must hold a multiple of four numbers and at least four per announced window. The
  // first `count` windows are kept.
  bool Parse(std::string_view text);
  // "%d,%s,%d," (number, ON when on is 1 else OFF, the number of windows), then "%d " per
  // number.
  std::string Format() const;
  // Number `which` (1 x, 2 y, 3 width, 4 height) of window `index`; false outside the list.
  bool GetWindowValue(int index, int which, uint32_t& out) const;
  void Clear() { windows.clear(); }

  int32_t number = 0;
  int32_t on = 0;
  std::vector<WindowingRect> windows;
};

class CSegDivParam {
 public:
  // Field split at ",": an even, non-zero number of fields; the second, split at blanks, must
  // hold at least `count` numbers, of which the first `count` are kept.
  bool Parse(std::string_view text);
  // "%d," then "%d " per value, trimmed at both ends.
  std::string Format() const;
  // False when the index is outside the list.
  bool GetValue(int index, int32_t& out) const;
  // True when a value at positions 1 to count - 1 (within the list) differs from the first.
  bool AnyDiffers() const;

  int32_t count = 0;
  std::vector<int32_t> values;
};

// The names the WK-1 function dialog gives these lists.
using RecTrigList = CDualRecParam;
using WindowingList = CWindowingParam;
using SegmentSizeList = CSegDivParam;

// Sets a, b and c to 0, then reads up to three numbers from a non-empty text. True when a is
// not negative.
bool ParseShutterCustom(std::string_view text, int32_t& a, int32_t& b, int32_t& c);

}  // namespace pelmora
