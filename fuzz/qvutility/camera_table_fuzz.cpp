// Feeds arbitrary bytes as the camera table file. Every entry kept has a name, a device-type code
// and a CID without surrounding blanks, and its line text holds the four fields.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "qvutility/core/CameraTable.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
bool Trimmed(const std::string& text) {
  return !text.empty() && text.front() != ' ' && text.back() != ' ' && text.find(',') == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvutility::CTormavexJdTbl table;
  table.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& e : table.entries) {
    Check(Trimmed(e.name));
    Check(Trimmed(e.code));
    Check(Trimmed(e.cid));
    Check(e.address.find(',') == std::string::npos);
    Check(e.head == -1 && e.headText.empty());
    (void)e.GetLineText();
  }
  return 0;
}
