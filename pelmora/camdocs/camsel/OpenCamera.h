#pragma once
// The main window's Camera Registration command and its dialog (Open Camera is the program's:
// COpenCameraProgram).

#include "pelmora/camdocs/camsel/CamSelSettings.h"

class QWidget;

namespace pelmora {

// Runs the registration dialog; its result (1 OK, 2 Cancel).
int RunCameraRegistration(QWidget* parent, const CamSelSettings& settings);

// Joins Camera Registration to the program once its main frame exists.
void RegisterCameraSelection();

}  // namespace pelmora
