// The default interpolation's two row kernels in two forms: the portable loops, and
// hand-written AVX-512 forms taken where the processor has the vector unit (the check of
// vectorRowsAvailable()). greenAtSitesRow and defaultColoursRow choose between them; both forms
// give the same bytes. Arguments as in Demosaic.h.
#pragma once

#include <cstdint>

#include "develix/src/Demosaic.h"

namespace develix {

void greenAtSitesRowPortable(const int16_t* const g[7], int16_t* out, int width, int y, int16_t* scratch);
void defaultColoursRowPortable(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3],
                               int16_t* outR, int16_t* outG, int16_t* outB, int width, int y, bool sites,
                               RatioThresholds t, int32_t* scratch);

// The AVX-512 forms (only to be called where vectorRowsAvailable() holds). The G kernel needs
// no scratch; the colour kernel takes the same 8 W + 1024 int32 values as the portable one.
void greenAtSitesRowAvx512(const int16_t* const g[7], int16_t* out, int width, int y);
void defaultColoursRowAvx512(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3],
                             int16_t* outR, int16_t* outG, int16_t* outB, int width, int y, bool sites,
                             RatioThresholds t, int32_t* scratch);

}  // namespace develix
