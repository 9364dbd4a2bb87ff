#pragma once
// The per-user folders: logs, pipes and the user's data.

#include <string>

namespace ulvo {

// $XDG_STATE_HOME/tormavex/log/ (or ~/.local/state/tormavex/log/), with a trailing '/';
// empty when neither is known.
std::string UserLogFolder();
// $XDG_DATA_HOME/tormavex/ (or ~/.local/share/tormavex/), with a trailing '/'; empty when
// neither is known. The programs' data folders live here (not made by this call).
std::string UserDataFolder();
// $XDG_RUNTIME_DIR/tormavex/ (or /tmp/tormavex-<uid>/), created private (0700) and checked to
// be the user's own; empty when it cannot be had.
std::string UserRuntimeFolder();
// Creates a folder and its missing parents; true when it exists as a folder afterwards.
bool MakeFolderTree(const std::string& folder);
// A text fit to be one file-name component: '/', '\', control characters and the characters
// other systems refuse in names become '_'; "." and ".." and an empty text become "_".
std::string SafeFileNameComponent(const std::string& text);

}  // namespace ulvo
