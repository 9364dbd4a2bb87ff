#pragma once
// The polarity dialogs of the discrete signals: CIOParamDioDlg (ARM status, FAULT status, ARM
// command and EPO of QV-series cameras) and CIOParamQV3DioDlg (the EPO of QV-3 cameras, which
// runs only while every target is a QV-3 in READY).

#include "pelmora/setdlg/IOParamBaseDlg.h"

namespace pelmora {

class CIOParamDioDlg : public CIOParamBaseDlg {
  Q_OBJECT
 public:
  static constexpr int kIdArmStatus = 2118;
  static constexpr int kIdFaultStatus = 2120;
  static constexpr int kIdArmCommand = 2122;
  static constexpr int kIdEpo = 2124;
  static constexpr int kIdEpoLabel = 2123;

  CIOParamDioDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  void CollectMovedControlIds() override;
  void InitValueControls() override;
  int FindMatchingPreset() override;
  void ShowValues(const CIoParamEx& set) override;
  bool ApplyToCameras() override;
  void EnableValueControls(bool enable) override;
  CIoParamEx ReadValues() override;

 private:
  // The EPO row counts: more than one target and the first not in VIEW.
  bool EpoShown() const;
};

class CIOParamQV3DioDlg : public CIOParamBaseDlg {
  Q_OBJECT
 public:
  static constexpr int kIdEpo = 2124;
  static constexpr int kIdEpoLabel = 2123;

  CIOParamQV3DioDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  // kIdCancel without showing anything unless every target is a QV-3 in READY.
  int DoModal() override;
  // Whether the dialog may run for these cameras.
  static bool AllQv3Ready(const std::vector<CDevCtlDoc*>& docs);

  void CollectMovedControlIds() override;
  void InitValueControls() override;
  int FindMatchingPreset() override;
  void ShowValues(const CIoParamEx& set) override;
  bool ApplyToCameras() override;
  void EnableValueControls(bool enable) override;
  CIoParamEx ReadValues() override;
};

}  // namespace pelmora
