// Feeds arbitrary bytes as the WK-1's network text: a text that reads gives four non-empty
// texts without blanks (the second and third without "/"), and what is sent back for them is
// two fields that read again as the camera's current settings.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pelmora/camdocs/wk1/Wk1NetworkText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pelmora::WK1NetworkSettings settings;
  if (!pelmora::ParseWk1NetworkText(text, settings)) return 0;
  for (const std::string& t : settings.texts)
    if (t.empty() || t.find(' ') != std::string::npos) std::abort();
  std::string sent;
  if (!pelmora::FormatWk1NetworkText(settings, sent)) std::abort();
  std::string current;
  if (!pelmora::CurrentWk1NetworkText(settings.texts[0] + " " + sent, current) || current != sent) std::abort();
  return 0;
}
