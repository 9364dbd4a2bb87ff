#include "pelmora/settings/PlayRecParam.h"

#include <cerrno>
#include <cstring>

#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

CItemParamFile::CItemParamFile(const char* section, std::vector<const char*> keys)
    : section_(section), keys_(std::move(keys)), items_(keys_.size()) {}

bool CItemParamFile::GetItem(int n, std::string& text) const {
  if (n < 0 || n >= ItemCount() || items_[static_cast<std::size_t>(n)].empty()) return false;
  text = items_[static_cast<std::size_t>(n)];
  return true;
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
  if (path.empty() || !ulvo::FileExistsByPattern(path)) {
    lastError = path.empty() ? "no file name" : path + ": no such file";
    return false;
  }
  fileName = path;
  const ulvo::RIniFile ini(path);
  for (std::size_t n = 0; n < keys_.size(); ++n) {
    items_[n] = ini.GetString(section_.c_str(), keys_[n], "");
  }
  loaded = true;
  return true;
}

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
