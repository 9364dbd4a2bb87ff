#include "pelmora/filedialogs/LuvexFileSaveDlg.h"

#include <filesystem>

#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace {

namespace pw = platform::window;
namespace fs = std::filesystem;

constexpr int kStringInvalidName = 25;
constexpr int kStringAlreadyOpened = 66;
constexpr int kStringOverwrite = 75;
constexpr int kStringCaption = 120;

}  // namespace

CLuvexFileSaveDlg::CLuvexFileSaveDlg(const std::string& defaultExt, const std::string& fileName,
                                     const std::string& filter, QWidget* parent)
    // Without the overwrite flag: the check below asks about replacing a file itself.
    : CFileDlg2(false, defaultExt, fileName, 0, filter, parent), defaultExt_(defaultExt) {}

bool CLuvexFileSaveDlg::CheckFileName(const std::string& path, const std::string& defaultExt,
                                      const OpenCheck& isOpen, QWidget* parent) {
  const fs::path chosen(path);
  const std::string name = chosen.stem().string();
  const std::string caption = LoadString(kStringCaption);
  if (!ulvo::IsValidBaseName(name)) {
    pw::messageBox(LoadString(kStringInvalidName), caption, pw::MB_OK | pw::MB_ICONWARNING, parent);
    return false;
  }
  std::string extension = chosen.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  else extension = defaultExt;
  const fs::path full = extension.empty() ? chosen : chosen.parent_path() / (name + "." + extension);
  if (isOpen && isOpen(full.string())) {
    pw::messageBox(FormatText(LoadString(kStringAlreadyOpened).c_str(), name.c_str(), extension.c_str()),
                   caption, pw::MB_OK | pw::MB_ICONWARNING, parent);
    return false;
  }
  std::error_code ec;
  if (!fs::exists(full, ec)) return true;
  return pw::messageBox(FormatText(LoadString(kStringOverwrite).c_str(), full.string().c_str()), caption,
                        pw::MB_YESNO | pw::MB_ICONQUESTION, parent) == pw::IDYES;
}

void CLuvexFileSaveDlg::accept() {
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return;
  if (!CheckFileName(files.front().toStdString(), defaultExt_, isOpenInProgram, this)) return;
  CFileDlg2::accept();
}

}  // namespace pelmora
