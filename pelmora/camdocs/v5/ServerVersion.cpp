#include "pelmora/camdocs/v5/ServerVersion.h"

#include <cstdlib>
#include <vector>

namespace pelmora {
namespace {

std::vector<std::string> SplitAtDots(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    fields.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return fields;
    start = dot + 1;
  }
}

// The decimal value of a field; digits beyond what a long long holds saturate.
long long FieldValue(const std::string& field) { return std::strtoll(field.c_str(), nullptr, 10); }

}  // namespace

bool VersionReaches(const std::string& server, const std::string& required) {
  const std::vector<std::string> have = SplitAtDots(server);
  const std::vector<std::string> need = SplitAtDots(required);
  if (have.size() != need.size()) return true;
  for (size_t i = 0; i < have.size(); ++i) {
    const long long a = FieldValue(have[i]);
    const long long b = FieldValue(need[i]);
    if (a > b) return true;
    if (a < b) return false;
  }
  return true;
}

}  // namespace pelmora
