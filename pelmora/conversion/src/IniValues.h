#pragma once
// Reading and writing the keys of one section of a parameter or job file.
//
// IniValueReader reads like the private-profile functions, except that a number outside the
// range of the field it fills counts as missing and gives the field's default, and (unless the
// file kind wants the plain private-profile reading) a key that is present with an empty value
// counts as missing too.
// IniFileWriter writes every key into a new file beside the target and puts it in place only
// when every write succeeded, so a failed write leaves the old file as it was.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::detail {

class IniValueReader {
 public:
  IniValueReader(const std::string& path, const char* section, bool emptyIsMissing = true);

  // The key's text (at most 4095 characters); `def` when the key is missing (or empty).
  std::string Text(const char* key, const std::string& def) const;
  // True when the key is present with a non-empty value.
  bool Has(const char* key) const;
  // The number the value begins with (0 when it begins with none); `def` when the key is
  // missing (or empty) or the number lies outside [min, max].
  int64_t Integer(const char* key, int64_t min, int64_t max, int64_t def) const;
  int16_t Int16(const char* key, int16_t def) const {
    return static_cast<int16_t>(Integer(key, INT16_MIN, INT16_MAX, def));
  }
  int32_t Int32(const char* key, int32_t def) const {
    return static_cast<int32_t>(Integer(key, INT32_MIN, INT32_MAX, def));
  }
  // A decimal number (0 when the text holds none); `def` when the key is missing or empty or
  // the number is not finite or lies beyond `limit` in size.
  double Number(const char* key, double def, double limit) const;
  // The same for a text: the decimal number it begins with, read in every locale alike.
  static double ParseNumber(const std::string& text, double def, double limit);

 private:
  std::string path_;
  std::string section_;
  bool emptyIsMissing_;
};

// "%.Nf" of a value whatever the locale.
std::string FormatFixed(double value, int decimals);

class IniFileWriter {
 public:
  // Refuses an empty path and an existing file that is read-only (no write permission for its
  // owner): ok() is then false and Commit fails.
  IniFileWriter(const std::string& path, const char* section);

  // Sets a key; a key set again keeps its place and takes the new value. A key or value that
  // would not read back as written (a line break, '=' in the key, an empty key or one that
  // starts with '[' or ';') fails the writer.
  void Int(const std::string& key, int64_t value);
  void Text(const std::string& key, const std::string& value);
  // The value with `decimals` digits after the point ("%.7lf" and the like, in every locale).
  void Fixed(const std::string& key, double value, int decimals);

  bool ok() const { return ok_; }

  // Writes the section into a new file beside the target and renames it over the target;
  // false, leaving the target as it was, when any key failed or the file cannot be written.
  bool Commit();

 private:
  std::string path_;
  std::string section_;
  std::vector<std::pair<std::string, std::string>> keys_;
  bool ok_ = false;
};

}  // namespace pelmora::detail
