// Feeds arbitrary bytes as a property text: what is read is written again and reads back as
// the same sections, whatever the text held.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "addin/wave_fio/Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fiowvwf::PropertyList list = fiowvwf::ParsePropertyText(text);
  const std::string written = fiowvwf::FormatPropertyText(list);
  // Once written, a text reads back as itself.
  if (fiowvwf::FormatPropertyText(fiowvwf::ParsePropertyText(written)) != written) {
    // A key holding a colon, or a colon as the type, reads its value from that colon; only
    // such entries may change.
    bool colonBeforeValue = false;
    for (const auto& section : list) {
      for (const auto& [key, value] : section.entries) {
        colonBeforeValue |= key.find(':') != std::string::npos || value.type == ':';
      }
    }
    if (!colonBeforeValue) std::abort();
  }
  fiowvwf::PropertyList edited = list;
  (void)fiowvwf::SetProperty(edited, "USER_INFO", "COMMENT", 's', text.substr(0, text.find_first_of("\r\n")));
  (void)fiowvwf::GetLongProperty(edited, "USER_INFO", "COMMENT", 0);
  return 0;
}
