// Frame development: sdp_sd2dib and sdp_sd2rgb, the stages after the colour matrix.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "develix/src/Filters.h"
#include "develix/src/Handle.h"
#include "develix/src/Hot.h"
#include "develix/src/Pipeline.h"

namespace develix {
namespace {

inline int16_t sat16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

int32_t readI32(const void* p, int offset) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + offset, sizeof v);
    return v;
}

// Gains stored x128: X = g (X - 128) / 128 + 128, saturated to the sample range.
DEVELIX_HOT void applyGains(sdp_handle& h) {
    const sdp_plane* planes[3] = {&h.R, &h.G, &h.B};
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(h.R.width) * h.R.height;
    for (int c = 0; c < 3; ++c) {
        const int64_t g = h.p.rgbGain[c];
        if (g == 128) continue;
        int16_t* __restrict p = planes[c]->samples;
        if (g >= -(1 << 15) && g <= (1 << 15)) {
            const int32_t g32 = static_cast<int32_t>(g);
            for (std::ptrdiff_t i = 0; i < n; ++i) p[i] = sat16(g32 * (p[i] - 128) / 128 + 128);
        } else {
            for (std::ptrdiff_t i = 0; i < n; ++i)
                p[i] = static_cast<int16_t>(std::clamp<int64_t>(g * (p[i] - 128) / 128 + 128, -32768, 32767));
        }
    }
}

Enhancement enhancementOf(const sdp_handle& h) {
    Enhancement e{h.p.enhGainH, h.p.enhCoringH, h.p.enhType, h.p.enhGainV, h.p.enhCoringV};
    if (h.interpolateType == 1 || h.interpolateType == 2) {
        int c;
        if (h.depth == 12)
            c = e.gainH * 12 / 128;
        else
            c = e.gainH == 512 ? 14 : e.gainH * 12 / 512;
        e.coringH = e.coringV = c;
    }
    return e;
}

// Clears a plane outside rows my .. H - 1 - my and columns mx .. W - 1 - mx.
void clearOutside(const sdp_plane& p, int my, int mx) {
    const int W = p.width, H = p.height;
    for (int y = 0; y < H; ++y) {
        int16_t* row = p.row(y);
        if (y < my || y >= H - my) {
            std::fill(row, row + W, int16_t{0});
        } else {
            std::fill(row, row + std::min(mx, W), int16_t{0});
            std::fill(row + std::max(W - mx, 0), row + W, int16_t{0});
        }
    }
}

// Chroma low-pass and detail split; leaves the detail plane in h.fourth.
void chromaAndDetail(sdp_handle& h) {
    const int kind = h.kind();
    const sdp_plane& detail = h.fourth;
    int16_t* rows = h.scratch.samples;
    const int wp = h.R.width;
    if (kind == 3) {
        if (h.p.lpf == 1) {
            if (h.interpolateType == 1 || h.interpolateType == 2)
                smooth141Div32(h.fourth, h.lum);
            else
                smooth121Shift(h.fourth, h.lum);
            // Outside the smoothed region the luminance is the mono plane itself.
            const int W = h.lum.width, H = h.lum.height;
            std::memcpy(h.lum.row(0), h.fourth.row(0), sizeof(int16_t) * W);
            std::memcpy(h.lum.row(H - 1), h.fourth.row(H - 1), sizeof(int16_t) * W);
            for (int y = 1; y < H - 1; ++y) {
                h.lum.at(y, 0) = h.fourth.at(y, 0);
                h.lum.at(y, W - 1) = h.fourth.at(y, W - 1);
            }
        } else {
            copyPlane(h.fourth, h.lum);
        }
        fillPlane(detail, 0);
        return;
    }
    if (kind == 1 && (h.interpolateType == 1 || h.interpolateType == 2)) {
        fillPlane(detail, 0);
        return;
    }
    const bool smoothColours = (h.hLpfSw & 2) != 0;
    const bool splitDetail = (h.hLpfSw & 1) != 0;
    if (splitDetail)
        clearOutside(detail, 1, 5);
    else
        fillPlane(detail, 0);
    if (h.code == 3 || h.code == 4) {
        if (smoothColours)
            for (const sdp_plane* p : {&h.R, &h.G, &h.B}) smooth121Div16InPlace(*p, 5, wp - 6, rows, rows + wp);
        if (splitDetail) detail121Div16(h.lum, detail, 5, wp - 6);
    } else {
        int32_t* sums = h.rowBuf.data();
        if (smoothColours)
            for (const sdp_plane* p : {&h.R, &h.G, &h.B}) chromaLowPassInPlace(*p, rows, sums);
        if (splitDetail) chromaDetail(h.lum, detail, sums);
    }
}

