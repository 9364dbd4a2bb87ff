// Marks the loops that frames flow through: built for AVX-512, for AVX2 and for any x86-64,
// the right one chosen when the library loads (one portable build under the address sanitizer,
// which does not take the clones).
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEVELIX_NO_CLONES
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DEVELIX_NO_CLONES
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(DEVELIX_NO_CLONES)
#define DEVELIX_HOT __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define DEVELIX_HOT
#endif

#define DEVELIX_INLINE inline __attribute__((always_inline))
// After the parameters of a lambda that a vector loop runs for each of its steps: the step is
// taken into the loop (unrolled steps then overlap, and its constants are set once a row).
#define DEVELIX_STEP __attribute__((always_inline))

// Before a loop whose arrays never overlap (the compiler cannot always tell).
#if defined(__clang__)
#define DEVELIX_IVDEP _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define DEVELIX_IVDEP _Pragma("GCC ivdep")
#else
#define DEVELIX_IVDEP
#endif

#include <cstdint>

namespace develix {

// a where `take` holds, else b, without a branch, so that the loops around it stay in the
// vector unit.
DEVELIX_INLINE int16_t select16(bool take, int16_t a, int16_t b) {
    const int16_t m = static_cast<int16_t>(-static_cast<int>(take));
    return static_cast<int16_t>((a & m) | (b & ~m));
}

// The low 16 bits of v, as the kernels store their results.
DEVELIX_INLINE int16_t s16(long v) { return static_cast<int16_t>(v); }

}  // namespace develix
