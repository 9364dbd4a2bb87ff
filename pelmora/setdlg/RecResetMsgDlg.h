#pragma once
#include "common/ui/DialogBases.h"

namespace pelmora {

class CDevCtlDoc;

// CRecResetMsgDlg: "Resetting Recording Parameters" (template 540): asks whether the camera's
// recording parameters go back to factory settings; OK sends the reset.
class CRecResetMsgDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  CRecResetMsgDlg(CDevCtlDoc* doc, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }

  CDevCtlDoc* document;  // not owned
  // Whether the camera took the reset (the dialog closes either way).
  bool resetAccepted = false;
};

}  // namespace pelmora
