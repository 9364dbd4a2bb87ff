#include "convoya/FcvRange.h"

#include <sys/stat.h>

#include "ulvolib/Utility/IniFile.h"

namespace convoya {

namespace {

constexpr const char* kSection = "CONV_PARAM";
constexpr const char* kMissing = "\x01missing\x01";

bool Present(const ulvo::RIniFile& ini, const char* key) { return ini.GetString(kSection, key, kMissing) != kMissing; }

}  // namespace

bool ReadFcvRange(const std::string& path, FcvRange& range) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const ulvo::RIniFile ini(path);
  const bool plain = Present(ini, "BEGIN_FRAME") || Present(ini, "END_FRAME");
  range.begin = ini.GetInt(kSection, plain ? "BEGIN_FRAME" : "BEGIN_FRAME1", FcvRange::kUnsetBegin);
  range.end = ini.GetInt(kSection, plain ? "END_FRAME" : "END_FRAME1", FcvRange::kUnsetEnd);
  return true;
}

}  // namespace convoya
