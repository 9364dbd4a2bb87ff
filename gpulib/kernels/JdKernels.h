#pragma once
// Camera-model kernels of the JD cameras: unpacking the 40-byte chunks of 32 ten-bit samples,
// the T4 sensor's quadrant order, and the fixed-pattern corrections of T3, T4 and the ZR5 with
// QN3 unit.

#include "gpulib/kernels/KernelSupport.h"
#include "gpulib/kernels/QvKernels.h"

namespace gpulib::kernels {

// One thread per lane j (0-7) of a chunk: bytes j, j + 8, ..., j + 32 of the chunk form a
// 40-bit big-endian value whose four 10-bit fields, most significant first, are samples j,
// j + 8, j + 16 and j + 24 of the chunk. Chunk c (block (c mod gridX, c div gridX)) gives
// samples 32c to 32c + 31. cuda_jdT3_blockBA_10bit_ and cuda_jdT4_blockBA_10bit_.
struct JdUnpack : SimpleKernel {
  struct Args {
    const uint8_t* pack;
    uint16_t* dst;
    long long inSize;
    long long count;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const long long chunk = static_cast<long long>(t.by) * t.gdx + t.bx;
    const int j = t.tx;
    if (j >= 8) return;
    const long long base = chunk * 40;
    unsigned long long v = 0;
    for (int k = 0; k < 5; ++k) {
      const long long at = base + j + 8 * k;
      v = (v << 8) | (at < a.inSize ? a.pack[at] : 0u);
    }
    for (int f = 0; f < 4; ++f) {
      const long long s = chunk * 32 + j + 8 * f;
      if (s < a.count) a.dst[s] = static_cast<uint16_t>((v >> (30 - 10 * f)) & 0x3FF);
    }
  }
};

// JD T4 quadrant order: chunk k (block k) of 512 stream samples holds four runs of 128 (upper
// left, upper right, lower left, lower right); sample e of a run belongs to cell
// n = 16k + (e mod 16), as pixel e div 16 (row a = p / 2 of 4, column b = p mod 2). Q = H / 8.
// Quadrant 0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right; w = W / 2, h = H / 2.
// cuda_jdT4_blockBA2_LU_, _RU_, _LD_, _RD_. Block 8 × 16: thread (p, e mod 16).
template <int Quadrant>
struct JdT4Quadrant : SimpleKernel {
  using Args = ReorderArgs;
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const long long k = static_cast<long long>(t.by) * t.gdx + t.bx;
    const int p = t.tx, cell = t.ty;
    const int q = (2 * a.h) / 8;
    if (p >= 8 || cell >= 16 || q <= 0) return;
    const long long n = 16 * k + cell;
    const int ra = p / 2, cb = p % 2;
    const bool lower = Quadrant >= 2, left = Quadrant == 0 || Quadrant == 2;
    const long long row = lower ? a.h + ra + 4 * (n % q) : a.h - 4 + ra - 4 * (n % q);
    const long long col = left ? a.w - 2 - 2 * (n / q) + cb : a.w + 2 * (n / q) + cb;
    const long long from = 512 * k + 128 * Quadrant + 16 * p + cell;
    const long long width = 2LL * a.w, height = 2LL * a.h;
    if (row < 0 || col < 0 || row >= height || col >= width || from >= width * height) return;
    a.dst[row * width + col] = a.src[from];
  }
};

// Two samples per thread. T3: clamp(nUserOffs + offset + sample, 0, 1023) (cuda_jdT3_blockBB_);
// ZR5 with QN3 unit: the same, but a zero sample stays 0 (cuda_jdZR5QN3_blockBB_).
template <bool KeepZero>
struct JdOffset : SimpleKernel {
  struct Args {
    int16_t* bayer;
    const int16_t* offset;
    int nUserOffs;
    long long count;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    forSamplePair(t, a.count, [&](long long s) {
      if (KeepZero && a.bayer[s] == 0) return;
      a.bayer[s] = static_cast<int16_t>(tvxClamp(a.nUserOffs + a.offset[s] + a.bayer[s], 0, 1023));
    });
  }
};

// T4: the gain and offset correction of the QV cameras with base nUserOffs + nBlack.
using JdT4Correct = GainOffsetCorrect;

// One thread per row: column 2 over column 0: cuda_jdZR5QN3_blockBC1_.
struct JdFirstColumn : SimpleKernel {
  struct Args {
    int16_t* bayer;
    int w, h;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int row = t.linear();
    if (row >= a.h || a.w < 3) return;
    a.bayer[static_cast<long long>(row) * a.w] = a.bayer[static_cast<long long>(row) * a.w + 2];
  }
};

}  // namespace gpulib::kernels
