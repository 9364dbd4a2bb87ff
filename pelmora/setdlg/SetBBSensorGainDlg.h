#pragma once
// "BB Update/SensorGain Setting" (template 525): the small modeless window of the active VOKA
// Eye or WK-1 camera with the black-balance update button (2090), the black-balance status
// (2091) and the sensor gain choice (2089, the index is the value sent). With the live-speed
// debugging switch on it also shows the live polling and redraw figures and the polling rate
// coefficient. The main frame creates it once, binds it to the active document and keeps it.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace pelmora {

class AppOptions;
class CDevCtlDoc;

class CSetBBSensorGainDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 525;
  static constexpr int kBlackBalanceButton = 2090;
  static constexpr int kBlackBalanceStatus = 2091;
  static constexpr int kSensorGain = 2089;
  static constexpr int kDecoration = 2088;
  static constexpr int kPrateCoeffEdit = 1765;
  static constexpr int kPrateCoeffSet = 2276;
  static constexpr int kLivePollingRate = 2275;
  static constexpr int kRedrawTime = 2277;
  static constexpr int kRedrawTimeRate = 2287;
  static constexpr int kRedrawCycle = 2284;
  static constexpr int kRedrawCycleRate = 2289;
  // The parameter id of the sensor gain in the parameter-changed notice.
  static constexpr int kSensorGainParam = 6201;
  // Extra height of the window while the debugging controls are shown.
  static constexpr int kDebugExtraHeight = 300;

  // Runs the black-balance calculation of the listed cameras (the control bar's).
  using CalcBlackBalance = std::function<void(std::vector<CDevCtlDoc*>&)>;

  CSetBBSensorGainDlg(CDevCtlDoc* doc, AppOptions& options, CalcBlackBalance calc, QWidget* parent = nullptr);

  bool CreateModeless();
  // Binds the window to a document (null keeps the bound one) and refreshes it.
  void SetDocument(CDevCtlDoc* doc);
  CDevCtlDoc* Document() const { return doc_; }
  // Shows the bound camera's sensor gain and black-balance status.
  void Refresh();
  // Disables the button, the status and the gain choice.
  void DisableBBControls();
  void EnableBlackBalance(bool enable);
  void EnableSensorGain(bool enable);
  void SelectSensorGain(int index);
  // Shows the window when hidden and brings it to the front.
  void ShowInFront();
  // Sets the text of one of the window's controls; false for an id without a text control.
  bool SetItemText(int id, const std::string& text);
  std::string ItemText(int id) const;

  // The debugging figures the camera view reports: the live polling rate and the redraw
  // time and cycle in milliseconds (with their rates per second).
  void SetLiveFigures(long pollingRate, double redrawTimeMs, double redrawCycleMs);

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { hide(); }

 private:
  void OnSensorGainChange(int index);
  void OnBlackBalanceClicked();
  void OnSetPrateCoeff();

  CDevCtlDoc* doc_;
  AppOptions& options_;
  CalcBlackBalance calc_;
  QPushButton* bbButton_;
  QLabel* bbStatus_;
  QComboBox* gain_;
  std::vector<QWidget*> debugControls_;
  bool refreshing_ = false;
};

}  // namespace pelmora
