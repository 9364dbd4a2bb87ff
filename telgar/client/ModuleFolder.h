#pragma once
// Where the controller's installation lies: the folder of its registered module (the
// InprocServer32 value of its class), or, when the registration is missing, the folder of the
// module this code is linked into. Files found there are the controller's own; nothing is
// looked for in the working folder or along a search path.

#include <string>

namespace telgar::client {

// The folder without a trailing '/'; empty when the registered value names no folder (a plain
// or relative name) or no module path can be had.
std::string ControllerModuleFolder(const std::string& clsid);

}  // namespace telgar::client
