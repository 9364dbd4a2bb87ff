#pragma once
// The small file-system operations of the diagnostician: free space of a folder's disk,
// folders created level by level, and the node file that tells the V3 camera control which
// cameras to connect.

#include <cstdint>
#include <string>

#include "difalo/core/CameraEntry.h"

namespace difalo {

// The bytes available to this user on the disk of the folder; false when it cannot be read.
bool GetDiskFree(const std::string& folder, uint64_t& freeBytes);
// Creates each missing folder of the path in turn, stopping at the first creation that
// fails; the result of the last creation (true when nothing had to be created). An empty path
// does nothing.
bool CreateFolderPath(const std::string& path);

// The node file's text: one line per camera whose code begins with "jd", in list order:
// nickname, code, CID, IP address and, with a unit number, the unit text, joined by commas.
std::string NodeFileText(const CameraList& cameras, int& lines);
// Writes the text under a temporary name beside the file and renames it over the file, so a
// failed write leaves the old file whole; false with the error's text.
bool ReplaceFileText(const std::string& path, const std::string& text, std::string& error);

}  // namespace difalo
