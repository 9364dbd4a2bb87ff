#pragma once
// Moving the trigger of one block of an open recording: the block's frame numbers are shifted
// so that another frame becomes frame 0, always counted from the recording as the camera
// stored it (the "PLY0" section), and the "PLAY" section, header and trailer are rewritten.
//
// The new play data is computed on a copy and written and checked first, then the header and
// the trailer; only when every write succeeded do the reader's play section, frame-time
// section and block index change. Any failed write raises (and the old play data is put
// back); a failure is never reported as success.

#include <cstdint>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"

namespace jd_pkvd_fc {

// For a reader opened for changing (open mode 3). JD, F2, QV, WK and v4 recordings (vi
// recordings are refused). Raises
// ulvoException code 100 with an empty text when the file has no "PLY0" section, code 100
// "Not support operation." for vi recordings, code 7 "PKVD write error " when the play
// data cannot be written, and codes 2 / 7 of the header writes. Returns true.
bool WriteTriggerFrame(JdIPKVD& reader, int16_t block, int32_t shift);

}  // namespace jd_pkvd_fc