// Copies the rectangle at (x0, y0) to the start of the plane, which then has the given size.
void cropPlane(sdp_plane& p, int x0, int y0, int w, int ht) {
    for (int y = 0; y < ht; ++y)
        std::memmove(p.samples + static_cast<std::ptrdiff_t>(y) * w, p.row(y0 + y) + x0, sizeof(int16_t) * w);
    p.width = w;
    p.height = ht;
}

// Adds the detail and maps through the tone table (values land as unsigned 16-bit levels).
void detailAndTone(sdp_handle& h, const sdp_plane& p, bool addDetail) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(p.width) * p.height;
    const int shift = h.depth == 12 ? 64 : 112;
    const int last = h.toneSize - 1;
    const uint16_t* __restrict tone = h.tone;
    const int16_t* __restrict d = h.fourth.samples;
    int16_t* __restrict s = p.samples;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        int32_t v = s[i];
        if (addDetail) v = sat16(v + d[i]);
        const int idx = std::clamp(v - shift, 0, last);
        s[i] = static_cast<int16_t>(tone[idx]);
    }
}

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

// The luminance and colour-difference stage of one row: tone-mapped R, G, B in (32-bit), output
// R, G, B and the luminance out.
struct ColourRow {
    const int32_t* r;
    const int32_t* g;
    const int32_t* b;
    uint16_t* outR;
    uint16_t* outG;
    uint16_t* outB;
    int16_t* lum;
    int16_t* fourth;
    int n;
};

struct ColourParams {
    ColourConstants k;
    double contrast, brightness, chroma, cs, sn, lo, hi;
};

template <bool Saturation, bool FourColour, bool Contrast, bool Chroma, bool Hue>
DEVELIX_INLINE void colourRow(const ColourRow& row, const ColourParams& p) {
    const ColourConstants& k = p.k;
    const double kneeSpan = k.yMax - k.yKnee;
    const int32_t* __restrict inR = row.r;
    const int32_t* __restrict inG = row.g;
    const int32_t* __restrict inB = row.b;
    uint16_t* __restrict outR = row.outR;
    uint16_t* __restrict outG = row.outG;
    uint16_t* __restrict outB = row.outB;
    int16_t* __restrict lum = row.lum;
    int16_t* __restrict fourth = row.fourth;
    for (int i = 0; i < row.n; ++i) {
        double r = inR[i], g = inG[i], b = inB[i];
        if constexpr (Saturation) {
            const double T = k.t;
            if (b > T && g > T) r = g = b = std::max(b, g);
            else if (g > T && r > T) r = g = b = std::max(g, r);
            else if (b > T && r > T) r = g = b = std::max(b, r);
        }
        double y = 0.299 * r + 0.587 * g + 0.114 * b;
        const int16_t yl = static_cast<int16_t>(static_cast<int32_t>(y));
        lum[i] = yl;
        fourth[i] = yl;
        if constexpr (Contrast) {
            y = p.contrast * y / 128 + p.brightness;
            y = y < 0 ? 0 : y;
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
        y = std::min(y, k.yMax);
        cb = std::min(std::max(cb, k.cMin), k.cMax);
        cr = std::min(std::max(cr, k.cMin), k.cMax);
        if constexpr (FourColour) {
            if (y >= k.yKnee) {
                // At the top of the range the colour fades out completely.
                const double f = kneeSpan > 0 ? 1 - (y - k.yKnee) / kneeSpan : 0.0;
                cb *= f;
                cr *= f;
            }
            const int bright = (r >= k.w) + (g >= k.w) + (b >= k.w);
            if (bright >= 2) cb = cr = 0;
        }
        outR[i] = static_cast<uint16_t>(clampOut(y + 0.5 + 1.402 * cr, p.lo, p.hi));
        outG[i] = static_cast<uint16_t>(clampOut(y + 0.5 - 0.34414 * cb - 0.71414 * cr, p.lo, p.hi));
        outB[i] = static_cast<uint16_t>(clampOut(y + 0.5 + 1.772 * cb, p.lo, p.hi));
    }
}

template <bool Saturation, bool FourColour>
DEVELIX_INLINE void colourRowBy(int flags, const ColourRow& row, const ColourParams& p) {
    switch (flags) {
        case 0: colourRow<Saturation, FourColour, false, false, false>(row, p); break;
        case 1: colourRow<Saturation, FourColour, false, false, true>(row, p); break;
        case 2: colourRow<Saturation, FourColour, false, true, false>(row, p); break;
        case 3: colourRow<Saturation, FourColour, false, true, true>(row, p); break;
        case 4: colourRow<Saturation, FourColour, true, false, false>(row, p); break;
        case 5: colourRow<Saturation, FourColour, true, false, true>(row, p); break;
        case 6: colourRow<Saturation, FourColour, true, true, false>(row, p); break;
        default: colourRow<Saturation, FourColour, true, true, true>(row, p); break;
    }
}

// Tone-maps one row of R, G or B (with the detail added) into a 32-bit row; the table is the
// tone table widened to 32 bits so that the lookups can be gathered.
DEVELIX_INLINE void toneRow(const int16_t* __restrict src, const int16_t* __restrict detail,
                            const int32_t* __restrict tone, int shift, int last, int32_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i) {
        const int32_t v = std::min(std::max(src[i] + detail[i], -32768), 32767);
        out[i] = tone[std::min(std::max(v - shift, 0), last)];
    }
}

