#pragma once
// Readers and writers of ini files (private-profile semantics: case-insensitive sections and
// keys, defaults for what is missing, writes that create the file and the section).
// A reader or writer is a short-lived object built for one load or save; it keeps no handle.

#include <string>
#include <vector>

namespace ulvo {

class RIniFile {
 public:
  // Null (or an empty string object) takes the default file: the program's path with ".ini".
  explicit RIniFile(const char* path);
  explicit RIniFile(const std::string& path);
  virtual ~RIniFile() = default;

  // Missing key: `def`; present key: the number its value begins with, 0 when none.
  int GetInt(const char* section, const char* key, int def) const;
  int GetInt(const std::string& section, const std::string& key, int def) const;
  // Missing key: `def`. At most 4095 characters come back; one pair of enclosing quotes is
  // removed.
  std::string GetString(const char* section, const char* key, const char* def) const;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& def) const;
  // Every section name in file order.
  std::vector<std::string> GetSectionNames() const;
  // Every "key=value" line of a section in file order; a missing section gives an empty list.
  std::vector<std::string> GetSection(const std::string& section) const;

  const std::string& path() const { return path_; }

 private:
  void SetDefaultPath();
  std::string path_;
};

class WIniFile {
 public:
  explicit WIniFile(const char* path);
  explicit WIniFile(const std::string& path);
  virtual ~WIniFile() = default;

  // Both writers report whether the file was written.
  bool WriteInt(const char* section, const char* key, int value);
  bool WriteInt(const std::string& section, const std::string& key, int value);
  // A null value (with quote off) deletes the key.
  bool WriteString(const char* section, const char* key, const char* value);
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);

  const std::string& path() const { return path_; }

  bool quote = false;  // while true, WriteString encloses the value in double quotes

 private:
  std::string path_;
};

}  // namespace ulvo
