#pragma once
// Private pieces of the options reader and writer, one per group of sections.

#include <cstdint>
#include <string>

#include "pelmora/settings/AppOptions.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora::detail {

// A reader bound to the options file: each call reads one key with the member's current value
// as its default, so a missing key keeps the built-in default.
class OptionsReader {
 public:
  explicit OptionsReader(const std::string& path) : ini_(path) {}
  void Int(const char* section, const char* key, int& member) const {
    member = ini_.GetInt(section, key, member);
  }
  void Text(const char* section, const char* key, std::string& member) const {
    member = ini_.GetString(section, key, member.c_str());
  }
  void Color(const char* section, const char* key, std::uint32_t& member) const {
    member = static_cast<std::uint32_t>(ini_.GetInt(section, key, static_cast<int>(member)));
  }
  int GetInt(const char* section, const char* key, int def) const {
    return ini_.GetInt(section, key, def);
  }
  std::string GetText(const char* section, const char* key, const char* def) const {
    return ini_.GetString(section, key, def);
  }
  const std::string& path() const { return ini_.path(); }

 private:
  ulvo::RIniFile ini_;
};

// A writer that remembers the first failure instead of stopping: every key is still attempted,
// so one bad write loses as little as possible.
class OptionsWriter {
 public:
  explicit OptionsWriter(const std::string& path) : ini_(path) {}
  void Int(const char* section, const char* key, long long value);
  void Text(const char* section, const char* key, const std::string& value);
  void Color(const char* section, const char* key, std::uint32_t value) {
    Int(section, key, static_cast<std::int32_t>(value));
  }
  // Records the result of a record that writes its own keys.
  void Note(bool ok, const char* what);
  bool ok() const { return failures_ == 0; }
  int failures() const { return failures_; }
  const std::string& firstFailure() const { return firstFailure_; }
  int firstErrno() const { return firstErrno_; }
  const std::string& path() const { return ini_.path(); }

 private:
  void Fail(const std::string& what);
  ulvo::WIniFile ini_;
  int failures_ = 0;
  int firstErrno_ = 0;
  std::string firstFailure_;
};

// Reading steps of the general sections.
void ReadOptionFirstPart(AppOptions& o, const OptionsReader& r, const OptionsReadHooks& hooks);
void ReadOptionSecondPart(AppOptions& o, const OptionsReader& r);
void ReadModeColors(AppOptions& o, const OptionsReader& r);
void ReadConversion(AppOptions& o, const OptionsReader& r, const OptionsReadHooks& hooks);
// Reading steps of the camera, program and window sections, in their order.
void ReadCameraAndWindowSections(AppOptions& o, const OptionsReader& r);

// Writing, in the file's order.
void WriteAll(const AppOptions& o, OptionsWriter& w);

// The data folder: the user's data folder followed by "qvData" (without one, the program
// folder's parent followed by "qvData").
std::string DataFolderFor(const std::string& programFolder);

}  // namespace pelmora::detail
