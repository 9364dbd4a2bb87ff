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

bool IsWildcardName(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // A name that shows its patterns already ("BMP(*.bmp;*.jpg)") keeps them, blank-separated.
    QString name = parts[i];
    const qsizetype open = name.lastIndexOf('(');
    if (open >= 0 && name.endsWith(')')) {
      QString shown = name.mid(open);
      shown.replace(';', ' ');
      if (shown == "(" + patterns + ")") {
        out << name.left(open) + shown;
        continue;
      }
    }
    out << name + " (" + patterns + ")";
  }
  return out;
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
