#include "pelmora/pkvdfiles/FileNameAna.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace pelmora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The position of the '-' that starts a sequence suffix "-...V<n>" at the end of the stem,
// npos when the stem has none: digits forming a number of at least 2 without a leading zero,
// right after a 'V' or 'v', and a '-' somewhere before that.
size_t SuffixDash(const std::string& stem) {
  size_t i = stem.size();
  size_t digitsStart = i;
  while (digitsStart > 0 && IsDigit(stem[digitsStart - 1])) --digitsStart;
  if (digitsStart == i) return std::string::npos;  // state 0 needs a digit
  const std::string digits = stem.substr(digitsStart);
  if (digits.front() == '0' || digits.size() > 9) return std::string::npos;
  if (std::stol(digits) < 2) return std::string::npos;
  if (digitsStart == 0 || (stem[digitsStart - 1] != 'V' && stem[digitsStart - 1] != 'v'))
    return std::string::npos;
  for (size_t k = digitsStart - 1; k-- > 0;)
    if (stem[k] == '-') return k;
  return std::string::npos;
}

}  // namespace

FileNameAna::FileNameAna(const std::string& p) : path(p) { Analyse(p); }

int FileNameAna::Analyse(const std::string& p) {
  baseName.clear();
  folder.clear();
  version = -1;
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return 0;
  folder = p.substr(0, slash);
  const std::string name = p.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return 1;  // no base name at all
  const std::string stem = name.substr(0, dot);
  const size_t dash = SuffixDash(stem);
  if (dash == std::string::npos) {
    baseName = stem;
    return 1;
  }
  baseName = stem.substr(0, dash);
  // The number right after the 'V', which stands two characters after the '-' when nothing lies
  // between them; 0 when no digit stands there.
  const size_t at = dash + 2;
  int64_t v = 0;
  for (size_t k = at; k < stem.size() && IsDigit(stem[k]); ++k)
    v = std::min<int64_t>(v * 10 + (stem[k] - '0'), INT32_MAX);
  version = static_cast<int32_t>(v);
  return 1;
}

std::string FileNameAna::GetFileName(int n) const {
  if (folder.empty() || baseName.empty() || n < 0) return {};
  if (n == 0) return folder + "/" + baseName + ".pkv";
  if (n == INT_MAX) return {};
  return folder + "/" + baseName + "-V" + std::to_string(n + 1) + ".pkv";
}

}  // namespace pelmora
