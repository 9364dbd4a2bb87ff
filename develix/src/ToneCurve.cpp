#include "develix/src/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "develix/src/Handle.h"

namespace develix {
namespace {

// trunc() of a curve value, clamped to [lo, hi] first so that no value overflows the conversion.
int32_t clampTrunc(double v, double lo, double hi) {
    if (!(v >= lo)) v = lo;  // also catches NaN
    if (v > hi) v = hi;
    return static_cast<int32_t>(std::trunc(v));
}

uint16_t toEntry(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535)); }

struct GammaShape {
    double t, r, o;
};

GammaShape shapeOf(double gamma) {
    if (gamma >= 1.0) return {1.0, 1.0, 0.0};
    if (gamma >= 0.65) return {0.65, 1.05, 1.05 - 1};
    return {0.45, 1.099, 1.099 - 1};
}

// Curve A: the gamma curve with optional knee.
void gammaCurve(const ToneSettings& s, uint16_t* table, int n, int levelOffset) {
    const bool d10 = s.depth == 10;
    const double b = s.eightBit ? 12 : 128;
    const double l = s.eightBit ? 220 : (d10 ? 880 : 3520);
    const double h = s.eightBit ? 232 : (d10 ? 1008 : 3648);
    const double ceiling = s.eightBit ? 254 : (d10 ? 1096 : 4000);
    const double floor = s.eightBit ? 1 : 0;
    struct Row {
        int m, u, f1, f2;
    };
    static constexpr Row rows10[3] = {{511, 496, 24, 10}, {255, 752, 12, 5}, {127, 384, 6, 3}};
    static constexpr Row rows12[3] = {{2047, 1984, 96, 40}, {1023, 3008, 48, 20}, {511, 1536, 24, 12}};
    const int gi = s.gainIndex == 4 ? 2 : (s.gainIndex == 2 ? 1 : 0);
    const Row& row = d10 ? rows10[gi] : rows12[gi];
    const double m = row.m;
    int f;
    double w;
    if (s.gamma >= 1.0) {
        f = row.m + 1;
        w = l;
    } else if (s.gamma >= 0.65) {
        f = row.f1;
        w = 2 * l;
    } else {
        f = row.f2;
        w = std::trunc(4.5 * l);
    }
    const GammaShape g = shapeOf(s.gamma);
    const int lastLevel = n - 1 - levelOffset;
    const int c = s.knee ? row.m + 1 : lastLevel + 1;
    for (int i = 0; i < n; ++i) {
        const int L = i - levelOffset;
        double v;
        if (L < f)
            v = L * w / m + b + 0.5;
        else if (L < c)
            v = (g.r * std::pow(L / m, g.t) - g.o) * l + b + 0.5;
        else
            v = (L - m) * (ceiling - h) / row.u + h + 0.5;
        table[i] = toEntry(clampTrunc(v, floor, ceiling));
    }
}

