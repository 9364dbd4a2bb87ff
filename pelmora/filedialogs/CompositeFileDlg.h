#pragma once
// The picture file dialogs. CCompositeFileDlg picks the composite picture of a camera document
// and asks whether it is fitted to the view's height or width (the group "Select Fit
// Direction" with the radio buttons 1792 "Height" and 1793 "Width"). CListStyledFileDlg is the
// same dialog without the fit choice, for lists of other files. Both switch the file list to a
// chosen view mode once it is shown:
//
//   0 large icons   1 small icons   2 list   3 details   4 thumbnails   5 tiles

#include "common/ui/FileDlg2.h"

#include <string>

class QGroupBox;
class QRadioButton;

namespace pelmora {

class CTormavexJdTblCmpst;

class CCompositeFileDlg : public CFileDlg2 {
  Q_OBJECT
 public:
  static constexpr int kDefaultViewMode = 3;
  static constexpr int kHeightButton = 1792;
  static constexpr int kWidthButton = 1793;
  static constexpr const char* kFilter = "BMP JPEG TIF(*.bmp;*.jpg;*.tif)|*.bmp;*.jpg;*.tif||";

  // Fitted by width, no path.
  CCompositeFileDlg(bool open, const std::string& fileName, QWidget* parent = nullptr);
  // Fit and path from the entry.
  CCompositeFileDlg(const CTormavexJdTblCmpst& entry, bool open, const std::string& fileName,
                    QWidget* parent = nullptr);
  ~CCompositeFileDlg() override;

  // True for 0 to 5 (also the rule for COMPOSITE_FILE_TYPE of the options file).
  static bool IsValidViewMode(int mode);
  void SetViewMode(int mode);
  int GetViewMode() const { return viewMode_; }
  bool IsViewModeApplied() const { return viewModeApplied_; }

  // Checks "Height" when fitted by height, else "Width".
  virtual bool OnInitDialog();
  // Takes the fit from the radio buttons and the chosen path; true accepts the name.
  virtual bool OnFileNameOK();
  // Redraws the whole dialog at once.
  virtual void OnFolderChange();
  // Switches the file list to the view mode, once; nothing for a mode outside 0 to 5.
  void ApplyViewMode();

  bool GetFitByHeight() const { return fitByHeight_; }
  const std::string& GetChosenPath() const { return chosenPath_; }
  QGroupBox* FitGroup() const { return fitGroup_; }

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build(const std::string& fileName);

  bool fitByHeight_ = false;
  std::string chosenPath_;
  int viewMode_ = kDefaultViewMode;
  bool viewModeApplied_ = false;
  bool initialised_ = false;
  QGroupBox* fitGroup_ = nullptr;
  QRadioButton* height_ = nullptr;
  QRadioButton* width_ = nullptr;
};

class CListStyledFileDlg : public CCompositeFileDlg {
  Q_OBJECT
 public:
  CListStyledFileDlg(bool open, const std::string& fileName, QWidget* parent = nullptr);
  // Only the file dialog's own initialisation: the fit group does not appear.
  bool OnInitDialog() override;
};

}  // namespace pelmora
