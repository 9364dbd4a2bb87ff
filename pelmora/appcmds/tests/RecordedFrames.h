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

}  // namespace pelmora::road
