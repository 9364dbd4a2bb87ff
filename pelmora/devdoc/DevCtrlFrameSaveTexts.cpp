// The texts of a camera's save (see DevCtrlFrameSaveTexts.h).

#include "pelmora/devdoc/DevCtrlFrameSaveTexts.h"

#include <cstdio>

namespace pelmora {

std::string ParamFilePathOf(const std::string& recordedPath) {
  const size_t slash = recordedPath.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = recordedPath.find_last_of('.');
  const size_t nameEnd = dot == std::string::npos || dot < nameStart ? recordedPath.size() : dot;
  return recordedPath.substr(0, nameEnd) + ".prm";
}

std::string DownloadedFileToOpen(const std::string& path, int outputType) {
  const char* extension = ".tif";
  switch (outputType) {
    case 1:
    case 5:
    case 11:
      return path;
    case 8:
    case 9:
    case 10:
      return std::string();
    case 3:
    case 6:
      extension = ".bmp";
      break;
    case 4:
      extension = ".jpg";
      break;
    default:
      break;
  }
  char number[16];
  std::snprintf(number, sizeof number, "_%08d", 0);
  return path + number + extension;
}

void SplitFcProgressText(const std::string& text, std::string& first, std::string& second) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) {
    first = text;
    second.clear();
    return;
  }
  first = text.substr(0, blank);
  second = text.substr(blank + 1);
}

bool ParseByteCount(const std::string& text, int64_t& value) {
  value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size() || text[i] < '0' || text[i] > '9') return false;
  int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (n > (INT64_MAX - digit) / 10) return false;
    n = n * 10 + digit;
  }
  value = n;
  return true;
}

}  // namespace pelmora