// Crop, detail, tone table and the colour-difference stage in one pass over the rectangle at
// (x0, y0): R, G, B, the luminance and the fourth plane end up compact (stride = width). Writing
// compactly never overtakes the reading, which runs ahead in the same planes.
DEVELIX_HOT void finishColour(sdp_handle& h, int x0, int y0, int w, int ht) {
    ColourParams p;
    p.k = colourConstants(h);
    p.contrast = h.contrast;
    p.brightness = h.brightness;
    const int chromaStored = h.code == 11 ? h.p.chroma * 2 : h.p.chroma;
    p.chroma = chromaStored;
    const double theta = h.p.hue * 3.14159 / 460.8;
    p.cs = std::cos(theta);
    p.sn = std::sin(theta);
    p.lo = h.outLo;
    p.hi = h.outHi;
    const int flags = ((h.contrast != 128 || h.brightness != 0) ? 4 : 0) | (chromaStored != 128 ? 2 : 0) | (h.p.hue != 0 ? 1 : 0);
    const bool saturation = h.code == 8 || h.code == 9;
    const bool four = h.kind() == 2;
    const int shift = h.depth == 12 ? 64 : 112;
    const int last = h.toneSize - 1;
    const int wp = h.R.width;
    int32_t* tr = h.rowBuf.data();
    int32_t* tg = tr + wp;
    int32_t* tb = tg + wp;
    int32_t* tone = h.toneWide.data();
    for (int i = 0; i <= last; ++i) tone[i] = h.tone[i];
    for (int j = 0; j < ht; ++j) {
        const std::ptrdiff_t src = static_cast<std::ptrdiff_t>(y0 + j) * wp + x0;
        const std::ptrdiff_t dst = static_cast<std::ptrdiff_t>(j) * w;
        const int16_t* d = h.fourth.samples + src;
        toneRow(h.R.samples + src, d, tone, shift, last, tr, w);
        toneRow(h.G.samples + src, d, tone, shift, last, tg, w);
        toneRow(h.B.samples + src, d, tone, shift, last, tb, w);
        const ColourRow row{tr, tg, tb,
                            reinterpret_cast<uint16_t*>(h.R.samples + dst),
                            reinterpret_cast<uint16_t*>(h.G.samples + dst),
                            reinterpret_cast<uint16_t*>(h.B.samples + dst),
                            h.lum.samples + dst, h.fourth.samples + dst, w};
        if (saturation && four) colourRowBy<true, true>(flags, row, p);
        else if (saturation) colourRowBy<true, false>(flags, row, p);
        else if (four) colourRowBy<false, true>(flags, row, p);
        else colourRowBy<false, false>(flags, row, p);
    }
    for (sdp_plane* pl : {&h.R, &h.G, &h.B, &h.lum, &h.fourth}) {
        pl->width = w;
        pl->height = ht;
    }
}

