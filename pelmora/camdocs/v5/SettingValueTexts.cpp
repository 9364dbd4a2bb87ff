#include "pelmora/camdocs/v5/SettingValueTexts.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora {
namespace {

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// The blank-separated fields of a text, empty ones dropped.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> out;
  for (std::string& w : SplitAt(text, ' '))
    if (!w.empty()) out.push_back(std::move(w));
  return out;
}

}  // namespace

void ReadCustomFrameSize(const std::string& text, int32_t& rate, int32_t& width, int32_t& height) {
  long values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  std::sscanf(text.c_str(), "%ld %ld %ldx%ld %ld %ld %ld %ld", &values[0], &values[1], &values[2],
              &values[3], &values[4], &values[5], &values[6], &values[7]);
  rate = static_cast<int32_t>(values[0]);
  width = static_cast<int32_t>(values[2]);
  height = static_cast<int32_t>(values[3]);
}

bool ReadFirstListedRateAndSize(const std::string& list, std::string& rate, std::string& size) {
  const std::vector<std::string> fields = WordsOf(SplitAt(list, ',')[0]);
  rate = (fields.size() > 1 ? fields[1] : std::string()) + "*";
  size = (fields.size() > 3 ? fields[3] : std::string()) + "*";
  return !fields.empty();
}

bool IsListedVideoRate25(const std::string& list) {
  const std::vector<std::string> entries = SplitAt(list, ',');
  if (entries.size() < 2) return false;
  const std::vector<std::string> fields = WordsOf(entries[1]);
  return fields.size() >= 2 && fields[1] == "25";
}

void ReadScrollFields(const std::string& text, std::string& x, std::string& y) {
  const std::vector<std::string> fields = WordsOf(text);
  x = fields.size() >= 2 ? fields[0] : std::string();
  y = fields.size() >= 2 ? fields[1] : std::string();
}

long MergeWarningBits(const std::string& given, const std::string& current) {
  return std::strtol(given.c_str(), nullptr, 10) |
         (std::strtol(current.c_str(), nullptr, 10) & kWarningCameraBits);
}

long ApplyWarningFlags(long bits, const std::vector<int>& flags) {
  for (size_t i = 0; i < flags.size() && i < kMaxWarningFlags; ++i) {
    if (flags[i] == 0) bits &= ~(1L << i);
    if (flags[i] == 1) bits |= 1L << i;
  }
  return bits;
}

}  // namespace pelmora
