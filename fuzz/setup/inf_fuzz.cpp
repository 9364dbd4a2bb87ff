// Reads arbitrary text as an INF file: the reader either refuses it or answers every entry the
// setup tools ask for, and a class GUID it reports parses back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/setupapi/InfFile.h"
#include "platform/setupapi/setupapi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::setupapi::InfFile inf;
  if (!inf.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  (void)inf.IsVersion4();
  (void)inf.ClassName();
  (void)inf.HasLines("ClassInstall32");
  if (const auto guid = platform::setupapi::Guid::Parse(inf.ClassGuid())) {
    if (!platform::setupapi::Guid::Parse(guid->Text()) || !(*platform::setupapi::Guid::Parse(guid->Text()) == *guid))
      std::abort();
  }
  return 0;
}
