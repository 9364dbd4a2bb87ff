#pragma once
// How many threads a conversion may use: as many as a job of the process's worker pool, the
// processors the process may run on capped by TORMAVEX_THREADS (1: every stage of a frame on
// the calling thread, one frame after another).

namespace pelmora::detail {

int ConversionThreads();

// Frames a conversion on `threads` threads has under way at most (developed or being coded and
// not yet written), one buffer and one coder each: one for every thread and one more, so that
// each worker may code a frame while the loop develops the next; at most kMostFramesUnderWay.
inline constexpr int kMostFramesUnderWay = 8;
inline int FramesUnderWay(int threads) { return threads < 1 ? 1 : (threads + 1 < kMostFramesUnderWay ? threads + 1 : kMostFramesUnderWay); }

}  // namespace pelmora::detail