// Curve B: the gamma curve with range expansion.
void gammaExpansionCurve(const ToneSettings& s, uint16_t* table, int n, int levelOffset) {
    const bool d10 = s.depth == 10;
    const double b = s.eightBit ? 12 : 128;
    const double w0 = d10 ? 345 : 1380;
    const double l = s.eightBit ? 162 : (d10 ? 648 : 2592);
    const double h = s.eightBit ? 174 : (d10 ? 776 : 2720);
    const double ceiling = s.eightBit ? 254 : (d10 ? 1096 : 4000);
    const double floor = s.eightBit ? 1 : 0;
    int f;
    double w;
    if (s.gamma >= 1.0) {
        f = static_cast<int>(w0);
        w = l;
    } else if (s.gamma >= 0.65) {
        f = d10 ? 24 : 64;
        w = 2 * l;
    } else {
        f = d10 ? 10 : 22;
        w = std::trunc(4.5 * l);
    }
    const GammaShape g = shapeOf(s.gamma);
    int c, u, step;
    if (s.dres == 2) {
        c = d10 ? 512 : 2048;
        u = d10 ? 1652 : 6608;
        step = 3;
    } else if (s.dres == 3) {
        c = d10 ? 409 : 1636;
        u = d10 ? 3652 : 14608;
        step = 6;
    } else {  // dres 6 and 11
        c = d10 ? 372 : 1488;
        u = d10 ? 7647 : 30588;
        step = 12;
    }
    for (int i = 0; i < n; ++i) {
        const int L = i - levelOffset;
        double v;
        if (L < f)
            v = L * w / w0 + b + 0.5;
        else if (L < w0)
            v = (g.r * std::pow(L / w0, g.t) - g.o) * l + b + 0.5;
        else if (L < c)
            v = (L - w0) * (ceiling - h) / u + h + 0.5;
        else {
            const double k = (c - w0) + static_cast<double>(step) * (L - c);
            v = k * (ceiling - h) / u + h + 0.5;
        }
        table[i] = toEntry(clampTrunc(v, floor, ceiling));
    }
}

// Curve C: linear.
void linearCurve(const ToneSettings& s, uint16_t* table, int n) {
    for (int i = 0; i < n; ++i) {
        int64_t v;
        if (s.eightBit)
            v = std::clamp(s.depth == 10 ? i >> 2 : i >> 4, 1, 254);
        else
            v = s.depth == 10 ? i + 112 : i + 128;
        table[i] = toEntry(v);
    }
}

// Curve D: linear with range expansion above a knee level.
void linearExpansionCurve(const ToneSettings& s, uint16_t* table, int n, int levelOffset) {
    int k10, k12;
    double slope;
    if (s.dres == 2) {
        k10 = 430; k12 = 1724; slope = 2.44;
    } else if (s.dres == 3) {
        k10 = 325; k12 = 1304; slope = 4.55;
    } else {
        k10 = 285; k12 = 1143; slope = 9.09;
    }
    const int K = s.depth == 10 ? k10 : k12;
    for (int i = 0; i < n; ++i) {
        const int L = i - levelOffset;
        const int64_t v = L < K ? L + 128 : static_cast<int64_t>(std::trunc((L - K) * slope + K + 128));
        table[i] = toEntry(v);
    }
}

// Curve E: the expansion curve.
void expansionCurve(const ToneSettings& s, uint16_t* table, int n, int levelOffset) {
    const int32_t M = s.depth == 10 ? 1023 : 4095;
    const uint32_t A = static_cast<uint32_t>(s.dresCustom[0]);
    const uint32_t B = static_cast<uint32_t>(s.dresCustom[1]);
    const uint32_t C = static_cast<uint32_t>(s.dresCustom[2]);
    const uint32_t uM = static_cast<uint32_t>(M);
    if (s.dres == 11 && A && B && C && C - B - A != 0 && A + B != 0) {
        const uint32_t t1 = ((C * uM) / (C - B - A)) / 3;
        const uint32_t t2 = ((B + 2 * A) * uM / A) / 3;
        for (int i = 0; i < n; ++i) {
            const int L = i - levelOffset;
            uint64_t v;
            // Levels below black stay on the identity part rather than wrapping to the top.
            if (L < 0 || static_cast<uint32_t>(L) < t1)
                v = static_cast<uint32_t>(L + 128);
            else if (static_cast<uint32_t>(L) < t2)
                v = C * (static_cast<uint32_t>(L) - uM / 3) / (A + B) + 128;
            else
                v = C * (static_cast<uint32_t>(L) - 2 * uM / 3) / B + 128;
            table[i] = static_cast<uint16_t>(std::min<uint64_t>(v, 65535));
        }
        return;
    }
    int a;
    switch (s.dres) {
        case 2: a = 128; break;
        case 3: a = 160; break;
        case 6: a = 176; break;
        default: a = 64; break;
    }
    const int K = 64 * M / a;
    for (int i = 0; i < n; ++i) {
        const int L = i - levelOffset;
        const int64_t v = L < K ? L + 128 : (192LL * L - 64LL * M) / (192 - a) + 128;
        table[i] = toEntry(v);
    }
}

