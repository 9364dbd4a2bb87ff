#pragma once
// CFramaStraddlingDlg: the grid's frame straddling picker of DA-8 cameras. Choosing "ON" first
// asks whether cameras whose frame does not allow frame straddling take a frame that does;
// Cancel puts straddling, frame, variable rate and custom trigger back as they were when the
// picker was shown.

#include <vector>

#include "pelmora/setdlg/CheckedPicker.h"

namespace pelmora {

class CFramaStraddlingDlg : public CCheckedPickerDlg {
  Q_OBJECT
 public:
  static constexpr int kCaptionId = 4155;  // "Frame Straddling"
  static constexpr int kParameterId = 130;

  CFramaStraddlingDlg(int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                      const PickerGridLink* grid)
      : CCheckedPickerDlg(CheckedPickerKind::FrameStraddling, kCaptionId, parameterId, docs,
                          collective, grid) {}
};

}  // namespace pelmora
