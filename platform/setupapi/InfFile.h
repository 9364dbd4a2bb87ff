#pragma once
// Reader of the few INF entries the setup tools use: [Version] Signature, Class and ClassGUID
// (with %key% taken from [Strings]) and whether a section holds a line. Sections and keys compare
// without regard to ASCII case; ';' starts a comment; one pair of double quotes is stripped from
// a value. Bounded: a file above kMaxFileSize, a line above kMaxLineLength bytes or more than
// kMaxLines lines is refused.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::setupapi {

class InfFile {
 public:
  static constexpr std::size_t kMaxFileSize = 1024 * 1024;
  static constexpr std::size_t kMaxLineLength = 4096;
  static constexpr std::size_t kMaxLines = 65536;

  // Reads the text; false (and nothing kept) when it breaks a bound or holds a zero byte.
  bool Parse(std::string_view text);
  // Reads a file; false and *error (a system error code) when it cannot be read or parsed.
  bool Load(const std::string& path, uint32_t* error = nullptr);

  // First value of `key` in `section`, with %name% replaced from [Strings]; none when absent.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // True when the section exists and holds at least one line.
  bool HasLines(std::string_view section) const;

  // [Version] entries.
  std::string Signature() const { return Value("Version", "Signature").value_or(""); }
  std::string ClassName() const { return Value("Version", "Class").value_or(""); }
  std::string ClassGuid() const { return Value("Version", "ClassGUID").value_or(""); }
  // A Windows-4 style file: Signature "$Windows NT$", "$Chicago$" or "$Windows 95$".
  bool IsVersion4() const;

 private:
  struct Line {
    std::string key;  // empty for a line without '='
    std::string value;
  };
  std::map<std::string, std::vector<Line>> sections_;  // by lower-case name
};

}  // namespace platform::setupapi
