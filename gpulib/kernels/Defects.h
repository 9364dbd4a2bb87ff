#pragma once
// Defect repair kernels: one thread per entry of a defect list. An entry holds the column in
// its high 16 bits and the row in its low 16 bits (frame coordinates after the phase shift);
// its type word flags the neighbours that are defects themselves or outside the frame. An
// entry outside the frame is skipped. With correction off every listed pixel becomes 0.

#include "gpulib/kernels/KernelSupport.h"

namespace gpulib::kernels {

// Neighbour flags of the type words.
inline constexpr uint32_t kDefUL = 0x1, kDefUR = 0x10, kDefDL = 0x100, kDefDR = 0x1000;
inline constexpr uint32_t kDefUp = 0x10000, kDefLeft = 0x100000, kDefRight = 0x1000000,
                          kDefDown = 0x10000000;

// Replacement of a green defect from its diagonal neighbours.
TVX_HD int repairDiagonal(uint32_t type, int ul, int ur, int dl, int dr) {
  switch (type) {
    case 0:
      return static_cast<uint16_t>(tvxAbs(ur - dl)) < static_cast<uint16_t>(tvxAbs(ul - dr)) ? (ur + dl) / 2
                                                                                              : (ul + dr) / 2;
    case kDefUR: case kDefDL: case kDefUR | kDefDL: return (ul + dr) / 2;
    case kDefUL: case kDefDR: case kDefUL | kDefDR: return (ur + dl) / 2;
    case kDefDL | kDefDR: return (ul + ur) / 2;
    case kDefUL | kDefUR: return (dl + dr) / 2;
    case kDefUR | kDefDR: return (ul + dl) / 2;
    case kDefUL | kDefDL: return (ur + dr) / 2;
    case kDefUR | kDefDL | kDefDR: return ul;
    case kDefUL | kDefDL | kDefDR: return ur;
    case kDefUL | kDefUR | kDefDR: return dl;
    case kDefUL | kDefUR | kDefDL: return dr;
    default: return 0;
  }
}

// Replacement from the values (or estimates) of the four neighbours along the axes. For type
// 0 the colour kernels take left and right; the monochrome kernel picks the calmer axis.
TVX_HD int repairAxes(uint32_t type, int left, int right, int up, int down, bool mono) {
  switch (type) {
    case 0:
      if (mono && tvxAbs(up - down) <= tvxAbs(left - right)) return (up + down) / 2;
      return (left + right) / 2;
    case kDefUp: case kDefDown: case kDefUp | kDefDown: return (left + right) / 2;
    case kDefLeft: case kDefRight: case kDefLeft | kDefRight: return (up + down) / 2;
    case kDefLeft | kDefUp: return (right + down) / 2;
    case kDefRight | kDefUp: return (left + down) / 2;
    case kDefRight | kDefDown: return (left + up) / 2;
    case kDefLeft | kDefDown: return (right + up) / 2;
    case kDefLeft | kDefRight | kDefDown: return up;
    case kDefLeft | kDefUp | kDefDown: return right;
    case kDefLeft | kDefRight | kDefUp: return down;
    case kDefRight | kDefUp | kDefDown: return left;
    default: return 0;
  }
}

// Plane index of a list entry, or -1 when it lies outside the frame (nW × nH, placed at
// (offX, offY) in a plane `width` samples wide and nH + 2 offY rows high) or its neighbours
// at `reach` would leave the plane.
TVX_HD int defectIndex(uint32_t entry, bool rowUnsigned, int nW, int nH, int offX, int offY, int width,
                       int reach) {
  const int col = static_cast<int16_t>(entry >> 16);
  const int row = rowUnsigned ? static_cast<int>(entry & 0xFFFF) : static_cast<int16_t>(entry & 0xFFFF);
  if (col < 0 || row < 0 || col >= nW || row >= nH) return -1;
  const int x = col + offX, y = row + offY;
  if (x < reach || y < reach || x + reach >= width || y + reach >= nH + 2 * offY) return -1;
  return y * width + x;
}

// Green defects: cuda_sdc_blockD1_.
struct BlockD1 : SimpleKernel {
  struct Args {
    int16_t* g;
    Tex<uint32_t> defects, types;
    int nW, nH, nOffsX, nOffsY, width, nDefNume;
    int bDoCorrect;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int n = t.linear();
    if (n >= a.nDefNume) return;
    const int i = defectIndex(a.defects[n], false, a.nW, a.nH, a.nOffsX, a.nOffsY, a.width, 1);
    if (i < 0) return;
    if (!a.bDoCorrect) {
      a.g[i] = 0;
      return;
    }
    const int w = a.width;
    a.g[i] = static_cast<int16_t>(repairDiagonal(a.types[n], a.g[i - w - 1], a.g[i - w + 1], a.g[i + w - 1], a.g[i + w + 1]));
  }
};

// Red and blue defects (an even row is red, an odd row blue). After green is complete
// (interpolation type 0, Estimates): each neighbour two away gives the estimate G(m) × P(n) /
// G(n), m the pixel between, or P(n) when G(n) is 0: cuda_sdc_blockD3_. In the mosaic planes
// (types 1 and 2): the plain same-colour samples two away, green not read:
// cuda_sdc_blockD3_Type2_.
template <bool Estimates>
struct RedBlueDefects : SimpleKernel {
  struct Args {
    int16_t *r, *g, *b;
    Tex<uint32_t> defects, types;
    int nW, nH, nOffsX, nOffsY, width, nDefNume;
    int bDoCorrect;
  };
  TVX_HD static int neighbour(const int16_t* p, const int16_t* g, int i, int step) {
    const int pn = p[i + 2 * step];
    if (!Estimates) return pn;
    const int gn = g[i + 2 * step];
    return gn == 0 ? pn : g[i + step] * pn / gn;
  }
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int n = t.linear();
    if (n >= a.nDefNume) return;
    const uint32_t entry = a.defects[n];
    const int i = defectIndex(entry, false, a.nW, a.nH, a.nOffsX, a.nOffsY, a.width, 2);
    if (i < 0) return;
    int16_t* p = (static_cast<int16_t>(entry & 0xFFFF) & 1) == 0 ? a.r : a.b;
    if (!a.bDoCorrect) {
      p[i] = 0;
      return;
    }
    const int w = a.width;
    p[i] = static_cast<int16_t>(repairAxes(a.types[n], neighbour(p, a.g, i, -1), neighbour(p, a.g, i, 1),
                                           neighbour(p, a.g, i, -w), neighbour(p, a.g, i, w), false));
  }
};
using BlockD3 = RedBlueDefects<true>;
using BlockD3Type2 = RedBlueDefects<false>;

// Monochrome defects in the mosaic, from the direct neighbours (read through tex_tmp, the
// mosaic itself): cuda_sdc_blockMonoD_. Serves every entry of the green list; nW is the row
// length and nH the rows of the plane.
struct BlockMonoD : SimpleKernel {
  struct Args {
    int16_t* y;
    Tex<int16_t> tmp;
    Tex<uint32_t> defects, types;
    int nW, nH, nOffsX, nOffsY;
    int bDoCorrect;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int n = t.linear();
    if (n >= a.defects.n) return;
    const int i = defectIndex(a.defects[n], true, a.nW - 2 * a.nOffsX, a.nH - 2 * a.nOffsY, a.nOffsX, a.nOffsY,
                              a.nW, 1);
    if (i < 0) return;
    if (!a.bDoCorrect) {
      a.y[i] = 0;
      return;
    }
    const int w = a.nW;
    a.y[i] = static_cast<int16_t>(repairAxes(a.types[n], a.tmp[i - 1], a.tmp[i + 1], a.tmp[i - w], a.tmp[i + w], true));
  }
};

}  // namespace gpulib::kernels
