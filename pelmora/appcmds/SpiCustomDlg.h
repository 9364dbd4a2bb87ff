#pragma once
// "Select superimposed" (template 499): the ten superimposed text items of the custom
// superimpose type as a list of check boxes (1947). Every tick goes at once to the program's
// superimpose settings and redraws the open recordings; Cancel puts the settings as they were
// when the dialog opened back, OK keeps them in the edited copy.

#include <functional>

#include "common/SpiParam.h"
#include "common/ui/BaseDialog.h"

class QListWidget;

namespace pelmora {

class CSpiCustomDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 499;
  static constexpr int kList = 1947;

  // `edited` is the caller's copy; `settings` the program's superimpose settings; `redraw`
  // redraws every open recording window with them.
  CSpiCustomDlg(CSpiParam& edited, CSpiParam& settings, std::function<void()> redraw, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The list's tick of one row changed.
  void OnItemChanged(int row);

  QListWidget* List() const { return list_; }

 private:
  void CopyChecks();

  CSpiParam& edited_;
  CSpiParam& settings_;
  const CSpiParam saved_;
  std::function<void()> redraw_;
  QListWidget* list_;
  bool ready_ = false;
};

}  // namespace pelmora
