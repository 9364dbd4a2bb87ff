#pragma once
// Blank-separated word lists: settings such as a list of marked frame numbers travel as one
// text of words separated by blanks.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ulvo {

// The words of a text. Only the blank (32) separates words; tabs and other white space belong
// to the words. Leading, trailing and repeated blanks give no empty words.
class cmdarg {
 public:
  cmdarg() = default;
  explicit cmdarg(std::string_view text);
  virtual ~cmdarg() = default;

  std::int32_t count = 0;          // number of words found
  std::vector<std::string> words;  // the words in text order
};

// The decimal number a word begins with (an optional sign, then digits); 0 when it begins with
// none. Numbers beyond the 32-bit range saturate.
std::int32_t LeadingNumber(std::string_view word);

// The leading number of every word of a text, in text order.
std::vector<std::int32_t> LeadingNumbers(std::string_view text);

// Empties `positions`, then inserts (block 0, frame) for every word of `text`, frame being the
// word's leading number; equal positions appear once. `Pos` is the frame position type
// (block, frame), ordered block first.
template <class Pos>
void ParseFrameList(std::set<Pos>& positions, std::string_view text) {
  positions.clear();
  for (std::int32_t frame : LeadingNumbers(text)) positions.insert(Pos{0, frame});
}

}  // namespace ulvo
