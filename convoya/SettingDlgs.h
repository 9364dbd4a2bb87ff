#pragma once
// The two dialogs of the Settings menu and the About box: COptionSettingDlg (template 133, the
// default job folder with the folder browser), CWatchTimeDlg (template 135, the watch interval
// in seconds) and CAboutDlg (template 100, the program's version).

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

namespace convoya {

class COptionSettingDlg : public QDialog {
  Q_OBJECT
 public:
  COptionSettingDlg(const std::string& folder, QWidget* owner = nullptr);
  // "...": the folder browser on the stored folder (not what was typed); a chosen folder is
  // stored and shown.
  void OnBrowse();
  // Takes the typed folder; one that does not pass CheckFolderExists is told (string 122) and
  // taken all the same.
  void accept() override;

  std::string folder;
  QLineEdit* edit() const { return edit_; }

 private:
  QLineEdit* edit_;
};

class CWatchTimeDlg : public QDialog {
  Q_OBJECT
 public:
  CWatchTimeDlg(int seconds, QWidget* owner = nullptr);
  // A value of 1 or more is taken; anything else is told (string 130) and the dialog stays.
  void accept() override;

  int seconds;
  QLineEdit* edit() const { return edit_; }

 private:
  QLineEdit* edit_;
};

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  // Static 1003 shows "Convoya Version %d.%d%d" of the version "a.b.c.d" given (a, b, c), and
  // keeps "Convoya" when the version cannot be read.
  CAboutDlg(const std::string& version, QWidget* owner = nullptr);
  std::string VersionText() const;

 private:
  QLabel* version_;
};

// The program's version ("1.0.3.3").
const char* ProgramVersion();

}  // namespace convoya
