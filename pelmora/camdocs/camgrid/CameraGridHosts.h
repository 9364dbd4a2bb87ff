#pragma once
// What the camera grid reaches outside itself: the application's settings file and options,
// the camera list bar, the control bar and the camera frames. The program installs them; a
// missing hook means "none" (no selection, no camera records, nothing posted).

#include <functional>
#include <string>
#include <vector>

#include "platform/window/Messages.h"

namespace pelmora {

class CDevCtlDoc;

struct CameraGridHosts {
  // The application's settings file (widths, page number, window rectangle).
  std::function<std::string()> settingsPath;
  // The application's JD compatibility settings file (the JD column set's profile path).
  std::function<std::string()> jdSettingsPath;
  // Options: [PROGRAM] JD_GUI_COMPATI, [ZELO] R_CAMSEL_ENB (default 1), [OPTION] FRATE_PRIORITY.
  std::function<bool()> jdGuiCompatible;
  std::function<int()> rCamSelEnable;
  std::function<int()> frameRatePriority;
  // The camera list bar: its selected document, selecting (and activating) a document, and
  // whether its list window is enabled.
  std::function<CDevCtlDoc*()> selectedCameraDoc;
  std::function<void(CDevCtlDoc*, bool activate)> selectCameraDoc;
  std::function<bool()> cameraListEnabled;
  // The control bar: any connected camera recording, any camera recording through an image
  // intensifier, a refresh request, the black-balance calculation and the same-settings
  // thinning of the low-light picker's cameras.
  std::function<bool()> anyCameraRecording;
  std::function<bool()> anyRecIntensifier;
  std::function<void(int)> requestRefresh;
  std::function<void(const std::vector<CDevCtlDoc*>&)> runBlackBalance;
  std::function<void(std::vector<CDevCtlDoc*>&)> checkSameSettings;
  // Posts a window message to the document's camera frame; false without a frame.
  std::function<bool(CDevCtlDoc&, platform::window::UINT, platform::window::WPARAM, platform::window::LPARAM)>
      postToFrame;
  // A JD camera whose model has the EST feature (default: the JD document's option flag).
  std::function<bool(CDevCtlDoc&)> hasEstFeature;
  // A camera that records through an image intensifier (default: the bar's document test).
  std::function<bool(CDevCtlDoc&)> hasRecIntensifier;
  // Lets the frame-setting dialog that a record-page action keeps open re-read the cameras.
  std::function<void()> refreshFrameSettingDialog;
};

// The hooks the grid windows use; empty until the program installs its own.
CameraGridHosts& CurrentCameraGridHosts();

}  // namespace pelmora
