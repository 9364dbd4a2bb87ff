#include "voka_ctrl/TextUtil.h"

#include <sys/stat.h>

#include <cerrno>

namespace voka_ctrl {

namespace {

constexpr mode_t kFolderMode = 0755;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

bool SplitText(const std::string& text, char separator, std::vector<std::string>& pieces, bool trim) {
  pieces.clear();
  size_t at = text.find_first_not_of(separator);
  while (at != std::string::npos) {
    const size_t end = text.find(separator, at);
    std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (trim) {
      // UTF-8: bytes of a multi-byte character are never white space, so none is cut apart.
      size_t first = 0, last = piece.size();
      while (first < last && IsBlank(piece[first])) ++first;
      while (last > first && IsBlank(piece[last - 1])) --last;
      piece = piece.substr(first, last - first);
    }
    pieces.push_back(std::move(piece));
    if (end == std::string::npos) break;
    at = text.find_first_not_of(separator, end);
  }
  return !pieces.empty();
}

bool MakeFolderPath(const std::string& given) {
  if (given.empty()) return false;
  std::string path = given;
  if (path.back() != '/') path += '/';
  const size_t a = path.find('/');
  size_t b = path.find('/', a + 2);
  // A network path ("//server/share/..."): the server is never a folder to create.
  if (path.compare(0, 2, "//") == 0 && b != std::string::npos) b = path.find('/', b + 1);
  bool created = true;  // nothing to create
  while (b != std::string::npos) {
    const std::string folder = path.substr(0, b);
    if (::mkdir(folder.c_str(), kFolderMode) == 0) {
      created = true;
    } else if (errno == EEXIST) {
      created = false;
    } else {
      return false;
    }
    b = path.find('/', b + 1);
  }
  return created;
}

}  // namespace voka_ctrl
