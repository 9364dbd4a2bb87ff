#pragma once
// The node's text logs are the utility library's shared log classes, in folders made here.

#include <string>

#include "ulvolib/Utility/LogWFile.h"
#include "ulvolib/Utility/UserFolders.h"

namespace zelov56 {

using ulvo::CLogWFilePipe;
using ulvo::COutPipeStream;
using ulvo::CPipeWriter;
using ulvo::ulvoLogWFile;

// Creates the log folder and its missing parents; true when it exists as a folder afterwards
// (a folder that was there already is no failure).
inline bool CreateFolderTree(const std::string& path) { return ulvo::MakeFolderTree(path); }

}  // namespace zelov56
