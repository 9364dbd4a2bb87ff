#pragma once
// Marks the loops that frames flow through in the converters: built for AVX-512, for AVX2 and
// for any x86-64, the right one chosen when the library loads, and vectorised whatever the
// build's optimisation level.

#include "ulvolib/Utility/TargetClones.h"

#if defined(__x86_64__) && defined(__clang__) && !defined(ULVO_NO_CLONES)
#define FC_HOT __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#elif defined(__x86_64__) && defined(__GNUC__) && !defined(ULVO_NO_CLONES)
#define FC_HOT __attribute__((target_clones("arch=x86-64-v4", "avx2", "default"), optimize("O3")))
#elif defined(__GNUC__) && !defined(__clang__)
#define FC_HOT __attribute__((optimize("O3")))
#else
#define FC_HOT
#endif

#define FC_INLINE inline __attribute__((always_inline))
