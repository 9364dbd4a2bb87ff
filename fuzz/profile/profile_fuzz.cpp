// Feeds arbitrary bytes as an ini file to the readers and to a write that rewrites it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/profile/profile.h"

namespace {

const std::string& scratchFile() {
  static const std::string path = [] {
    char pattern[] = "/tmp/profile-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern) + "/f.ini";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& file = scratchFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  namespace p = platform::profile;
  for (const std::string& name : p::getSectionNames(file, 4096)) {
    for (const std::string& line : p::getSection(file, name.c_str(), 4096)) {
      const std::string key = line.substr(0, line.find('='));
      (void)p::getString(file, name.c_str(), key.c_str(), "", 64);
      (void)p::getInt(file, name.c_str(), key.c_str(), 0);
    }
  }
  // A successful write must read back, whatever the file held before, and a deleted section
  // must be gone.
  if (p::writeString(file, "Fuzz", "key", "value") &&
      p::getString(file, "fuzz", "KEY", "", 4096) != "value") {
    std::abort();
  }
  if (p::writeString(file, "Fuzz", nullptr, nullptr) &&
      p::getString(file, "Fuzz", "key", "gone", 4096) != "gone") {
    std::abort();
  }
  return 0;
}
