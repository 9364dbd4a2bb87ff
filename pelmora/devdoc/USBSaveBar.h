#pragma once
// What the two USB save dialogs need of the multi-camera control bar, the main frame and the
// options while they are open. The bar implements it (it owns the save plan and runs the saves);
// every answer defaults to "nothing there" so a dialog also runs on its own.

#include <string>

#include "common/ui/ColorRef.h"

namespace pelmora {

class CDevCtlDoc;
class ContDownloadParam;

// The options the dialogs read.
struct UsbSaveOptions {
  bool timeDisplay = false;          // [OPTION] FRAME_DISP: positions as seconds
  bool downloadRangeOption = false;  // [OPTION] PKVD_DOWNLOAD_RANGE
  std::string waveFolder;            // the waveform (A/D) data folder
  COLORREF listColour = Rgb(255, 255, 255);
};

class IUsbSaveBar {
 public:
  virtual ~IUsbSaveBar() = default;
  virtual UsbSaveOptions Options() { return {}; }
  // Whether waveform acquisition is in use: the waveform group of the dialogs is shown.
  virtual bool IsWaveAcquisitionInUse() { return false; }
  // The waveform file name the application derives from the folder and a recording's date-time.
  virtual std::string MakeWaveFileName(const std::string& /*folder*/, const std::string& /*dateTime*/) { return {}; }
  // A waveform folder the user confirmed becomes the options' folder.
  virtual void StoreWaveFolder(const std::string& /*folder*/) {}
  // The collective download range for the next download or save: DLOADRANGE_BEG and
  // DLOADRANGE_END ("%f" seconds, empty for an open end) and INVALID_DLOADRANGEBEG/END.
  virtual void StoreDownloadRange(const std::string& /*begin*/, const std::string& /*end*/, bool /*openBegin*/,
                                  bool /*openEnd*/) {}
  // Set when a camera reported a negative remaining count; cleared by the dialog's Cancel.
  virtual bool IsSaveFailed() { return false; }
  virtual void ClearSaveFailed() {}
  // Interrupts the running save (the bar's WM_APP+0x1B).
  virtual void RequestInterrupt() {}
  // Starts the saves of the checked scenes of the plan, camera after camera.
  virtual void StartSaves(ContDownloadParam& /*plan*/) {}
  // Starts the save of the one camera's scene.
  virtual void StartSingleSave(CDevCtlDoc& /*doc*/) {}
  // Closes the main frame's modeless format-conversion window when one is open.
  virtual void CloseConversionWindow() {}
  // The camera's drive free space as the camera reports it ("---" when unknown).
  virtual std::string GetDriveFreeText(CDevCtlDoc& /*doc*/) { return "---"; }
  // Whether the document is still one of the bar's cameras.
  virtual bool HasDocument(const CDevCtlDoc* /*doc*/) { return true; }
};

}  // namespace pelmora
