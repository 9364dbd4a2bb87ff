#pragma once
// Camera-model kernels of the WK-1 (and QV-2) cameras: the row black levels from the
// optical-black columns, the four-line correction and the cut of the visible area. Frames are
// Width × Height 16-bit samples including the optical-black columns at the left; a gain word
// with bit 15 set marks a pixel whose sample is not to be used.

#include "gpulib/kernels/KernelSupport.h"

namespace gpulib::kernels {

// One thread per row: the mean of the first (at most 16) usable samples among columns 0-63;
// the row's level stays as it was when it has none: cuda_wk1_OB_.
struct WkRowBlack : SimpleKernel {
  struct Args {
    const int16_t* bayer;
    const uint16_t* gain;
    int width, height;
    int32_t* ob;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int row = t.linear();
    if (row >= a.height) return;
    const long long base = static_cast<long long>(row) * a.width;
    int sum = 0, n = 0;
    for (int x = 0; x < 64 && x < a.width && n < 16; ++x) {
      if (a.gain[base + x] & 0x8000) continue;
      sum += a.bayer[base + x];
      ++n;
    }
    if (n > 0) a.ob[row] = sum / n;
  }
};

// One thread per sample: flagged samples become 0, others get their offset:
// cuda_correct_4line_def_.
struct WkDefects : SimpleKernel {
  struct Args {
    int16_t* dst;
    const int16_t* offset;
    const uint16_t* gain;
    int w, h;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const long long i = t.linear();
    if (i >= static_cast<long long>(a.w) * a.h) return;
    a.dst[i] = (a.gain[i] & 0x8000) ? int16_t(0) : static_cast<int16_t>(a.dst[i] + a.offset[i]);
  }
};

// Per column and group of four rows from a multiple of 4: c = (P1 m1 + P2 m2 + P3 m3) / 128
// from the group's second to fourth samples (rows past the frame count 0) is subtracted from
// every sample of the group: cuda_correct_4line_cor_. Thread (column, group).
struct WkLines : SimpleKernel {
  struct Args {
    int16_t* dst;
    const int16_t* correct;  // four values, the first not used
    int w, h;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int x = t.x(), top = 4 * t.y();
    if (x >= a.w || top >= a.h) return;
    int p[4];
    for (int k = 0; k < 4; ++k) p[k] = top + k < a.h ? a.dst[static_cast<long long>(top + k) * a.w + x] : 0;
    const int c = (p[1] * a.correct[1] + p[2] * a.correct[2] + p[3] * a.correct[3]) / 128;
    for (int k = 0; k < 4 && top + k < a.h; ++k)
      a.dst[static_cast<long long>(top + k) * a.w + x] = static_cast<int16_t>(p[k] - c);
  }
};

// One thread per sample: max(black_level + (gain · (sample - row level)) / 512, -128), the
// sum taken as 16-bit: cuda_correct_4line_ob_.
struct WkBlack : SimpleKernel {
  struct Args {
    int16_t* dst;
    const uint16_t* gain;
    int blackLevel;
    const int32_t* ob;
    int w, h;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const long long i = t.linear();
    if (a.w <= 0 || i >= static_cast<long long>(a.w) * a.h) return;
    const int row = static_cast<int>(i / a.w);
    const int gain = a.gain[i] & 0x7FFF;
    const int16_t v = static_cast<int16_t>(a.blackLevel + (gain * (a.dst[i] - a.ob[row])) / 512);
    a.dst[i] = tvxMax<int16_t>(v, -128);
  }
};

// dst (x, y) = src (x + cutX, y + cutY) for the dw × dh destination; 0 where the source has no
// sample: cuda_cut_.
struct Cut : SimpleKernel {
  struct Args {
    int16_t* dst;
    int dw, dh;
    const int16_t* src;
    int sw, sh, cutX, cutY;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int x = t.x(), y = t.y();
    if (x >= a.dw || y >= a.dh) return;
    const int sx = x + a.cutX, sy = y + a.cutY;
    const bool inside = sx >= 0 && sy >= 0 && sx < a.sw && sy < a.sh;
    a.dst[static_cast<long long>(y) * a.dw + x] = inside ? a.src[static_cast<long long>(sy) * a.sw + sx] : int16_t(0);
  }
};

}  // namespace gpulib::kernels
