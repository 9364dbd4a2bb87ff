#pragma once
// The folder browser: CSHBFolder asks for a folder through Qt's own directory dialog with an
// extra "New Folder" button (control 103), which asks for a name (CNewCreateDirDlg, template
// 233) and creates that folder inside the current selection at once; a created folder ends
// the browser as if OK had been pressed. A name that cannot be a folder name or a folder that
// cannot be created is told ("Could not Create the directory") and the browser stays open.
//
//   CSHBFolder browser(currentFolder);
//   CSHBFolder::SetNewFolderText(UiText(601));
//   std::string chosen;
//   if (browser.Browse(UiText(602), chosen, owner)) ...

#include <QFileDialog>

#include <string>

#include "common/ui/BaseDialog.h"

class QLabel;
class QLineEdit;

namespace pelmora {

inline constexpr int kNewFolderButtonId = 103;

class CNewCreateDirDlg : public CBaseDialog {
  Q_OBJECT
 public:
  explicit CNewCreateDirDlg(QWidget* parent = nullptr);

  // Shows the current folder (static 231) and the name (edit 232).
  bool OnInitDialog() override;
  // Takes the name from edit 232.
  void OnOK() override;

  std::string currentFolder;  // set before DoModal
  std::string name;           // the name typed, after OK

 private:
  QLabel* folder_;
  QLineEdit* nameEdit_;
};

// The browser's window: Qt's directory dialog with the New Folder button; it tracks the folder
// the user points at.
class FolderDialog : public QFileDialog {
 public:
  FolderDialog(QWidget* owner, const std::string& title, const std::string& start);

  // The folder the New Folder button creates in: the one pointed at, else the one shown.
  std::string Selection() const;
  // Asks for the name, creates the folder and ends the browser with it.
  void OnNewFolder();

  std::string created;

 private:
  std::string pointed_;
};

class CSHBFolder {
 public:
  CSHBFolder();
  explicit CSHBFolder(const std::string& startFolder);

  // The text of the New Folder button for the following browser runs (null: empty).
  static void SetNewFolderText(const char* text);
  static const std::string& NewFolderText();

  // True with the chosen folder in `folder`; false (and `folder` empty) when cancelled.
  bool Browse(const std::string& title, std::string& folder, QWidget* owner = nullptr);
  // The start folder, afterwards the folder last chosen.
  const std::string& Folder() const { return folder_; }

  // Creates `name` inside `selection`; the new path, or empty (with the failure told).
  static std::string CreateFolderIn(const std::string& selection, const std::string& name, QWidget* owner);

 private:
  std::string folder_;
};

}  // namespace pelmora
