#include "pelmora/settings/ConnectParam.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

const char* const CConnectParam::kKeys[CConnectParam::kItemCount] = {
    "NICKNAME", "IPADDRESS", "CID", "DEV_TYPE", "PORTNO", "BEGTIME", "ENDTIME", "CAM_TYPE"};

const char* CConnectParam::GetItem(int n) const {
  return n >= 0 && n < kItemCount ? items[static_cast<std::size_t>(n)].c_str() : nullptr;
}

void CConnectParam::SetItem(int n, const std::string& text) {
  if (n >= 0 && n < kItemCount) items[static_cast<std::size_t>(n)] = text;
}

void CConnectParam::Reset() {
  section = "CONNECT_PARAM";
  index = 0;
  for (std::string& item : items) item.clear();
}

bool CConnectParam::Save(const std::string& path) {
  lastError.clear();
  if (path.empty()) {
    lastError = "no file name";
    return false;
  }
  fileName = path;
  ulvo::WIniFile ini(path);
  bool ok = true;
  for (int n = 0; n < kItemCount; ++n) {
    ini.quote = n == kDevTypeItem;
    if (!ini.WriteString(section, kKeys[n], items[static_cast<std::size_t>(n)]) && ok) {
      ok = false;
      lastError = path + ": cannot write " + section + "/" + kKeys[n] + ": " + std::strerror(errno);
    }
  }
  return ok;
}

bool CConnectParam::Load(const std::string& path) {
  lastError.clear();
  if (path.empty() || !ulvo::FileExistsByPattern(path)) {
    lastError = path.empty() ? "no file name" : path + ": no such file";
    return false;
  }
  fileName = path;
  const ulvo::RIniFile ini(path);
  for (int n = 0; n < kItemCount; ++n) {
    items[static_cast<std::size_t>(n)] = ini.GetString(section.c_str(), kKeys[n], "");
  }
  loaded = true;
  return true;
}

bool CAutoConnectParam::Save(const std::string& path) {
  lastError.clear();
  if (path.empty()) {
    lastError = "no file name";
    return false;
  }
  // The list replaces the whole file, so sections of a former, longer list do not survive.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    lastError = path + ": cannot remove the old file: " + std::strerror(errno);
    return false;
  }
  ulvo::WIniFile ini(path);
  if (!ini.WriteInt("CONNECT_PARAM", "COUNT", static_cast<int>(entries.size()))) {
    lastError = path + ": cannot write CONNECT_PARAM/COUNT: " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].section = "CAMERA" + std::to_string(i);
    if (!entries[i].Save(path) && ok) {
      ok = false;
      lastError = entries[i].lastError;
    }
  }
  return ok;
}

bool CAutoConnectParam::Load(const std::string& path) {
  lastError.clear();
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    lastError = path.empty() ? "no file name" : path + ": no such file";
    return false;
  }
  const int count = ulvo::RIniFile(path).GetInt("CONNECT_PARAM", "COUNT", 0);
  if (count > kMaxParamFileCameras) {
    lastError = path + ": CONNECT_PARAM/COUNT " + std::to_string(count) + " is above the limit of " +
                std::to_string(kMaxParamFileCameras) + " cameras";
    return false;
  }
  bool ok = count > 0;
  if (!ok) lastError = path + ": CONNECT_PARAM/COUNT names no camera";
  for (int i = 0; i < count; ++i) {
    CConnectParam record;
    record.section = "CAMERA" + std::to_string(i);
    if (!record.Load(path)) {
      ok = false;
      lastError = record.lastError;
    }
    entries.push_back(record);
  }
  return ok;
}

}  // namespace pelmora
