#pragma once
// The editor's settings file: [Folder] BackupFolder (the PC command files) and SaveFolder (the
// recorder command file), both the per-user data folder by default (DefaultCommandFolder), and [OPTION] LOAD_VISIBLE (1
// shows the Load button).

#include <string>

namespace qvapcmd {

struct EditorSettings {
  std::string backupFolder;
  std::string saveFolder;
  bool loadVisible = true;

  void Read(const std::string& iniPath);
  // False when either folder could not be written.
  bool WriteFolders(const std::string& iniPath) const;
};

}  // namespace qvapcmd
