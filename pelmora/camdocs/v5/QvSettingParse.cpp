#include "pelmora/camdocs/v5/QvSettingParse.h"

#include <algorithm>

#include "pelmora/camdocs/v5/SettingTextUtil.h"
#include "pelmora/camparam/Conversions.h"
#include "pelmora/camparam/PartitionText.h"

namespace pelmora {

using namespace v5text;

namespace {
constexpr int32_t kNanosecondUnitQv = 1000000000;
constexpr int64_t kMinPartitionMegabytesQv = 256;
constexpr int64_t kMaxPartitionDivisorQv = 128;

int32_t SaturateQv(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

std::string QvMacAddressText(const std::string& ethcfg) {
  const std::vector<std::string> words = Words(ethcfg);
  if (words.empty()) return ethcfg;
  const std::string& word = words[0];
  std::string out;
  for (size_t i = 0; i < word.size(); i += 2) {
    out += word.substr(i, 2);
    out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

std::string QvVersionWord(const std::string& devver, int index) {
  const std::vector<std::string> words = Words(devver);
  return words.size() == 2 && (index == 0 || index == 1) ? words[static_cast<size_t>(index)] : devver;
}

std::string QvBatteryText(const std::string& text) {
  const std::vector<std::string> words = Words(text);
  return words.size() >= 2 ? words[1] : std::string();
}

int32_t QvCustomShutterAmount(const std::string& text, bool& nanoseconds) {
  int32_t value = 0, unit = 0, step = 0;
  ParseCustomShutterText(text, value, unit, step);
  nanoseconds = unit == kNanosecondUnitQv;
  return nanoseconds ? MulBillionDivRound(value, unit) : MulMillionDivRound(value, unit);
}

int32_t QvMicrosecondsToNanos(const std::string& text) {
  const std::string t = TrimBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  int64_t whole = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
    whole = std::min<int64_t>(whole * 10 + (t[i] - '0'), INT32_MAX);
  int64_t fraction = 0;
  int digits = 0;
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      if (digits < 3) {
        fraction = fraction * 10 + (t[i] - '0');
        ++digits;
      }
    }
  }
  for (; digits < 3; ++digits) fraction *= 10;
  const int64_t nanos = whole * 1000 + fraction;
  return SaturateQv(negative ? -nanos : nanos);
}

int32_t QvTriggerOffset(int64_t percent, int64_t frames) {
  // Both come from 32-bit values, so the product stays far inside 64 bits.
  percent = std::clamp<int64_t>(percent, INT32_MIN, INT32_MAX);
  frames = std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX);
  const int64_t magnitude = ((percent < 0 ? -percent : percent) * (frames - 1) + 99) / 100;
  return SaturateQv(percent < 0 ? -magnitude : magnitude);
}

std::vector<std::string> QvShutterChoices(const std::string& list, bool offerFirst, uint32_t start) {
  std::vector<std::string> out;
  const std::vector<std::string> words = Words(list);
  if (words.empty()) return out;
  std::string skip;
  if (offerFirst) {
    out.push_back(words[0]);
    skip = words[0];
  }
  for (size_t i = start; i < words.size(); ++i)
    if (words[i] != skip) out.push_back(words[i]);
  return out;
}

std::vector<std::string> QvPartitionChoices(const std::string& segmentList, int64_t megabytes,
                                            bool countsOnly, bool& listed) {
  std::vector<std::string> out;
  listed = !segmentList.empty();
  if (listed) {
    for (const std::string& word : Words(segmentList)) {
      if (!countsOnly) {
        out.push_back(word);
        continue;
      }
      const std::vector<std::string> parts = Fields(word, 'x');
      if (parts.size() >= 2) out.push_back("x" + TrimBlanks(parts[1]));
    }
    return out;
  }
  int n = 0;
  int64_t d = 1;
  while (megabytes / d >= kMinPartitionMegabytesQv && d <= kMaxPartitionDivisorQv) {
    ++n;
    d = int64_t{1} << n;
  }
  if (n == 0) n = 1;
  for (int j = 0; j < n; ++j) {
    const int count = 1 << j;
    out.push_back(countsOnly ? Printf("x%d", count) : FormatPartitionText(megabytes, count));
  }
  return out;
}

}  // namespace pelmora