// Curve F: the custom curve between two table indices.
void customCurve(const ToneSettings& s, uint16_t* table, int n, bool& falling) {
    int dmin = s.customDmin, dmax = s.customDmax;
    const double gc = s.customGamma / 100.0;
    const double low = s.eightBit ? 1 : (s.depth == 10 ? 112 : 64);
    const double high = s.eightBit ? 254 : (s.depth == 10 ? 1135 : 4159);
    if (dmin == dmax) {
        const int top = s.depth == 10 ? 1022 : 4094;
        if (dmin > top)
            dmin = dmax - 1;
        else
            dmax = dmin + 1;
    }
    falling = dmin > dmax;
    for (int i = 0; i < n; ++i) {
        double v;
        if (!falling) {
            if (i < dmin)
                v = low;
            else if (i < dmax)
                v = low + std::trunc((high - low) * std::pow(double(i - dmin) / (dmax - dmin), gc) + 0.5);
            else
                v = high;
        } else {
            if (i < dmax)
                v = high;
            else if (i < dmin)
                v = high - std::trunc(std::pow(double(i - dmax) / (dmin - dmax), gc) * (high - low) + 0.5);
            else
                v = low;
        }
        table[i] = toEntry(clampTrunc(v, low, high));
    }
}

// Curve G: the curve of device code 10 (1024 entries).
void code10Curve(const ToneSettings& s, uint16_t* table, int levelOffset) {
    const bool e8 = s.eightBit;
    const double e = e8 ? 25 : 180, V = e8 ? 156 : 624, h = e8 ? 181 : 804;
    const double ceiling = e8 ? 254 : 1096, floor = e8 ? 1 : 0;
    const int g = s.gainIndex;
    for (int i = 0; i < 1024; ++i) {
        const int L = i - levelOffset;
        double v;
        if (s.gamma >= 0.65) {
            const int n = s.knee ? 680 / g : 1008;
            const bool straight = s.gamma >= 1.0;
            const double t0 = straight ? (e8 ? 237 : 1028) : (e8 ? 224 : 976);
            const double w = g * (straight ? 0.0624 : 0.0458) * (e8 ? 1 : 4);
            if (L < 0)
                v = L * g * V * 2 / 500 + e + 0.5;
            else if (L < n)
                v = straight ? L * V * g / 500 + e + 0.5 : e + std::pow(L * g / 500.0, 0.79) * V + 0.5;
            else
                v = (L - n) * w + t0 + 0.5;
        } else {
            const double p = e8 ? 12 : 128, q = h - p;
            int r, n;
            double t0, w;
            if (g == 1) {
                r = 10; n = 684; t0 = e8 ? 209 : 916; w = (ceiling - t0) / 319;
            } else if (g == 2) {
                r = 5; n = 250; t0 = h; w = (ceiling - t0) / 753;
            } else {
                r = 3; n = 125; t0 = h; w = (ceiling - t0) / 375;
            }
            if (L < r)
                v = L * 4.5 * g / 500 * q + p + 0.5;
            else if (L < n)
                v = p + q * (1.099 * std::pow(g * L / 500.0, 0.45) - 0.099) + 0.5;
            else
                v = (L - n) * w + t0 + 0.5;
        }
        table[i] = toEntry(clampTrunc(v, floor, ceiling));
    }
}

