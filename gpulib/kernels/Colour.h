#pragma once
// Colour kernels of the padded planes: colour matrix and gains, the detail split and the edge
// enhancement of the luminance, and the tone stage (look-up table, highlight correction,
// contrast, brightness, chroma, hue, clipping). Plane samples carry a pedestal of 128.

#include "gpulib/kernels/KernelSupport.h"

namespace gpulib::kernels {

// One thread per plane sample, w × h.
struct PointKernel : SimpleKernel {
  TVX_HD static int index(const ThreadPos& t, int w, int h) {
    const int x = t.x(), y = t.y();
    return x < w && y < h ? y * w + x : -1;
  }
};

// Colour matrix: each output = clamp(row · (r, g, b) / lScale + 128, 0, 2048):
// cuda_sdc_blockE_.
struct BlockE : PointKernel {
  struct Args {
    int16_t *r, *g, *b;
    Tex<int16_t> tr, tg, tb;
    int w, h;
    int m[9];
    int lScale;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int i = index(t, a.w, a.h);
    if (i < 0 || a.lScale == 0) return;
    const int r = a.tr[i] - 128, g = a.tg[i] - 128, b = a.tb[i] - 128;
    a.r[i] = static_cast<int16_t>(tvxClamp((a.m[0] * r + a.m[1] * g + a.m[2] * b) / a.lScale + 128, 0, 2048));
    a.g[i] = static_cast<int16_t>(tvxClamp((a.m[3] * r + a.m[4] * g + a.m[5] * b) / a.lScale + 128, 0, 2048));
    a.b[i] = static_cast<int16_t>(tvxClamp((a.m[6] * r + a.m[7] * g + a.m[8] * b) / a.lScale + 128, 0, 2048));
  }
};

// Gains: trunc((c + setup - 128) · gain + 128 - setup): cuda_sdc_blockP_.
struct BlockP : PointKernel {
  struct Args {
    int16_t *r, *g, *b;
    Tex<int16_t> tr, tg, tb;
    int w, h;
    float rGain, gGain, bGain;
    int setup;
  };
  TVX_HD static int16_t gain(int c, float k, int setup) {
    return toSample(float(c + setup - 128) * k + float(128 - setup));
  }
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int i = index(t, a.w, a.h);
    if (i < 0) return;
    a.r[i] = gain(a.tr[i], a.rGain, a.setup);
    a.g[i] = gain(a.tg[i], a.gGain, a.setup);
    a.b[i] = gain(a.tb[i], a.bGain, a.setup);
  }
};

// Matrix and gains: m = clamp(row · (r, g, b) / lScale + 128, inMin, inMax), then
// trunc((m - 128) · gain + 128): cuda_sdc_blockEP_. The setup argument is not used.
struct BlockEP : PointKernel {
  struct Args {
    int16_t *r, *g, *b;
    Tex<int16_t> tr, tg, tb;
    int w, h;
    int m[9];
    float rGain, gGain, bGain;
    int setup, inMin, inMax, lScale;
  };
  TVX_HD static int16_t apply(int sum, const Args& a, float k) {
    const int m = tvxClamp(sum / a.lScale + 128, a.inMin, a.inMax);
    return toSample(float(m - 128) * k + 128.0f);
  }
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int i = index(t, a.w, a.h);
    if (i < 0 || a.lScale == 0) return;
    const int r = a.tr[i] - 128, g = a.tg[i] - 128, b = a.tb[i] - 128;
    a.r[i] = apply(a.m[0] * r + a.m[1] * g + a.m[2] * b, a, a.rGain);
    a.g[i] = apply(a.m[3] * r + a.m[4] * g + a.m[5] * b, a, a.gGain);
    a.b[i] = apply(a.m[6] * r + a.m[7] * g + a.m[8] * b, a, a.bGain);
  }
};

// Tiles of 26 × 18 samples: 16 × 16 outputs with 5 columns and 1 row of apron.
struct WideTiled {
  using T = Tile<26, 18>;
  static constexpr int kPhases = 2;
  static constexpr int kBlockX = 26;
  static constexpr int kBlockY = 18;
  static constexpr unsigned kSharedBytes = T::kBytes;
};

