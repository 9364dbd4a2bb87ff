#include "common/SpiParam.h"

#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

const char* const CSpiParam::kKeys[CSpiParam::kCount] = {
    "SI_ID",       "SI_SCENE", "SI_TRIGGER", "SI_TRIGGER_TIME", "SI_FRAME",
    "SI_NICKNAME", "SI_CID",   "SI_REC_RATE", "SI_SHUTTER",     "SI_DEV_TYPE"};

int CSpiParam::GetValue(int index) const {
  return index >= 0 && index < kCount ? values[static_cast<std::size_t>(index)] : 0;
}

void CSpiParam::SetValue(int index, int value) {
  if (index >= 0 && index < kCount) values[static_cast<std::size_t>(index)] = value;
}

int CSpiParam::ReadIni(const std::string& path, const std::string& section) {
  if (path.empty() || section.empty()) return 0;
  const ulvo::RIniFile ini(path);
  for (int i = 0; i < kCount; ++i) {
    int& v = values[static_cast<std::size_t>(i)];
    v = ini.GetInt(section.c_str(), kKeys[i], v);
  }
  return 1;
}

int CSpiParam::WriteIni(const std::string& path, const std::string& section) const {
  if (path.empty() || section.empty()) return 0;
  ulvo::WIniFile ini(path);
  bool ok = true;
  for (int i = 0; i < kCount; ++i) {
    ok = ini.WriteInt(section.c_str(), kKeys[i], values[static_cast<std::size_t>(i)]) && ok;
  }
  return ok ? 1 : 0;
}

}  // namespace pelmora
