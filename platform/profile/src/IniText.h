#pragma once
// The text model of an ini file: its lines as they stand, each classified once and each with
// the line end it had, so that a write can change one line and put every other line back byte
// for byte (a file of mixed line ends included; a last line without one gets the file's).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile::detail {

enum class LineKind { Other, Comment, Section, Key };

struct Line {
  std::string text;        // the line without its line end
  LineKind kind = LineKind::Other;
  std::string name;   // section or key name, blanks removed
  std::string value;  // key value, blanks removed, quotes kept
  std::string end;    // the line end it was read with ("\r\n" or "\n"); empty: the file's
};

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string_view content);
  IniText(const IniText&) = delete;
  IniText& operator=(const IniText&) = delete;

  const std::vector<Line>& lines() const { return lines_; }

  // Index of the header of the first section called `name`, or npos.
  std::size_t findSection(std::string_view name) const;
  // One past the last line of the section whose header is at `header`.
  std::size_t sectionEnd(std::size_t header) const;
  // Index of the first line of the section at `header` holding `key`, or npos.
  std::size_t findKey(std::size_t header, std::string_view key) const;

  void insertLine(std::size_t at, std::string text);
  void eraseLines(std::size_t first, std::size_t last);
  void replaceLine(std::size_t at, std::string text);

  // The whole text: each line with its own line end, new lines with the file's first one.
  std::string serialise() const;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  void classify(Line& line, bool first) const;

  std::vector<Line> lines_;
  std::string eol_ = "\n";
};

bool equalsNoCase(std::string_view a, std::string_view b);
std::string_view trimBlanks(std::string_view s);

}  // namespace platform::profile::detail
