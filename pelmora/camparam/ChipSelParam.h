#pragma once
// A camera's chip selection (G_CHP_SEL 1070): "mode bits", the bits as eight "0"/"1"
// characters with chip 8 first, for example "1 00000101" (chips 1 and 3). The camera layout
// control reads the same record.

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class CChpSelParam {
 public:
  CChpSelParam() = default;
  // The layout control's selection of these chips: mode = the number of chips, the chips as
  // given, the bits of those from 1 to 8, chipCount 8.
  explicit CChpSelParam(const std::vector<int32_t>& chips);
  virtual ~CChpSelParam() = default;

  // Strict split at single blanks; anything but two fields changes nothing. The mode is read
  // from the first field; the bits from the first eight characters of the second (its last
  // character used is chip 1). A character other than "0" or "1" ends the parse there: the
  // mode is set, the bits are empty and the chips stay as they were.
  void Parse(std::string_view text);
  // "%d %s" while the selection is in use, else the empty text.
  std::string Format() const;
  bool IsInUse() const { return mode > 0; }
  // Sets the bits of the chips and keeps the list as passed (order and repeats). Throws
  // std::out_of_range, changing nothing, for a chip number outside 1 to 8.
  void SetChips(const std::vector<int32_t>& list);

  bool operator==(const CChpSelParam& other) const;

  std::vector<int32_t> chips;  // selected chip numbers 1 to 8
  int32_t mode = 0;            // in use when greater than 0
  std::bitset<8> bits;         // bit i: chip i + 1
  int32_t chipCount = 8;       // the camera's chips; set by its document, not part of the text
};

}  // namespace pelmora
