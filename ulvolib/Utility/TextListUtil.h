#pragma once
// Text lists and number lists held as texts.

#include <string>
#include <string_view>
#include <vector>

namespace ulvo {

// Clears the list, then appends every run of characters between separators, so runs of
// separators and separators at either end give no empty items; with `trim`, each item loses
// the white space at both ends. True when the list is not empty.
bool SplitString(std::string_view text, char separator, std::vector<std::string>& list,
                 bool trim);
inline bool SplitAtChar(std::string_view text, char separator, std::vector<std::string>& list, bool trim) {
  return SplitString(text, separator, list, trim);
}
// Appends every source item that the target does not hold yet (exact comparison), in order.
void AppendUnique(const std::vector<std::string>& source, std::vector<std::string>& target);
// True when an item, trimmed of white space, equals the text, trimmed.
bool ContainsText(const std::vector<std::string>& list, std::string_view text);
// A selection list holds the text (both trimmed).
inline bool ListContains(const std::vector<std::string>& list, std::string_view text) {
  return ContainsText(list, text);
}
// Appends the items to `text` with `separator` between consecutive items.
void JoinTexts(const std::vector<std::string>& list, std::string_view separator,
               std::string& text);
// Appends "%d" of each number to `text` with `separator` between consecutive numbers.
void JoinNumbers(const std::vector<int>& numbers, char separator, std::string& text);
// "%d" of each number with `separator` between consecutive numbers.
inline std::string JoinInts(const std::vector<int>& numbers, char separator) {
  std::string text;
  JoinNumbers(numbers, separator, text);
  return text;
}

// The decimal value of an item is the number it begins with (after white space, an optional
// sign), 0 when none, saturated to the 32-bit range.
// The smallest value of the items; 2147483647 for an empty list.
int MinOfNumberTexts(const std::vector<std::string>& list);
// The largest value of the items, starting from 0 (an empty list or negative values give 0).
int MaxOfNumberTexts(const std::vector<std::string>& list);
// Keeps, in order, the items whose value is at least `minimum`.
void KeepAtLeast(std::vector<std::string>& list, int minimum);
// Keeps, in order, the items whose value is a multiple of `step` (a step of 0 keeps the items
// whose value is 0).
void KeepMultiplesOf(std::vector<std::string>& list, int step);

// Clears both lists; reads each size item as "<width>x<height>" and adds the width and the
// height as decimal texts unless the list already holds that value; items that do not hold
// two numbers are skipped. Both lists end sorted by value, ascending. True when both lists
// hold at least one item.
bool SplitSizeList(const std::vector<std::string>& sizes, std::vector<std::string>& widths,
                   std::vector<std::string>& heights);
// Reads "<width>x<height>"; false (outputs unchanged) when the text is empty, holds no 'x'
// or does not begin with two numbers around the 'x'.
bool ParseSizeText(std::string_view text, int& width, int& height);

}  // namespace ulvo
