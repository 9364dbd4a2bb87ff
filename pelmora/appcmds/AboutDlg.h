#pragma once
// CAboutDlg, "About Pelmora" (template 100): the program's icon, its version line and the
// maker's name.

#include <QDialog>

#include <string>

namespace pelmora {

// "TORMAVEX Pelmora Version %d.%d%d" of a version "major.minor.third[.build]" (3.1.2 gives
// "3.12"); empty when the text is no such version.
std::string AboutVersionText(const std::string& version);
// The running program's version.
std::string ProgramVersion();

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 100;
  static constexpr int kVersionText = 1232;
  // The maker's line has no id of its own in the template.
  static constexpr int kMakerText = 65100;
  static constexpr int kIcon = 1365;

  explicit CAboutDlg(QWidget* parent = nullptr, std::string version = ProgramVersion());
  // Puts the version line in place; the template's text stays when the version cannot be read.
  bool OnInitDialog();

 private:
  std::string version_;
};

}  // namespace pelmora
