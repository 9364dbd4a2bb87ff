#include "pelmora/camparam/DeviceTypeLimit.h"

#include <cctype>

namespace pelmora {
namespace {

struct DeviceTypeBytes {
  const char* code;
  int64_t bytes;
};

constexpr DeviceTypeBytes kDeviceTypeBytes[] = {
    {"qv1", 5300000},    {"qv3", 5300000},  {"qv8", 5300000},  {"jdt4", 21000000},
    {"jdt5", 21000000},  {"jdp5", 6000},    {"jhp5", 6000},    {"jdq5", 6000},
    {"jhq5", 6000},      {"jd6", 270000},   {"jdr6", 270000},  {"jhr6", 270000},
    {"voka", 114376},
};

std::string LowerTrimmedCode(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::string out = text.substr(begin, end - begin);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int64_t DeviceTypeLimit(const std::string& deviceType, bool) {
  const std::string code = LowerTrimmedCode(deviceType);
  for (const DeviceTypeBytes& entry : kDeviceTypeBytes)
    if (code == entry.code) return entry.bytes;
  return 0;
}

}  // namespace pelmora