// Separable low-pass (rows 1, 2, 1 over 4; columns 4, 0, -7, 0, 20, 30, 20, 0, -7, 0, 4 over
// 64), through tex_tmp: cuda_sdc_blockH1_.
struct BlockH1 : WideTiled {
  struct Args {
    int16_t* dst;
    Tex<int16_t> tmp;
    int nW, nH;
  };
  template <class V>
  TVX_HD static int row(const V& p, int dy) {
    return 4 * (p(-5, dy) + p(5, dy)) - 7 * (p(-3, dy) + p(3, dy)) + 20 * (p(-1, dy) + p(1, dy)) + 30 * p(0, dy);
  }
  // All weights are binary fractions: the integer sum over 256 is the exact result.
  template <class V>
  TVX_HD static int site(const V& p) {
    return (row(p, -1) + 2 * row(p, 0) + row(p, 1)) / 256;
  }
  TVX_HD static void run(int phase, const ThreadPos& t, const Args& a, void* sh) {
    const T p = tileAt<T>(sh, 0);
    if (phase == 0) return p.load(t, a.tmp, a.nW, a.nH);
    if (!T::writes(t, a.nW, a.nH)) return;
    a.dst[T::py(t) * a.nW + T::px(t)] = static_cast<int16_t>(site(viewOf(p, t)));
  }
};

// Detail: y - yl: cuda_sdc_blockH2_.
struct BlockH2 : PointKernel {
  struct Args {
    int16_t* dst;
    Tex<int16_t> y, yl;
    int nW, nH;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int i = index(t, a.nW, a.nH);
    if (i >= 0) a.dst[i] = static_cast<int16_t>(a.y[i] - a.yl[i]);
  }
};

// Coring: values within (-clip, clip) become 0, others move towards 0 by clip.
TVX_HD float core(float v, int clip) {
  if (v >= float(clip)) return v - float(clip);
  if (v <= -float(clip)) return v + float(clip);
  return 0.0f;
}

// Edge enhancement of the luminance: an 11-tap horizontal and a 3-tap vertical filter, each
// cored, their truncated sum: cuda_sdc_blockG_.
struct BlockG : WideTiled {
  struct Args {
    int16_t* dst;
    Tex<int16_t> y;
    Tex<float> coefH, coefV;
    int nW, nH, nClipH, nClipV;
  };
  template <class V>
  TVX_HD static int site(const V& y, const Tex<float>& coefH, const Tex<float>& coefV, int clipH, int clipV) {
    float h = 0.0f, v = 0.0f;
    for (int k = 0; k <= 10; ++k) h += coefH[k] * float(y(k - 5, 0));
    for (int k = 0; k <= 2; ++k) v += coefV[k] * float(y(0, k - 1));
    return static_cast<int>(core(v, clipV)) + static_cast<int>(core(h, clipH));
  }
  TVX_HD static void run(int phase, const ThreadPos& t, const Args& a, void* sh) {
    const T p = tileAt<T>(sh, 0);
    if (phase == 0) return p.load(t, a.y, a.nW, a.nH);
    if (!T::writes(t, a.nW, a.nH)) return;
    a.dst[T::py(t) * a.nW + T::px(t)] = static_cast<int16_t>(site(viewOf(p, t), a.coefH, a.coefV, a.nClipH, a.nClipV));
  }
};

// Monochrome: luminance plus enhancement: cuda_sdc_blockMonoQ_.
struct BlockMonoQ : PointKernel {
  struct Args {
    int16_t* dst;
    Tex<int16_t> y, enh;
    int w, h;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int i = index(t, a.w, a.h);
    if (i >= 0) a.dst[i] = static_cast<int16_t>(a.y[i] + a.enh[i]);
  }
};

// A float result as a 16-bit unsigned sample: toward zero, negative values 0, values above
// 65535 held at 65535.
TVX_HD int saturate16(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 65535.0f) return 65535;
  return static_cast<int>(v);
}

