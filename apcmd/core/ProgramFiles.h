#pragma once
// The files QVAPCmdEdit keeps beside its program: the PC command table "qvpccmd.csv", the camera
// command tables "ttcmd_v5.csv" and "ttprm_v5.csv", the settings "QVAPCmdEdit.ini" and the
// conversion log "apcmd_error.log". When the program's folder cannot be written, the settings go
// to the per-user configuration folder ($XDG_CONFIG_HOME/tormavex/) and the log to the per-user
// log folder. The command files Save writes go by default to the per-user data folder
// ($XDG_DATA_HOME/tormavex/QVAPCmdEdit, made when the editor starts).

#include <string>

namespace qvapcmd {

inline constexpr const char* kPcCmdTableName = "qvpccmd.csv";
inline constexpr const char* kTtCmdName = "ttcmd_v5.csv";
inline constexpr const char* kTtPrmName = "ttprm_v5.csv";
inline constexpr const char* kSettingsName = "QVAPCmdEdit.ini";
inline constexpr const char* kLogName = "apcmd_error.log";

// The program's folder with a trailing '/'; SetProgramFolder overrides it (tests), an empty
// text restores it.
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// True when the path names an existing file (not a folder).
bool FileExists(const std::string& path);
// Whether the folder exists and this user may write into it.
bool WritableFolder(const std::string& folder);
// The folder without its trailing '/' (a root "/" stays).
std::string WithoutTrailingSlash(std::string folder);

std::string SettingsPath();
// The default folder of both command files, without a trailing '/'; the program's folder when
// the user has no data folder.
std::string DefaultCommandFolder();
// Makes the folder when it is the default one and missing (a folder the user chose is not made).
void MakeDefaultCommandFolder(const std::string& folder);
std::string LogPath();

}  // namespace qvapcmd
