#pragma once
// CFileDlg2: the program's open and save dialogs over Qt's own file dialog (not the
// desktop's), resizable, with the filter in the program's form ("Name|*.a;*.b|...||"). It
// refuses to start in a folder that does not exist: the user is told (string 532) and can
// retry (after creating or connecting the folder) or start on the desktop instead (the home
// folder when there is no desktop folder).
//
// CFileDlg2Ex checks the confirmed name: a name without extension gets the extension of the
// selected filter's last pattern, and an existing file is only taken after a question. A
// refused name keeps the dialog open.

#include <QFileDialog>

#include <string>

namespace pelmora {

// Flags of the dialog (the values the callers pass).
inline constexpr unsigned kOfnFileMustExist = 0x00001000;
inline constexpr unsigned kOfnOverwritePrompt = 0x00000002;
inline constexpr unsigned kOfnAllowMultiSelect = 0x00000200;

class CFileDlg2 : public QFileDialog {
  Q_OBJECT
 public:
  CFileDlg2(bool open, const std::string& defaultExt, const std::string& fileName, unsigned flags,
            const std::string& filter, QWidget* parent = nullptr);

  // Times the missing-folder box is shown at most; after as many Retry answers the dialog
  // starts on the desktop (a box that always answers Retry would otherwise ask forever).
  static constexpr int kMaxFolderRetries = 20;

  // Checks the starting folder, then runs the dialog: kIdOk (1) or kIdCancel (2).
  virtual int DoModal();
  // The folder the dialog starts in; set it before DoModal (empty counts as missing).
  std::string initialDir;
  const std::string& DesktopFolder() const { return desktopFolder_; }
  const std::string& Filter() const { return filter_; }
  std::string GetPathName() const;

  // The user's desktop folder, or the home folder when there is none.
  static std::string FindDesktopFolder();

 protected:
  // Asks until the starting folder exists or the user falls back to the desktop (at most
  // kMaxFolderRetries times).
  void CheckInitialDir();

  std::string filter_;
  unsigned flags_;

 private:
  std::string desktopFolder_;
};

class CFileDlg2Ex : public CFileDlg2 {
  Q_OBJECT
 public:
  CFileDlg2Ex(bool open, const std::string& defaultExt, const std::string& fileName, unsigned flags,
              const std::string& filter, QWidget* parent = nullptr);

  // The check of a confirmed path with the 1-based index of the selected filter: true takes
  // the name (GetFullPath and GetExtension then hold it), false keeps the dialog open (the
  // reason has been shown).
  bool OnFileNameOK(const std::string& path, int filterIndex);
  const std::string& GetFullPath() const { return fullPath_; }
  const std::string& GetExtension() const { return extension_; }

 public slots:
  void accept() override;

 private:
  std::string fullPath_;
  std::string extension_;
};

}  // namespace pelmora
