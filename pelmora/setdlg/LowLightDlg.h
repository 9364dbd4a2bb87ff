#pragma once
// CCustomLowLightDlg: "Setting Custom LowLight" (template 424). The operator picks a custom
// low-light live rate in pps or as an exposure in microseconds, within the range the QV and WK
// cameras given allow; the caller reads the result ("%dpps") after IDOK and sends it.

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "pelmora/camparam/ShutterValue.h"

namespace pelmora {

class CDevCtlDoc;

// What the dialog reads of one camera.
struct LowLightCamera {
  bool lowLight25 = false;          // the camera's low light goes down to 25 pps
  int32_t current = 0;              // present low-light period in microseconds
  bool customShutter = false;       // the shutter is "CUSTOM"
  std::string customShutterText;    // the custom shutter time
  int32_t recShutterNumber = 0;     // the shutter as 1/n (0: none)
  std::string frameRateText;
  jdShtVal shutterValues;
};

class CCustomLowLightDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdRadioRate = 1611;
  static constexpr int kIdRadioMicros = 1216;
  static constexpr int kIdRate = 1612;
  static constexpr int kIdRateSpin = 1609;
  static constexpr int kIdRateRange = 1608;
  static constexpr int kIdMicros = 1175;
  static constexpr int kIdMicrosSpin = 1610;
  static constexpr int kIdMicrosRange = 1177;
  static constexpr int kIdApply = 4;

  // Keeps the QV and WK documents.
  CCustomLowLightDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  // The camera facts of a document (the QV family's own operations where the base has none).
  static LowLightCamera ReadCamera(CDevCtlDoc* doc);
  // The ranges and start values from the cameras; false when no camera reaches the minimum
  // rate (the dialog is then read-only).
  bool Setup(const std::vector<LowLightCamera>& cameras);

  bool OnInitDialog() override;
  void OnOK() override;
  // Normalises both edits and stores the result rate.
  void Apply();
  void OnRateChanged();
  void OnMicrosChanged();
  void SelectRate(bool rate);
  // The result as "%dpps".
  std::string FormatRate() const;
  bool IsReadOnly() const { return m_readOnly; }

  std::vector<CDevCtlDoc*> m_docs;
  int32_t m_result = 0;
  int32_t m_minExposure = 1;
  int32_t m_maxExposure = 9996;
  int32_t m_maxRate = 0;
  int32_t m_minRate = 100;
  int32_t m_current = 0;

 private:
  void ShowSetup();
  bool m_readOnly = false;
  bool updating_ = false;
};

}  // namespace pelmora
