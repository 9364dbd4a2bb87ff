#include "pelmora/camparam/src/ValueText.h"

#include <cstdarg>
#include <cstdio>

#include "ulvolib/Utility/SplitStringEx.h"
#include "ulvolib/Utility/TextListUtil.h"

namespace pelmora::camparam_detail {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an optional sign and digits at `pos`; false (pos unchanged) without a digit.
bool ReadNumber(std::string_view text, size_t& pos, int32_t& value) {
  size_t p = pos;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  if (p >= text.size() || !IsDigit(text[p])) return false;
  int64_t v = 0;
  for (; p < text.size() && IsDigit(text[p]); ++p) {
    if (v <= INT64_C(1) << 32) v = v * 10 + (text[p] - '0');
  }
  if (negative) v = -v;
  value = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
  pos = p;
  return true;
}

}  // namespace

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trim(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::vector<std::string> SplitFields(std::string_view text, char separator) {
  std::vector<std::string> out;
  ulvo::SplitString(text, separator, out, false);
  return out;
}

std::vector<std::string> SplitStrict(std::string_view text, char separator) {
  std::vector<std::string> out;
  ulvo::SplitStringEx(out, std::string(text), separator, '\0', false);
  return out;
}

int32_t Decimal(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  int32_t value = 0;
  return ReadNumber(text, pos, value) ? value : 0;
}

void Scanner::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

bool Scanner::Int(int32_t& value) {
  if (failed_) return false;
  SkipSpace();
  if (!ReadNumber(text_, pos_, value)) failed_ = true;
  return !failed_;
}

bool Scanner::Literal(char c) {
  if (failed_) return false;
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  failed_ = true;
  return false;
}

bool Scanner::Word(std::string& word) {
  if (failed_) return false;
  SkipSpace();
  const size_t start = pos_;
  while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
  if (pos_ == start) {
    failed_ = true;
    return false;
  }
  word.assign(text_.substr(start, pos_ - start));
  return true;
}

bool Scanner::AtEnd() {
  SkipSpace();
  return pos_ >= text_.size();
}

int ScanInts(std::string_view text, int32_t* const* values, int count) {
  Scanner scan(text);
  if (scan.AtEnd()) return -1;
  int read = 0;
  while (read < count && scan.Int(*values[read])) ++read;
  return read;
}

std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

}  // namespace pelmora::camparam_detail
