#include "develix/src/Colour.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "develix/src/Handle.h"
#include "develix/src/Hot.h"
#include "develix/src/VectorRows.h"
#include "ulvolib/Utility/TableLookUp.h"

namespace develix {
namespace {

struct ColourConstants {
    double yMax, yKnee, cMax, cMin, w, t;
};

ColourConstants colourConstants(const sdp_handle& h) {
    if (h.eightBitForm()) return {255, 232, 127, -128, 230, 250};
    if (h.lut == 10) return {65535, 65535, DBL_MAX, -DBL_MAX, 65535, 65535};
    const bool d10 = h.depth == 10;
    if (h.lut == 4) return d10 ? ColourConstants{1096, 1008, 548, -548, 1000, 1080}
                               : ColourConstants{4000, 3648, 2000, -2000, 3616, 3936};
    if (h.lut == 9 || (h.lut == 7 && h.dres == 0))
        return d10 ? ColourConstants{1135, 640, 567, -568, 635, 1050} : ColourConstants{4159, 2176, 2079, -2080, 2156, 3814};
    switch (h.dres) {
        case 2: return d10 ? ColourConstants{2125, 640, 1062, -1063, 635, 1920} : ColourConstants{8125, 2176, 4062, -4063, 2156, 7296};
        case 3: return d10 ? ColourConstants{4125, 640, 2062, -2063, 635, 3712} : ColourConstants{16134, 2176, 8067, -8067, 2156, 14464};
        case 6: return d10 ? ColourConstants{8120, 640, 4060, -4060, 635, 7296} : ColourConstants{32132, 2176, 16066, -16066, 2156, 28800};
        default: return d10 ? ColourConstants{64960, 640, 32480, -32480, 635, 65535} : ColourConstants{257056, 2176, 128528, -128528, 2156, 65535};
    }
}

DEVELIX_INLINE int32_t clampOut(double v, double lo, double hi) {
    return static_cast<int32_t>(std::min(std::max(std::trunc(v), lo), hi));
}

// The luminance and colour-difference stage on tone-mapped R, G, B.
template <bool Saturation, bool FourColour, bool Contrast, bool Chroma, bool Hue>
DEVELIX_INLINE void colourPixels(const uint16_t* __restrict inR, const uint16_t* __restrict inG, const uint16_t* __restrict inB,
                                 uint16_t* __restrict outR, uint16_t* __restrict outG, uint16_t* __restrict outB,
                                 uint16_t* __restrict lum, int n, const ColourSetup& p) {
    const double kneeSpan = p.yMax - p.yKnee;
    for (int i = 0; i < n; ++i) {
        double r = double(inR[i]), g = double(inG[i]), b = double(inB[i]);
        if constexpr (Saturation) {
            const double T = p.t;
            if (b > T && g > T) r = g = b = std::max(b, g);
            else if (g > T && r > T) r = g = b = std::max(g, r);
            else if (b > T && r > T) r = g = b = std::max(b, r);
        }
        double y = 0.299 * r + 0.587 * g + 0.114 * b;
        lum[i] = static_cast<uint16_t>(static_cast<int32_t>(y));
        if constexpr (Contrast) {
            y = p.contrast * y / 128 + p.brightness;
            y = y < 0 ? 0.0 : y;
        }
        double cb = 0.5 * b - (0.1687 * r + 0.3313 * g);
        double cr = 0.5 * r - 0.4187 * g - 0.0813 * b;
        if constexpr (Chroma) {
            cb = cb * p.chroma / 128;
            cr = cr * p.chroma / 128;
        }
        if constexpr (Hue) {
            const double cb2 = cb * p.cs + cr * p.sn;
            const double cr2 = cr * p.cs - cb * p.sn;
            cb = cb2;
            cr = cr2;
        }
        y = std::min(y, p.yMax);
        cb = std::min(std::max(cb, p.cMin), p.cMax);
        cr = std::min(std::max(cr, p.cMin), p.cMax);
        if constexpr (FourColour) {
            if (y >= p.yKnee) {
                // At the top of the range the colour fades out completely.
                const double f = kneeSpan > 0 ? 1 - (y - p.yKnee) / kneeSpan : 0.0;
                cb *= f;
                cr *= f;
            }
            const int bright = (r >= p.w) + (g >= p.w) + (b >= p.w);
            if (bright >= 2) cb = cr = 0;
        }
        outR[i] = static_cast<uint16_t>(clampOut(y + 0.5 + 1.402 * cr, p.lo, p.hi));
        outG[i] = static_cast<uint16_t>(clampOut(y + 0.5 - 0.34414 * cb - 0.71414 * cr, p.lo, p.hi));
        outB[i] = static_cast<uint16_t>(clampOut(y + 0.5 + 1.772 * cb, p.lo, p.hi));
    }
}

template <bool Saturation, bool FourColour>
DEVELIX_INLINE void colourPixelsBy(int flags, const uint16_t* r, const uint16_t* g, const uint16_t* b, uint16_t* outR,
                                   uint16_t* outG, uint16_t* outB, uint16_t* lum, int n, const ColourSetup& p) {
    switch (flags) {
        case 0: colourPixels<Saturation, FourColour, false, false, false>(r, g, b, outR, outG, outB, lum, n, p); break;
        case 1: colourPixels<Saturation, FourColour, false, false, true>(r, g, b, outR, outG, outB, lum, n, p); break;
        case 2: colourPixels<Saturation, FourColour, false, true, false>(r, g, b, outR, outG, outB, lum, n, p); break;
        case 3: colourPixels<Saturation, FourColour, false, true, true>(r, g, b, outR, outG, outB, lum, n, p); break;
        case 4: colourPixels<Saturation, FourColour, true, false, false>(r, g, b, outR, outG, outB, lum, n, p); break;
        case 5: colourPixels<Saturation, FourColour, true, false, true>(r, g, b, outR, outG, outB, lum, n, p); break;
        case 6: colourPixels<Saturation, FourColour, true, true, false>(r, g, b, outR, outG, outB, lum, n, p); break;
        default: colourPixels<Saturation, FourColour, true, true, true>(r, g, b, outR, outG, outB, lum, n, p); break;
    }
}

DEVELIX_INLINE void colourPixelsFor(const ColourSetup& c, const uint16_t* r, const uint16_t* g, const uint16_t* b,
                                    uint16_t* outR, uint16_t* outG, uint16_t* outB, uint16_t* lum, int n) {
    const ColourSetup& p = c;
    if (c.saturation && c.fourColour) colourPixelsBy<true, true>(c.flags, r, g, b, outR, outG, outB, lum, n, p);
    else if (c.saturation) colourPixelsBy<true, false>(c.flags, r, g, b, outR, outG, outB, lum, n, p);
    else if (c.fourColour) colourPixelsBy<false, true>(c.flags, r, g, b, outR, outG, outB, lum, n, p);
    else colourPixelsBy<false, false>(c.flags, r, g, b, outR, outG, outB, lum, n, p);
}

// The tone-table index of each sample plus the detail.
DEVELIX_INLINE void toneIndexRow(const int16_t* __restrict src, const int16_t* __restrict detail, int shift, int last,
                                 uint16_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i) {
        const int32_t v = std::min(std::max(src[i] + detail[i], -32768), 32767);
        out[i] = static_cast<uint16_t>(std::min(std::max(v - shift, 0), last));
    }
}

// The stage where it returns the levels unchanged: only the luminance is computed, in the
// same double precision as the full stage.
DEVELIX_INLINE void luminanceRow(const uint16_t* __restrict r, const uint16_t* __restrict g, const uint16_t* __restrict b,
                                 uint16_t* __restrict lum, int n) {
    for (int i = 0; i < n; ++i) {
        const double y = 0.299 * r[i] + 0.587 * g[i] + 0.114 * b[i];
        lum[i] = static_cast<uint16_t>(static_cast<int32_t>(y));
    }
}

DEVELIX_INLINE uint8_t dibByte(uint16_t v) { return static_cast<uint8_t>(std::clamp<int>(v, 1, 254)); }
DEVELIX_INLINE uint8_t byteOf(uint16_t v) { return v >= 255 ? 255 : static_cast<uint8_t>(v); }

}  // namespace

