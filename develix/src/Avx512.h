// What the hand-written AVX-512 forms share: whether this build has them, the attribute that
// compiles a function for the vector unit, and the lane masks of a row's ends. These functions
// run only where vectorRowsAvailable() holds; the sanitizer builds have none.
#pragma once

#include "develix/src/Hot.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(DEVELIX_NO_CLONES)
#define DEVELIX_AVX512_FORMS 1
// The intrinsics headers trip a false "may be used uninitialized" in gcc.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define DEVELIX_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")))

namespace develix {

// The first n of 32 lanes (n held to 0 .. 32).
DEVELIX_AVX512 DEVELIX_INLINE __mmask32 firstLanes32(int n) {
    return n >= 32 ? __mmask32(0xffffffffu) : n <= 0 ? __mmask32(0) : __mmask32((1u << n) - 1);
}

}  // namespace develix
#endif
