#pragma once
// One numbered user custom setting of the Custom Setting dialog: the positions chosen in the
// dialog's lists and the texts of its edits, kept in section USER_SETTING<n> of the options
// file. The application keeps three (AppOptions::userSettings), read at start and written at
// exit; the record itself is the settings library's CUserSetting.

#include "pelmora/settings/UserSetting.h"

namespace pelmora {

using UserCustomSetting = CUserSetting;

}  // namespace pelmora
