#pragma once
// The trigger input dialogs: CIOParamTrigDlg (trigger select, TRIG1 polarity, TRIG2 current
// mode and trigger filter of QV-series cameras), CIOParamVokaTrigDlg (TRIG1 polarity and
// trigger delay of VOKA Eye cameras) and CIOParamTrigExDlg (both, for a selection of QV-series
// and VOKA Eye cameras). Filters are entered in microseconds with one decimal (0 to 6553.5) and
// sent as whole tenths ("%d"); the VOKA Eye delay (0 to 15999999.9) is sent as entered.

#include "pelmora/setdlg/IOParamBaseDlg.h"

namespace pelmora {

class CIOParamTrigDlg : public CIOParamBaseDlg {
  Q_OBJECT
 public:
  static constexpr int kIdSelect = 2115;
  static constexpr int kIdTrig1 = 2111;
  static constexpr int kIdTrig2 = 2112;
  static constexpr int kIdFilter = 2113;
  static constexpr int kIdFilterSpin = 2114;
  static constexpr double kFilterMax = 6553.5;
  static constexpr int kFilterTextLimit = 6;

  CIOParamTrigDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void CollectMovedControlIds() override;
  void InitValueControls() override;
  int FindMatchingPreset() override;
  void ShowValues(const CIoParamEx& set) override;
  bool IsAllEmpty() override;
  bool ApplyToCameras() override;
  void EnableValueControls(bool enable) override;
  CIoParamEx ReadValues() override;
  // An up-down press on the filter (the up arrow reports -1).
  void OnFilterSpin(int delta);

 protected:
  // The combined form's template with its two groups.
  CIOParamTrigDlg(unsigned templateId, const std::vector<CDevCtlDoc*>& docs, QWidget* parent);
  bool SameTriggerFields(const CIoParamEx& a, const CIoParamEx& b) const;
  bool AnyQv8() const;
  void BuildTriggerRows(int firstRow);
};

class CIOParamTrigExDlg : public CIOParamTrigDlg {
  Q_OBJECT
 public:
  static constexpr int kIdVokaTrig1 = 2117;
  static constexpr int kIdDelay = 2118;
  static constexpr int kIdDelaySpin = 2119;

  CIOParamTrigExDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  void CollectMovedControlIds() override;
  void InitValueControls() override;
  int FindMatchingPreset() override;
  void ShowValues(const CIoParamEx& set) override;
  bool IsAllEmpty() override;
  bool ApplyToCameras() override;
  void EnableValueControls(bool enable) override;
  CIoParamEx ReadValues() override;
};

class CIOParamVokaTrigDlg : public CIOParamBaseDlg {
  Q_OBJECT
 public:
  static constexpr int kIdVokaTrig1 = 2117;
  static constexpr int kIdDelay = 2118;
  static constexpr int kIdDelaySpin = 2119;

  CIOParamVokaTrigDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  void CollectMovedControlIds() override;
  void InitValueControls() override;
  int FindMatchingPreset() override;
  void ShowValues(const CIoParamEx& set) override;
  bool IsAllEmpty() override;
  // False (the dialog stays open) when no target is a VOKA Eye.
  bool ApplyToCameras() override;
  void EnableValueControls(bool enable) override;
  CIoParamEx ReadValues() override;
};

// The VOKA Eye rows the combined and the VOKA Eye dialog share.
namespace iosignal {
inline constexpr double kDelayMax = 15999999.9;
inline constexpr int kDelayTextLimit = 10;
// The delay stepped by an up-down press, within 0..15999999.9.
double StepDelayValue(double value, int delta);
}  // namespace iosignal

}  // namespace pelmora
