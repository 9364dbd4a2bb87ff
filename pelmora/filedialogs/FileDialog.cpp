#include "pelmora/filedialogs/FileDialog.h"

#include <QFileDialog>

#include <mutex>

namespace pelmora {

namespace {

std::mutex g_lock;
FileDialogRunner g_runner;

}  // namespace

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner) {
  std::lock_guard guard(g_lock);
  FileDialogRunner previous = std::move(g_runner);
  g_runner = std::move(runner);
  return previous;
}

bool RunFileDialog(const FileDialogRequest& request, std::string& chosen, QWidget* parent) {
  FileDialogRunner runner;
  {
    std::lock_guard guard(g_lock);
    runner = g_runner;
  }
  if (runner) return runner(request, chosen);
  QFileDialog dialog(parent, QString::fromStdString(request.title),
                     QString::fromStdString(request.initialFolder));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.open && request.fileMustExist ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  dialog.setNameFilters(QtNameFilters(request.filter));
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
  if (!request.fileName.empty() && !IsWildcardName(request.fileName)) {
    dialog.selectFile(QString::fromStdString(request.fileName));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().front().toStdString();
  return true;
}

}  // namespace pelmora
