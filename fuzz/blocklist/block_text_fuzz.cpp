// Feeds arbitrary bytes as a recording's block text, of each block-list kind. A non-empty text
// the list writes back must read again to the same list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/BlockList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] % 3;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  pelmora::SBILIST list;
  if (!list.Parse(kind, text, 0)) return 0;
  const std::string written = list.ToText();
  if (written.empty()) return 0;  // nothing usable was left of the text
  pelmora::SBILIST again;
  if (!again.Parse(kind, written, 0) || again.ToText() != written) std::abort();
  return 0;
}
