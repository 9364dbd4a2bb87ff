#include "pelmora/pkvdfiles/ConvFcOpenErr2Str.h"

#include <cstdio>
#include <cstring>

#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace {

// The server's codes of a file that holds no recording header.
constexpr int kCodeTagError = 5;
constexpr int kCodeTagNotFound = 6;
constexpr int kCodeFormatError = 100;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void CConvFcOpenErr2Str::BuildTable() {
  const int codes[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   100, 205, 206, 209, 210,
                       211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 224, 225};
  int id = kIdsServerErrorFirst;
  for (int code : codes) ids_[code] = id++;
}

int CConvFcOpenErr2Str::StringIdOf(int code) const {
  const auto it = ids_.find(code);
  return it == ids_.end() ? 0 : it->second;
}

std::string CConvFcOpenErr2Str::FormatText(const std::string& path, int code, const std::string& text, int osError) {
  char head[64];
  std::snprintf(head, sizeof head, ", FcErrNo:%03d, ", code);
  std::string out = path + head + text;
  if (osError != 0) out += ", OsErrNo:" + std::to_string(osError) + ", " + Trim(std::strerror(osError));
  // A file without a recording header (a tag error, no tag, a format error): what it means.
  if (code == kCodeTagError || code == kCodeTagNotFound || code == kCodeFormatError)
    out += "\n" + PkvdText(kIdsNotRecordedFile);
  return out;
}

std::string CConvFcOpenErr2Str::ErrorText(const std::string& path, const ulvo::ulvoException& e) const {
  const int id = StringIdOf(e.code);
  return FormatText(path, e.code, id ? PkvdText(id) : std::string(), e.osError);
}

std::string CConvFcOpenErr2Str::ErrorTextEx(const std::string& path, const ulvo::ulvoExceptionEx& e) const {
  const int id = StringIdOf(e.code);
  std::string text = id ? PkvdText(id) : std::string();
  const std::string library = std::string(e.file ? e.file : "").substr(0, 3);
  char formatted[256];
  // The formats are the program's own texts with one "%s" (210) or "%s" and "0x%08x" (211, 212).
  if (e.code == 210) {
    std::snprintf(formatted, sizeof formatted, text.c_str(), library.c_str());
    text = formatted;
  } else if (e.code == 211 || e.code == 212) {
    std::snprintf(formatted, sizeof formatted, text.c_str(), library.c_str(), static_cast<unsigned>(e.extra));
    text = formatted;
  }
  return FormatText(path, e.code, text, e.osError);
}

}  // namespace pelmora
