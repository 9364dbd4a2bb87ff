#pragma once
// The running program's own file, split into its folder and its file name.

#include <string>

namespace pelmora::detail {

// Folder (with a trailing '/') and file name of the running executable; false when the
// executable's path cannot be read.
bool ProgramPathParts(std::string& folder, std::string& fileName);

}  // namespace pelmora::detail
