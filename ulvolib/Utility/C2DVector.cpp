#include "ulvolib/Utility/C2DVector.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace ulvo {

C2DVector::C2DVector(const std::string& path, char separator) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileException("Commands/ttcmdcsv", __LINE__, 0, errno, path + " Realize Error");
  std::ostringstream text;
  text << in.rdbuf();
  Parse(text.str(), separator);
}

C2DVector C2DVector::FromText(const std::string& text, char separator) {
  C2DVector table;
  table.Parse(text, separator);
  return table;
}

void C2DVector::Parse(const std::string& text, char separator) {
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;  // a quoted empty field counts as a field
  auto endField = [&] {
    row.push_back(field);
    field.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    if (fieldStarted || !field.empty()) endField();
    if (!row.empty()) rows_.push_back(std::move(row));
    row.clear();
  };
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      fieldStarted = true;
    } else if (c == separator && !quoted) {
      endField();
      fieldStarted = true;  // the field after a separator exists even when empty
    } else if (c == '\n') {
      endRow();
      quoted = false;
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  endRow();
}

}  // namespace ulvo
