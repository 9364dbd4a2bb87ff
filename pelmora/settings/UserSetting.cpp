#include "pelmora/settings/UserSetting.h"

#include "pelmora/settings/src/DecimalText.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

// One member of the record in file order: an integer with its highest accepted value (the
// lowest is 0; the test is unsigned, so negative values are refused), or a text with its check.
enum class Kind { Int, Phase, Filter, Delay };
struct Field {
  const char* key;
  Kind kind;
  int max;
  int CUserSetting::*intMember;
  std::string CUserSetting::*textMember;
};

const Field kFields[] = {
    {"QV_SYNC_TIME", Kind::Int, 3, &CUserSetting::qvSyncTime, nullptr},
    {"QV_SYNC_SIGNAL", Kind::Int, 2, &CUserSetting::qvSyncSignal, nullptr},
    {"QV_SYNC_TIME_EST_VIEW", Kind::Int, 1, &CUserSetting::qvSyncTimeEstView, nullptr},
    {"QV_EXP_TIMING", Kind::Int, 2, &CUserSetting::qvExpTiming, nullptr},
    {"CAM_FRAME_TIME", Kind::Int, 1, &CUserSetting::camFrameTime, nullptr},
    {"EXPOSURE_PHASE", Kind::Phase, 359, nullptr, &CUserSetting::exposurePhase},
    {"DATE_TIME_MODE", Kind::Int, 1, &CUserSetting::dateTimeMode, nullptr},
    {"IN_SIGNAL_TRIG_SEL", Kind::Int, 3, &CUserSetting::triggerSelect, nullptr},
    {"IN_SIGNAL_TRIG_J1", Kind::Int, 1, &CUserSetting::triggerJ1, nullptr},
    {"IN_SIGNAL_TRIG_J3", Kind::Int, 1, &CUserSetting::triggerJ3, nullptr},
    {"TRIGGER_FILTER", Kind::Filter, 0, nullptr, &CUserSetting::triggerFilter},
    {"IN_SIGNAL_EST_SEL", Kind::Int, 1, &CUserSetting::estSelect, nullptr},
    {"IN_SIGNAL_EST_J1", Kind::Int, 1, &CUserSetting::estJ1, nullptr},
    {"IN_SIGNAL_EST_J3", Kind::Int, 1, &CUserSetting::estJ3, nullptr},
    {"EST_FILTER", Kind::Filter, 0, nullptr, &CUserSetting::estFilter},
    {"JD_SYNC_TIME", Kind::Int, 1, &CUserSetting::jdSyncTime, nullptr},
    {"JD_SYNC_SIGNAL", Kind::Int, 1, &CUserSetting::jdSyncSignal, nullptr},
    {"JD_EXP_TIMING", Kind::Int, 1, &CUserSetting::jdExpTiming, nullptr},
    {"VOKA_TRIG1_INPUT", Kind::Int, 1, &CUserSetting::vokaTrig1Input, nullptr},
    {"VOKA_TRIG_DELAY", Kind::Delay, 0, nullptr, &CUserSetting::vokaTrigDelay},
};

}  // namespace

void CUserSetting::Read(const std::string& iniPath, const std::string& sectionSuffix,
                        const std::string& keySuffix) {
  const ulvo::RIniFile ini(iniPath);
  const std::string section = "USER_SETTING" + sectionSuffix;
  for (const Field& f : kFields) {
    const std::string key = f.key + keySuffix;
    if (f.kind == Kind::Int) {
      int& member = this->*f.intMember;
      const int v = ini.GetInt(section, key, member);
      if (static_cast<unsigned>(v) <= static_cast<unsigned>(f.max)) member = v;
      continue;
    }
    std::string& member = this->*f.textMember;
    const std::string text = ini.GetString(section, key, member);
    if (text.empty()) continue;
    if (f.kind == Kind::Phase) {
      long long v = 0;
      if (detail::ParseInteger(text, v) && v >= 0 && v <= f.max) member = text;
      continue;
    }
    double v = 0;
    const double max = f.kind == Kind::Filter ? 6553.5 : 15999999.9;
    if (detail::ParseDecimal(text, v) && v >= 0 && v <= max) {
      member = detail::WithDecimalPoint(text);
    }
  }
}

bool CUserSetting::Write(const std::string& iniPath, const std::string& sectionSuffix,
                         const std::string& keySuffix) const {
  ulvo::WIniFile ini(iniPath);
  const std::string section = "USER_SETTING" + sectionSuffix;
  bool ok = true;
  for (const Field& f : kFields) {
    const std::string key = f.key + keySuffix;
    ok = (f.kind == Kind::Int ? ini.WriteInt(section, key, this->*f.intMember)
                              : ini.WriteString(section, key, this->*f.textMember)) &&
         ok;
  }
  return ok;
}

}  // namespace pelmora
