#include "jd_pkvd_fc/pkvd/DeviceCodes.h"

#include <cstring>

namespace jd_pkvd_fc {

namespace {

struct DeviceCode {
  char input[5];
  char canonical[5];
};

constexpr DeviceCode kCodes[] = {
    {"Vi  ", "vi  "}, {"vi  ", "vi  "}, {"V2  ", "v2s "}, {"v2s ", "v2s "},
    {"ebra", "Qo  "}, {"vir2", "ZR2 "}, {"v3  ", "v3  "},
};

}  // namespace

std::string TranslateDeviceCode(const char* code, size_t length) {
  if (!code || length < 4) return {};
  for (const auto& entry : kCodes)
    if (std::memcmp(entry.input, code, 4) == 0) return entry.canonical;
  return {};
}

}  // namespace jd_pkvd_fc
