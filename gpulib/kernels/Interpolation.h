#pragma once
// Interpolation and smoothing kernels of the padded colour planes. Each kernel's arithmetic is a
// per-site formula (`site`) over views of the planes it reads (v(dx, dy), see TileView); it
// answers false for a site the kernel does not write. The kernel stages the tiles it reads in
// shared memory (phase 0) and applies the formula to the 16 × 16 centre (phase 1). A site's
// code is its mosaic colour (0 red, 1 green on a red row, 2 green on a blue row, 3 blue); nW ×
// nH is the plane size.

#include "gpulib/kernels/KernelSupport.h"

namespace gpulib::kernels {

// A tiled kernel reading N planes through tiles of one size and writing `Outputs` planes.
template <int Size, int N>
struct TiledKernel {
  using T = Tile<Size>;
  static constexpr int kPhases = 2;
  static constexpr int kBlockX = Size;
  static constexpr int kBlockY = Size;
  static constexpr unsigned kSharedBytes = T::kBytes * N;
  TVX_HD static T tile(void* shared, int index) { return tileAt<T>(shared, index); }
};

// Shape shared by the kernels that read N planes and write one.
template <class K, int Size, int N>
struct OnePlaneKernel : TiledKernel<Size, N> {
  using T = Tile<Size>;
  struct Args {
    int16_t* dst;
    Tex<int16_t> in[N];
    int nW, nH;
    int p0, p1;  // kernel parameters (thresholds, shv)
  };
  TVX_HD static void run(int phase, const ThreadPos& t, const Args& a, void* sh) {
    T tiles[N];
    for (int k = 0; k < N; ++k) tiles[k] = TiledKernel<Size, N>::tile(sh, k);
    if (phase == 0) {
      for (int k = 0; k < N; ++k) tiles[k].load(t, a.in[k], a.nW, a.nH);
      return;
    }
    if (!T::writes(t, a.nW, a.nH)) return;
    const int x = T::px(t), y = T::py(t);
    int out = 0;
    bool written;
    if constexpr (N == 1) {
      written = K::site(siteCode(x, y), viewOf(tiles[0], t), a.p0, a.p1, out);
    } else if constexpr (N == 2) {
      written = K::site(siteCode(x, y), viewOf(tiles[0], t), viewOf(tiles[1], t), a.p0, a.p1, out);
    } else {
      written = K::site(siteCode(x, y), viewOf(tiles[0], t), viewOf(tiles[1], t), viewOf(tiles[2], t), a.p0, a.p1, out);
    }
    if (written) a.dst[y * a.nW + x] = static_cast<int16_t>(out);
  }
};

// Green at red and blue sites, standard interpolation: cuda_sdc_blockD2_.
struct BlockD2 : OnePlaneKernel<BlockD2, 22, 1> {
  template <class V>
  TVX_HD static bool site(int code, const V& g, int, int, int& out) {
    if (code == 1 || code == 2) return false;
    const int near = g(0, -1) + g(0, 1) + g(-1, 0) + g(1, 0);
    const int far = g(0, -3) + g(0, 3) + g(-3, 0) + g(3, 0);
    const int knight = g(-1, -2) + g(1, -2) + g(-1, 2) + g(1, 2) + g(-2, -1) + g(2, -1) + g(-2, 1) + g(2, 1);
    // 93/256, 3/256 and -16/256: exact in binary, so integer arithmetic gives the same result.
    out = (93 * near + 3 * far - 16 * knight) / 256;
    return true;
  }
};

// 3 × 3 smoothing of every site: weights 4 centre, 2 edges, 1 corners over 16
// (cuda_sdc_blockD4_), or 12, 4, 1 over 32 (cuda_sdc_g_lpf2_); the plane is read through tex_tmp.
template <int Centre, int Edge, int Divisor>
struct Smooth3x3 : OnePlaneKernel<Smooth3x3<Centre, Edge, Divisor>, 18, 1> {
  template <class V>
  TVX_HD static bool site(int, const V& p, int, int, int& out) {
    const int edges = p(0, -1) + p(0, 1) + p(-1, 0) + p(1, 0);
    const int corners = p(-1, -1) + p(1, -1) + p(-1, 1) + p(1, 1);
    out = (Centre * p(0, 0) + Edge * edges + corners) / Divisor;
    return true;
  }
};
using BlockD4 = Smooth3x3<4, 2, 16>;
using GLpf2 = Smooth3x3<12, 4, 32>;

// Red (Blue = false) or blue at green sites with the edge thresholds p0 = nThr1, p1 = nThr2:
// cuda_sdc_blockD6R_ and cuda_sdc_blockD6B_ (planes: the colour, green). Sites of the plane's
// own colour are copied, the other colour's sites are not written.
template <bool Blue>
struct BlockD6 : OnePlaneKernel<BlockD6<Blue>, 18, 2> {
  template <class V>
  TVX_HD static bool site(int code, const V& c, const V& g, int nThr1, int nThr2, int& out) {
    if (code == (Blue ? 3 : 0)) {
      out = c(0, 0);
      return true;
    }
    if (code == (Blue ? 0 : 3)) return false;
    // Red: the horizontal pair on red rows (code 1), the vertical one on blue rows; blue the
    // other way round.
    const bool horizontal = (code == 1) != Blue;
    const int dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
    const int gc = g(0, 0), gl = g(-dx, -dy), gr = g(dx, dy);
    const int cl = c(-dx, -dy), cr = c(dx, dy);
    const int f1 = tvxAbs(gc - gl), f2 = tvxAbs(gc - gr);
    if (gl - 128 < nThr2 || gr - 128 < nThr2 || f1 + f2 < nThr1 || gl <= 128 || gr <= 128 || f1 + f2 == 0) {
      out = (cl + cr) >> 1;
      return true;
    }
    const float left = float(gc - 128) * float(cl - 128) * float(f2) / float(gl - 128);
    const float right = float(gc - 128) * float(cr - 128) * float(f1) / float(gr - 128);
    out = static_cast<int>((left + right) / float(f1 + f2) + 128.0f);
    return true;
  }
};
using BlockD6R = BlockD6<false>;
using BlockD6B = BlockD6<true>;

// Green sites copied, red and blue sites the mean of their left and right neighbours, through
// tex_tmp: cuda_sdc_blockD7_.
struct BlockD7 : OnePlaneKernel<BlockD7, 18, 1> {
  template <class V>
  TVX_HD static bool site(int code, const V& p, int, int, int& out) {
    out = code == 1 || code == 2 ? p(0, 0) : (p(-1, 0) + p(1, 0)) >> 1;
    return true;
  }
};

// Balances the two green lattices (interpolation types 1 and 2), p0 = shv:
// cuda_sdc_blockD2_preFilter_. Green sites of blue rows are copied; red and blue sites are not
// written.
struct BlockD2PreFilter : OnePlaneKernel<BlockD2PreFilter, 20, 1> {
  template <class V>
  TVX_HD static bool site(int code, const V& g, int shv, int, int& out) {
    const int c = g(0, 0);
    if (code == 2) {
      out = c;
      return true;
    }
    if (code != 1) return false;
    const int cUL = g(-2, -2), cU = g(0, -2), cUR = g(2, -2), cL = g(-2, 0), cR = g(2, 0);
    const int cDL = g(-2, 2), cD = g(0, 2), cDR = g(2, 2);
    const int level = tvxAbs(8 * c - (cUL + cU + cUR + cL + cR + cDL + cD + cDR)) / 9;
    const int k = tvxMax(256 - (level << (shv == 0 ? 2 : 0)), 0);
    const int ul = g(-1, -1), ur = g(1, -1), dl = g(-1, 1), dr = g(1, 1);
    const int wUL = 65536 / (tvxAbs(ul - dr) + tvxAbs(cUL - c) + 1);
    const int wUR = 65536 / (tvxAbs(ur - dl) + tvxAbs(cUR - c) + 1);
    const int wDL = 65536 / (tvxAbs(ur - dl) + tvxAbs(cDL - c) + 1);
    const int wDR = 65536 / (tvxAbs(ul - dr) + tvxAbs(cDR - c) + 1);
    const int eUL = 4 * ul - (cUL + cU + cL + c);
    const int eUR = 4 * ur - (cUR + cU + cR + c);
    const int eDL = 4 * dl - (cDL + cD + cL + c);
    const int eDR = 4 * dr - (cDR + cD + cR + c);
    const float num = float(wUL) * float(eUL) + float(wUR) * float(eUR) + float(wDL) * float(eDL) +
                      float(wDR) * float(eDR);
    const float v = float(k) * num / float(wUL + wUR + wDL + wDR) / 256.0f + 2.0f;
    out = c + (static_cast<int>(v) >> 2);
    return true;
  }
};

// Green at red and blue sites along the calmer direction (type 1; planes r, g, b):
// cuda_sdc_blockD2_ALEXA_.
struct BlockD2Alexa : OnePlaneKernel<BlockD2Alexa, 22, 3> {
  template <class V>
  TVX_HD static bool site(int code, const V& r, const V& g, const V& b, int, int, int& out) {
    if (code == 1 || code == 2) return false;
    const V& c = code == 0 ? r : b;
    const int cc = c(0, 0);
    const int gl = g(-1, 0), gr = g(1, 0), gu = g(0, -1), gd = g(0, 1);
    const int h = tvxAbs(gl - gr) + tvxAbs(c(-2, 0) + c(2, 0) - 2 * cc);
    const int v = tvxAbs(gu - gd) + tvxAbs(c(0, -2) + c(0, 2) - 2 * cc);
    out = h < v ? (gl + gr) >> 1 : (h > v ? (gu + gd) >> 1 : (gl + gr + gu + gd) >> 2);
    return true;
  }
};

// Red (Blue = false) or blue everywhere from colour differences (type 1; planes: the colour,
// green): cuda_sdc_blockD6R_ALEXA_ and cuda_sdc_blockD6B_ALEXA_.
template <bool Blue>
struct BlockD6Alexa : OnePlaneKernel<BlockD6Alexa<Blue>, 18, 2> {
  template <class V>
  TVX_HD static bool site(int code, const V& c, const V& g, int, int, int& out) {
    const int gc = g(0, 0);
    if (code == (Blue ? 3 : 0)) {
      out = c(0, 0);
    } else if (code == (Blue ? 0 : 3)) {
      const int cs = c(-1, -1) + c(1, -1) + c(-1, 1) + c(1, 1);
      const int gs = g(-1, -1) + g(1, -1) + g(-1, 1) + g(1, 1);
      out = tvxMax((cs >> 2) - ((gs - 4 * gc) >> 2), 0);
    } else {
      const bool horizontal = (code == 1) != Blue;
      const int dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
      out = tvxMax(((c(-dx, -dy) + c(dx, dy)) >> 1) - ((g(-dx, -dy) + g(dx, dy) - 2 * gc) >> 1), 0);
    }
    return true;
  }
};
using BlockD6RAlexa = BlockD6Alexa<false>;
using BlockD6BAlexa = BlockD6Alexa<true>;

// Weighted mean of four directional estimates, each weighted by the product of the other
// three directions' distances.
TVX_HD float weightedByOthers(const int (&d)[4], const float (&e)[4]) {
  const float w0 = float(d[1]) * float(d[2]) * float(d[3]);
  const float w1 = float(d[0]) * float(d[2]) * float(d[3]);
  const float w2 = float(d[0]) * float(d[1]) * float(d[3]);
  const float w3 = float(d[0]) * float(d[1]) * float(d[2]);
  return (w0 * e[0] + w1 * e[1] + w2 * e[2] + w3 * e[3]) / (w0 + w1 + w2 + w3);
}

// Green at red and blue sites by directional weights (type 2; planes r, g, b):
// cuda_sdc_blockD2_LDI_.
struct BlockD2Ldi : OnePlaneKernel<BlockD2Ldi, 22, 3> {
  template <class V>
  TVX_HD static bool site(int code, const V& r, const V& G, const V& b, int, int, int& out) {
    if (code == 1 || code == 2) return false;
    const V& C = code == 0 ? r : b;
    const int cc = C(0, 0);
    const int vert = 2 * tvxAbs(G(0, -1) - G(0, 1)), horz = 2 * tvxAbs(G(-1, 0) - G(1, 0));
    // North, south, east, west.
    const int d[4] = {
        vert + 2 * tvxAbs(cc - C(0, -2)) + tvxAbs(G(1, -2) - G(1, 0)) + tvxAbs(G(-1, -2) - G(-1, 0)) + 1,
        vert + 2 * tvxAbs(cc - C(0, 2)) + tvxAbs(G(1, 2) - G(1, 0)) + tvxAbs(G(-1, 2) - G(-1, 0)) + 1,
        horz + 2 * tvxAbs(cc - C(2, 0)) + tvxAbs(G(2, 1) - G(0, 1)) + tvxAbs(G(2, -1) - G(0, -1)) + 1,
        horz + 2 * tvxAbs(cc - C(-2, 0)) + tvxAbs(G(-2, 1) - G(0, 1)) + tvxAbs(G(-2, -1) - G(0, -1)) + 1};
    const float e[4] = {float(2 * G(0, -1) - (cc + C(0, -2))), float(2 * G(0, 1) - (cc + C(0, 2))),
                        float(2 * G(1, 0) - (cc + C(2, 0))), float(2 * G(-1, 0) - (cc + C(-2, 0)))};
    out = cc + static_cast<int>(0.5f * weightedByOthers(d, e));
    return true;
  }
};

// The two kernels of type 2 that write red and blue together (planes r, g, b).
template <class K>
struct TwoPlaneKernel : TiledKernel<20, 3> {
  struct Args {
    int16_t *dstR, *dstB;
    Tex<int16_t> r, g, b;
    int nW, nH;
  };
  TVX_HD static void run(int phase, const ThreadPos& t, const Args& a, void* sh) {
    const T r = tile(sh, 0), g = tile(sh, 1), b = tile(sh, 2);
    if (phase == 0) {
      r.load(t, a.r, a.nW, a.nH);
      g.load(t, a.g, a.nW, a.nH);
      b.load(t, a.b, a.nW, a.nH);
      return;
    }
    if (!T::writes(t, a.nW, a.nH)) return;
    const int x = T::px(t), y = T::py(t);
    int outR = 0, outB = 0;
    const int written = K::site(siteCode(x, y), viewOf(r, t), viewOf(g, t), viewOf(b, t), outR, outB);
    if (written & 1) a.dstR[y * a.nW + x] = static_cast<int16_t>(outR);
    if (written & 2) a.dstB[y * a.nW + x] = static_cast<int16_t>(outB);
  }
};

// Blue at red sites and red at blue sites from the diagonal neighbours (type 2):
// cuda_sdc_blockD6RB1_LDI_. `site` answers 1 (red written), 2 (blue written) or 0.
struct BlockD6RB1Ldi : TwoPlaneKernel<BlockD6RB1Ldi> {
  template <class V>
  TVX_HD static int site(int code, const V& r, const V& g, const V& b, int& outR, int& outB) {
    if (code == 1 || code == 2) return 0;
    const V& missing = code == 0 ? b : r;
    const V& own = code == 0 ? r : b;
    const int gc = g(0, 0), oc = own(0, 0);
    const int dirs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    int d[4];
    float e[4];
    for (int k = 0; k < 4; ++k) {
      const int dx = dirs[k][0], dy = dirs[k][1];
      d[k] = tvxAbs(g(dx, dy) - gc) + tvxAbs(missing(dx, dy) - missing(-dx, -dy)) + tvxAbs(own(2 * dx, 2 * dy) - oc) + 1;
      e[k] = float(missing(dx, dy) - g(dx, dy));
    }
    const int value = gc + static_cast<int>(weightedByOthers(d, e));
    if (code == 0) {
      outB = value;
      return 2;
    }
    outR = value;
    return 1;
  }
};

// Red and blue at green sites (type 2): cuda_sdc_blockD6RB2_LDI_.
struct BlockD6RB2Ldi : TwoPlaneKernel<BlockD6RB2Ldi> {
  template <class V>
  TVX_HD static int site(int code, const V& r, const V& g, const V& b, int& outR, int& outB) {
    if (code != 1 && code != 2) return 0;
    // A: the colour of the horizontal neighbours; B: the colour of the vertical ones.
    const V& A = code == 1 ? r : b;
    const V& B = code == 1 ? b : r;
    const int gc = g(0, 0);
    const int vPair = tvxAbs(B(0, -1) - B(0, 1)), hPair = tvxAbs(A(-1, 0) - A(1, 0));
    // North, south, west, east.
    const int d[4] = {
        2 * (vPair + tvxAbs(g(0, -2) - gc)) + tvxAbs(tvxAbs(A(1, -2) - A(1, 0)) + A(-1, -2) - A(-1, 0)) + 1,
        2 * (vPair + tvxAbs(g(0, 2) - gc)) + tvxAbs(tvxAbs(A(1, 2) - A(1, 0)) + A(-1, 2) - A(-1, 0)) + 1,
        2 * (hPair + tvxAbs(g(-2, 0) - gc)) + tvxAbs(tvxAbs(B(-2, 1) - B(0, 1)) + B(-2, -1) - B(0, -1)) + 1,
        2 * (hPair + tvxAbs(g(2, 0) - gc)) + tvxAbs(tvxAbs(B(2, 1) - B(0, 1)) + B(2, -1) - B(0, -1)) + 1};
    const int nb[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    float eR[4], eB[4];
    for (int k = 0; k < 4; ++k) {
      const int gn = g(nb[k][0], nb[k][1]);
      eR[k] = float(r(nb[k][0], nb[k][1]) - gn);
      eB[k] = float(b(nb[k][0], nb[k][1]) - gn);
    }
    outR = gc + static_cast<int>(weightedByOthers(d, eR));
    outB = gc + static_cast<int>(weightedByOthers(d, eB));
    return 3;
  }
};

}  // namespace gpulib::kernels
