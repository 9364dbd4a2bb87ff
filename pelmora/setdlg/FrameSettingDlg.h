#pragma once
// CFrameSettingDlg: "FrameRate , FrameSize Setting" (template 417). Sets the recording frame
// rate and frame size of the cameras chosen in the camera grid under the application's
// rate/size priority, which it shows and changes. Each choice goes to the cameras at once;
// Cancel puts back what the cameras had when the dialog opened. The custom buttons open the
// custom frame dialog. CFrameSettingWKDlg (WK-1) and CFrameSettingV4Dlg (VOKA Eye) vary a few
// steps.

#include <memory>
#include <string>
#include <vector>

#include "common/ui/DialogBases.h"

class QComboBox;

namespace pelmora {

class CDevCtlDoc;
class CustomFrameSetDlg;
class QVCancelFszParam;
class QVCancelTRecParam;

class CFrameSettingDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr int kIdCaption = 1575;
  static constexpr int kIdRatePriority = 1002;
  static constexpr int kIdSizePriority = 1003;
  static constexpr int kIdRate = 1134;
  static constexpr int kIdSize = 1138;
  static constexpr int kIdCustomRate = 1397;
  static constexpr int kIdCustomSize = 1399;
  static constexpr int kIdRateIcon = 1122;
  static constexpr int kIdSizeIcon = 1123;
  static constexpr int kIdQHed = 1928;
  static constexpr int kIdYsHed = 1929;
  static constexpr int kIdMixLabel = 1930;
  static constexpr int kIdVariableRate = 1933;

  CFrameSettingDlg(int collective, int priority, const std::vector<CDevCtlDoc*>& cameras, QWidget* parent = nullptr);
  ~CFrameSettingDlg() override;

  bool OnInitDialog() override;
  bool DoOK() override { return true; }
  bool DoCancel() override;
  virtual void OnRateChosen();
  void OnSizeChosen();
  virtual void OpenCustom(int id);
  // A camera reported a changed parameter.
  void Refresh();

  // Texts of all connected cameras, one copy each, sorted; false when empty.
  bool BuildChoiceList(bool rate, std::vector<std::string>& out) const;
  void RefreshRateList();
  void RefreshSizeList();
  void ShowSingle(int id, const std::string& text);
  void SetPriority(int value);
  void SetHeadPriority(int value);
  void OnVariableRate();
  void OnDropDown(int id);

  std::unique_ptr<QVCancelFszParam> parameterSnapshot;
  std::unique_ptr<QVCancelTRecParam> trecSnapshot;
  int priority;
  int priorityAtOpen;
  bool headMixture = false;
  std::vector<CDevCtlDoc*> cameras;
  int collective;
  std::vector<std::string> openRates, openSizes;
  std::string rateText, sizeText;
  CustomFrameSetDlg* customDlg = nullptr;

 protected:
  void RefreshList(int id, bool rate);
  void SetChoiceControlsEnabled(bool enable, bool& customRate, bool& customSize);
  // Whether a camera takes part in a walk (the prioritised head of a mixture).
  bool TakesPart(CDevCtlDoc* doc) const;
  void NotifyVoka(int paramId);
  QComboBox* Combo(int id) const;
  void SetVariableButton(bool shown, bool on);
  virtual bool IsWkForm() const { return false; }
};

class CFrameSettingWKDlg : public CFrameSettingDlg {
  Q_OBJECT
 public:
  using CFrameSettingDlg::CFrameSettingDlg;

 protected:
  bool IsWkForm() const override { return true; }
};

class CFrameSettingV4Dlg : public CFrameSettingDlg {
  Q_OBJECT
 public:
  using CFrameSettingDlg::CFrameSettingDlg;
  void OnRateChosen() override;
  // Puts each camera's opening rate back without the lock of the base.
  void OnCancel() override;
};

}  // namespace pelmora
