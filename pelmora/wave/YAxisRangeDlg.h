#pragma once
// YAxisRangeDlg (template 436, "Y Axis Scale Control"): how one Y axis of a waveform graph is
// scaled: from the data's minimum and maximum (0), the input range (1) or a typed minimum and
// maximum (2). After OK the caller reads the scale type, the minimum and the maximum.

#include <cstdint>
#include <string>

#include "common/ui/BaseDialog.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace pelmora {

class YAxisRangeDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 436;

  YAxisRangeDlg(QWidget* parent, std::uint8_t scaleType, double minimum, double maximum);

  bool OnInitDialog() override;
  void OnOK() override;

  // Checks the edit's text as a number; false (with the refusal shown) when it is not one.
  bool CheckEdit(QLineEdit* edit);
  // With "Manual Input" checked the maximum must not be below the minimum (string 956).
  bool CheckOrder();
  void OnScaleRadio();

  std::uint8_t scaleType;
  double minimum;
  double maximum;

  QRadioButton* dataRadio = nullptr;    // 1741
  QRadioButton* inputRadio = nullptr;   // 1742
  QRadioButton* manualRadio = nullptr;  // 1694
  QLabel* minLabel = nullptr;           // 1745
  QLabel* maxLabel = nullptr;           // 1746
  QLineEdit* minEdit = nullptr;         // 1743
  QLineEdit* maxEdit = nullptr;         // 1744

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EnableManual(bool on);
};

}  // namespace pelmora
