#include "ulvolib/Utility/C2DVector.h"

#include <cwchar>
#include <fstream>
#include <iterator>
#include <new>

namespace ulvo {

namespace {

// The bytes of the character that starts at text[i] under the current locale: more than one
// for a multi-byte character (all that is left for one cut off by the end of the text), else 1.
size_t CharacterLength(const std::string& text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80 || MB_CUR_MAX == 1) return 1;
  std::mbstate_t state{};
  const size_t rest = text.size() - i;
  const size_t n = std::mbrlen(text.data() + i, rest, &state);
  if (n == static_cast<size_t>(-2)) return rest;  // a lead byte whose trail is missing
  if (n == static_cast<size_t>(-1) || n == 0) return 1;
  return n;
}

}  // namespace

C2DVector::C2DVector(const std::string& path, char separator) : path_(path), separator_(separator) {
  if (Load() != 0) throw FileException("C2DVector", 12, path, " Realize Error");
}

C2DVector C2DVector::FromText(const std::string& text, char separator) {
  C2DVector table(separator);
  table.Parse(text);
  return table;
}

int C2DVector::Load(const std::string& path) {
  if (!path.empty()) path_ = path;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return -1;
  try {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      rows_.clear();
      return -2;
    }
    Parse(text);
  } catch (const std::exception&) {
    rows_.clear();
    return -2;
  }
  return 0;
}

void C2DVector::Parse(const std::string& text) {
  rows_.clear();
  std::vector<std::string> row;
  std::string cell;
  bool insideQuotes = false;
  bool quotedCell = false;
  auto endLine = [&] {
    if (!cell.empty() || quotedCell) row.push_back(cell);
    cell.clear();
    if (!row.empty()) rows_.push_back(std::move(row));
    row.clear();
    insideQuotes = false;
    quotedCell = false;
  };
  for (size_t i = 0; i < text.size();) {
    const size_t length = CharacterLength(text, i);
    if (length > 1) {
      cell.append(text, i, length);
      i += length;
      continue;
    }
    const char c = text[i++];
    if (c == '\r' && i < text.size() && text[i] == '\n') continue;  // a text line ends in CR LF
    if (c == separator_ && !insideQuotes) {
      row.push_back(cell);
      cell.clear();
      quotedCell = false;
    } else if (c == '\n') {
      endLine();
    } else if (c == '"') {
      insideQuotes = !insideQuotes;
      if (insideQuotes) quotedCell = true;
    } else {
      cell += c;
    }
  }
  endLine();
}

}  // namespace ulvo
