// Feeds arbitrary bytes as a camera warning text: a text that is read has exactly two commas
// and gives back its name and value as they stand; every number has at most one option bit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pelmora/camdocs/v5/ZeloV5ChildFrameWarningText.h"

using namespace pelmora::v5frame;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CameraWarningText warning;
  if (ParseCameraWarning(text, warning)) {
    size_t commas = 0;
    for (char c : text) commas += c == ',' ? 1 : 0;
    Check(commas == 2);
    Check(warning.name.find(',') == std::string::npos && warning.value.find(',') == std::string::npos);
    Check(text.size() >= warning.name.size() + warning.value.size() + 2);
    const int bit = WarningOptionBit(warning.number);
    Check(bit >= -1 && bit <= 4);
  }
  return 0;
}
