#include "ulvolib/Utility/TextListUtil.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ulvolib/Utility/src/NumberText.h"

namespace ulvo {

namespace {

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && detail::isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && detail::isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Reads "<width>x<height>" the way "%ldx%ld" does.
bool readSize(std::string_view s, int& width, int& height) {
  int w = 0, h = 0;
  if (!detail::readInt(s, w) || s.empty() || s.front() != 'x') return false;
  s.remove_prefix(1);
  if (!detail::readInt(s, h)) return false;
  width = w;
  height = h;
  return true;
}

void addUniqueNumber(std::vector<std::string>& list, int value) {
  std::string text = std::to_string(value);
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

void sortByValue(std::vector<std::string>& list) {
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return detail::leadingInt(a) < detail::leadingInt(b);
  });
}

}  // namespace

bool SplitString(std::string_view text, char separator, std::vector<std::string>& list,
                 bool trim) {
  list.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(separator, pos);
    if (end == std::string_view::npos) end = text.size();
    if (end > pos) {
      std::string_view item = text.substr(pos, end - pos);
      list.emplace_back(trim ? trimSpace(item) : item);
    }
    pos = end + 1;
  }
  return !list.empty();
}

void AppendUnique(const std::vector<std::string>& source, std::vector<std::string>& target) {
  for (const std::string& item : source) {
    if (std::find(target.begin(), target.end(), item) == target.end()) target.push_back(item);
  }
}

bool ContainsText(const std::vector<std::string>& list, std::string_view text) {
  const std::string_view wanted = trimSpace(text);
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& item) { return trimSpace(item) == wanted; });
}

void JoinTexts(const std::vector<std::string>& list, std::string_view separator,
               std::string& text) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += separator;
    text += list[i];
  }
}

void JoinNumbers(const std::vector<int>& numbers, char separator, std::string& text) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += separator;
    text += std::to_string(numbers[i]);
  }
}

int MinOfNumberTexts(const std::vector<std::string>& list) {
  int result = INT_MAX;
  for (const std::string& item : list) result = std::min(result, detail::leadingInt(item));
  return result;
}

int MaxOfNumberTexts(const std::vector<std::string>& list) {
  int result = 0;
  for (const std::string& item : list) result = std::max(result, detail::leadingInt(item));
  return result;
}

void KeepAtLeast(std::vector<std::string>& list, int minimum) {
  std::erase_if(list, [&](const std::string& item) { return detail::leadingInt(item) < minimum; });
}

void KeepMultiplesOf(std::vector<std::string>& list, int step) {
  std::erase_if(list, [&](const std::string& item) {
    const std::int64_t value = detail::leadingInt(item);
    return step == 0 ? value != 0 : value % std::int64_t{step} != 0;
  });
}

bool SplitSizeList(const std::vector<std::string>& sizes, std::vector<std::string>& widths,
                   std::vector<std::string>& heights) {
  widths.clear();
  heights.clear();
  for (const std::string& item : sizes) {
    int width = 0, height = 0;
    if (!readSize(item, width, height)) continue;
    addUniqueNumber(widths, width);
    addUniqueNumber(heights, height);
  }
  sortByValue(widths);
  sortByValue(heights);
  return !widths.empty() && !heights.empty();
}

bool ParseSizeText(std::string_view text, int& width, int& height) {
  if (text.empty() || text.find('x') == std::string_view::npos) return false;
  return readSize(text, width, height);
}

}  // namespace ulvo
