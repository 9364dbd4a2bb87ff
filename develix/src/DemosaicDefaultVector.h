// The default interpolation's two row kernels in two forms: the portable loops, and vector
// forms written once over Highway (VectorDefault.cpp), compiled for SSE4, AVX2 and AVX-512 on
// x86-64 and for NEON and SVE on Arm, the best the processor has chosen at run time.
// greenAtSitesRow and defaultColoursRow take the vector form where vectorRowsAvailable() holds;
// both forms give the same bytes. Arguments as in Demosaic.h.
#pragma once

#include <cstdint>

#include "develix/src/Demosaic.h"

namespace develix {

void greenAtSitesRowPortable(const int16_t* const g[7], int16_t* out, int width, int y, int16_t* scratch);
void defaultColoursRowPortable(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3],
                               int16_t* outR, int16_t* outG, int16_t* outB, int width, int y, bool sites,
                               RatioThresholds t, int32_t* scratch);

// The vector forms: the same scratch as the portable ones (the G kernel needs none). The colour
// kernel lists its sites by 16-bit column: rows of at most 65535 samples. With `limit` not
// negative it also holds each of its outputs to 0 .. limit (the clamp of a unit colour matrix).
// It answers, as defaultColoursRow does, which of its rows it found within 0 .. kSmallColourLevel;
// the G kernel whether its row lies within them.
bool greenAtSitesRowVector(const int16_t* const g[7], int16_t* out, int width, int y, int16_t* scratch);
int defaultColoursRowVector(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3],
                             int16_t* outR, int16_t* outG, int16_t* outB, int width, int y, bool sites,
                             RatioThresholds t, int limit, int32_t* scratch);

}  // namespace develix
