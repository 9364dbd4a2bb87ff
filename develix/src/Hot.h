// Marks the loops that frames flow through: built once for AVX2 and once for any x86-64, the
// right one chosen when the library loads.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SANITIZE_ADDRESS__)
#define DEVELIX_HOT __attribute__((target_clones("avx2", "default")))
#else
#define DEVELIX_HOT
#endif

#define DEVELIX_INLINE inline __attribute__((always_inline))
