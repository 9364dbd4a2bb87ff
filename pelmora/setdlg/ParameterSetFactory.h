#pragma once
// The camera setting dialogs of this folder as the camera frames open them: the JD Detail
// settings dialog, AE cycle, custom shutter, custom low light, custom trigger (with its DA-8
// and VOKA Eye forms) and the recording mode and blocks dialog, each registered with the
// camera dialog factory, and the program's services they use installed.

namespace pelmora {

void RegisterJdDetailDialogs();

}  // namespace pelmora
