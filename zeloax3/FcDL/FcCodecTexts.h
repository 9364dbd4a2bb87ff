#pragma once
// The AVI codec descriptions of the conversion output ("DIB " and "MJPG") come from the
// control's string table in the user's language once the control has started.

namespace zeloax3 {

// Installs the control's string table as the writers' source of the codec texts 5 and 6.
void InstallFcCodecTexts();

}  // namespace zeloax3
