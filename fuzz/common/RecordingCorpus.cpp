// The seeds of a harness that opens recordings: every family's recorded files.

#include "fuzz/common/RecordingSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() { return RecordingSeeds(); }
