// Feeds arbitrary bytes as the text of a registry root. Whatever the reader accepts must be
// written back in a form that reads again to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/src/tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace d = platform::registry::detail;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  d::Node root;
  std::string why;
  if (!d::parseTree(text, root, why)) return 0;
  const std::string written = d::formatTree(root);
  d::Node again;
  if (!d::parseTree(written, again, why) || d::formatTree(again) != written) std::abort();
  return 0;
}