// Monochrome: the fourth plane keeps the luminance; contrast and brightness give the output.
void monoStage(sdp_handle& h) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(h.lum.width) * h.lum.height;
    copyPlane(h.lum, h.fourth);
    uint16_t* L = reinterpret_cast<uint16_t*>(h.lum.samples);
    const int64_t c = h.contrast, b = h.brightness, hi = h.outHi;
    for (std::ptrdiff_t i = 0; i < n; ++i) L[i] = static_cast<uint16_t>(std::clamp<int64_t>(b + c * L[i] / 128, 0, hi));
    copyPlane(h.lum, h.R);
    copyPlane(h.lum, h.G);
    copyPlane(h.lum, h.B);
}

inline uint8_t dibByte(uint16_t v) { return static_cast<uint8_t>(std::clamp<int>(v, 1, 254)); }
inline uint8_t byteOf(uint16_t v) { return v >= 255 ? 255 : static_cast<uint8_t>(v); }

DEVELIX_HOT void writeDib(const sdp_handle& h, uint8_t* bits, int w, int ht) {
    const std::ptrdiff_t stride = (3 * static_cast<std::ptrdiff_t>(w) + 3) & ~std::ptrdiff_t{3};
    const uint16_t* R = reinterpret_cast<const uint16_t*>(h.R.samples);
    const uint16_t* G = reinterpret_cast<const uint16_t*>(h.G.samples);
    const uint16_t* B = reinterpret_cast<const uint16_t*>(h.B.samples);
    for (int y = 0; y < ht; ++y) {
        uint8_t* out = bits + static_cast<std::ptrdiff_t>(ht - 1 - y) * stride;
        const std::ptrdiff_t base = static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = dibByte(B[base + x]);
            out[3 * x + 1] = dibByte(G[base + x]);
            out[3 * x + 2] = dibByte(R[base + x]);
        }
        std::memset(out + 3 * w, 0, stride - 3 * static_cast<std::ptrdiff_t>(w));
    }
}

// Devices 3 and 4 deliver their pixels three places to the right: rows move left by three
// pixels, and the first and last three pixels of each row become black.
template <typename T>
void shiftRows(T* data, int w, int ht, int pixelSize, std::ptrdiff_t stride) {
    const std::size_t px = static_cast<std::size_t>(pixelSize);
    for (int y = 0; y < ht; ++y) {
        T* row = data + y * stride;
        if (w <= 6) {
            std::memset(row, 0, sizeof(T) * px * static_cast<std::size_t>(w));
            continue;
        }
        const std::size_t width = static_cast<std::size_t>(w);
        std::memmove(row + 3 * px, row + 6 * px, sizeof(T) * (width - 6) * px);
        std::memset(row, 0, sizeof(T) * 3 * px);
        std::memset(row + (width - 3) * px, 0, sizeof(T) * 3 * px);
    }
}

int32_t developCommon(sdp_handle& h, const uint16_t* raw, int outW, int outH) {
    Phase ph;
    if (h.kind() == 3) h.p.filterPtn = 1;
    if (const int32_t rc = developPlanes(h, raw, true, ph); rc != 0) return rc;
    const int kind = h.kind();
    if (kind != 3) applyGains(h);
    chromaAndDetail(h);
    addEnhancement(h.lum, h.fourth, enhancementOf(h));

    const bool binning = h.binningType == 1 || h.binningType == 2;
    const int wp = h.R.width, hp = h.R.height;
    int x0 = h.rectX + 8 - ph.l, y0 = h.rectY + 8 - ph.o;
    if (binning) {
        x0 = (x0 >> 1) + wp / 4;
        y0 = (y0 >> 1) + hp / 4;
    }
    if (kind == 3) {
        cropPlane(h.lum, x0, y0, outW, outH);
        cropPlane(h.fourth, x0, y0, outW, outH);
        detailAndTone(h, h.lum, true);
        h.R.width = h.G.width = h.B.width = outW;
        h.R.height = h.G.height = h.B.height = outH;
        monoStage(h);
    } else {
        finishColour(h, x0, y0, outW, outH);
    }
    return 0;
}

// A frame size set after the rectangle may leave the rectangle outside the frame; such a
// rectangle cannot be developed.
bool frameDevelopable(const sdp_handle& h) {
    return h.width > 0 && h.height > 0 && int64_t{h.rectX} + h.rectW <= h.width && int64_t{h.rectY} + h.rectH <= h.height;
}

}  // namespace
}  // namespace develix

