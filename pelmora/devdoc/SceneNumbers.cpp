// Numbers read from the document's texts.

#include <algorithm>
#include <cstdint>

#include "pelmora/devdoc/DownloadNames.h"

namespace pelmora {

int LeadingDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative || (i < text.size() && text[i] == '+')) ++i;
  int64_t value = 0;
  bool any = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    any = true;
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
  }
  if (!any) return 0;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace pelmora
