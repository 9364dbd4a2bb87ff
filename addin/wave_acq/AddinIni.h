#pragma once
// Where the add-in's own ini file lives: beside the library, named after the add-in. Writes
// fall back to $XDG_CONFIG_HOME/tormavex/addins/ (or ~/.config/...) when the library's folder
// is not writable; reads take that copy when it exists.

#include <string>

namespace quillon {

std::string AddinIniReadPath(const std::string& folder, const std::string& name);
std::string AddinIniWritePath(const std::string& folder, const std::string& name);

}  // namespace quillon
