#include "apcmd/core/EditorSettings.h"

#include "apcmd/core/ProgramFiles.h"
#include "ulvolib/Utility/IniFile.h"

namespace qvapcmd {

void EditorSettings::Read(const std::string& iniPath) {
  const ulvo::RIniFile ini(iniPath);
  const std::string folder = DefaultCommandFolder();
  backupFolder = ini.GetString("Folder", "BackupFolder", folder.c_str());
  saveFolder = ini.GetString("Folder", "SaveFolder", folder.c_str());
  loadVisible = ini.GetInt("OPTION", "LOAD_VISIBLE", 1) != 0;
}

bool EditorSettings::WriteFolders(const std::string& iniPath) const {
  ulvo::WIniFile ini(iniPath);
  const bool backup = ini.WriteString("Folder", "BackupFolder", backupFolder);
  const bool save = ini.WriteString("Folder", "SaveFolder", saveFolder);
  return backup && save;
}

}  // namespace qvapcmd
