#include "pelmora/settings/src/DecimalText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pelmora::detail {

namespace {

bool OnlyBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

}  // namespace

bool ParseDecimal(const std::string& text, double& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE || !OnlyBlanks(end) || !std::isfinite(v)) return false;
  // strtod also takes hexadecimal and "inf"/"nan" forms; an ini value is plain decimal.
  for (const char* p = begin; p != end; ++p) {
    if (*p == 'x' || *p == 'X' || *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I') return false;
  }
  value = v;
  return true;
}

bool ParseInteger(const std::string& text, long long& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE || !OnlyBlanks(end)) return false;
  value = v;
  return true;
}

std::string WithDecimalPoint(const std::string& text) {
  return text.find('.') == std::string::npos ? text + ".0" : text;
}

}  // namespace pelmora::detail
