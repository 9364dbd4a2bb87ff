#pragma once
// Frame numbers of a conversion thinned to a lower output rate (the pass rate, output frames
// per second): recording frame numbers to output frame numbers and back, with and without the
// block list (block-mode recordings number their output across the blocks). r is the
// recording rate, p the pass rate; a pass rate of 0 or above r means no thinning (p = r). A
// recording rate of 0 or below leaves the numbers as they are.

#include <cstdint>

#include "fcdl/GnBlks.h"

namespace fcdl {

// sign(n) x floor(|n| x r / p + 0.5).
int64_t OutputToRecordFrame(int64_t n, int32_t r, int32_t p);
// The output frame of recording frame f: |f| x p / r, a negative frame's magnitude rounded up,
// raised by one when the next output frame's recording frame is not after |f|.
int64_t RecordToOutputFrame(int64_t f, int32_t r, int32_t p);
// The output frame of frame f of block b: with the list's mode-4 flag the output frames of the
// non-empty blocks before b come first.
int64_t BlockRecordToOutputFrame(int64_t f, int32_t r, int32_t p, int b, const CGnBlks& list);
int64_t BlockOutputToRecordFrame(int64_t n, int32_t r, int32_t p, int b, const CGnBlks& list);
// The first output frame at or after frame f of block b, and the last one at or before l.
int64_t FirstOutputFrame(int64_t f, int32_t r, int32_t p, int b, const CGnBlks& list);
int64_t LastOutputFrame(int64_t l, int32_t r, int32_t p, int b, const CGnBlks& list);

}  // namespace fcdl
