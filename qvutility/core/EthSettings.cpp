#include "qvutility/core/EthSettings.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qvutility {

std::array<std::string, 4> CutEthConfig(const std::string& text) {
  // Field 1 ends at a blank, field 2 at "/", fields 3 and 4 at a blank; leading delimiters of
  // each token are skipped.
  static const char* const kDelimiters[4] = {" ", "/", " ", " "};
  std::array<std::string, 4> fields;
  size_t at = 0;
  size_t got = 0;
  for (; got < 4; ++got) {
    const size_t start = text.find_first_not_of(kDelimiters[got], at);
    if (start == std::string::npos) break;
    const size_t end = text.find_first_of(kDelimiters[got], start);
    fields[got] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  for (size_t i = got; i < 4; ++i) fields[i] = kMissingField;
  if (fields[3] == "-") fields[3] = "0.0.0.0";
  return fields;
}

std::string EthConfigText(const std::string& ip, const std::string& mask, const std::string& gateway) {
  return ip + "/" + mask + " " + gateway;
}

bool ParseDottedAddress(const std::string& text, uint32_t& value) {
  value = 0;
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t dot = text.find('.', at);
    parts.push_back(text.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  if (parts.size() != 4) return false;
  uint32_t out = 0;
  for (const std::string& p : parts) {
    // The usual leading-integer conversion: a text without leading digits gives 0.
    const long n = std::strtol(p.c_str(), nullptr, 10);
    if (n < 0 || n > 255) return false;
    out = (out << 8) | static_cast<uint32_t>(n);
  }
  // The fourth part reaches the end of the text.
  const std::string& last = parts[3];
  char* end = nullptr;
  std::strtol(last.c_str(), &end, 10);
  if (end == last.c_str() || *end != '\0') return false;
  value = out;
  return true;
}

bool ParseEnteredAddress(const std::string& text, uint32_t& value) {
  value = 0;
  uint32_t out = 0;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return false;
      ++at;
    }
    const size_t start = at;
    uint32_t n = 0;
    while (at < text.size() && at - start < 3 && text[at] >= '0' && text[at] <= '9') n = n * 10 + (text[at++] - '0');
    if (at == start || n > 255) return false;
    out = (out << 8) | n;
  }
  if (at != text.size()) return false;
  value = out;
  return true;
}

std::string DottedText(uint32_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  return text;
}

bool IsContiguousMask(uint32_t mask) {
  if ((mask & 0x80000000u) == 0) return false;
  const uint32_t inverted = ~mask;
  return (inverted & (inverted + 1)) == 0;
}

}  // namespace qvutility
