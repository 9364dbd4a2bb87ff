#pragma once
// The "I/O Signal" tab: the input and output signal assignment of the QV-series cameras and
// the trigger input of the VOKA Eye, in three kinds (factory, user, custom) of which only the
// custom one is edited. The user assignment is registered only after the password box accepts
// the typed password against the stored form.

#include <string>

#include "pelmora/options/CommonBasePage.h"
#include "pelmora/settings/IoSignalParam.h"

namespace pelmora {

class CInputSignalSettingPage : public CCommonBasePage {
  Q_OBJECT
 public:
  static constexpr double kFilterMax = 6553.5;
  static constexpr double kDelayMax = 15999999.9;

  CInputSignalSettingPage(int mode, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool OnKillActive() override;
  void EnableControls(bool enable) override;

  // The handlers, as a click or an edit would run them.
  void SelectKind(int kind);
  void ShowAssignment(const CIoParamEx& set);
  void UpdateButtons();
  void OnModeRadio(int kind);
  void OnComboChange(int id);
  void OnUpDown(int upDownId, int delta);
  // The edit lost the focus; false when its value was refused (and restored).
  bool OnEditKillFocus(int editId);
  void OnRegister();
  void OnReadUser();
  // Message 1132: -1 when asked with -1 and the selected kind has no start-trigger selection.
  int OnStartTriggerQuery(int wParam) const;
  // The focused control of OnKillActive (tests set it; the page's focus widget otherwise).
  int focusedId = 0;

  CQvIOSignalParam m_signalSet;
  // The stored form of the registration password; empty when none is required.
  std::string m_password;
  // Whether "ANY" and "BOTH" are offered (camera-connection sheet, or DA-8/V6 cameras open).
  bool offerAnyBoth = false;

 protected:
  // A filter or delay edit losing the focus checks and stores its value.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CIoParamEx& Custom() { return m_signalSet.currentSet; }
  void EnableValueControls(bool enable);
  void EnableStartTrigger(bool enable);
  int FocusedControlId() const;
  bool checkingEdit_ = false;
  // The edit whose value was just refused when it lost the focus: the page is not left then
  // (the tab switch that hid the edit comes right after).
  int refusedEdit_ = 0;
};

}  // namespace pelmora
