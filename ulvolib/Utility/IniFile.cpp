#include "ulvolib/Utility/IniFile.h"

#include <cstdio>

#include "platform/profile/profile.h"
#include "ulvolib/Utility/src/ModulePath.h"

namespace ulvo {

namespace {

// Reads go through buffers of this size, so values and lists are limited to what fits.
constexpr std::size_t kReadBuffer = 4096;

}  // namespace

RIniFile::RIniFile(const char* path) {
  if (path == nullptr) {
    SetDefaultPath();
  } else {
    path_ = path;
  }
}

RIniFile::RIniFile(const std::string& path) {
  if (path.empty()) {
    SetDefaultPath();
  } else {
    path_ = path;
  }
}

// The program's own file with its extension, if any, replaced by ".ini": the ini file lives
// beside the executable and has its base name. Empty when the program's path cannot be read,
// so reads then give their defaults.
void RIniFile::SetDefaultPath() {
  std::string exe = detail::modulePath();
  if (exe.empty()) {
    path_.clear();
    return;
  }
  const std::size_t slash = exe.rfind('/');
  const std::size_t dot = exe.rfind('.');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A dot that starts the name (a hidden file) is not an extension.
  if (dot != std::string::npos && dot > nameStart) exe.erase(dot);
  path_ = exe + ".ini";
}

int RIniFile::GetInt(const char* section, const char* key, int def) const {
  return platform::profile::getInt(path_, section, key, def);
}

int RIniFile::GetInt(const std::string& section, const std::string& key, int def) const {
  return GetInt(section.c_str(), key.c_str(), def);
}

std::string RIniFile::GetString(const char* section, const char* key, const char* def) const {
  return platform::profile::getString(path_, section, key, def, kReadBuffer);
}

std::string RIniFile::GetString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  return GetString(section.c_str(), key.c_str(), def.c_str());
}

std::vector<std::string> RIniFile::GetSectionNames() const {
  return platform::profile::getSectionNames(path_, kReadBuffer);
}

std::vector<std::string> RIniFile::GetSection(const std::string& section) const {
  return platform::profile::getSection(path_, section.c_str(), kReadBuffer);
}

WIniFile::WIniFile(const char* path) : path_(path != nullptr ? path : "") {}

WIniFile::WIniFile(const std::string& path) : path_(path) {}

bool WIniFile::WriteInt(const char* section, const char* key, int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return platform::profile::writeString(path_, section, key, text);
}

bool WIniFile::WriteInt(const std::string& section, const std::string& key, int value) {
  return WriteInt(section.c_str(), key.c_str(), value);
}

bool WIniFile::WriteString(const char* section, const char* key, const char* value) {
  if (quote) {
    // A null value with quotes on writes an empty quoted value.
    std::string quoted = "\"" + std::string(value != nullptr ? value : "") + "\"";
    return platform::profile::writeString(path_, section, key, quoted.c_str());
  }
  return platform::profile::writeString(path_, section, key, value);
}

bool WIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  return WriteString(section.c_str(), key.c_str(), value.c_str());
}

}  // namespace ulvo
