#pragma once
// The WK camera's new-function settings dialog (template 522): the handlers of its four
// "CUSTOM..." buttons, of the playback windowing "詳細..." button and of the two
// segment-division radio buttons, and the operations that fill, read and select its combo boxes
// and enable its controls. The camera setting dialogs build the rest of the dialog (layout,
// initialisation, apply, save and load) on this class; the controls these operations touch
// are made here when the dialog does not have them yet.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "pelmora/docview/WindowingDlg.h"
#include "pelmora/wkdlg/WkCustomParams.h"

namespace pelmora {

// What the dialog asks of its camera document (the WK-1 document).
class WkCameraDocument {
 public:
  virtual ~WkCameraDocument() = default;
  // The text of camera parameter 4003 ("R_IFSZ"); empty when the camera is not connected.
  virtual std::string GetIfszText() = 0;
  virtual void* GetCameraController() = 0;
  virtual int GetCameraNumber() = 0;
};

class CWkNewFuncDlg : public QDialog {
  Q_OBJECT
 public:
  // The custom dialogs of the camera setting dialogs: each runs modally on the copy it is
  // given (view-only disables its values and hides Cancel) and answers its result, 1 after OK.
  using ImgTrgDialogRunner = std::function<int(CItCustomParam& copy, bool viewOnly, QWidget* parent)>;
  using DresDialogRunner = std::function<int(CCustomDresParam& copy, bool viewOnly, QWidget* parent)>;
  static ImgTrgDialogRunner& ImgTrgDialog();
  static DresDialogRunner& DresDialog();

  explicit CWkNewFuncDlg(WkCameraDocument* document, QWidget* parent = nullptr);

  void OnRecImgTrgCustom();
  void OnRecDresCustom();
  void OnPlayImgTrgCustom();
  void OnPlayDresCustom();
  void OnPlayWindowingDetail();
  void OnSegmentDivisionMode();
  void UpdateSegmentDivisionControls();
  void UpdateTriggerCountEnable();
  void EnablePlaybackControls(bool enable);
  void FillCombo(int id, const std::vector<std::string>& texts);
  bool GetComboSelText(int id, std::string& text) const;
  void SelectComboText(int id, const std::string& text);

  WkCameraDocument* document;
  CItCustomParam recImgTrg, playImgTrg;
  CCustomDresParam recDres, playDres;
  WindowingSetting playWindowing;

 protected:
  // Makes the controls of these operations that the dialog does not have yet.
  void EnsureControls();
};

}  // namespace pelmora