void prepareColour(const sdp_handle& h, ColourSetup& c) {
    const ColourConstants k = colourConstants(h);
    c.yMax = k.yMax;
    c.yKnee = k.yKnee;
    c.cMax = k.cMax;
    c.cMin = k.cMin;
    c.w = k.w;
    c.t = k.t;
    c.contrast = h.contrast;
    c.brightness = h.brightness;
    const int chromaStored = h.code == 11 ? h.p.chroma * 2 : h.p.chroma;
    c.chroma = chromaStored;
    const double theta = h.p.hue * 3.14159 / 460.8;
    c.cs = std::cos(theta);
    c.sn = std::sin(theta);
    c.lo = h.outLo;
    c.hi = h.outHi;
    c.flags = ((h.contrast != 128 || h.brightness != 0) ? 4 : 0) | (chromaStored != 128 ? 2 : 0) | (h.p.hue != 0 ? 1 : 0);
    c.saturation = h.code == 8 || h.code == 9;
    c.fourColour = h.kind() == 2;
    c.shift = h.depth == 12 ? 64 : 112;
    c.last = h.toneSize - 1;
    c.tone = h.tone;
    int tMin = c.last >= 0 ? h.tone[0] : 0, tMax = tMin;
    for (int i = 0; i <= c.last; ++i) {
        tMin = std::min<int>(tMin, h.tone[i]);
        tMax = std::max<int>(tMax, h.tone[i]);
    }
    c.identity = c.flags == 0 && !c.saturation && !c.fourColour && tMin >= 0 && tMax <= 4095 && tMin >= c.lo &&
                 tMax <= c.hi && tMax <= c.yMax && 0.5 * tMax <= c.cMax && -0.5 * tMax >= c.cMin;
    c.toneFitsBytes = tMin >= 0 && tMax <= 255 && c.last < 4096;
    if (c.toneFitsBytes)
        for (int i = 0; i <= c.last; ++i) c.toneBytes[i] = static_cast<uint8_t>(h.tone[i]);
    c.monoContrast = h.contrast;
    c.monoBrightness = h.brightness;
    c.monoHi = h.outHi;
}

