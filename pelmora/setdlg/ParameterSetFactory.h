#pragma once
// The camera setting dialogs of this folder as the camera frames open them: the JD Detail
// settings dialog, AE cycle, custom shutter, custom low light, custom trigger (with its DA-8
// and VOKA Eye forms) and the recording mode and blocks dialog, each registered with the
// camera dialog factory, and the program's services they use installed. The camera grid's
// range input dialogs and its blocks dialog go with them (RegisterRangeInputDialogs).

namespace pelmora {

void RegisterJdDetailDialogs();
void RegisterRangeInputDialogs();

}  // namespace pelmora
