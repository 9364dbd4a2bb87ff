#pragma once
// The node logs of the control: the log file class the camera servers share
// (ulvo::ulvoLogWFile: a file named folder + name [+ number] + "." + extension, emptied when it
// is opened and never rotated; every write begins with the tick count as "%ld : ", WriteLine
// ends a line that has no line feed, Write adds nothing) and the folders the logs go into.

#include <ctime>
#include <string>

#include "ulvolib/Utility/LogWFile.h"

namespace zeloax3 {

using ulvo::ulvoLogWFile;

// The folder joined with a file name ('/' between them when needed).
std::string JoinPath(const std::string& folder, const std::string& name);

// The per-user log folder (created), with its trailing '/'; empty when there is none.
std::string UserLogFolderMade();

// `folder` when it is not empty and can be created (or exists); otherwise the per-user log
// folder. Logs are never written into the working folder.
std::string UsableLogFolder(const std::string& folder);

// The dated activity-log folder: `folder` (the per-user log folder when empty), '/', and the
// local time `start` as "%Y%m%d %H%M%S", created level by level. When it cannot be created the
// per-user log folder. The result ends with '/'.
std::string MakeActLogFolder(const std::string& folder, std::time_t start);

}  // namespace zeloax3
