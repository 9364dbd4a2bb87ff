#pragma once
// Value texts the camera grid and the setting dialogs share: a setting's number, its on/off
// switch and the display texts of the auto-exposure and image-trigger settings.

#include <string>

#include "pelmora/camparam/KeywordParams.h"

namespace pelmora {

// "%ld" of the auto-exposure setting's value (its cycle).
std::string FormatParamLong(const CAESettingParam& setting);
// The switch text (the first field) is "ON".
bool IsParamOn(const CAESettingParam& setting);
bool IsParamOn(const ImageTriggerParam& setting);
// Empty without an area; "OFF", or the level while auto exposure is on.
std::string AeDisplayText(const CAESettingParam& setting);
// Empty without a value text (the level); "OFF", or the value text while the switch is on.
std::string FormatOnOffParamText(const ImageTriggerParam& setting);

}  // namespace pelmora
