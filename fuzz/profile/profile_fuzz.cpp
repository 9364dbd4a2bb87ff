// Feeds arbitrary bytes as an ini file. The text model parses them in memory (its output must
// parse again to itself); then the file readers and writes run inside one batch, so the file is
// read once and never rewritten: every write must be seen by the reads after it, and a deleted
// key or section must be gone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "platform/profile/profile.h"
#include "platform/profile/src/IniText.h"

namespace {

namespace p = platform::profile;

void UseText(std::string_view content) {
  const p::detail::IniText ini(content);
  const std::string once = ini.serialise();
  const p::detail::IniText again(once);
  if (again.serialise() != once || again.lines().size() != ini.lines().size()) std::abort();
  for (const p::detail::Line& line : ini.lines()) {
    if (line.kind != p::detail::LineKind::Section) continue;
    const std::size_t header = ini.findSection(line.name);
    if (header == p::detail::IniText::npos || ini.sectionEnd(header) <= header) std::abort();
  }
}

void UseFile(const std::string& file) {
  p::Batch batch(file);
  for (const std::string& name : p::getSectionNames(file, 4096)) {
    for (const std::string& line : p::getSection(file, name.c_str(), 4096)) {
      const std::string key = line.substr(0, line.find('='));
      (void)p::getString(file, name.c_str(), key.c_str(), "", 64);
      (void)p::getInt(file, name.c_str(), key.c_str(), 0);
    }
  }
  if (p::writeString(file, "Fuzz", "key", "value") &&
      p::getString(file, "fuzz", "KEY", "", 4096) != "value") {
    std::abort();
  }
  if (p::writeString(file, "Fuzz", "key", nullptr) &&
      p::getString(file, "Fuzz", "key", "gone", 4096) != "gone") {
    std::abort();
  }
  const std::vector<std::string> sections = p::getSectionNames(file, 4096);
  if (!sections.empty()) {
    const std::string& first = sections.front();
    if (p::writeString(file, first.c_str(), "added", "1") && p::getInt(file, first.c_str(), "added", 0) != 1) std::abort();
    if (p::writeString(file, first.c_str(), nullptr, nullptr) &&
        p::getString(file, first.c_str(), "added", "gone", 4096) != "gone") {
      std::abort();
    }
  }
  // Dropped: the batch ends without commit().
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UseText(std::string_view(reinterpret_cast<const char*>(data), size));
  UseFile(fuzz::TempFile("f.ini", data, size));
  return 0;
}