using namespace develix;

extern "C" {

int32_t sdp_sd2dib(int32_t handle, const uint16_t* raw, const void* bitmap_header, void* bits) {
    sdp_handle* h = findHandle(handle);
    if (!h || !raw || !bitmap_header || !bits) return kErrArg;
    const int32_t bw = readI32(bitmap_header, 4), bh = readI32(bitmap_header, 8);
    const bool binning = h->binningType == 1 || h->binningType == 2;
    const int32_t ew = binning ? h->rectW / 2 : h->rectW, eh = binning ? h->rectH / 2 : h->rectH;
    if (bw != ew || bh != eh || (binning && (bw * 2 != h->rectW || bh * 2 != h->rectH))) return kErrBitmap;
    if (!frameDevelopable(*h)) return kErrRange;
    if (const int32_t rc = developCommon(*h, raw, bw, bh); rc != 0) return rc;
    writeDib(*h, static_cast<uint8_t*>(bits), bw, bh);
    if (h->code == 3 || h->code == 4)
        shiftRows(static_cast<uint8_t*>(bits), bw, bh, 3, (3 * static_cast<std::ptrdiff_t>(bw) + 3) & ~std::ptrdiff_t{3});
    return 0;
}

int32_t sdp_sd2rgb(int32_t handle, const uint16_t* raw, void* out) {
    sdp_handle* h = findHandle(handle);
    if (!h || !raw || !out) return kErrArg;
    if (h->btype == 2) {
        uint8_t header[40] = {};
        const int32_t size = 40, w = h->rectW, ht = h->rectH;
        const int16_t planes = 1, bitCount = 24;
        std::memcpy(header, &size, 4);
        std::memcpy(header + 4, &w, 4);
        std::memcpy(header + 8, &ht, 4);
        std::memcpy(header + 12, &planes, 2);
        std::memcpy(header + 14, &bitCount, 2);
        return sdp_sd2dib(handle, raw, header, out);
    }
    const bool binning = h->binningType == 1 || h->binningType == 2;
    if (binning && ((h->rectW & 1) || (h->rectH & 1))) return kErrBitmap;
    const int w = binning ? h->rectW / 2 : h->rectW, ht = binning ? h->rectH / 2 : h->rectH;
    if (!frameDevelopable(*h)) return kErrRange;
    if (const int32_t rc = developCommon(*h, raw, w, ht); rc != 0) return rc;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(w) * ht;
    const uint16_t* R = reinterpret_cast<const uint16_t*>(h->R.samples);
    const uint16_t* G = reinterpret_cast<const uint16_t*>(h->G.samples);
    const uint16_t* B = reinterpret_cast<const uint16_t*>(h->B.samples);
    const uint16_t* L = reinterpret_cast<const uint16_t*>(h->lum.samples);
    const bool shift = h->code == 3 || h->code == 4;
    switch (h->btype) {
        case 3: {
            auto* o = static_cast<uint8_t*>(out);
            for (std::ptrdiff_t i = 0; i < n; ++i) o[i] = byteOf(L[i]);
            if (shift) shiftRows(o, w, ht, 1, w);
            break;
        }
        case 4: {
            auto* o = static_cast<uint16_t*>(out);
            std::memcpy(o, L, sizeof(uint16_t) * n);
            if (shift) shiftRows(o, w, ht, 1, w);
            break;
        }
        case 5: {
            auto* o = static_cast<uint8_t*>(out);
            for (std::ptrdiff_t i = 0; i < n; ++i) {
                o[3 * i] = byteOf(R[i]);
                o[3 * i + 1] = byteOf(G[i]);
                o[3 * i + 2] = byteOf(B[i]);
            }
            if (shift) shiftRows(o, w, ht, 3, 3 * static_cast<std::ptrdiff_t>(w));
            break;
        }
        default: {
            auto* o = static_cast<uint16_t*>(out);
            for (std::ptrdiff_t i = 0; i < n; ++i) {
                o[3 * i] = R[i];
                o[3 * i + 1] = G[i];
                o[3 * i + 2] = B[i];
            }
            if (shift) shiftRows(o, w, ht, 3, 3 * static_cast<std::ptrdiff_t>(w));
            break;
        }
    }
    return 0;
}

}  // extern "C"
