#include "pelmora/camdocs/camgrid/GridValueTexts.h"

namespace pelmora {

std::string FormatParamLong(const CAESettingParam& setting) { return std::to_string(static_cast<long>(setting.value)); }

bool IsParamOn(const CAESettingParam& setting) { return setting.on != 0; }

bool IsParamOn(const ImageTriggerParam& setting) { return setting.mode == "ON"; }

std::string AeDisplayText(const CAESettingParam& setting) {
  if (setting.area.empty()) return {};
  return IsParamOn(setting) ? setting.level : std::string("OFF");
}

std::string FormatOnOffParamText(const ImageTriggerParam& setting) {
  if (setting.level.empty()) return {};
  return IsParamOn(setting) ? setting.level : std::string("OFF");
}

}  // namespace pelmora
