#pragma once
// The program's file dialogs: one request record (open or save, the filter in the
// "Name|*.a;*.b|...||" form, default extension, starting folder and name, caption) run as a
// modal Qt file dialog. Tests install a runner that answers requests without a window.

#include <functional>
#include <string>

#include <QStringList>

#include "common/ui/FileFilters.h"  // QtNameFilters, IsWildcardName

class QWidget;

namespace pelmora {

struct FileDialogRequest {
  bool open = true;
  std::string filter;         // "Name|*.a;*.b|Other|*.c||"
  std::string defaultExt;     // without the dot; appended to a name typed without one
  std::string initialFolder;  // empty: the current folder
  std::string fileName;       // the name shown at first ("*.fcv" shows every .fcv file)
  std::string title;
  bool overwritePrompt = false;  // save: ask before replacing a file
  bool fileMustExist = false;    // open: only existing files
};

using FileDialogRunner = std::function<bool(const FileDialogRequest& request, std::string& chosen)>;

// Shows the dialog (or asks the installed runner); true with the chosen path on OK, false on
// Cancel.
bool RunFileDialog(const FileDialogRequest& request, std::string& chosen, QWidget* parent = nullptr);
// Installs a runner in place of the dialog (null restores the dialog); returns the one before.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);


}  // namespace pelmora
