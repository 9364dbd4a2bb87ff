#pragma once
// Output packing: one thread per output pixel of the nW × nH frame. The source of output
// (x, y) is plane column nOffsX + x - posX and plane row nOffsH + (nH - 1 - y) - posY (the
// rows read bottom-up) or nOffsH + y - posY (top-down), in planes nWW samples wide. The planes
// hold the tone stage's results (0 to 65535), read as unsigned samples. Writes stay inside the
// output buffer of outBytes bytes.

#include "gpulib/kernels/KernelSupport.h"

namespace gpulib::kernels {

enum class OutputKind { Mono8, Mono16, Rgb24, Rgb48, Dib24 };

struct OutputArgs {
  uint8_t* out;
  unsigned long long outBytes;
  Tex<int16_t> y, r, g, b;
  int nW, nH, nOffsX, nOffsH, nRotation, posX, posY, nWW;
};

template <OutputKind Kind>
struct BlockK : SimpleKernel {
  using Args = OutputArgs;

  TVX_HD static int sample(const Tex<int16_t>& p, int i) { return static_cast<uint16_t>(p[i]); }
  TVX_HD static uint8_t byte(int v) { return static_cast<uint8_t>(tvxClamp(v, 1, 254)); }
  TVX_HD static bool fits(const Args& a, unsigned long long offset, unsigned long long bytes) {
    return offset + bytes <= a.outBytes;
  }
  TVX_HD static void put16(const Args& a, unsigned long long index, int v) {
    if (fits(a, index * 2, 2)) reinterpret_cast<uint16_t*>(a.out)[index] = static_cast<uint16_t>(v);
  }
  TVX_HD static void put3(const Args& a, unsigned long long offset, int v0, int v1, int v2) {
    if (!fits(a, offset, 3)) return;
    a.out[offset] = byte(v0);
    a.out[offset + 1] = byte(v1);
    a.out[offset + 2] = byte(v2);
  }

  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int x = t.x(), y = t.y();
    if (x >= a.nW || y >= a.nH) return;
    const int col = a.nOffsX + x - a.posX;
    const int up = a.nOffsH + (a.nH - 1 - y) - a.posY, down = a.nOffsH + y - a.posY;
    const unsigned long long w = static_cast<unsigned>(a.nW), h = static_cast<unsigned>(a.nH);
    const unsigned long long ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
    switch (Kind) {
      case OutputKind::Mono8:
        if (fits(a, uy * w + ux, 1)) a.out[uy * w + ux] = byte(sample(a.y, up * a.nWW + col));
        return;
      case OutputKind::Mono16:
        put16(a, uy * w + ux, sample(a.y, down * a.nWW + col));
        return;
      case OutputKind::Rgb24: {
        const int i = up * a.nWW + col;
        put3(a, 3 * (uy * w + ux), sample(a.r, i), sample(a.g, i), sample(a.b, i));
        return;
      }
      case OutputKind::Rgb48: {
        const int i = up * a.nWW + col;
        const unsigned long long o = 3 * ((h - 1 - uy) * w + ux);
        put16(a, o, sample(a.r, i));
        put16(a, o + 1, sample(a.g, i));
        put16(a, o + 2, sample(a.b, i));
        return;
      }
      case OutputKind::Dib24: {
        const int i = up * a.nWW + col;
        // Rows of w pixels, or of h pixels when turned, one after the other.
        unsigned long long o;
        switch (a.nRotation) {
          case 0: o = 3 * (uy * w + ux); break;
          case 90: o = 3 * ((w - 1 - ux) * h + uy); break;
          case 180: o = 3 * ((h - 1 - uy) * w + (w - 1 - ux)); break;
          case 270: o = 3 * (ux * h + (h - 1 - uy)); break;
          default: return;
        }
        put3(a, o, sample(a.b, i), sample(a.g, i), sample(a.r, i));
        return;
      }
    }
  }
};

}  // namespace gpulib::kernels
