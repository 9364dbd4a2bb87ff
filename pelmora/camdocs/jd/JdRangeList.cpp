#include "pelmora/camdocs/jd/JdRangeList.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace pelmora::jdrange {
namespace {

bool JdRangeNumber(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, out);
  return error == std::errc() && end == last;
}

bool JdRangeInt32(std::string_view text, int32_t& out) {
  int64_t value = 0;
  if (!JdRangeNumber(text, value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

}  // namespace

std::vector<BlockRangeEntry> Parse(std::string_view text) {
  std::vector<BlockRangeEntry> entries;
  const size_t slash = text.find('/');
  int32_t count = 0;
  if (slash == std::string_view::npos || !JdRangeInt32(text.substr(0, slash), count) || count <= 0)
    return entries;
  const size_t wanted = static_cast<size_t>(std::min(count, kMaxEntries));
  // The block times may be dates written with '/', so entries are found by their words: a
  // block number opens an entry and its range word "<start>..<end>" closes it, glued to the
  // next entry's block number by the '/' between them.
  std::vector<std::string> words;
  SplitStdString(text.substr(slash + 1), ' ', words);
  bool haveBlock = false;
  int32_t block = 0;
  auto openEntry = [&](std::string_view word) {
    haveBlock = JdRangeInt32(word, block) && block >= 0 && block <= std::numeric_limits<int16_t>::max();
  };
  for (const std::string& word : words) {
    if (entries.size() >= wanted) break;
    const size_t dots = word.find("..");
    if (dots == std::string::npos) {
      if (!haveBlock) openEntry(word);
      continue;
    }
    const size_t next = word.find('/', dots);
    const std::string_view range = std::string_view(word).substr(0, next);
    BlockRangeEntry entry;
    if (haveBlock && JdRangeInt32(range.substr(0, dots), entry.start) &&
        JdRangeInt32(range.substr(dots + 2), entry.end)) {
      entry.blockNo = static_cast<int16_t>(block);
      entries.push_back(entry);
    }
    haveBlock = false;
    if (next != std::string::npos) openEntry(std::string_view(word).substr(next + 1));
  }
  return entries;
}

}  // namespace pelmora::jdrange
