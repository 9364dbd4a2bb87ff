#pragma once
// Development kernels that build the padded mosaic: the frame placed in the padded plane, its
// border filled by reflection, the pedestal added and the mosaic split into colour planes.
// Planes are 16-bit samples, row after row; the launch geometry is the caller's.

#include "gpulib/kernels/KernelSupport.h"

namespace gpulib::kernels {

// Frame sample (x, y) to padded (x + dx, y + dy); one thread per frame sample.
struct BlockA0 : SimpleKernel {
  struct Args {
    int16_t* dst;
    Tex<uint16_t> bayer;
    int w, h, dx, dy, ww;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int x = t.x(), y = t.y();
    if (x >= a.w || y >= a.h) return;
    a.dst[(a.dy + y) * a.ww + a.dx + x] = static_cast<int16_t>(a.bayer[y * a.w + x]);
  }
};

// The dy border rows above and below the frame by reflection about the first and the last
// frame row (the edge row not repeated); thread row r fills border row r of both borders.
struct BlockA1 : SimpleKernel {
  struct Args {
    int16_t* dst;
    Tex<int16_t> ex;
    int w, h, dy;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int x = t.x();
    for (int r = t.ty; r < a.dy && x < a.w; r += t.bdy) {
      a.dst[r * a.w + x] = a.ex[(2 * a.dy - r) * a.w + x];
      a.dst[(a.h - a.dy + r) * a.w + x] = a.ex[(a.h - a.dy - 2 - r) * a.w + x];
    }
  }
};

// The dx border columns left and right of the frame (w columns wide) in every row.
struct BlockA2 : SimpleKernel {
  struct Args {
    int16_t* dst;
    Tex<int16_t> ex;
    int ww, hh, dx, w;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int y = t.y();
    if (y >= a.hh) return;
    for (int k = t.tx; k < a.dx; k += t.bdx) {
      a.dst[y * a.ww + k] = a.ex[y * a.ww + 2 * a.dx - k];
      a.dst[y * a.ww + a.w + a.dx + k] = a.ex[y * a.ww + a.w + a.dx - 2 - k];
    }
  }
};

// Pedestal: every sample + setup + 128.
struct BlockB : SimpleKernel {
  struct Args {
    int16_t* dst;
    Tex<int16_t> ex;
    int w, h, setup;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int x = t.x(), y = t.y();
    if (x >= a.w || y >= a.h) return;
    const int i = y * a.w + x;
    a.dst[i] = static_cast<int16_t>(a.ex[i] + a.setup + 128);
  }
};

// Split by the mosaic phase: padded (x + posX, y + posY) into the plane of site (x, y).
struct BlockC : SimpleKernel {
  struct Args {
    int16_t *r, *g, *b;
    Tex<int16_t> ex;
    int nW, nH, posX, posY;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int x = t.x(), y = t.y();
    if (x >= a.nW || y >= a.nH) return;
    const int16_t v = a.ex[(y + a.posY) * a.nW + x + a.posX];
    const int code = siteCode(x, y);
    int16_t* plane = code == 0 ? a.r : (code == 3 ? a.b : a.g);
    plane[y * a.nW + x] = v;
  }
};

// Copies the plane bound as tex_tmp.
struct CopyTmp : SimpleKernel {
  struct Args {
    int16_t* dst;
    Tex<int16_t> tmp;
    int w, h;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int x = t.x(), y = t.y();
    if (x >= a.w || y >= a.h) return;
    a.dst[y * a.w + x] = a.tmp[y * a.w + x];
  }
};

}  // namespace gpulib::kernels
