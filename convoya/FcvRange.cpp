#include "convoya/FcvRange.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "ulvolib/Utility/IniFile.h"

namespace convoya {

namespace {

constexpr const char* kMissing = "\x01missing\x01";

bool Present(const ulvo::RIniFile& ini, const char* key) {
  const std::string v = ini.GetString("CONV_PARAM", key, kMissing);
  return v != kMissing && !v.empty();
}

int32_t Number(const ulvo::RIniFile& ini, const char* key, int32_t unset) {
  const std::string v = ini.GetString("CONV_PARAM", key, kMissing);
  if (v == kMissing || v.empty()) return unset;
  errno = 0;
  const long long n = std::strtoll(v.c_str(), nullptr, 10);
  if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return unset;
  return static_cast<int32_t>(n);
}

}  // namespace

bool ReadFcvRange(const std::string& path, FcvRange& range) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const ulvo::RIniFile ini(path);
  const bool plain = Present(ini, "BEGIN_FRAME") || Present(ini, "END_FRAME");
  range.begin = Number(ini, plain ? "BEGIN_FRAME" : "BEGIN_FRAME1", FcvRange::kUnsetBegin);
  range.end = Number(ini, plain ? "END_FRAME" : "END_FRAME1", FcvRange::kUnsetEnd);
  return true;
}

}  // namespace convoya
