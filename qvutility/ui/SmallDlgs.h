#pragma once
// The configuration-mode dialog (AUTO or MANUAL) and the about box.

#include <string>

#include "common/ui/BaseDialog.h"

class QRadioButton;
class QPushButton;
class QLabel;

namespace qvutility {

class CCamcfgModeSetDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  explicit CCamcfgModeSetDlg(std::string mode, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;
  const std::string& Mode() const { return mode_; }
  QRadioButton* Auto() const { return auto_; }
  QRadioButton* Manual() const { return manual_; }
  QPushButton* Setting() const { return setting_; }

 private:
  std::string mode_;
  QRadioButton *auto_ = nullptr, *manual_ = nullptr;
  QPushButton* setting_ = nullptr;
};

// The program version shown by the about box.
inline constexpr int kVersionMajor = 1, kVersionMinor = 0, kVersionBuild = 0;

class CAboutDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  QLabel* VersionLabel() const { return version_; }

 private:
  QLabel* version_ = nullptr;
};

}  // namespace qvutility
