#pragma once
// CBBDlg: the confirmation before the camera grid starts a black-balance calculation. It uses
// the picker's template 103 with the group box hidden, a message in its place, "Calc" on the OK
// button and the window 200 pixels lower.

#include <string>

#include "common/ui/DialogBases.h"

namespace pelmora {

class CBBDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr int kShrinkPixels = 200;
  static constexpr int kStringMessage = 207;  // "BlackBalance is calculate. \n\n"
  static constexpr int kStringTitle = 431;    // "Black Balance Update"
  static constexpr int kStringCalc = 209;     // "Calc"

  CBBDlg(const std::string& heading, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool DoOK() override { return true; }
  bool DoCancel() override { return true; }

  const std::string& Heading() const { return m_heading; }

 private:
  std::string m_heading;
};

}  // namespace pelmora
