#pragma once
// "Open Data Cartridge..." driven as a user drives it: the cartridge chosen in the file dialog,
// the import server's scene list answered, the recorded file named in the save dialog.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <functional>
#include <string>

#include "pelmora/appcmds/tests/ProgramWorld.h"

namespace pelmora::road {

inline constexpr int kOpenDataCartridge = 32892;

// Types the path into a file dialog's name field and accepts it.
inline void AnswerFileDialog(QWidget* modal, const std::string& path) {
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(QString::fromStdString(path));
  QApplication::processEvents();
  QMetaObject::invokeMethod(dialog, "accept");
}

// Clicks the command: the cartridge goes into the open dialog, then `scenes` answers the
// server's scene list (a save dialog it opens gets `recorded`).
inline bool StartCartridgeImport(const std::string& cartridge, const std::string& recorded,
                                 std::function<void(QWidget* scenes)> scenes) {
  WhenModal([=](QWidget* open) {
    WhenModal([=](QWidget* list) {
      if (!recorded.empty()) WhenModal([recorded](QWidget* save) { AnswerFileDialog(save, recorded); });
      scenes(list);
    });
    AnswerFileDialog(open, cartridge);
  });
  return ClickMenuItem(kOpenDataCartridge);
}

}  // namespace pelmora::road
