#include "pelmora/pointdata/src/LineReader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "ulvolib/Utility/TextListUtil.h"

namespace pelmora::pointdata_detail {

LineReader::LineReader(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    start = end + 1;
  }
}

bool LineReader::Next(std::string& line) {
  if (next_ >= lines_.size()) return false;
  line = lines_[next_++];
  return true;
}

void LineReader::PutBack() {
  if (next_ > 0) --next_;
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> pieces;
  ulvo::SplitString(line, ',', pieces, true);
  std::vector<std::string> fields;
  fields.reserve(pieces.size());
  for (auto& piece : pieces) {
    if (!piece.empty()) fields.push_back(std::move(piece));
  }
  return fields;
}

const std::string& FieldAt(const std::vector<std::string>& fields, std::size_t index) {
  static const std::string empty;
  return index < fields.size() ? fields[index] : empty;
}

double FieldReal(const std::string& field) {
  const double v = std::strtod(field.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

long FieldInt(const std::string& field) {
  errno = 0;
  const long v = std::strtol(field.c_str(), nullptr, 10);
  if (errno == ERANGE) return 0;
  if (v > INT_MAX || v < INT_MIN) return 0;
  return v;
}

}  // namespace pelmora::pointdata_detail
