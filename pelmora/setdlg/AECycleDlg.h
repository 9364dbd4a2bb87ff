#pragma once
// CAECycleDlg: "Setting AE CYCLE" (template 413), the auto-exposure cycle of a camera in
// milliseconds. The caller sets m_value before DoModal and reads it after IDOK; the dialog
// itself talks to no document.

#include <cstdint>
#include <string>

#include "common/ui/BaseDialog.h"

namespace pelmora {

class CAECycleDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdEdit = 1554;
  static constexpr int kIdSpin = 1560;
  static constexpr int kIdRange = 1561;
  static constexpr int kMaxDigits = 6;

  explicit CAECycleDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // Validates the edit into m_value (the framework's message when it fails) and closes.
  void OnOK() override;
  // The edit's text into m_value: an unsigned number within minimum..maximum. On failure the
  // message is shown once and false is returned; m_value stays as it was.
  bool SaveValue();
  // The message a failed exchange shows (an empty text when `text` is acceptable).
  std::string CheckText(const std::string& text, uint32_t& value) const;

  uint32_t m_value = 0;
  uint32_t m_minimum = 125;
  uint32_t m_maximum = 999999;
};

}  // namespace pelmora
