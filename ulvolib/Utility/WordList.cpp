#include "ulvolib/Utility/WordList.h"

#include <cstdint>
#include <limits>

namespace ulvo {

cmdarg::cmdarg(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    ++count;
    pos = end;
  }
}

std::int32_t LeadingNumber(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word.front() == '-' || word.front() == '+')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  const std::int64_t cap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (char c : word) {
    if (c < '0' || c > '9') break;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > cap) magnitude = cap;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::vector<std::int32_t> LeadingNumbers(std::string_view text) {
  const cmdarg args(text);
  std::vector<std::int32_t> numbers;
  numbers.reserve(args.words.size());
  for (const std::string& word : args.words) numbers.push_back(LeadingNumber(word));
  return numbers;
}

}  // namespace ulvo
