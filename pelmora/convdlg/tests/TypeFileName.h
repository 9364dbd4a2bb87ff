#pragma once
// Tests' way of naming the output in the conversion save dialog: the name is typed, as a user
// types it, until the dialog answers the path it should give. A name chosen by path would take
// the dialog to the folder again, and the dialog shows its own name whenever it comes to a
// folder, which on a loaded machine may be after the name was typed (once another thread of
// Qt's has read the folder).

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <chrono>
#include <string>

#include "pelmora/convdlg/ConvFileSave.h"

namespace pelmora::testing {

// Types `name` into the dialog's name field until the dialog's path is `path`; false when it is
// not within `limit`.
inline bool TypeFileName(CConvFileSave& dialog, const QString& name, const std::string& path,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (edit == nullptr) return false;
  const auto until = std::chrono::steady_clock::now() + limit;
  do {
    edit->setText(name);
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  } while (dialog.GetPathName() != path && std::chrono::steady_clock::now() < until);
  return dialog.GetPathName() == path;
}

}  // namespace pelmora::testing
