#pragma once
// Camera-model kernels of the QV and DE-5 cameras: unpacking the packed frame, putting the
// sensor's read-out order into raster order, and the per-pixel gain and offset correction.
// Every kernel keeps its reads inside the packed bytes and its writes inside the frame it is
// given, whatever the launch geometry.

#include "gpulib/kernels/KernelSupport.h"

namespace gpulib::kernels {

// Bits [bit, bit + n) (n at most 16) of a byte string read most significant bit first; bytes
// past `size` read as 0.
TVX_HD unsigned bitsAt(const uint8_t* p, long long size, long long bit, int n) {
  const long long byte = bit >> 3;
  unsigned window = 0;
  for (int k = 0; k < 3; ++k) window = (window << 8) | (byte + k < size ? p[byte + k] : 0u);
  return (window >> (24 - int(bit & 7) - n)) & ((1u << n) - 1u);
}

// Unpacking of `count` samples of Bits bits (8, 10 or 12) from inSize packed bytes: 8-bit codes
// go through the byte-expansion table (tex_qv1_8to10); 10 and 12-bit samples are taken as they
// are. A thread handles 4 bytes (8 bits), 8 samples (10 bits) or 4 samples (12 bits):
// cuda_qv1_blockBA_8bit_, cuda_qv1_blockBA_10bit_, cuda_qv1_blockBA_12bit_.
template <int Bits>
struct QvUnpack : SimpleKernel {
  struct Args {
    const uint8_t* pack;
    uint16_t* dst;
    long long inSize;
    long long count;
    Tex<uint16_t> table;
  };
  static constexpr int kSamplesPerThread = Bits == 8 ? 4 : (Bits == 10 ? 8 : 4);
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const long long first = static_cast<long long>(t.linear()) * kSamplesPerThread;
    for (int j = 0; j < kSamplesPerThread; ++j) {
      const long long s = first + j;
      if (s >= a.count) return;
      if (Bits == 8) {
        if (s >= a.inSize) return;
        a.dst[s] = a.table[a.pack[s]];
      } else {
        a.dst[s] = static_cast<uint16_t>(bitsAt(a.pack, a.inSize, s * Bits, Bits));
      }
    }
  }
};

// QV-1 read-out order into raster order: records of 32 words (sample pairs), record
// r = b + gy · j for half-row word j and band b (gy = ceil(h / 16) bands); words 0-15 of a record
// go to the right half (Left = false, cuda_qv1_blockBA2_R_), words 16-31 to the left half with
// their two samples exchanged (cuda_qv1_blockBA2_L_). Rows run from the centre row 8 gy
// outwards. Thread (j, 16 b + t) moves word t of its half. w = W / 4 words per half row.
template <bool Left>
struct QvReorder : SimpleKernel {
  using Args = ReorderArgs;
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int j = t.x(), yy = t.y();
    const int gy = (a.h + 15) / 16;
    if (j >= a.w || yy >= 16 * gy) return;
    const int b = yy / 16, tt = yy % 16, centre = 8 * gy;
    const long long word = 32LL * (b + static_cast<long long>(gy) * j) + tt + (Left ? 16 : 0);
    const int row = tt < 8 ? centre + 8 * b + tt : centre - 1 - 8 * b - (tt - 8);
    const int col = Left ? a.w - 1 - j : a.w + j;  // word column
    const long long width = 4LL * a.w;
    if (row < 0 || row >= a.h || 2 * word + 1 >= width * a.h) return;
    const uint16_t s0 = a.src[2 * word], s1 = a.src[2 * word + 1];
    uint16_t* d = a.dst + row * width + 2 * col;
    d[0] = Left ? s1 : s0;
    d[1] = Left ? s0 : s1;
  }
};

// DE-5 four-quadrant order: one quadrant stream (Quadrant 0 upper-left, 1 upper-right, 2
// lower-left, 3 lower-right) into its quadrant of the W × H image (w = W / 2, h = H): word s of
// the stream goes to row QH + (s mod QH) (lower) or QH - 1 - (s mod QH) (upper), word column
// QW + (s div QH) (right) or QW - 1 - (s div QH) with its samples exchanged (left).
// cuda_qv5B1S4_blockBA2_LU_, _RU_, _LD_, _RD_. Thread (s div QH, s mod QH).
template <int Quadrant>
struct QvQuadrant : SimpleKernel {
  using Args = ReorderArgs;
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int qw = a.w / 2, qh = a.h / 2;
    const int wx = t.x(), wy = t.y();
    if (wx >= qw || wy >= qh) return;
    const long long s = static_cast<long long>(wx) * qh + wy;
    const bool lower = Quadrant >= 2, left = Quadrant == 0 || Quadrant == 2;
    const int row = lower ? qh + wy : qh - 1 - wy;
    const int col = left ? qw - 1 - wx : qw + wx;
    const uint16_t s0 = a.src[2 * s], s1 = a.src[2 * s + 1];
    uint16_t* d = a.dst + static_cast<long long>(row) * (2 * a.w) + 2 * col;
    d[0] = left ? s1 : s0;
    d[1] = left ? s0 : s1;
  }
};

// Gain and offset correction, two samples per thread: base + ((offset + sample) · gain) / 512
// with gain the gain word without bit 15. QV (cuda_qv1_blockBB_): base = nUserOffs; JD T4
// (cuda_jdT4_blockBB_): base = nUserOffs + nBlack.
struct GainOffsetCorrect : SimpleKernel {
  struct Args {
    int16_t* bayer;
    const int16_t* offset;
    const uint16_t* gain;
    int base;
    long long count;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    forSamplePair(t, a.count, [&](long long s) {
      const int gain = a.gain[s] & 0x7FFF;
      a.bayer[s] = static_cast<int16_t>(a.base + ((a.offset[s] + a.bayer[s]) * gain) / 512);
    });
  }
};
using QvCorrect = GainOffsetCorrect;

}  // namespace gpulib::kernels
