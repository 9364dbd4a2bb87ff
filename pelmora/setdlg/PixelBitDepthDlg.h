#pragma once
// CPixelBitDepthDlg: the grid's pixel bit depth picker of DA-8 cameras. A depth whose
// trigger-reset frame differs from a camera's frame first asks whether the cameras take the
// trigger-reset frame; Cancel puts the depth, the frame, the variable rate and the custom
// trigger back as they were when the picker was shown.
//
// ConfirmPixelBitDepth is the same question for one camera of the Detail settings.

#include <string>
#include <vector>

#include "pelmora/setdlg/CheckedPicker.h"

class QWidget;

namespace pelmora {

class CPixelBitDepthDlg : public CCheckedPickerDlg {
  Q_OBJECT
 public:
  static constexpr int kCaptionId = 163;  // "Pixel Bit Depth"
  static constexpr int kParameterId = 59;

  CPixelBitDepthDlg(int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                    const PickerGridLink* grid)
      : CCheckedPickerDlg(CheckedPickerKind::BitDepth, kCaptionId, parameterId, docs, collective,
                          grid) {}
};

// Before `bitDepth` ("10bit", ...) reaches a trigger-reset capable camera: when the camera's
// trigger-reset frame at that depth differs from its frame, asks (Yes/No); Yes gives the camera
// that frame. False when the operator keeps the camera's depth; true for other cameras.
bool ConfirmPixelBitDepth(CDevCtlDoc* doc, const std::string& bitDepth, QWidget* parent);

}  // namespace pelmora
