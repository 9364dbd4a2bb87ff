#pragma once
// The camera sync dialog: how the selected cameras synchronise to an outside start signal
// (internal sync, EST sync or the DA-8's high-accuracy A-EST sync), which EST input QV-series
// cameras use, the polarity of both inputs, the EST filter and the EST VIEW sync switch.
// CIOParamQV3EstDlg is the form for QV-3 cameras, which have no EST1 input.
//
// Before an EST mode reaches a QV-series camera the cameras' frame sizes are checked against it;
// when the operator declines the proposed sizes the walk stops there and the dialog stays open
// (cameras already walked keep what they got).

#include "pelmora/setdlg/IOParamBaseDlg.h"

namespace pelmora {

class CIOParamEstDlg : public CIOParamBaseDlg {
  Q_OBJECT
 public:
  static constexpr int kIdCameraSync = 2109;
  static constexpr int kIdEstSelect = 2097;
  static constexpr int kIdEst1 = 2098;
  static constexpr int kIdEst2 = 2099;
  static constexpr int kIdFilter = 2100;
  static constexpr int kIdFilterSpin = 2101;
  static constexpr int kIdEstView = 2108;
  static constexpr double kFilterMax = 6553.5;
  static constexpr int kFilterTextLimit = 6;

  CIOParamEstDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void SaveCustomValues() override;
  void CollectMovedControlIds() override;
  void InitValueControls() override;
  int FindMatchingPreset() override;
  void ShowValues(const CIoParamEx& set) override;
  bool IsAllEmpty() override;
  bool ApplyToCameras() override;
  void SetBusy(bool busy) override;
  void EnableValueControls(bool enable) override;
  CIoParamEx ReadValues() override;
  void OnFilterSpin(int delta);
  // The frame-size check of an EST mode over every target: -1 when nothing differed, else the
  // operator's answer (6 go on, 7 stop).
  int CheckFrameSizes(const std::string& mode);

  bool NoQv() const { return m_noQv != 0; }
  bool AnyView() const { return m_viewFlag != 0; }
  const std::string& CameraSyncText() const { return m_cameraSync; }

 protected:
  int m_noQv = 1;
  int m_viewFlag = 0;
  std::string m_cameraSync;
};

class CIOParamQV3EstDlg : public CIOParamEstDlg {
  Q_OBJECT
 public:
  CIOParamQV3EstDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  // kIdCancel without showing anything unless every target is a QV-3.
  int DoModal() override;
  static bool AllQv3(const std::vector<CDevCtlDoc*>& docs);

  void InitValueControls() override;
  void ShowValues(const CIoParamEx& set) override;
  void EnableValueControls(bool enable) override;
  void SetBusy(bool busy) override;
};

}  // namespace pelmora
