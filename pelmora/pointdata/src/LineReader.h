#pragma once
// The lines of a coordinates file held in memory, read one after the other; a line can be put
// back so that the next frame starts with it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::pointdata_detail {

class LineReader {
 public:
  // Splits at '\n'; a '\r' before it is dropped.
  explicit LineReader(std::string_view text);
  // False at the end of the text.
  bool Next(std::string& line);
  // The line last read is read again next.
  void PutBack();

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// The fields of a line: split at commas, empty fields dropped, spaces trimmed.
std::vector<std::string> SplitFields(const std::string& line);
// The field at an index, empty beyond the end.
const std::string& FieldAt(const std::vector<std::string>& fields, std::size_t index);
// The number a field begins with; 0 for an empty or non-numeric field.
double FieldReal(const std::string& field);
long FieldInt(const std::string& field);

}  // namespace pelmora::pointdata_detail
