#pragma once
// The grid's camera time and camera sync pickers of DA-8 cameras. A time or sync signal that
// makes trigger reset or frame straddling effective first asks whether the cameras whose frame
// does not allow it take one that does; Cancel puts the setting, the frame, the variable rate
// and the custom trigger back as they were when the picker was shown.

#include <string>
#include <vector>

#include "pelmora/setdlg/CheckedPicker.h"

namespace pelmora {

class CCamSyncTimeDlg : public CCheckedPickerDlg {
  Q_OBJECT
 public:
  static constexpr int kCaptionId = 216;  // "Camera Time"
  static constexpr int kParameterId = 88;

  // Where "IRIG/K-HUB Time" is offered, "IRIG Sync Time" is not.
  CCamSyncTimeDlg(int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                  const PickerGridLink* grid);
};

class CCamSyncSignalDlg : public CCheckedPickerDlg {
  Q_OBJECT
 public:
  static constexpr int kCaptionId = 4154;  // "Camera Sync"
  static constexpr int kParameterId = 86;

  CCamSyncSignalDlg(int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                    const PickerGridLink* grid)
      : CCheckedPickerDlg(CheckedPickerKind::CameraSync, kCaptionId, parameterId, docs, collective,
                          grid) {}

  // The sync source, then the sync signal (CamSyncApplySignal).
  int ApplyValue(CDevCtlDoc* doc, const std::string& text) override;
};

}  // namespace pelmora
