// Feeds arbitrary bytes as the Recording Status window's text file and checks that what the
// window is given stays within its bounds: every state present, texts and face cut to their
// lengths, colours of 24 bits and a blink period a timer takes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/shell/StateDispDlgFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  const pelmora::StateDispFile file = pelmora::ReadStateDispFile(path, "Sans");
  if (file.fontFace.empty() || file.fontFace.size() > pelmora::kMaxStateFontFaceLength) std::abort();
  if (file.errorText > 0xFFFFFF || file.errorBackground > 0xFFFFFF) std::abort();
  if (file.blinkPeriodMs < 0 || file.blinkPeriodMs > pelmora::kMaxStateBlinkPeriodMs) std::abort();
  if (file.entries.size() != 9) std::abort();
  for (const auto& [code, entry] : file.entries) {
    if (code < 0 || code > 8) std::abort();
    if (entry.text.size() > pelmora::kMaxStateTextLength) std::abort();
    if (entry.background > 0xFFFFFF || entry.textColour > 0xFFFFFF) std::abort();
  }
  return 0;
}
