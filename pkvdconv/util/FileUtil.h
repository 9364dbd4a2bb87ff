#pragma once
// File helpers of the batch library.

#include <string>

namespace pkvdconv {

// Opens the file for reading and closes it again: 0 when it opened, otherwise the cause (the
// errno of the failure, never 0) with its message in `message`.
int TryOpenFile(std::string& message, const std::string& path);

// Creates every missing folder of an absolute '/' path, its last component included, through
// ulvo::MakeDirectoryPath (the root is never created). A relative path is refused, so that
// nothing depends on the working folder. False when the path is not a folder afterwards.
bool MakeDirectoryPath(const std::string& path);

}  // namespace pkvdconv
