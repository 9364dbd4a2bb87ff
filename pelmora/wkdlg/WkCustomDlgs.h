#pragma once
// The WK-1's custom value dialogs: custom dynamic range (template 529) and custom image trigger
// (template 530). Each works on its own copy of the caller's value; after IDOK the caller reads
// it back with Value(). Read-only mode shows the value with every input disabled and only OK.

#include "common/ui/BaseDialog.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/LutParams.h"

class QComboBox;
class QLineEdit;

namespace pelmora {

class CWKCstmDresDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxSlopes = 3;
  enum : int { IDC_COUNT = 2218 };
  // Slope and length edits of rows 1 to 3.
  static constexpr int kSlopeIds[kMaxSlopes] = {2219, 1767, 1768};
  static constexpr int kLengthIds[kMaxSlopes] = {2220, 1774, 1775};

  CWKCstmDresDlg(const CCustomDresParam& value, bool readOnly, QWidget* parent = nullptr);
  const CCustomDresParam& Value() const { return value_; }

  bool OnInitDialog() override;
  // A slope count outside 1 to 3 is refused with a message and the dialog stays open.
  void OnOK() override;

 private:
  CCustomDresParam value_;
  bool readOnly_;
  QComboBox* count_;
  QLineEdit* slopes_[kMaxSlopes];
  QLineEdit* lengths_[kMaxSlopes];
};

class CWKCstmImgTrgDlg : public CBaseDialog {
  Q_OBJECT
 public:
  enum : int { IDC_TYPE = 2215, IDC_OVER = 1765, IDC_UNDER = 1766 };
  // The labels of the three fields, which have no control id of their own.
  enum : int { kTypeLabel = 65100, kOverLabel = 65101, kUnderLabel = 65102 };

  CWKCstmImgTrgDlg(const CItCustomParam& value, bool readOnly, QWidget* parent = nullptr);
  const CItCustomParam& Value() const { return value_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CItCustomParam value_;
  bool readOnly_;
  QComboBox* type_;
  QLineEdit* over_;
  QLineEdit* under_;
};

// Installs both dialogs as the runners of the new-function dialog's "CUSTOM..." buttons.
void InstallWkCustomDialogs();

}  // namespace pelmora
