#pragma once
// The text rules every camera value class shares: trimming, the two field splits, decimal
// numbers as the C library reads them and a scanner for "%d"-style layouts. Numbers are 32-bit;
// a number beyond that range reads as its nearest end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::camparam_detail {

bool IsSpace(char c);
// The text without white space (space, tab, line feed, vertical tab, form feed, carriage
// return) at either end.
std::string Trim(std::string_view text);
// Field split: runs of separators count as one and give no empty field.
std::vector<std::string> SplitFields(std::string_view text, char separator);
// Strict split: every separator ends a field; an empty text gives no field.
std::vector<std::string> SplitStrict(std::string_view text, char separator);
// Optional white space, optional sign, digits; 0 without digits.
int32_t Decimal(std::string_view text);

// Reads items left to right the way sscanf reads a layout: each number skips white space
// before it, each literal must follow at once. Every read answers whether it succeeded; once
// one fails, the later ones fail too.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool Int(int32_t& value);
  bool Literal(char c);
  // The characters up to the next white space (after skipping white space); false when none.
  bool Word(std::string& word);
  // True when nothing but white space is left.
  bool AtEnd();

 private:
  void SkipSpace();
  std::string_view text_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Reads up to `count` blank-separated numbers into `values`, stopping at the first that
// cannot be read. The number read, or -1 when the text holds nothing but white space.
int ScanInts(std::string_view text, int32_t* const* values, int count);

// printf into a std::string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pelmora::camparam_detail
