#pragma once
// The "QV Video Disp" tab (the cameras' on-screen display) and the "QV Warning Disp" tab (which
// camera warnings are shown, and the beep and window switches of the program).

#include <string>
#include <vector>

#include "pelmora/options/CommonBasePage.h"

namespace pelmora {

class COsdSettingPage : public CCommonBasePage {
  Q_OBJECT
 public:
  explicit COsdSettingPage(int mode, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void EnableControls(bool enable) override;
  // The chosen item of a combo box back into its value.
  void OnSelChange(int id);

  std::string display = "---", displayMode = "---", frameCount = "---", dateTime = "---", cafm = "---";
  int relTime = -1;
};

class CWarningDispSettingPage : public CCommonBasePage {
  Q_OBJECT
 public:
  explicit CWarningDispSettingPage(int mode, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void EnableControls(bool enable) override;

  // Bit 0 FRM RATE .. bit 4 Black Balance; an indeterminate state counts as set.
  int GetWarningMask() const;
  void SetWarningMask(int mask);
  // The cameras' five states; an empty list disables the page.
  void SetWarningStates(const std::vector<int>& states);
  std::vector<int> GetWarningStates() const { return {states_, states_ + 5}; }
  void OnCheck(int id);

  int sound = 1;
  int window = 1;

 private:
  int states_[5] = {2, 2, 2, 2, 2};
};

}  // namespace pelmora
