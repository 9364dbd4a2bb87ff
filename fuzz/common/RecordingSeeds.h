#pragma once
// Recorded files of every family, made by the project's own fixture builders, as seeds for the
// harnesses that open recordings: JD, F2 (two codings, with frame times), QV (with a K-HED
// head), WK in both play layouts (time stamps, frame information in the pixels, correction
// sets, defects, a lookup table), version 4, vi and ZR2, and a raw camera file.

#include <cstdint>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> RecordingSeeds();

// An F2 frame-time section (FTIM) of `records` records at 1000 frames per second.
std::vector<uint8_t> FtimSection(int records);

}  // namespace fuzz
