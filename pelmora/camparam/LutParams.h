#pragma once
// Look-up-table and dynamic-range settings.
//
//   CCustomLutParam   custom LUT value (R_CLUT 2071, P_CLUT 3071): "v1 v2 v3"
//   CCustomDresParam  custom dynamic range (2087, 3087): "count slope length slope length ..."
//   CLutDataTable     one block of LUT values (R_LUTDATA 2093, P_LUTDATA 3093):
//                     "offset,count,v v v ... " (the header "offset,count" asks for a block)

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora {

class CCustomLutParam {
 public:
  explicit CCustomLutParam(int32_t initialValid = 0) : valid(initialValid) {}
  explicit CCustomLutParam(std::string_view text) { Parse(text); }
  virtual ~CCustomLutParam() = default;
  CCustomLutParam(const CCustomLutParam&) = default;
  CCustomLutParam& operator=(const CCustomLutParam&) = default;

  // An empty text changes nothing; a text of exactly three single-blank fields is read as
  // three numbers (stopping at one that cannot be read) and sets `valid`; any other text
  // changes nothing.
  void Parse(std::string_view text);
  std::string Format() const;

  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t valid = 0;  // 1 after a successful parse
};

class CCustomDresParam {
 public:
  CCustomDresParam() = default;
  virtual ~CCustomDresParam() = default;
  CCustomDresParam(const CCustomDresParam&) = default;
  CCustomDresParam& operator=(const CCustomDresParam&) = default;

  // Empties the slopes and reads the count from the first field; true when exactly
  // 2 x count + 1 fields follow (the pairs are then stored), else false with no slopes.
  bool Parse(std::string_view text);
  // "%d", then " %d %d" for each of the first slopeCount pairs the list holds.
  std::string Format() const;

  int32_t slopeCount = 0;  // the dialog offers 1 to 3
  std::vector<std::pair<int32_t, int32_t>> slopes;  // (slope, length)
};

class CLutDataTable {
 public:
  CLutDataTable() = default;
  explicit CLutDataTable(std::string_view text) { Parse(text); }
  virtual ~CLutDataTable() = default;

  // Empties the values; true when the text holds exactly three ","-separated fields (empty
  // ones dropped): offset, count and the blank-separated values.
  bool Parse(std::string_view text);
  // "%d,%d".
  std::string FormatHeader() const;
  // The header, ",", then each of the first `count` values the list holds and one blank.
  std::string Format() const;

  int32_t offset = 0;  // first LUT index of the block (the dialogs use multiples of 128)
  int32_t count = 0;   // values in the block (128 in the dialogs)
  std::vector<std::string> values;
};

}  // namespace pelmora
