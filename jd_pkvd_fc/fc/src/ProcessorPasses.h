#pragma once
// Fast forms of the per-frame passes of the processor converters. Each gives exactly the values
// of the routine it stands for, runs its loops in the vector unit (AVX-512, AVX2 or portable
// builds, chosen when the library loads) and allocates nothing.

#include <cstdint>

#include "jd_pkvd_fc/fc/BayerFC.h"
#include "jd_pkvd_fc/fc/Enhancer.h"
#include "jd_pkvd_fc/fc/LPF.h"

namespace jd_pkvd_fc {

// BayerFC::Demosaic of `source`, the frame the demosaic was initialised with.
bool DemosaicPlanes(const BayerFC& bayer, const int16_t* source, int16_t* planes, int column0, int row0, int columns,
                    int rows);

// LPF::Apply of `source`, the buffer the filter was initialised with.
bool LowPassPlanes(const LPF& lpf, const int16_t* source, int16_t* target);

// CEnhance::Calc.
bool EnhancePlane(const CEnhance& enhancer, int16_t* target);

// The input gains of the processor converters on n samples in place: g v / d taken as a signed
// 16-bit value (v itself when d is 0), clamped to 0 .. 2047.
void GainSamples(int16_t* samples, long long n, int gain, int denominator);

}  // namespace jd_pkvd_fc
