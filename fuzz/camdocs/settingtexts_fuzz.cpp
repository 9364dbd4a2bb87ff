// Feeds arbitrary bytes as the QV camera's setting texts: the part before the first '|' is
// taken as a custom frame size, a frame-size list and a scroll text, the rest as the camera's
// warning display text. The rate and size of the list's custom entry end in "*" and carry no
// list separator, the scroll fields carry no blank, and the warning merge keeps the camera's
// bits 5 to 15 and takes bits 0 to 4 from the given number alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/SettingValueTexts.h"

using namespace pelmora;

namespace {
void CheckSetting(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t bar = input.find('|');
  const std::string text = input.substr(0, bar);
  const std::string current = bar == std::string::npos ? std::string() : input.substr(bar + 1);

  int32_t rate = 1, width = 1, height = 1;
  ReadCustomFrameSize(text, rate, width, height);

  std::string rateText, sizeText;
  ReadFirstListedRateAndSize(text, rateText, sizeText);
  for (const std::string* t : {&rateText, &sizeText}) {
    CheckSetting(!t->empty() && t->back() == '*');
    CheckSetting(t->find(',') == std::string::npos);
  }
  (void)IsListedVideoRate25(text);

  std::string x, y;
  ReadScrollFields(text, x, y);
  CheckSetting(x.find(' ') == std::string::npos && y.find(' ') == std::string::npos);
  CheckSetting(x.empty() == y.empty());

  const long merged = MergeWarningBits(text, current);
  const long given = std::strtol(text.c_str(), nullptr, 10);
  const long kept = std::strtol(current.c_str(), nullptr, 10) & kWarningCameraBits;
  CheckSetting((merged & kept) == kept);
  CheckSetting((merged & 0x1F) == (given & 0x1F));

  std::vector<int> flags;
  for (size_t i = 0; i < current.size() && i < 20; ++i) flags.push_back(current[i] % 3);
  const long bits = ApplyWarningFlags(merged, flags);
  for (size_t i = 0; i < flags.size() && i < kMaxWarningFlags; ++i) {
    if (flags[i] == 0) CheckSetting((bits & (1L << i)) == 0);
    if (flags[i] == 1) CheckSetting((bits & (1L << i)) != 0);
  }
  CheckSetting((bits & ~0xFFFFL) == (merged & ~0xFFFFL));
  return 0;
}