DEVELIX_HOT void toneIdentityRowPortable(const uint16_t* tone, int shift, int last, const int16_t* r, const int16_t* g,
                                         const int16_t* b, const int16_t* d, uint16_t* outR, uint16_t* outG,
                                         uint16_t* outB, uint16_t* lum, int n) {
    toneIndexRow(r, d, shift, last, outR, n);
    toneIndexRow(g, d, shift, last, outG, n);
    toneIndexRow(b, d, shift, last, outB, n);
    ulvo::LookUp16(tone, outR, outR, n);
    ulvo::LookUp16(tone, outG, outG, n);
    ulvo::LookUp16(tone, outB, outB, n);
    luminanceRow(outR, outG, outB, lum, n);
}

DEVELIX_HOT void writeDibPixelsPortable(const uint16_t* __restrict r, const uint16_t* __restrict g,
                                        const uint16_t* __restrict b, uint8_t* __restrict out, int n) {
    for (int x = 0; x < n; ++x) {
        out[3 * x] = dibByte(b[x]);
        out[3 * x + 1] = dibByte(g[x]);
        out[3 * x + 2] = dibByte(r[x]);
    }
}

DEVELIX_HOT void colourRow(const ColourSetup& c, const int16_t* r, const int16_t* g, const int16_t* b, const int16_t* d,
                           uint16_t* outR, uint16_t* outG, uint16_t* outB, uint16_t* lum, int n, uint16_t* scratch) {
    if (c.identity && vectorRowsAvailable()) {
        toneIdentityRowVector(c.tone, c.shift, c.last, r, g, b, d, outR, outG, outB, lum, n);
        return;
    }
    if (c.identity) {
        toneIdentityRowPortable(c.tone, c.shift, c.last, r, g, b, d, outR, outG, outB, lum, n);
        return;
    }
    uint16_t* ir = scratch;
    uint16_t* ig = ir + n;
    uint16_t* ib = ig + n;
    toneIndexRow(r, d, c.shift, c.last, ir, n);
    toneIndexRow(g, d, c.shift, c.last, ig, n);
    toneIndexRow(b, d, c.shift, c.last, ib, n);
    ulvo::LookUp16(c.tone, ir, ir, 3 * n);
    colourPixelsFor(c, ir, ig, ib, outR, outG, outB, lum, n);
}

