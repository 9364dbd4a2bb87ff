#pragma once
// Registers the frame rate and frame size dialog, the custom frame dialog, the variable frame
// rate and recording-parameter reset dialogs with the camera dialog factory, and the program's
// services they use (options, live image, windowing dialog).

namespace pelmora {

void RegisterFrameSettingDialogs();

}  // namespace pelmora
