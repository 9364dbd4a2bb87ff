#include "pelmora/settings/OsdParam.h"

#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

bool OsdParam::ReadIni(const std::string& path) {
  if (path.empty()) return false;
  const ulvo::RIniFile ini(path);
  const char* s = section.c_str();
  display = ini.GetString(s, "OSD_DISP", display.c_str());
  displayMode = ini.GetString(s, "OSD_DISP_MODE", displayMode.c_str());
  frameCount = ini.GetString(s, "OSD_FRAME_COUNT", frameCount.c_str());
  cafm = ini.GetString(s, "OSD_CAFM", cafm.c_str());
  const std::string ibox = ini.GetString("ZELO", "QV_IBOX_DATE_TIME", iboxDateTime.c_str());
  if (ibox == "TRIG" || ibox == "CRNT") iboxDateTime = ibox;
  relTime = ini.GetInt(s, "OSD_REL_TIME", relTime);
  return true;
}

bool OsdParam::WriteIni(const std::string& path) const {
  if (path.empty()) return false;
  ulvo::WIniFile ini(path);
  const char* s = section.c_str();
  bool ok = ini.WriteString(s, "OSD_DISP", display.c_str());
  ok = ini.WriteString(s, "OSD_DISP_MODE", displayMode.c_str()) && ok;
  ok = ini.WriteString(s, "OSD_FRAME_COUNT", frameCount.c_str()) && ok;
  ok = ini.WriteString(s, "OSD_CAFM", cafm.c_str()) && ok;
  ok = ini.WriteString("ZELO", "QV_IBOX_DATE_TIME", iboxDateTime.c_str()) && ok;
  ok = ini.WriteInt(s, "OSD_REL_TIME", relTime) && ok;
  return ok;
}

int OsdParam::ParseRelTime(const std::string& text) {
  if (text == "FRAME") return 0;
  if (text == "TRIG") return 1;
  if (text == "---") return -1;
  return -2;
}

std::string OsdParam::FormatRelTime() const {
  switch (relTime) {
    case 0: return "FRAME";
    case 1: return "TRIG";
    case -1: return "---";
    default: return "";
  }
}

void OsdParam::Clear() {
  display.clear();
  displayMode.clear();
  frameCount.clear();
  cafm.clear();
  iboxDateTime.clear();
  relTime = -2;
}

}  // namespace pelmora
