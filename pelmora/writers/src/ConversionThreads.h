#pragma once
// How many threads a conversion may use: the processors the process may run on, capped by
// TORMAVEX_THREADS (1: every stage of a frame on the calling thread, one frame after another).

namespace pelmora::detail {

int ConversionThreads();

}  // namespace pelmora::detail
