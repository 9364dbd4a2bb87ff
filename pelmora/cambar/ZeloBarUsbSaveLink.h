#pragma once
// The link between the control bar and its two USB save dialogs: the dialogs ask the bar through
// it (options, save start, interruption), and the bar's save steps report into whichever dialog
// runs (one camera, or rows of several cameras).

#include <cstdint>
#include <string>

#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/devdoc/USBSaveBar.h"

namespace pelmora {
class CZeloBar;
}

namespace pelmora::cambar {

class UsbSaveLink : public IUsbSaveBar, public IUsbSaveWindows {
 public:
  explicit UsbSaveLink(CZeloBar& bar) : bar_(bar) {}

  // ---- IUsbSaveBar ----
  UsbSaveOptions Options() override;
  bool IsWaveAcquisitionInUse() override;
  bool IsSaveFailed() override;
  void ClearSaveFailed() override;
  void RequestInterrupt() override;
  void StartSaves(ContDownloadParam& plan) override;
  void StartSingleSave(CDevCtlDoc& doc) override;
  bool HasDocument(const CDevCtlDoc* doc) override;
  // The frames the camera's drive can still take (the second field of its savable-frames
  // answer, asked afresh); "---" when the camera does not answer it.
  std::string GetDriveFreeText(CDevCtlDoc& doc) override;

  // ---- IUsbSaveWindows ----
  bool HasSingle() const override;
  bool HasMulti() const override;
  void EnableSingle(bool enable) override;
  void EnableMulti(bool enable) override;
  void SingleMessage(const std::string& text) override;
  // The save's remaining count with the name of the file the camera writes (kept when empty); a
  // negative count (the save ended early) shows the interruption in the state line.
  void SingleProgress(int64_t value, const std::string& text) override;
  void RowRunning(int node, int segment, int kind) override;
  // A row's value: the save's remaining count (negative: stopped or failed). For -10 (the drive
  // check failed) the text carries the check's code, otherwise the name of the file the camera
  // writes (kept when empty).
  void RowValue(int node, int segment, int kind, int64_t value, const std::string& text) override;

 private:
  CZeloBar& bar_;
};

}  // namespace pelmora::cambar
