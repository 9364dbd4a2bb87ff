#include "pelmora/settings/PlayRecParam.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

CItemParamFile::CItemParamFile(const char* section, std::vector<const char*> keys)
    : section_(section), keys_(std::move(keys)), items_(keys_.size()) {}

bool CItemParamFile::GetItem(int n, std::string& text) const {
  if (n < 0 || n >= ItemCount() || items_[static_cast<std::size_t>(n)].empty()) return false;
  text = items_[static_cast<std::size_t>(n)];
  return true;
}

std::string CItemParamFile::KeyName(int n) const {
  return n >= 0 && n < ItemCount() ? std::string(keys_[static_cast<std::size_t>(n)]) : std::string();
}

void CItemParamFile::SetItem(int n, const std::string& text) {
  if (n >= 0 && n < ItemCount()) items_[static_cast<std::size_t>(n)] = text;
}

void CItemParamFile::Reset() {
  for (std::string& item : items_) item.clear();
}

bool CItemParamFile::Save(const std::string& path) {
  lastError.clear();
  if (path.empty()) {
    lastError = "no file name";
    return false;
  }
  fileName = path;
  ulvo::WIniFile ini(path);
  bool ok = true;
  for (std::size_t n = 0; n < keys_.size(); ++n) {
    if (!ini.WriteString(section_.c_str(), keys_[n], items_[n].c_str()) && ok) {
      ok = false;
      lastError = path + ": cannot write " + section_ + "/" + keys_[n] + ": " + std::strerror(errno);
    }
  }
  return ok;
}

bool CItemParamFile::Load(const std::string& path) {
  lastError.clear();
  if (path.empty()) {
    lastError = "no file name";
    return false;
  }
  // The name is taken as it stands (a name beginning with '.' included); a file that is there
  // but cannot be read, or holds none of this list's items, is no file of this kind: the items
  // held so far stay.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    lastError = path + ": " + (errno == ENOENT ? std::string("no such file") : std::strerror(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    lastError = path + ": not a file";
    return false;
  }
  if (!std::ifstream(path).is_open()) {
    lastError = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  const ulvo::RIniFile ini(path);
  if (ini.GetSection(section_).empty()) {
    lastError = path + ": holds no " + section_ + " section";
    return false;
  }
  fileName = path;
  for (std::size_t n = 0; n < keys_.size(); ++n) {
    items_[n] = ini.GetString(section_.c_str(), keys_[n], "");
  }
  loaded = true;
  return true;
}

bool IsNoValueText(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t");
  return first != std::string::npos && text.compare(first, last - first + 1, "---") == 0;
}

bool HoldsValue(const std::string& text) { return !text.empty() && !IsNoValueText(text); }

bool IsRefusedSetting(int result, const std::string& text) { return result == 0 && HoldsValue(text); }

CPlayParam::CPlayParam()
    : CItemParamFile("PLAY_PARAM",
                     {"NICKNAME", "IPADDRESS", "CID", "ID", "DEV_TYPE", "DRP_VERSION", "CHROMA",
                      "COMMENT", "ENHANCE", "GAIN", "GAMMA", "KNEE", "WB", "BEGIN_TIME",
                      "END_TIME", "CURSEG", "TRGOFFSET"}) {}

CRecParam::CRecParam()
    : CItemParamFile("REC_PARAM",
                     {"NICKNAME", "IPADDRESS", "CID", "ID", "DEV_TYPE", "DRP_VERSION", "SCENE",
                      "EVTFRM_ENB", "LOWLIGHT", "CHROMA", "COMMENT", "ENHANCE", "FRAME_RATE_STR",
                      "FRAME_SIZE_STR", "GAIN", "GAMMA", "KNEE", "SHUTTER", "SHUTTER_VAL",
                      "TRIGGER", "TRIGGER_VAL", "WB", "CURSEG", "ESTMODE", "LUT_SEL"}) {}

}  // namespace pelmora
