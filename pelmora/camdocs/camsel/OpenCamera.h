#pragma once
// The main window's Open Camera and Camera Registration commands: the network pre-check, the
// camera servers' search when no camera is open, the "Attach the camera" selection, and the
// cameras chosen handed to whoever opens camera documents; the registration dialog.

#include <functional>
#include <vector>

#include "common/CameraTable.h"
#include "common/camctl/CamDevice.h"
#include "pelmora/camdocs/camsel/CamSelSettings.h"

class QWidget;

namespace pelmora {

class CCameraSelect;

// What Open Camera reaches outside the selection; every member is optional.
struct OpenCameraHost {
  QWidget* mainWindow = nullptr;
  // Whether a camera is open now (the servers search only when none is).
  std::function<bool()> anyCameraOpen;
  // Lets the camera servers search the network; then the found QV and WK cameras.
  std::function<void()> searchCameras;
  std::function<std::vector<CZeloV5Device>()> foundV5;
  std::function<std::vector<CZeloV6Device>()> foundV6;
  // Opens one camera document per entry of the chosen cameras.
  std::function<void(const CTormavexJdTbl& chosen)> openCameras;
  // The dialog before it runs (tests put in their echo transport).
  std::function<void(CCameraSelect&)> prepare;
};

// Runs Open Camera. The number of cameras chosen; -1 when the pre-check stopped it, 0 when
// nothing was chosen (Cancel).
int RunOpenCamera(const OpenCameraHost& host, const CamSelSettings& settings);
// Runs the registration dialog; its result (1 OK, 2 Cancel).
int RunCameraRegistration(QWidget* parent, const CamSelSettings& settings);

// Joins the commands to the program once its main frame exists: Camera Registration always,
// Open Camera when the program has a part that opens camera documents (`openCameras`).
void RegisterCameraSelection(OpenCameraHost host = {});

}  // namespace pelmora
