#pragma once
// A recorded file the program saved checked against the recording a camera stand-in served.

#include <cstdint>
#include <span>

#include "pelmora/appcmds/tests/ProgramWorld.h"

namespace pelmora::road {

// The bytes a stand-in served for a download, written as a recorded file of their own at `path`
// (its folder made); the path.
fs::path WriteServedRecording(const fs::path& path, std::span<const uint8_t> bytes);

// Every frame of the recording the stand-in served is in the saved file, byte for byte, in the
// same blocks and frame numbers.
void ExpectSameFrames(const fs::path& saved, const fs::path& served);

// Both recorded files read and their first stored frames are the same, byte for byte (a file
// known by the picture it begins with).
bool SameFirstFrame(const fs::path& a, const fs::path& b);

}  // namespace pelmora::road