// The tone stage of the colour planes: cuda_sdc_blockQXRSTUV_.
struct BlockQXRSTUV : PointKernel {
  struct Args {
    int16_t *y, *r, *g, *b;
    Tex<int16_t> yh, tr, tg, tb, enh;
    Tex<uint16_t> lut;
    int w, h, inMin, inMax, setup;
    float contrast;
    int bright;
    float chroma;
    int hue;
    float hueSin, hueCos;
    int bCorrect;
    float ymax;
    int highBright;
    float colMin, colMax;
    int clipMin, clipMax;
  };
  TVX_HD static int lookUp(const Args& a, int base, int c) {
    const int index = tvxClamp(int(static_cast<int16_t>(base + c)), a.inMin, a.inMax);
    return a.lut[index];
  }
  TVX_HD static int16_t out(float v, const Args& a) {
    return static_cast<int16_t>(tvxClamp(saturate16(v + 0.5f), a.clipMin, a.clipMax));
  }
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int i = index(t, a.w, a.h);
    if (i < 0) return;
    const int base = a.setup + a.enh[i] + a.yh[i] - 128;
    int lr = lookUp(a, base, a.tr[i]), lg = lookUp(a, base, a.tg[i]), lb = lookUp(a, base, a.tb[i]);
    if (a.bCorrect) {
      const int hb = a.highBright;
      int all = -1;
      if (lg > hb && lb > hb) all = tvxMax(lg, lb);
      else if (lg > hb && lr > hb) all = tvxMax(lr, lg);
      else if (lb > hb && lr > hb) all = tvxMax(lr, lb);
      if (all >= 0) lr = lg = lb = all;
    }
    const float fr = float(lr), fg = float(lg), fb = float(lb);
    float y = 0.299f * fr + 0.587f * fg + 0.114f * fb;
    float u = -0.1687f * fr - 0.3313f * fg + 0.5f * fb;
    float v = 0.5f * fr - 0.4187f * fg - 0.0813f * fb;
    a.y[i] = static_cast<int16_t>(saturate16(y));
    if (a.bright != 0 || a.contrast != 1.0f) y = float(saturate16(a.contrast * y + float(a.bright)));
    if (a.chroma != 128.0f) {
      u = u * a.chroma / 128.0f;
      v = v * a.chroma / 128.0f;
    }
    if (a.hue != 0) {
      const float u2 = float(static_cast<int>(a.hueSin * v + a.hueCos * u));
      const float v2 = float(static_cast<int>(a.hueCos * v - a.hueSin * u));
      u = u2;
      v = v2;
    }
    y = tvxClamp(y, 0.0f, a.ymax);
    u = tvxClamp(u, a.colMin, a.colMax);
    v = tvxClamp(v, a.colMin, a.colMax);
    a.r[i] = out(y + 1.402f * v, a);
    a.g[i] = out(y - 0.34414f * u - 0.71414f * v, a);
    a.b[i] = out(y + 1.772f * u, a);
  }
};

// The monochrome tone stage into all three planes: cuda_sdc_blockXRWV_.
struct BlockXRWV : PointKernel {
  struct Args {
    int16_t *r, *g, *b;
    Tex<int16_t> tmp;
    Tex<uint16_t> lut;
    int w, h, inMin, inMax;
    float contrast;
    int bright, setup, clipMin, clipMax;
  };
  TVX_HD static void run(int, const ThreadPos& t, const Args& a, void*) {
    const int i = index(t, a.w, a.h);
    if (i < 0) return;
    const int index = tvxClamp(int(static_cast<int16_t>(a.setup + a.tmp[i] - 128)), a.inMin, a.inMax);
    const int o = tvxClamp(saturate16(float(a.lut[index]) * a.contrast + float(a.bright)), a.clipMin, a.clipMax);
    a.r[i] = a.g[i] = a.b[i] = static_cast<int16_t>(o);
  }
};

}  // namespace gpulib::kernels
