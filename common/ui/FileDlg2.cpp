#include "common/ui/FileDlg2.h"

#include <QDir>
#include <QStandardPaths>

#include "common/ui/FileFilters.h"
#include "common/ui/PathFunctions.h"
#include "common/ui/UiHooks.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kStringMissingFolder = 532;
constexpr int kStringNoExtension = 958;
constexpr int kStringOverwrite = 75;

}  // namespace

CFileDlg2::CFileDlg2(bool open, const std::string& defaultExt, const std::string& fileName, unsigned flags,
                     const std::string& filter, QWidget* parent)
    : QFileDialog(parent), filter_(filter), flags_(flags) {
  setOption(DontUseNativeDialog, true);
  setOption(DontConfirmOverwrite, (flags & kOfnOverwritePrompt) == 0);
  setAcceptMode(open ? AcceptOpen : AcceptSave);
  if (open) setFileMode((flags & kOfnAllowMultiSelect) ? ExistingFiles : (flags & kOfnFileMustExist) ? ExistingFile
                                                                                                       : AnyFile);
  else setFileMode(AnyFile);
  setSizeGripEnabled(true);
  if (!filter.empty()) setNameFilters(QtNameFilters(filter));
  if (!defaultExt.empty()) setDefaultSuffix(QString::fromStdString(defaultExt));
  if (!fileName.empty() && !IsWildcardName(fileName)) selectFile(QString::fromStdString(fileName));
}

std::string CFileDlg2::FindDesktopFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop.toStdString();
  return QDir::homePath().toStdString();
}

void CFileDlg2::CheckInitialDir() {
  desktopFolder_ = FindDesktopFolder();
  for (int asked = 0; !IsFolderPath(initialDir); ++asked) {
    const int answer = asked < kMaxFolderRetries
                           ? pw::messageBox(UiFormat(kStringMissingFolder, initialDir.c_str()), {},
                                            pw::MB_ICONERROR | pw::MB_RETRYCANCEL, static_cast<QWidget*>(this))
                           : pw::IDCANCEL;
    if (answer == pw::IDRETRY) continue;
    initialDir = desktopFolder_;
    break;
  }
}

int CFileDlg2::DoModal() {
  CheckInitialDir();
  if (!initialDir.empty()) setDirectory(QString::fromStdString(initialDir));
  return UiRunModal(*this) == QDialog::Accepted ? 1 : 2;
}

std::string CFileDlg2::GetPathName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? std::string() : files.front().toStdString();
}

CFileDlg2Ex::CFileDlg2Ex(bool open, const std::string& defaultExt, const std::string& fileName, unsigned flags,
                         const std::string& filter, QWidget* parent)
    : CFileDlg2(open, defaultExt, fileName, flags, filter, parent) {}

bool CFileDlg2Ex::OnFileNameOK(const std::string& path, int filterIndex) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    fullPath_ = path;
    extension_ = path.substr(dot);
    return true;
  }
  // No extension: the last pattern of the selected filter gives one ("*.pkv;*.cif": ".cif").
  const std::vector<std::string> patterns = FilterPatterns(filter_);
  std::string candidate;
  if (filterIndex >= 1 && static_cast<size_t>(filterIndex) <= patterns.size()) {
    const std::string& pattern = patterns[static_cast<size_t>(filterIndex - 1)];
    const size_t patternDot = pattern.find_last_of('.');
    candidate = patternDot == std::string::npos ? pattern : pattern.substr(patternDot);
  }
  if (candidate.empty() || (candidate.size() > 1 && candidate[1] == '*')) {
    pw::messageBox(UiText(kStringNoExtension), {}, pw::MB_OK, static_cast<QWidget*>(this));
    return false;
  }
  fullPath_ = path + candidate;
  if (ulvo::FileExistsByPattern(fullPath_) &&
      pw::messageBox(UiFormat(kStringOverwrite, fullPath_.c_str()), {}, pw::MB_YESNO, static_cast<QWidget*>(this)) != pw::IDYES) {
    return false;
  }
  extension_ = candidate;
  return true;
}

void CFileDlg2Ex::accept() {
  const std::string path = GetPathName();
  if (path.empty()) return;
  const int index = static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
  if (!OnFileNameOK(path, index)) return;
  CFileDlg2::accept();
}

}  // namespace pelmora
