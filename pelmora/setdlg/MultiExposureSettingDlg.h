#pragma once
// CMultiExposureSettingDlg2: "MultiExposure Setting" (template 394), the exposure mode of the
// JD cameras with an image intensifier: single, or multiple exposure with its repetition
// frequency (1 to 16) and interval (500 to 9990000 ns). It reads the cameras of the list
// itself and on OK writes every JD camera of the list, telling each camera's frame.

#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

namespace pelmora {

class CDevCtlDoc;

class CMultiExposureSettingDlg2 : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdSingle = 1447;
  static constexpr int kIdMulti = 1448;
  static constexpr int kIdFrequency = 1450;
  static constexpr int kIdFrequencyLabel = 1483;
  static constexpr int kIdSpin = 1130;
  static constexpr int kIdInterval = 1449;
  static constexpr int kIdIntervalLabel = 1484;
  static constexpr int kMinFrequency = 1;
  static constexpr int kMaxFrequency = 16;
  static constexpr int kMinInterval = 500;
  static constexpr int kMaxInterval = 9990000;
  static constexpr int kParamExposureMode = 2054;
  static constexpr int kParamMultiExposure = 2055;

  // `unused` is kept for the callers that pass it; the list is copied.
  CMultiExposureSettingDlg2(int unused, const std::vector<CDevCtlDoc*>& docs, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // Writes the cameras and closes; stays open (with the message) on an entry out of range.
  void OnOK() override;
  void SetMulti(bool multi);

  int m_frequency = 0;
  int m_interval = 0;  // nanoseconds
  int m_multi = 0;     // 1 multiple exposure, 0 single

 protected:
  // Tells the camera's frame that a parameter changed (WM_APP+4).
  virtual void NotifyParamChanged(CDevCtlDoc* doc, int paramId);

 private:
  bool CheckField(int editId, int labelId, int low, int high, int rangeTextId, int& value);

  std::vector<CDevCtlDoc*> m_docs;  // not owned
};

}  // namespace pelmora