// Curve H: the four-colour curve (1024 entries, 8-bit scale).
void fourColourCurve(const ToneSettings& s, uint16_t* table) {
    const int gi = s.gainIndex;
    const int a = gi == 4 ? 128 : (gi == 2 ? 256 : 512);
    const double beta = gi == 4 ? 0.19140625 : 0.095703125;
    const double c = s.gamma >= 1.0 ? 1.0 : (s.gamma >= 0.65 ? 0.699 : 0.449);
    const int d = a / 10 - 16;
    const double e = d > 0 ? std::pow(double(d) / (a - 16), c) * 192 + 15 : 15;
    const int kneeEnd = s.knee ? a - 1 : 1023;
    for (int n = 0; n < 1024; ++n) {
        double v;
        if (n < 16)
            v = 15;
        else if (n < a / 10)
            v = (e - 15) / d * (n - 16) + 15 + 0.555;
        else if (n <= kneeEnd)
            v = std::min(std::pow(double(n - 16) / (a - 16), c) * 192 + 15 + 0.555, 255.0);
        else
            v = std::min((n - a) * beta + 207 + 0.555, 255.0);
        table[n] = toEntry(clampTrunc(v, 0, 255));
    }
}

}  // namespace

ToneLimits buildToneCurve(const ToneSettings& s, uint16_t* table) {
    const int n = s.depth == 12 ? 4096 : 1024;
    const int levelOffset = s.depth == 12 ? 64 : 16;
    bool falling = false;
    bool partial = false;  // curves defined on 1024 entries only
    if (s.code == 3 || s.code == 4) {
        fourColourCurve(s, table);
        partial = true;
    } else if (s.lut == 7) {
        if (s.dres == 0 || s.eightBit)
            linearCurve(s, table, n);
        else if (s.dres == 11 || s.code == 11)
            expansionCurve(s, table, n, levelOffset);
        else
            linearExpansionCurve(s, table, n, levelOffset);
    } else if (s.lut == 9) {
        customCurve(s, table, n, falling);
    } else if (s.dres != 0) {
        gammaExpansionCurve(s, table, n, levelOffset);
    } else if (s.code == 10) {
        code10Curve(s, table, 16);
        partial = true;
    } else {
        gammaCurve(s, table, n, levelOffset);
    }
    // Curves defined on 1024 entries hold their last value over the rest of a 12-bit table.
    if (partial && n > 1024) std::fill(table + 1024, table + n, table[1023]);
    if (falling) return {table[n - 1], table[0]};
    return {table[0], table[n - 1]};
}

ToneSettings toneSettingsOf(const sdp_handle& h) {
    ToneSettings s;
    s.code = h.code;
    s.depth = h.depth;
    s.eightBit = h.eightBitForm();
    s.gainIndex = h.gain == 512 ? 4 : (h.gain == 256 ? 2 : 1);
    s.gamma = h.gamma;
    s.knee = h.knee;
    s.dres = h.dres;
    std::memcpy(s.dresCustom, h.dresCustom, sizeof s.dresCustom);
    s.lut = h.lut;
    s.customDmin = h.customDmin;
    s.customDmax = h.customDmax;
    s.customGamma = h.customGamma;
    return s;
}

void prepareToneTable(sdp_handle& h) {
    h.toneSize = h.depth == 12 ? 4096 : 1024;
    if (h.lut == 10) {
        // The user table; entries it does not provide stay 0.
        const int copy = std::min(h.toneSize, h.lutdatCount);
        std::copy(h.lutdat.begin(), h.lutdat.begin() + copy, h.tone);
        std::fill(h.tone + copy, h.tone + h.toneSize, 0);
        h.outLo = 0;
        h.outHi = h.eightBitForm() ? 255 : 65535;
        return;
    }
    const ToneSettings settings = toneSettingsOf(h);
    ToneCache& cache = h.toneCache;
    if (!cache.valid || !(cache.settings == settings)) {
        cache.valid = false;
        cache.limits = buildToneCurve(settings, cache.table);
        cache.settings = settings;
        cache.valid = true;
    }
    std::copy(cache.table, cache.table + h.toneSize, h.tone);
    h.outLo = cache.limits.lower;
    h.outHi = cache.limits.upper;
}

}  // namespace develix