bool colourWritesDib(const ColourSetup& c) { return c.identity && vectorRowsAvailable(); }

void colourDibRow(const ColourSetup& c, const int16_t* r, const int16_t* g, const int16_t* b, const int16_t* d,
                  uint8_t* dib, uint16_t* lum, int n) {
    toneIdentityDibRowVector(c.tone, c.toneFitsBytes ? c.toneBytes : nullptr, c.shift, c.last, r, g, b, d, dib, lum, n);
}

DEVELIX_HOT void monoRow(const ColourSetup& c, const int16_t* __restrict l, const int16_t* __restrict d,
                         uint16_t* __restrict toned, uint16_t* __restrict out, int n) {
    const uint16_t* __restrict tone = c.tone;
    for (int i = 0; i < n; ++i) {
        const int32_t v = static_cast<int16_t>(std::clamp(l[i] + d[i], -32768, 32767));
        toned[i] = static_cast<uint16_t>(tone[std::clamp(v - c.shift, 0, c.last)]);
    }
    const int64_t k = c.monoContrast, b = c.monoBrightness, hi = c.monoHi;
    for (int i = 0; i < n; ++i) out[i] = static_cast<uint16_t>(std::clamp<int64_t>(b + k * toned[i] / 128, 0, hi));
}

void writeDibRow(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n, int stride) {
    if (vectorRowsAvailable()) writeDibPixelsVector(r, g, b, out, n);
    else writeDibPixelsPortable(r, g, b, out, n);
    std::memset(out + 3 * n, 0, static_cast<std::size_t>(stride - 3 * n));
}

void writePackedRow(int form, const uint16_t* r, const uint16_t* g, const uint16_t* b, const uint16_t* lum, void* out, int n) {
    switch (form) {
        case 3: {
            auto* o = static_cast<uint8_t*>(out);
            for (int i = 0; i < n; ++i) o[i] = byteOf(lum[i]);
            break;
        }
        case 4:
            std::memcpy(out, lum, sizeof(uint16_t) * n);
            break;
        case 5: {
            auto* o = static_cast<uint8_t*>(out);
            for (int i = 0; i < n; ++i) {
                o[3 * i] = byteOf(r[i]);
                o[3 * i + 1] = byteOf(g[i]);
                o[3 * i + 2] = byteOf(b[i]);
            }
            break;
        }
        default: {
            auto* o = static_cast<uint16_t*>(out);
            for (int i = 0; i < n; ++i) {
                o[3 * i] = r[i];
                o[3 * i + 1] = g[i];
                o[3 * i + 2] = b[i];
            }
            break;
        }
    }
}

void shiftRowLeft3(uint8_t* row, int n, int pixelBytes) {
    const std::size_t px = static_cast<std::size_t>(pixelBytes);
    if (n <= 6) {
        std::memset(row, 0, px * static_cast<std::size_t>(n));
        return;
    }
    const std::size_t width = static_cast<std::size_t>(n);
    std::memmove(row + 3 * px, row + 6 * px, (width - 6) * px);
    std::memset(row, 0, 3 * px);
    std::memset(row + (width - 3) * px, 0, 3 * px);
}

}  // namespace develix
