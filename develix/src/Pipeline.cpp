#include "develix/src/Pipeline.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "develix/src/Colour.h"
#include "develix/src/Defect.h"
#include "develix/src/Demosaic.h"
#include "develix/src/Filters.h"
#include "develix/src/FiltersVector.h"
#include "develix/src/Handle.h"
#include "develix/src/Hot.h"
#include "develix/src/Rows.h"
#include "develix/src/ToneCurve.h"
#include "develix/src/VectorRows.h"
#include "develix/src/WorkerPool.h"

namespace develix {
namespace {

Phase phaseOf(int filterPtn) {
    switch (filterPtn) {
        case 2: return {0, 1};
        case 3: return {1, 0};
        case 4: return {1, 1};
        default: return {0, 0};
    }
}

// Carves the work area into the planes of a W' x H' development.
bool carvePlanes(sdp_handle& h) {
    const std::size_t wp = static_cast<std::size_t>(h.width) + 2 * kBorder;
    const std::size_t hp = static_cast<std::size_t>(h.height) + 2 * kBorder;
    const std::size_t plane = wp * hp;
    const std::size_t need = 4 * plane + 4 * wp + 4096 + 4096;
    if (need > h.work.size() || plane > h.lumStore.size() || kRowBufRows * wp + kRowBufExtra > h.rowBuf.size() ||
        static_cast<std::ptrdiff_t>(wp) > h.ringStride || hp + 2 > h.defectRowStart.size())
        return false;
    int16_t* base = h.work.data();
    const int32_t w = static_cast<int32_t>(wp), ht = static_cast<int32_t>(hp);
    h.R = {w, ht, base};
    h.G = {w, ht, base + plane};
    h.B = {w, ht, base + 2 * plane};
    h.fourth = {w, ht, base + 3 * plane};
    h.scratch = {w, 4, base + 4 * plane};
    h.tone = reinterpret_cast<uint16_t*>(base + 4 * plane + 4 * wp);
    h.histogram = h.tone + 4096;
    h.lum = {w, ht, h.lumStore.data()};
    return true;
}

// ---- colour matrix and gains, applied to whole rows ----

// Truncating division by a positive scale, shift-based for powers of two.
template <bool Pow2, typename Acc>
DEVELIX_INLINE Acc divScale(Acc v, Acc scale, int shift) {
    if constexpr (Pow2) {
        return (v + (v < 0 ? scale - 1 : 0)) >> shift;
    } else {
        return v / scale;
    }
}

// Acc is wide enough for the matrix at hand: int32_t when every coefficient fits in 14 bits.
template <bool Pow2, typename Acc>
DEVELIX_INLINE void matrixPrimary(const int32_t* mat, int32_t sf, int16_t* __restrict R, int16_t* __restrict G,
                                  int16_t* __restrict B, int n, int limit) {
    Acc m[9];
    for (int i = 0; i < 9; ++i) m[i] = mat[i];
    const Acc scale = sf;
    int shift = 0;
    while ((1 << shift) < scale) ++shift;
    for (int i = 0; i < n; ++i) {
        const Acc r = R[i] - 128, g = G[i] - 128, b = B[i] - 128;
        const Acc r2 = divScale<Pow2>(m[0] * r + m[1] * g + m[2] * b, scale, shift) + 128;
        const Acc g2 = divScale<Pow2>(m[3] * r + m[4] * g + m[5] * b, scale, shift) + 128;
        const Acc b2 = divScale<Pow2>(m[6] * r + m[7] * g + m[8] * b, scale, shift) + 128;
        R[i] = static_cast<int16_t>(std::clamp<Acc>(r2, 0, limit));
        G[i] = static_cast<int16_t>(std::clamp<Acc>(g2, 0, limit));
        B[i] = static_cast<int16_t>(std::clamp<Acc>(b2, 0, limit));
    }
}

DEVELIX_INLINE int16_t sat16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Gains stored x128: X = g (X - 128) / 128 + 128, saturated to the sample range.
DEVELIX_INLINE int16_t gainedLevel(int64_t g, int x) {
    return static_cast<int16_t>(std::clamp<int64_t>(g * (x - 128) / 128 + 128, -32768, 32767));
}

DEVELIX_INLINE void gainRow(int16_t* __restrict p, int n, int64_t g) {
    if (g >= -(1 << 15) && g <= (1 << 15)) {
        // The same in 32 bits, where the product fits (the loop then stays in the vector unit).
        const int32_t g32 = static_cast<int32_t>(g);
        for (int i = 0; i < n; ++i) p[i] = sat16(g32 * (p[i] - 128) / 128 + 128);
    } else {
        for (int i = 0; i < n; ++i) p[i] = gainedLevel(g, p[i]);
    }
}

// The colour matrix of the primary mosaic (when on) and the gains (in a development; the
// white-balance measurement reads the planes before them).
struct Finish {
    bool matrix = false, pow2 = false, narrow = false, gains = false, unit = false;
    const int32_t* mat = nullptr;
    int32_t sf = 128;
    int limit = 2048;
    int rgbGain[3] = {128, 128, 128};

    void setup(const sdp_handle& h, bool withGains, bool primaryMatrix) {
        limit = h.depth == 12 ? 8192 : 2048;
        matrix = primaryMatrix && h.kind() == 1 && h.p.rgbmatrix == 1;
        mat = h.p.rgbmat;
        sf = h.p.rgbmatSf;
        pow2 = sf > 0 && (sf & (sf - 1)) == 0;
        narrow = true;
        for (int32_t c : h.p.rgbmat) narrow = narrow && c >= -(1 << 14) && c <= (1 << 14);
        // A unit matrix (scale on the diagonal, 0 elsewhere) only clamps.
        unit = true;
        for (int i = 0; i < 9; ++i) unit = unit && mat[i] == (i % 4 == 0 ? sf : 0);
        gains = withGains;
        for (int c = 0; c < 3; ++c) rgbGain[c] = h.p.rgbGain[c];
    }
    void apply(int16_t* r, int16_t* g, int16_t* b, int n) const;
    // Whether the rows apply finishes lie in 0 .. limit (the matrix holds them there, and no gain
    // moves them after it).
    bool holdsLevels() const {
        return matrix && (!gains || (rgbGain[0] == 128 && rgbGain[1] == 128 && rgbGain[2] == 128));
    }
    // Whether apply only holds the levels to 0 .. limit (a unit matrix, no gain to apply).
    bool clampOnly() const {
        return matrix && unit && (!gains || (rgbGain[0] == 128 && rgbGain[1] == 128 && rgbGain[2] == 128));
    }
};

DEVELIX_HOT void Finish::apply(int16_t* r, int16_t* g, int16_t* b, int n) const {
    if (matrix && unit) {
        for (int16_t* p : {r, g, b}) holdRow(p, p, n, limit);
    } else if (matrix) {
        if (pow2 && narrow)
            matrixPrimary<true, int32_t>(mat, sf, r, g, b, n, limit);
        else if (pow2)
            matrixPrimary<true, int64_t>(mat, sf, r, g, b, n, limit);
        else
            matrixPrimary<false, int64_t>(mat, sf, r, g, b, n, limit);
    }
    if (gains) {
        int16_t* planes[3] = {r, g, b};
        for (int c = 0; c < 3; ++c)
            if (rgbGain[c] != 128) gainRow(planes[c], n, rgbGain[c]);
    }
}

// The four-colour matrix: R, G, B from the top-left, top-right, bottom-left and bottom-right
// mosaic colours.
DEVELIX_HOT void matrixFourColourRow(const int* a, const int* off, const int16_t* __restrict tl, const int16_t* __restrict tr,
                                     const int16_t* __restrict bl, const int16_t* __restrict br, int16_t* __restrict R,
                                     int16_t* __restrict G, int16_t* __restrict B, int n, int limit) {
    for (int i = 0; i < n; ++i) {
        const int64_t t1 = tl[i] - 128, t2 = tr[i] - 128, t3 = bl[i] - 128, t4 = br[i] - 128;
        const int64_t r = (a[0] * t1 + a[1] * t2 + a[2] * t3 + a[3] * t4) / 128 + off[0] + 128;
        const int64_t g = (a[4] * t1 + a[5] * t2 + a[6] * t3 + a[7] * t4) / 128 + off[1] + 128;
        const int64_t b = (a[8] * t1 + a[9] * t2 + a[10] * t3 + a[11] * t4) / 128 + off[2] + 128;
        R[i] = static_cast<int16_t>(std::clamp<int64_t>(r, 0, limit));
        G[i] = static_cast<int16_t>(std::clamp<int64_t>(g, 0, limit));
        B[i] = static_cast<int16_t>(std::clamp<int64_t>(b, 0, limit));
    }
}

// ---- geometry of one development ----

struct Geometry {
    int W = 0, H = 0;   // padded plane
    int w = 0, ht = 0;  // frame
    Phase ph;
    int hw() const { return W / 2; }
    int hh() const { return H / 2; }
    int x0() const { return W / 4; }  // where binned rows and columns start
    int y0() const { return H / 4; }
};

// The scratch rows of the handle: the stages that combine rows (8 W + 1024 int32), the column
// halves of the interpolations (18 W + 2048), the back end (4 W).
int32_t* mixScratch(const WorkRows& w, const Geometry&) { return w.rowBuf; }
int16_t* siteScratch(const WorkRows& w, const Geometry& g) { return reinterpret_cast<int16_t*>(w.rowBuf + 8 * g.W + 1024); }
int32_t* backScratch(const WorkRows& w, const Geometry& g) { return w.rowBuf + 27 * g.W + 4096; }
// The back end's row sums of the low-pass (at most 20 W + 4096).
int32_t* lowPassScratch(const WorkRows& w, const Geometry& g) { return w.rowBuf + 30 * g.W + 4096; }

// Hands out the rings of one development thread.
class RingPool {
public:
    explicit RingPool(const WorkRows& w) : w_(w) {}
    // Every chain takes at most kRingCount rings.
    RowRing take() {
        RowRing r;
        r.base = w_.ringStore + static_cast<std::ptrdiff_t>(used_++ % kRingCount) * kRingRows * w_.ringStride;
        r.stride = w_.ringStride;
        r.mask = kRingRows - 1;
        return r;
    }

private:
    const WorkRows& w_;
    int used_ = 0;
};

// ---- stages ----

// One frame row unpacked: each sample plus `add` as a signed 16-bit value, negative ones 0.
DEVELIX_HOT void unpackRow(const uint16_t* __restrict src, int16_t* __restrict out, int n, int add) {
    for (int x = 0; x < n; ++x) {
        const int16_t t = static_cast<int16_t>(src[x] + add);
        out[x] = t < 0 ? int16_t{0} : t;
    }
}

// One row of the plane split: even columns of src [2, end) to e, odd ones to o, zeros elsewhere.
DEVELIX_HOT void splitRow(const int16_t* __restrict src, int16_t* __restrict e, int16_t* __restrict o, int end, int width) {
    for (int x = 0; x < 2; ++x) e[x] = o[x] = 0;
    // Column pairs from 2 on as 32-bit words, the even column in the low half on a little-endian
    // processor: each word masked once for either row (the loop stays in the vector unit).
    int x = 2;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 1 < end; x += 2) {
            uint32_t pair;
            std::memcpy(&pair, src + x, sizeof pair);
            const uint32_t even = pair & 0xffffu, odd = pair & 0xffff0000u;
            std::memcpy(e + x, &even, sizeof even);
            std::memcpy(o + x, &odd, sizeof odd);
        }
    }
    for (; x < end; ++x) {
        const int16_t v = src[x];
        e[x] = select16((x & 1) == 0, v, 0);
        o[x] = select16((x & 1) != 0, v, 0);
    }
    for (x = end; x < width; ++x) e[x] = o[x] = 0;
}

// The unpacked mosaic: each sample plus (black offset << s) + 128, negative results 0, the
// border mirrored without repeating the edge.
class Unpack : public RowStage {
    static constexpr int kRowsAhead = 4;

public:
    RowRing out;
    void setup(const sdp_handle& h, const uint16_t* raw, const Geometry& g, RowRing ring) {
        raw_ = raw;
        g_ = g;
        const int s = h.depth == 12 ? 2 : 0;
        add_ = h.p.blackOffset * (1 << s) + 128;
        out = ring;
    }

protected:
    void produce(int r) override {
        const uint16_t* __restrict src = raw_ + static_cast<std::ptrdiff_t>(mirrorIndex(r, g_.ht)) * g_.w;
        // The frame is read once, a row at a time between the other stages' work: ask for the
        // row a few ahead now, so that it is on its way by the time it is needed.
        const uint16_t* ahead = raw_ + static_cast<std::ptrdiff_t>(mirrorIndex(r + kRowsAhead, g_.ht)) * g_.w;
        for (int x = 0; x < g_.w; x += 32) __builtin_prefetch(ahead + x);
        int16_t* __restrict o = out[r];
        unpackRow(src, o + kBorder, g_.w, add_);
        for (int c = 0; c < kBorder; ++c) o[c] = o[kBorder + mirrorIndex(c, g_.w)];
        for (int c = kBorder + g_.w; c < g_.W; ++c) o[c] = o[kBorder + mirrorIndex(c, g_.w)];
    }

private:
    const uint16_t* raw_ = nullptr;
    Geometry g_;
    int add_ = 128;
};

// The plane split: every 2 x 2 cell of the shifted mosaic gives its samples to the planes of
// their colours (four-colour mosaics: R, G, fourth, B for top-left, top-right, bottom-left,
// bottom-right); everything else is 0.
class Split : public RowStage {
public:
    RowRing R, G, B, F;
    void setup(Unpack* u, const Geometry& g, bool four, RingPool& pool) {
        u_ = u;
        g_ = g;
        four_ = four;
        const int cellsX = (g.W - 6) / 2 + 1, cellsY = (g.H - 6) / 2 + 1;
        xEnd_ = std::min(2 + 2 * cellsX, g.W);
        yEnd_ = 2 + 2 * cellsY;
        R = pool.take();
        G = pool.take();
        B = pool.take();
        if (four) F = pool.take();
    }

protected:
    void produce(int r) override {
        const int W = g_.W;
        const bool inside = r >= 2 && r < yEnd_;
        // Even rows: R at even columns, G at odd ones; odd rows: G (four-colour: fourth) at
        // even columns, B at odd ones. The planes without samples in a row stay 0.
        const RowRing* even = (r & 1) == 0 ? &R : (four_ ? &F : &G);
        const RowRing* odd = (r & 1) == 0 ? &G : &B;
        const RowRing* planes[4] = {&R, &G, &B, four_ ? &F : nullptr};
        for (int k = 0; k < 4; ++k) {
            if (!planes[k] || (inside && (planes[k] == even || planes[k] == odd))) continue;
            clear(k, r);
        }
        if (!inside) return;
        u_->upTo(r + g_.ph.o);
        const int16_t* __restrict src = u_->out[r + g_.ph.o] + g_.ph.l;
        int16_t* __restrict e = (*even)[r];
        int16_t* __restrict o = (*odd)[r];
        for (int k = 0; k < 4; ++k)
            if (planes[k] == even || planes[k] == odd) zero_[k] &= ~(1u << (r & (kRingRows - 1)));
        splitRow(src, e, o, xEnd_, W);
    }

    // Clears row r of plane k unless its slot is known to hold zeros already.
    void clear(int k, int r) {
        const unsigned bit = 1u << (r & (kRingRows - 1));
        if (zero_[k] & bit) return;
        const RowRing* planes[4] = {&R, &G, &B, &F};
        int16_t* p = (*planes[k])[r];
        std::fill(p, p + g_.W, int16_t{0});
        zero_[k] |= bit;
    }

private:
    Unpack* u_ = nullptr;
    Geometry g_;
    bool four_ = false;
    int xEnd_ = 0, yEnd_ = 0;
    unsigned zero_[4] = {0, 0, 0, 0};  // ring slots known to hold a cleared row
};

// A stage and the ring its rows are read from.
struct Source {
    RowStage* stage = nullptr;
    RowRing ring;
    void upTo(int r) const { stage->upTo(r); }
    int16_t* operator[](int r) const { return ring[r]; }
};

// The N rows around row r, `step` rows apart (step 0: row r N times, for rows whose kernels
// read no neighbours).
template <typename T, int N>
void window(const RowRing& ring, int r, int step, T* (&rows)[N]) {
    for (int k = 0; k < N; ++k) rows[k] = ring[r + (k - N / 2) * step];
}

// Defect correction in place in rows of another stage, from the rows above and below: the G
// samples of the split, or the monochrome plane.
class NeighbourDefects : public RowStage {
public:
    using Correct = void (*)(const sdp_handle&, int, int16_t* const[3]);
    void setup(const sdp_handle& h, Source rows, Correct correct) {
        h_ = &h;
        rows_ = rows;
        correct_ = correct;
    }

protected:
    void produce(int r) override {
        rows_.upTo(r + 1);
        int16_t* rows[3];
        window(rows_.ring, r, 1, rows);
        correct_(*h_, r, rows);
    }

private:
    const sdp_handle* h_ = nullptr;
    Source rows_;
    Correct correct_ = nullptr;
};

// Defect correction of the R and B samples, in place in the split's rows; with a scaling
// source (the default interpolation) the neighbours are scaled by the G ratios.
class RedBlueDefects : public RowStage {
public:
    void setup(const sdp_handle& h, Split* s, Source scale) {
        h_ = &h;
        s_ = s;
        scale_ = scale;
    }

protected:
    void produce(int r) override {
        s_->upTo(r + 2);
        if (scale_.stage) scale_.upTo(r + 2);
        const RowRing& X = (r & 1) == 0 ? s_->R : s_->B;
        int16_t* x[5];
        window(X, r, 1, x);
        if (!scale_.stage) {
            correctRedBlueRow(*h_, r, x, nullptr);
            return;
        }
        const int16_t* sc[5];
        window(scale_.ring, r, 1, sc);
        correctRedBlueRow(*h_, r, x, sc);
    }

private:
    const sdp_handle* h_ = nullptr;
    Split* s_ = nullptr;
    Source scale_;
};

// Default interpolation: G at the R and B sites.
class GreenAtSites : public RowStage {
public:
    RowRing out;
    void setup(Source g, const Geometry& geo, RowRing ring, int16_t* scratch) {
        g_ = g;
        geo_ = geo;
        out = ring;
        scratch_ = scratch;
    }

protected:
    void produce(int r) override {
        if (r >= 6 && r <= geo_.H - 7) {
            g_.upTo(r + 3);
            const int16_t* rows[7];
            window(g_.ring, r, 1, rows);
            smallOut_[r & (kRingRows - 1)] = greenAtSitesRow(rows, out[r], geo_.W, r, scratch_) ? r : -1;
        } else {
            g_.upTo(r);
            copyRow(g_[r], out[r], geo_.W);
            smallOut_[r & (kRingRows - 1)] = -1;
        }
    }

public:
    // Whether the kernel found row r within 0 .. kSmallColourLevel (false where it did not look).
    bool smallOutput(int r) const { return smallOut_[r & (kRingRows - 1)] == r; }

private:
    int smallOut_[kRingRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    Source g_;
    Geometry geo_;
    int16_t* scratch_ = nullptr;
};

// A 3 x 3 smoothing over rows and columns 1 .. size - 2; the outermost rows and columns come
// from `border` (the unpacked mosaic, or the input itself).
class Smooth : public RowStage {
public:
    enum Kind { Shift121, Div141, Div16 };
    RowRing out;
    void setup(Source in, Source border, Kind kind, const Geometry& g, RowRing ring) {
        in_ = in;
        border_ = border;
        kind_ = kind;
        g_ = g;
        out = ring;
        sites_ = nullptr;
    }
    // The input rows come from the G kernel, which tells which of them lie in 0 .. kSmallLimit.
    void inputFrom(const GreenAtSites* sites) { sites_ = sites; }

protected:
    void produce(int r) override {
        const int W = g_.W;
        border_.upTo(r);
        const int16_t* b = border_[r];
        int16_t* o = out[r];
        if (r == 0 || r == g_.H - 1) {
            copyRow(b, o, W);
            return;
        }
        in_.upTo(r + 1);
        const int16_t *u = in_[r - 1], *m = in_[r], *d = in_[r + 1];
        switch (kind_) {
            case Shift121:
                if (small(r - 1) && small(r) && small(r + 1)) {
                    smooth121ShiftSmallRowVector(u, m, d, o, 1, W - 2);
                    smallOut_[r & (kRingRows - 1)] = r;
                } else {
                    smooth121ShiftRow(u, m, d, o, 1, W - 2);
                }
                break;
            case Div141: smooth141Div32Row(u, m, d, o, 1, W - 2); break;
            case Div16: smooth121Div16Row(u, m, d, o, 1, W - 2); break;
        }
        o[0] = b[0];
        o[W - 1] = b[W - 1];
    }

public:
    // Whether columns 1 .. W - 2 of output row r lie in 0 .. kSmallLimit (its inputs did).
    bool smallOutput(int r) const { return smallOut_[r & (kRingRows - 1)] == r; }

private:
    // Whether input row k lies in 0 .. kSmallLimit, where the vector form takes sixteen-bit lanes;
    // each row is looked at once (the rows of a ring slot are the input's rows in order).
    bool small(int k) {
        const int slot = k & (kRingRows - 1);
        if (smallRow_[slot] != k) {
            smallRow_[slot] = k;
            isSmall_[slot] = vectorRowsAvailable() && ((sites_ && sites_->smallOutput(k)) ||
                                                       rowWithinVector(in_[k], g_.W, 0, kSmallLimit));
        }
        return isSmall_[slot];
    }
    Source in_, border_;
    const GreenAtSites* sites_ = nullptr;
    Kind kind_ = Shift121;
    Geometry g_;
    int smallRow_[kRingRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool isSmall_[kRingRows] = {};
    int smallOut_[kRingRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The stage whose rows are the demosaiced R, G and B (and, for the back end, after the matrix
// and gains).
class ColourStage : public RowStage {
public:
    RowRing R, G, B;
    void take(RingPool& pool) {
        R = pool.take();
        G = pool.take();
        B = pool.take();
    }
    void finishWith(const Finish* f, int width) {
        finish_ = f;
        width_ = width;
    }

protected:
    void finish(int r) {
        if (finish_) finish_->apply(R[r], G[r], B[r], width_);
    }
public:
    // Whether plane k (R, G, B) of row r was found by the stage's kernel to lie in 0 ..
    // kSmallColourLevel (false where it was not looked at).
    bool knownSmall(int k, int r) const {
        const int slot = r & (kRingRows - 1);
        return smallRow_[slot] == r && ((smallPlanes_[slot] >> k) & 1) != 0;
    }

protected:
    void noteSmall(int r, int planes) {
        const int slot = r & (kRingRows - 1);
        smallRow_[slot] = r;
        smallPlanes_[slot] = static_cast<uint8_t>(planes);
    }
    // The limit the stage's kernel may hold its levels to itself in place of finish(), or -1.
    int clampLimit() const { return finish_ && finish_->clampOnly() ? finish_->limit : -1; }
    // Row r's G from `green`, after a kernel that wrote R and B and held them to `limit` (the
    // result of clampLimit()): G is held as it is copied, or, without a limit, copied and the
    // finish run over the three rows.
    void takeGreen(const int16_t* green, int r, int width, int limit) {
        if (limit >= 0) {
            holdRow(green, G[r], width, limit);
        } else {
            copyRow(green, G[r], width);
            finish(r);
        }
    }
    const Finish* finish_ = nullptr;
    int width_ = 0;
    int smallRow_[kRingRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t smallPlanes_[kRingRows] = {};
};

// Default interpolation: R and B at the G sites, then the row means at the R and B sites.
class DefaultMix : public ColourStage {
public:
    void setup(Source rb, Split* split, Smooth* s, const Geometry& g, RatioThresholds t, int32_t* scratch) {
        rb_ = rb;
        split_ = split;
        s_ = s;
        g_ = g;
        t_ = t;
        scratch_ = scratch;
    }

protected:
    void produce(int r) override {
        const bool sites = r >= 6 && r <= g_.H - 7;
        const int reach = sites ? 1 : 0;
        rb_.upTo(r + reach);
        s_->upTo(r + reach);
        const int16_t *rr[3], *bb[3], *ss[3];
        window(split_->R, r, reach, rr);
        window(split_->B, r, reach, bb);
        window(s_->out, r, reach, ss);
        const int limit = clampLimit();
        const int small = defaultColoursRow(rr, bb, ss, R[r], G[r], B[r], g_.W, r, sites, t_, limit, scratch_);
        if (limit < 0)
            finish(r);
        else
            noteSmall(r, small);
    }

private:
    Source rb_;
    Split* split_ = nullptr;
    Smooth* s_ = nullptr;
    Geometry g_;
    RatioThresholds t_{};
    int32_t* scratch_ = nullptr;
};

// Green balance (types 1 and 2, cell binning).
class GreenBalance : public RowStage {
public:
    RowRing out;
    void setup(Source g, const Geometry& geo, int depthScale, RowRing ring, int16_t* scratch) {
        g_ = g;
        geo_ = geo;
        depthScale_ = depthScale;
        out = ring;
        scratch_ = scratch;
    }

protected:
    void produce(int r) override {
        const bool sites = (r & 1) == 0 && r >= 2 && r <= geo_.H - 4;
        const int reach = sites ? 2 : 0;
        g_.upTo(r + reach);
        const int16_t* rows[5];
        window(g_.ring, r, reach / 2, rows);
        greenBalanceRow(rows, out[r], geo_.W, sites, depthScale_, scratch_);
    }

private:
    Source g_;
    Geometry geo_;
    int depthScale_ = 1;
    int16_t* scratch_ = nullptr;
};

// Type 1: G at the R and B sites by gradients; type 2: by directional estimates.
class GreenAtSitesByGradient : public RowStage {
public:
    RowRing out;
    void setup(Source bal, Source rb, Split* split, const Geometry& g, bool directional, RowRing ring, int16_t* scratch) {
        bal_ = bal;
        rb_ = rb;
        split_ = split;
        g_ = g;
        directional_ = directional;
        out = ring;
        scratch_ = scratch;
    }

protected:
    void produce(int r) override {
        const bool sites = r >= 2 && r <= g_.H - 3;
        const int reach = sites ? 2 : 0;
        bal_.upTo(r + reach);
        rb_.upTo(r + reach);
        const int16_t *x[5], *g[5];
        window((r & 1) == 0 ? split_->R : split_->B, r, reach / 2, x);
        window(bal_.ring, r, reach / 2, g);
        if (directional_)
            greenDirectionalRow(g, x, out[r], g_.W, r, sites, scratch_);
        else
            greenByGradientRow(x, g + 1, out[r], g_.W, r, sites, scratch_);
    }

private:
    Source bal_, rb_;
    Split* split_ = nullptr;
    Geometry g_;
    bool directional_ = false;
    int16_t* scratch_ = nullptr;
};

// Type 1: R and B by colour differences; G is the smoothed G.
class DifferenceMix : public ColourStage {
public:
    void setup(Source rb, Split* split, Source s, const Geometry& g, int16_t* scratch) {
        rb_ = rb;
        split_ = split;
        s_ = s;
        g_ = g;
        scratch_ = scratch;
    }

protected:
    void produce(int r) override {
        const bool sites = r >= 2 && r <= g_.H - 3;
        const int reach = sites ? 1 : 0;
        rb_.upTo(r + reach);
        s_.upTo(r + reach);
        const int16_t *rr[3], *bb[3], *ss[3];
        window(split_->R, r, reach, rr);
        window(split_->B, r, reach, bb);
        window(s_.ring, r, reach, ss);
        // A clamp alone is taken as the rows are written.
        const int limit = clampLimit();
        colourByDifferenceRow(rr, bb, ss, R[r], B[r], g_.W, r, sites, limit, scratch_);
        takeGreen(s_[r], r, g_.W, limit);
    }

private:
    Source rb_;
    Split* split_ = nullptr;
    Source s_;
    Geometry g_;
    int16_t* scratch_ = nullptr;
};

// Type 2, first pass: B at the R sites and R at the B sites. Its rings hold the colour it finds
// on each row (B on even rows, R on odd ones); the row's own colour stays in the split's rows.
class DiagonalPass : public RowStage {
public:
    RowRing R, B;
    void setup(Source rb, Split* split, Source s, const Geometry& g, RingPool& pool, int16_t* scratch) {
        rb_ = rb;
        split_ = split;
        s_ = s;
        g_ = g;
        R = pool.take();
        B = pool.take();
        scratch_ = scratch;
    }

protected:
    void produce(int r) override {
        const bool sites = r >= 2 && r <= g_.H - 3;
        const int reach = sites ? 2 : 0, near = reach / 2;
        rb_.upTo(r + reach);
        s_.upTo(r + near);
        const bool even = (r & 1) == 0;
        const RowRing& own = even ? split_->R : split_->B;
        const RowRing& other = even ? split_->B : split_->R;
        const int16_t *g[3], *o[5], *m[3];
        window(s_.ring, r, near, g);
        window(own, r, near, o);
        window(other, r, near, m);
        diagonalPassRow(g, o, m, even ? B[r] : R[r], g_.W, r, sites, scratch_);
    }

private:
    Source rb_;
    Split* split_ = nullptr;
    Source s_;
    Geometry g_;
    int16_t* scratch_ = nullptr;
};

// Type 2, second pass: R and B at the G sites; G is the smoothed G.
class OrthogonalMix : public ColourStage {
public:
    void setup(DiagonalPass* p, Split* split, Source s, const Geometry& g, int16_t* scratch) {
        p_ = p;
        split_ = split;
        s_ = s;
        g_ = g;
        scratch_ = scratch;
    }

protected:
    void produce(int r) override {
        const bool sites = r >= 2 && r <= g_.H - 3;
        const int reach = sites ? 2 : 0;
        p_->upTo(r + reach);
        s_.upTo(r + reach);
        // R: the split's on even rows, the first pass's on odd ones; B the other way round.
        const int16_t *rr[5], *bb[5], *gg[5];
        for (int k = 0; k < 5; ++k) {
            const int row = r + (k - 2) * (reach / 2);
            const bool evenRow = (row & 1) == 0;
            rr[k] = evenRow ? split_->R[row] : p_->R[row];
            bb[k] = evenRow ? p_->B[row] : split_->B[row];
        }
        window(s_.ring, r, reach / 2, gg);
        const int limit = clampLimit();
        orthogonalPassRow(rr, bb, gg, R[r], B[r], g_.W, r, sites, limit, scratch_);
        takeGreen(s_[r], r, g_.W, limit);
    }

private:
    DiagonalPass* p_ = nullptr;
    Split* split_ = nullptr;
    Source s_;
    Geometry g_;
    int16_t* scratch_ = nullptr;
};

// 2 x 2 binning of R, G, B and the luminance after an interpolation, recentred: the half-size
// image starts at (W'/4, H'/4) and 128 (no signal) surrounds it.
class Bin : public ColourStage {
public:
    RowRing L;
    void setup(ColourStage* in, Source lum, const Geometry& g, RingPool& pool) {
        in_ = in;
        lum_ = lum;
        g_ = g;
        take(pool);
        L = pool.take();
    }

protected:
    void produce(int r) override {
        const int W = g_.W, j = r - g_.y0();
        int16_t* outs[4] = {R[r], G[r], B[r], L[r]};
        for (int16_t* o : outs) std::fill(o, o + W, int16_t{128});
        if (j >= 0 && j < g_.hh()) {
            in_->upTo(2 * j + 1);
            lum_.upTo(2 * j + 1);
            const RowRing* ins[4] = {&in_->R, &in_->G, &in_->B, &lum_.ring};
            for (int k = 0; k < 4; ++k) binRow((*ins[k])[2 * j], (*ins[k])[2 * j + 1], outs[k] + g_.x0(), g_.hw());
        }
        finish(r);
    }

private:
    ColourStage* in_ = nullptr;
    Source lum_;
    Geometry g_;
};

// Cell binning (instead of an interpolation), recentred like the binning above.
class Cells : public RowStage {
public:
    RowRing R, G, B;
    void setup(Source bal, Source rb, Split* split, const Geometry& g, RingPool& pool) {
        bal_ = bal;
        rb_ = rb;
        split_ = split;
        g_ = g;
        R = pool.take();
        G = pool.take();
        B = pool.take();
    }

protected:
    void produce(int r) override {
        const int W = g_.W, j = r - g_.y0();
        int16_t* outs[3] = {R[r], G[r], B[r]};
        for (int16_t* o : outs) std::fill(o, o + W, int16_t{128});
        if (j >= 0 && j < g_.hh()) {
            bal_.upTo(2 * j + 1);
            rb_.upTo(2 * j + 1);
            const int x0 = g_.x0();
            binCellsRow(split_->R[2 * j], bal_[2 * j], bal_[2 * j + 1], split_->B[2 * j + 1], R[r] + x0, G[r] + x0,
                        B[r] + x0, g_.hw());
        }
    }

private:
    Source bal_, rb_;
    Split* split_ = nullptr;
    Geometry g_;
};

// After the cell binning: R and B as binned, G the smoothed G.
class CellsMix : public ColourStage {
public:
    void setup(Cells* c, Source s, const Geometry& g) {
        c_ = c;
        s_ = s;
        g_ = g;
    }

protected:
    void produce(int r) override {
        c_->upTo(r);
        s_.upTo(r);
        copyRow(c_->R[r], R[r], g_.W);
        copyRow(s_[r], G[r], g_.W);
        copyRow(c_->B[r], B[r], g_.W);
        finish(r);
    }

private:
    Cells* c_ = nullptr;
    Source s_;
    Geometry g_;
};

// Four-colour mosaic: the ratio rule along each sampled row, in place.
class FourRatio : public RowStage {
public:
    void setup(Split* s, const sdp_handle& h, const Geometry& g) {
        s_ = s;
        g_ = g;
        thrF_ = h.p.thrRatio1;
        thrK_ = h.p.thrRatio2;
    }

protected:
    void produce(int r) override {
        s_->upTo(r);
        if ((r & 1) == 0)
            fourColourRatioRow(s_->R[r], s_->G[r], g_.W, thrF_, thrK_);
        else
            fourColourRatioRow(s_->F[r], s_->B[r], g_.W, thrF_, thrK_);
    }

private:
    Split* s_ = nullptr;
    Geometry g_;
    int thrF_ = 32, thrK_ = 32;
};

// Four-colour mosaic: rows of the other parity take the mean of the rows above and below (in
// place), then the four-colour matrix and the gains give R, G and B.
class FourMix : public ColourStage {
public:
    void setup(FourRatio* ratio, Split* s, const sdp_handle& h, const Geometry& g, bool withGains) {
        ratio_ = ratio;
        s_ = s;
        g_ = g;
        a_ = h.p.fourMat;
        off_ = h.p.fourOffs;
        limit_ = h.depth == 12 ? 8192 : 2048;
        gains_.setup(h, withGains, false);
    }

protected:
    void produce(int r) override {
        const int W = g_.W, H = g_.H;
        ratio_->upTo(r + 1);
        auto mean = [W](const int16_t* u, const int16_t* d, int16_t* out) {
            for (int x = 0; x < W; ++x) out[x] = static_cast<int16_t>((u[x] + d[x]) / 2);
        };
        if ((r & 1) == 1 && r <= H - 5) {
            mean(s_->R[r - 1], s_->R[r + 1], s_->R[r]);
            mean(s_->G[r - 1], s_->G[r + 1], s_->G[r]);
        } else if ((r & 1) == 0 && r >= 2 && r <= H - 4) {
            mean(s_->F[r - 1], s_->F[r + 1], s_->F[r]);
            mean(s_->B[r - 1], s_->B[r + 1], s_->B[r]);
        }
        matrixFourColourRow(a_, off_, s_->R[r], s_->G[r], s_->F[r], s_->B[r], R[r], G[r], B[r], W, limit_);
        gains_.apply(R[r], G[r], B[r], W);
    }

private:
    FourRatio* ratio_ = nullptr;
    Split* s_ = nullptr;
    Geometry g_;
    const int* a_ = nullptr;
    const int* off_ = nullptr;
    int limit_ = 2048;
    Finish gains_;
};

// Four-colour luminance before smoothing: column pair means of each sampled row; the last
// column keeps the unpacked mosaic.
class FourLum : public RowStage {
public:
    RowRing out;
    void setup(FourRatio* ratio, Split* s, Unpack* u, const Geometry& g, RowRing ring) {
        ratio_ = ratio;
        s_ = s;
        u_ = u;
        g_ = g;
        out = ring;
    }

protected:
    void produce(int r) override {
        ratio_->upTo(r);
        u_->upTo(r);
        const bool even = (r & 1) == 0;
        fourColourLumRow(even ? s_->R[r] : s_->F[r], even ? s_->G[r] : s_->B[r], out[r], g_.W);
        out[r][g_.W - 1] = u_->out[r][g_.W - 1];
    }

private:
    FourRatio* ratio_ = nullptr;
    Split* s_ = nullptr;
    Unpack* u_ = nullptr;
    Geometry g_;
};

// Monochrome binning, recentred.
class MonoBin : public RowStage {
public:
    RowRing out;
    void setup(Source m, const Geometry& g, RowRing ring) {
        m_ = m;
        g_ = g;
        out = ring;
    }

protected:
    void produce(int r) override {
        const int j = r - g_.y0();
        std::fill(out[r], out[r] + g_.W, int16_t{128});
        if (j >= 0 && j < g_.hh()) {
            m_.upTo(2 * j + 1);
            binRow(m_[2 * j], m_[2 * j + 1], out[r] + g_.x0(), g_.hw());
        }
    }

private:
    Source m_;
    Geometry g_;
};

// ---- the whole development ----

enum class Chroma { None, LowPass, Smooth16 };

// Every stage a development may use, wired for the handle's colour kind, interpolation and
// binning. Lives on the stack of one development; the rows live in the handle's rings.
struct Chain {
    Geometry g;
    Unpack unpack, unpackBorder;
    Split split;
    NeighbourDefects greenDefects;
    RedBlueDefects rbDefects;
    GreenAtSites greenAtSites;
    GreenBalance balance;
    GreenAtSitesByGradient greenByGradient;
    Smooth smooth, monoSmooth;
    DefaultMix defaultMix;
    DifferenceMix differenceMix;
    DiagonalPass diagonal;
    OrthogonalMix orthogonal;
    Bin bin;
    Cells cells;
    CellsMix cellsMix;
    FourRatio fourRatio;
    FourMix fourMix;
    FourLum fourLum;
    NeighbourDefects monoDefects;
    MonoBin monoBin;
    Finish finish;

    RowStage* all[24] = {};
    int count = 0;
    // The demosaiced (and finished) colour rows and the luminance rows; the mono plane for
    // colour kind 3.
    ColourStage* colour = nullptr;
    Source lum;
    // Stages ahead of the binning, which run over rows of the unbinned planes.
    int frontCount = 0;

    // The rings and scratch rows of the thread developing with this chain.
    WorkRows rows;

    void use(RowStage* s) { all[count++] = s; }
    void build(const sdp_handle& h, const uint16_t* raw, bool withGains);
    void start(int firstPost, int firstFront) {
        for (int i = 0; i < count; ++i) all[i]->start(i < frontCount ? firstFront : firstPost, g.H - 1);
    }
};

void Chain::build(const sdp_handle& h, const uint16_t* raw, bool withGains) {
    RingPool pool(rows);
    unpack.setup(h, raw, g, pool.take());
    use(&unpack);
    const int kind = h.kind();
    const bool defects = hasDefects(h);
    if (kind == 3) {
        Source m{&unpack, unpack.out};
        if (defects) {
            monoDefects.setup(h, m, correctMonoRow);
            use(&monoDefects);
            m.stage = &monoDefects;
        }
        frontCount = count;
        if (h.binningType == 1) {
            monoBin.setup(m, g, pool.take());
            use(&monoBin);
            m = {&monoBin, monoBin.out};
        }
        if (h.p.lpf == 1) {
            const bool t12 = h.interpolateType == 1 || h.interpolateType == 2;
            monoSmooth.setup(m, m, t12 ? Smooth::Div141 : Smooth::Shift121, g, pool.take());
            use(&monoSmooth);
            lum = {&monoSmooth, monoSmooth.out};
        } else {
            lum = m;
        }
        return;
    }
    split.setup(&unpack, g, kind == 2, pool);
    use(&split);
    if (kind == 2) {
        fourRatio.setup(&split, h, g);
        use(&fourRatio);
        fourLum.setup(&fourRatio, &split, &unpack, g, pool.take());
        use(&fourLum);
        smooth.setup({&fourLum, fourLum.out}, {&fourLum, fourLum.out}, Smooth::Div16, g, pool.take());
        use(&smooth);
        fourMix.setup(&fourRatio, &split, h, g, withGains);
        fourMix.take(pool);
        use(&fourMix);
        frontCount = count;
        colour = &fourMix;
        lum = {&smooth, smooth.out};
        return;
    }
    Source green{&split, split.G}, redBlue{&split, split.R};
    if (defects) {
        greenDefects.setup(h, green, correctGreenRow);
        use(&greenDefects);
        green.stage = &greenDefects;
    }
    const Source unpacked{&unpack, unpack.out};
    finish.setup(h, withGains, true);
    const int scale = h.depth == 12 ? 4 : 1;
    const bool binCells = h.binningType == 2;
    if (!binCells && h.interpolateType != 1 && h.interpolateType != 2) {
        greenAtSites.setup(green, g, pool.take(), siteScratch(rows, g));
        use(&greenAtSites);
        const Source gb{&greenAtSites, greenAtSites.out};
        if (defects) {
            rbDefects.setup(h, &split, gb);
            use(&rbDefects);
            redBlue.stage = &rbDefects;
        }
        smooth.setup(gb, unpacked, Smooth::Shift121, g, pool.take());
        smooth.inputFrom(&greenAtSites);
        use(&smooth);
        defaultMix.setup(redBlue, &split, &smooth, g, {h.p.thrDark * scale, h.p.thrFlat * scale}, mixScratch(rows, g));
        defaultMix.take(pool);
        use(&defaultMix);
        colour = &defaultMix;
        lum = {&smooth, smooth.out};
    } else {
        if (defects) {
            rbDefects.setup(h, &split, Source{});
            use(&rbDefects);
            redBlue.stage = &rbDefects;
        }
        balance.setup(green, g, h.depth == 10 ? 4 : 1, pool.take(), siteScratch(rows, g));
        use(&balance);
        const Source bal{&balance, balance.out};
        // The luminance plane: G smoothed by 1 4 1 / 4 12 4 / 1 4 1 (outermost rows and columns
        // from the unpacked mosaic), or G itself.
        auto smoothGreen = [&](Source gIn, Source border) -> Source {
            if (h.p.lpf != 1) return gIn;
            smooth.setup(gIn, border, Smooth::Div141, g, pool.take());
            use(&smooth);
            return {&smooth, smooth.out};
        };
        if (binCells) {
            frontCount = count;
            cells.setup(bal, redBlue, &split, g, pool);
            use(&cells);
            unpackBorder.setup(h, raw, g, pool.take());
            use(&unpackBorder);
            const Source s = smoothGreen({&cells, cells.G}, {&unpackBorder, unpackBorder.out});
            cellsMix.setup(&cells, s, g);
            cellsMix.take(pool);
            use(&cellsMix);
            colour = &cellsMix;
            lum = s;
        } else {
            const bool directional = h.interpolateType == 2;
            greenByGradient.setup(bal, redBlue, &split, g, directional, pool.take(), siteScratch(rows, g));
            use(&greenByGradient);
            const Source s = smoothGreen({&greenByGradient, greenByGradient.out}, unpacked);
            if (directional) {
                diagonal.setup(redBlue, &split, s, g, pool, siteScratch(rows, g));
                use(&diagonal);
                orthogonal.setup(&diagonal, &split, s, g, siteScratch(rows, g));
                orthogonal.take(pool);
                use(&orthogonal);
                colour = &orthogonal;
            } else {
                differenceMix.setup(redBlue, &split, s, g, siteScratch(rows, g));
                differenceMix.take(pool);
                use(&differenceMix);
                colour = &differenceMix;
            }
            lum = s;
        }
    }
    if (h.binningType == 1) {
        frontCount = count;
        bin.setup(colour, lum, g, pool);
        use(&bin);
        colour->finishWith(nullptr, g.W);
        bin.finishWith(&finish, g.W);
        colour = &bin;
        lum = {&bin, bin.L};
    } else {
        colour->finishWith(&finish, g.W);
        if (!binCells) frontCount = count;
    }
}

// Prepares the handle for a development: defect classes, the planes and the defects by row.
int32_t prepareHandle(sdp_handle& h, Geometry& g) {
    if (const int32_t rc = buildDefectClasses(h); rc != 0) return rc;
    const Phase ph = phaseOf(h.p.filterPtn);
    if (!carvePlanes(h)) return kErrMemory;
    g.W = h.width + 2 * kBorder;
    g.H = h.height + 2 * kBorder;
    g.w = h.width;
    g.ht = h.height;
    g.ph = ph;
    if (h.kind() != 2) sortDefectsByRow(h, ph.l, ph.o);
    return 0;
}

// Prepares the handle for a development and lays out the chain on the handle's own rows.
int32_t prepare(sdp_handle& h, const uint16_t* raw, bool withGains, Chain& chain) {
    if (const int32_t rc = prepareHandle(h, chain.g); rc != 0) return rc;
    h.workRows(0, chain.rows);
    chain.build(h, raw, withGains);
    return 0;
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

// The rows of the back end: chroma-filtered colour, detail, and the developed output.
struct BackRows {
    int16_t *r, *g, *b, *d;
    uint16_t *outR, *outG, *outB, *outL;
    explicit BackRows(const WorkRows& w) {
        int16_t* p = w.rowStore;
        const std::ptrdiff_t s = w.ringStride;
        r = p;
        g = p + s;
        b = p + 2 * s;
        d = p + 3 * s;
        outR = reinterpret_cast<uint16_t*>(p + 4 * s);
        outG = reinterpret_cast<uint16_t*>(p + 5 * s);
        outB = reinterpret_cast<uint16_t*>(p + 6 * s);
        outL = reinterpret_cast<uint16_t*>(p + 7 * s);
    }
};

// The low-pass sums across of the last rows of one plane (the vector forms): each row is
// filtered across once for the three output rows that read it.
class RowSums {
public:
    static constexpr int kSlots = 4;
    // Ints of `store` the sums of a plane of `width` take.
    static int storeInts(int width) { return 2 * kSlots * slotInts(width); }
    void setup(int32_t* store, int width, int x0, int x1) {
        for (int k = 0; k < kSlots; ++k) {
            even_[k] = store + 2 * k * slotInts(width);
            odd_[k] = even_[k] + slotInts(width);
            row_[k] = -1;
        }
        x0_ = x0;
        x1_ = x1;
    }
    // The sums of rows y - 1, y and y + 1 of `plane`.
    void rows(const RowRing& plane, int y, const int32_t* (&even)[3], const int32_t* (&odd)[3]) {
        for (int k = 0; k < 3; ++k) {
            const int r = y - 1 + k, slot = r & (kSlots - 1);
            if (row_[slot] != r) {
                lowPassAcrossVector(plane[r], x0_, x1_, even_[slot], odd_[slot]);
                row_[slot] = r;
            }
            even[k] = even_[slot];
            odd[k] = odd_[slot];
        }
    }

private:
    static int slotInts(int width) { return (width + 1) / 2 + kLowPassSlack; }
    int32_t* even_[kSlots] = {};
    int32_t* odd_[kSlots] = {};
    int row_[kSlots] = {-1, -1, -1, -1};
    int x0_ = 0, x1_ = -1;
};

// What every band of one frame development shares.
struct Development {
    const uint16_t* raw = nullptr;
    Geometry g;
    ColourSetup cs;
    int outW = 0, outH = 0;
    int x0 = 0, y0 = 0;
    bool binned = false;
    // The stages correct defects in place from rows they corrected before: a band starts
    // where the defects leave rows alone (see bandStart).
    bool defectsInPlace = false;
    DevelopedRows* sink = nullptr;
};

// Rows of no defect in a row that let the in-place corrections start afresh: the red and blue
// correction reads its own colour two rows up and the G rows scaled three rows further.
constexpr int kDefectFreeRows = 8;
// The rows a development of a rectangle below the top of the frame takes ahead of its first
// one, so that every stage reaching back has what it reads; a later band of a binned
// development or of one whose defects are corrected in place starts as far ahead of its first
// row.
constexpr int kLeadRows = 16;
// The lead of the other later bands: the deepest chain (interpolation type 2 with its low-pass
// filter) pulls rows eight back in all, so a band started this far ahead gives the rows of one
// pass, with less work for each band and each half a thread takes over than the longer lead.
constexpr int kBandLeadRows = 10;
int leadOf(const Development& d) { return d.defectsInPlace || d.binned ? kLeadRows : kBandLeadRows; }

// The first row of the stages ahead of the binning (in unbinned rows) for binned rows from
// firstPost on.
int frontStartOf(const Geometry& g, int firstPost, bool binned) {
    return binned ? std::max(0, 2 * (firstPost - g.y0()) - 16) : firstPost;
}

// First row of the stages ahead of and after the binning for the band from output row j0 on.
// The first band starts as a development of the whole rectangle does. A later band starts its
// lead (leadOf) earlier; with defects, further up, at the last rows ahead that have no defect,
// where the in-place corrections read nothing they changed, so that its rows come out as in
// one pass over the rectangle.
void bandStart(const sdp_handle& h, const Development& d, int j0, int& firstPost, int& firstFront) {
    const Geometry& g = d.g;
    const int whole = std::max(0, d.y0 - kLeadRows);
    const int wholeFront = frontStartOf(g, whole, d.binned);
    firstPost = j0 == 0 ? whole : std::max(whole, d.y0 + j0 - leadOf(d));
    firstFront = frontStartOf(g, firstPost, d.binned);
    if (j0 == 0 || !d.defectsInPlace) return;
    const std::vector<int32_t>& start = h.defectRowStart;
    const int rows = static_cast<int>(start.size()) - 1;
    auto clean = [&](int r) { return r < 0 || r >= rows || start[r] == start[r + 1]; };
    int r = firstFront;
    for (; r >= wholeFront; --r) {
        int k = 0;
        while (k < kDefectFreeRows && clean(r + k)) ++k;
        if (k == kDefectFreeRows) break;
    }
    firstFront = std::max(r, wholeFront);
    if (!d.binned) {
        firstPost = firstFront;
    } else {
        // The binned rows start where the rows ahead of the binning they need begin there.
        firstPost = std::min(firstPost, std::max(whole, g.y0() + (firstFront + 16) / 2));
        firstFront = std::min(firstFront, frontStartOf(g, firstPost, true));
    }
}

// Rows a band may develop ahead of its first one beyond its lead before it is not worth
// its own band (it then joins the band above).
constexpr int kMaxExtraLead = 48;
// The fewest rows each half of a band keeps when another thread takes its lower half (twice as
// many where a band takes the longer lead), and the most halves taken in one development.
constexpr int kMinSplitRows = 16;
constexpr int kMostSplits = 4 * kMaxBandThreads;
std::atomic<int> minSplitRowsSetting{0};
std::atomic<long> bandsSplit{0};

// Whether a band may start at output row j0: it would not start too far up (see bandStart).
bool bandMayStartAt(const sdp_handle& h, const Development& d, int j0) {
    int post = 0, front = 0;
    bandStart(h, d, j0, post, front);
    return d.y0 + j0 - leadOf(d) - post <= kMaxExtraLead;
}

// The first output rows of the bands of a development in `bands` bands of equal height,
// less those at which a band may not start.
std::vector<int> bandRows(const sdp_handle& h, const Development& d, int bands) {
    std::vector<int> first{0};
    const int height = (d.outH + bands - 1) / bands;
    for (int j0 = height; j0 < d.outH; j0 += height)
        if (bandMayStartAt(h, d, j0)) first.push_back(j0);
    return first;
}

// The output rows of a band under way: the next one its thread takes and the one it stops
// before, in one word, so that a thread done with its own band can take the lower half of what
// is left of another's.
class BandSpan {
public:
    void set(int next, int end) { word_.store(pack(next, end), std::memory_order_relaxed); }
    // Whether the band's thread has begun: a band not begun is left to be taken whole.
    bool begun() const { return begun_.load(std::memory_order_relaxed); }
    void begin() { begun_.store(true, std::memory_order_relaxed); }
    int next() const { return static_cast<int>(word_.load(std::memory_order_relaxed) >> 32); }
    int left() const {
        const uint64_t w = word_.load(std::memory_order_relaxed);
        return static_cast<int>(static_cast<uint32_t>(w)) - static_cast<int>(w >> 32);
    }
    // The band's own thread takes its next row; false once the band is done.
    bool take(int& j) {
        uint64_t w = word_.load(std::memory_order_relaxed);
        for (;;) {
            const int next = static_cast<int>(w >> 32), end = static_cast<int>(static_cast<uint32_t>(w));
            if (next >= end) return false;
            if (word_.compare_exchange_weak(w, pack(next + 1, end), std::memory_order_relaxed)) {
                j = next;
                return true;
            }
        }
    }
    // Another thread takes rows j0 .. j1 - 1, the lower half of what is left, when each half
    // keeps at least `least` rows and a band may start at the middle (`startsAt`).
    template <typename StartsAt>
    bool split(int least, StartsAt startsAt, int& j0, int& j1) {
        uint64_t w = word_.load(std::memory_order_relaxed);
        int checked = -1;  // a middle found to be a band start, kept while it still fits
        for (;;) {
            const int next = static_cast<int>(w >> 32), end = static_cast<int>(static_cast<uint32_t>(w));
            if (end - next < 2 * least) return false;
            int middle = next + (end - next) / 2;
            if (checked >= next + least && checked <= end - least)
                middle = checked;
            else if (!startsAt(middle))
                return false;
            checked = middle;
            if (word_.compare_exchange_weak(w, pack(next, middle), std::memory_order_relaxed)) {
                j0 = middle;
                j1 = end;
                return true;
            }
        }
    }

private:
    static uint64_t pack(int next, int end) {
        return static_cast<uint64_t>(static_cast<uint32_t>(next)) << 32 | static_cast<uint32_t>(end);
    }
    std::atomic<uint64_t> word_{0};
    std::atomic<bool> begun_{false};
};

// Develops the output rows of `span` with the rows of `w`, from its next row on, as long as
// the span gives rows.
void developBand(sdp_handle& h, const Development& d, const WorkRows& w, BandSpan& span) {
    span.begin();
    const int j0 = span.next();
    Chain chain;
    chain.g = d.g;
    chain.rows = w;
    chain.build(h, d.raw, true);
    int firstPost = 0, firstFront = 0;
    bandStart(h, d, j0, firstPost, firstFront);
    chain.start(firstPost, firstFront);
    // A band that starts further up takes the rows ahead of its first one in the order the
    // rows of a whole development are taken: the corrections in place work in rings of rows
    // that a stage far ahead of the others would overwrite.
    for (int y = firstPost + leadOf(d); y < d.y0 + j0; ++y) {
        chain.lum.upTo(y + 1);
        if (chain.colour) chain.colour->upTo(y + 1);
    }

    const Geometry& g = chain.g;
    const ColourSetup& cs = d.cs;
    DevelopedRows& sink = *d.sink;
    const int kind = h.kind();
    const int x0 = d.x0, y0 = d.y0, outW = d.outW;
    Chroma chroma = Chroma::None;
    bool detail = false;
    if (kind == 2 || (kind == 1 && h.interpolateType != 1 && h.interpolateType != 2)) {
        const bool byCells = h.code == 3 || h.code == 4;
        if (h.hLpfSw & 2) chroma = byCells ? Chroma::Smooth16 : Chroma::LowPass;
        detail = (h.hLpfSw & 1) != 0;
    }
    const Enhancement e = enhancementOf(h);
    BackRows rows(w);
    int32_t* sums = backScratch(w, g);
    uint16_t* scratch = reinterpret_cast<uint16_t*>(sums + g.W);
    const int x1 = x0 + outW - 1;
    // Filters reach five columns left and right; they cover columns 5 .. W' - 6.
    const int fx0 = std::max(x0, 5), fx1 = std::min(x1, g.W - 6);
    const bool byCells = h.code == 3 || h.code == 4;
    // Where the filters reach every output column, the detail and the enhancements take one pass.
    const bool fullReach = fx0 == x0 && fx1 == x1 && g.W >= 11;
    const bool fusedDetail = detail && !byCells && fullReach;
    int16_t* ydata = h.fourth.samples;
    const bool straightToDib = kind != 3 && colourWritesDib(cs);
    // The vector forms filter each row across once (the colour planes for the low-pass, the
    // luminance for the detail).
    const bool byRows = vectorRowsAvailable();
    RowSums planeSums[3], lumSums;
    // The colour rows of a primary mosaic held to the working limit by the matrix take the
    // low-pass in sixteen-bit lanes (the row sums then go unused).
    const bool heldPlanes = byRows && kind == 1 && chain.finish.holdsLevels() && chain.finish.limit <= kHeldLimit;
    int16_t* heldScratch = reinterpret_cast<int16_t*>(lowPassScratch(w, g));
    static_assert(kSmallColourLevel == kSmallLimit, "the colour kernel finds the rows the low-pass takes");
    // Whether row r of colour plane k lies in 0 .. kSmallLimit (each row looked at once), where
    // the held rows' low-pass takes its shorter form.
    int smallRow[3][kRingRows];
    bool isSmall[3][kRingRows] = {};
    for (auto& rowsOfPlane : smallRow) std::fill(std::begin(rowsOfPlane), std::end(rowsOfPlane), -1);
    auto smallPlaneRow = [&](int k, const RowRing& P, int r) {
        const int slot = r & (kRingRows - 1);
        if (smallRow[k][slot] != r) {
            smallRow[k][slot] = r;
            isSmall[k][slot] = chain.colour->knownSmall(k, r) || rowWithinVector(P[r], g.W, 0, kSmallLimit);
        }
        return isSmall[k][slot];
    };
    if (byRows) {
        int32_t* store = lowPassScratch(w, g);
        const int ints = RowSums::storeInts(g.W);
        for (int k = 0; k < 3; ++k) planeSums[k].setup(store + k * ints, g.W, fx0, fx1);
        lumSums.setup(store + 3 * ints, g.W, x0, x1);
    }
    const Smooth* lumSmooth = chain.lum.stage == &chain.smooth ? &chain.smooth : nullptr;
    // The smoothing's small rows hold columns 1 .. W' - 2: the luminance's low-pass reads x0 - 5 ..
    // x1 + 5 of them. Its row (indexed by plane column, read five columns either side) lies in the
    // row of the red output levels, which the colour stage writes only after the detail is taken.
    // `sums` (W' values of 32 bits) must hold the low-pass scratch.
    const bool lowPassReach = x0 - 5 >= 1 && x1 + 5 <= g.W - 2 && lowPassScratchValues(x0, x1) <= 2 * g.W;
    // Its scratch is that of the portable filters (`sums`), which keeps nothing from row to row.
    int16_t* lumLowPass = reinterpret_cast<int16_t*>(rows.outR) + 8 - x0;
    for (int j = j0; span.take(j);) {
        const int y = y0 + j;
        const bool inner = y >= 1 && y <= g.H - 2;
        chain.lum.upTo(y + 1);
        int16_t* d = rows.d - x0;  // indexed by plane column
        const Source& L = chain.lum;
        const bool smallLum = fusedDetail && inner && byRows && lumSmooth && lumSmooth->smallOutput(y - 1) &&
                              lumSmooth->smallOutput(y) && lumSmooth->smallOutput(y + 1);
        if (smallLum && lowPassReach) {
            // The smoothed luminance of levels within 0 .. kSmallLimit at every column the
            // low-pass reads: its low-pass in sixteen-bit lanes, then the detail from it.
            lowPassSmallVector(L[y - 1], L[y], L[y + 1], lumLowPass, x0, x1, reinterpret_cast<int16_t*>(sums));
            detailFromLowPassedVector(lumLowPass, L[y - 1], L[y], L[y + 1], d, x0, x1, e);
        } else if (fusedDetail && inner && byRows) {
            const int32_t *even[3], *odd[3];
            lumSums.rows(L.ring, y, even, odd);
            // The smoothed luminance of levels within 0 .. kSmallLimit takes the detail's
            // sixteen-bit vertical part (its columns x0 .. x1 lie inside the smoothing's).
            if (smallLum)
                detailFromLowPassSmallVector(even, odd, L[y - 1], L[y], L[y + 1], d, x0, x1, e);
            else
                detailFromLowPassVector(even, odd, L[y - 1], L[y], L[y + 1], d, x0, x1, e);
        } else if (fusedDetail && inner) {
            chromaDetailWithEnhancementRow(L[y - 1], L[y], L[y + 1], d, x0, x1, e, sums);
        } else if (!detail && inner && byRows && fullReach) {
            enhancementRowVector(L[y - 1], L[y], L[y + 1], d, x0, x1, e);
        } else {
            std::fill(d + x0, d + x1 + 1, int16_t{0});
            if (detail && inner) {
                if (byCells)
                    detail121Div16Row(L[y - 1], L[y], L[y + 1], d, fx0, fx1);
                else
                    chromaDetailRow(L[y - 1], L[y], L[y + 1], d, fx0, fx1, sums);
            }
            addEnhancementRow(inner ? L[y - 1] : nullptr, L[y], inner ? L[y + 1] : nullptr, d, x0, x1, g.W, e);
        }
        uint16_t* lumOut;
        if (kind == 3) {
            uint16_t* toned = reinterpret_cast<uint16_t*>(ydata + static_cast<std::ptrdiff_t>(j) * outW);
            monoRow(cs, L[y] + x0, d + x0, toned, rows.outL, outW);
            sink.row(j, rows.outL, rows.outL, rows.outL, rows.outL, outW);
            continue;
        }
        ColourStage& c = *chain.colour;
        c.upTo(y + 1);
        const int16_t* src[3] = {c.R[y] + x0, c.G[y] + x0, c.B[y] + x0};
        if (chroma != Chroma::None && inner) {
            const RowRing* planes[3] = {&c.R, &c.G, &c.B};
            int16_t* filtered[3] = {rows.r, rows.g, rows.b};
            for (int k = 0; k < 3; ++k) {
                const RowRing& P = *planes[k];
                int16_t* f = filtered[k] - x0;
                // Columns the filter does not reach keep the row as it is.
                if (fx0 > x0) std::memcpy(f + x0, P[y] + x0, sizeof(int16_t) * (fx0 - x0));
                if (fx1 < x1) std::memcpy(f + fx1 + 1, P[y] + fx1 + 1, sizeof(int16_t) * (x1 - fx1));
                if (chroma == Chroma::Smooth16)
                    smooth121Div16Row(P[y - 1], P[y], P[y + 1], f, fx0, fx1);
                else if (heldPlanes && fx0 <= fx1 && smallPlaneRow(k, P, y - 1) && smallPlaneRow(k, P, y) &&
                         smallPlaneRow(k, P, y + 1))
                    lowPassSmallVector(P[y - 1], P[y], P[y + 1], f, fx0, fx1, heldScratch);
                else if (heldPlanes && fx0 <= fx1)
                    lowPassHeldVector(P[y - 1], P[y], P[y + 1], f, fx0, fx1, heldScratch);
                else if (byRows && fx0 <= fx1) {
                    const int32_t *even[3], *odd[3];
                    planeSums[k].rows(P, y, even, odd);
                    lowPassDownVector(even, odd, f, fx0, fx1);
                } else
                    chromaLowPassRow(P[y - 1], P[y], P[y + 1], f, fx0, fx1, sums);
                src[k] = filtered[k];
            }
        }
        lumOut = reinterpret_cast<uint16_t*>(ydata + static_cast<std::ptrdiff_t>(j) * outW);
        if (uint8_t* dib = straightToDib ? sink.dibBytes(j) : nullptr) {
            colourDibRow(cs, src[0], src[1], src[2], d + x0, dib, lumOut, outW);
            sink.dibRowWritten(j, outW);
            continue;
        }
        colourRow(cs, src[0], src[1], src[2], d + x0, rows.outR, rows.outG, rows.outB, lumOut, outW, scratch);
        sink.row(j, rows.outR, rows.outG, rows.outB, lumOut, outW);
    }
}

}  // namespace

namespace {
std::atomic<int> bandRowsSetting{0};

// TORMAVEX_BAND_ROWS as a positive count, or 0.
int bandRowsFromEnvironment() {
    const char* text = std::getenv("TORMAVEX_BAND_ROWS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return *end == '\0' && v >= 1 && v <= (1 << 20) ? static_cast<int>(v) : 0;
}
}  // namespace

void setBandRows(int rows) { bandRowsSetting.store(rows); }
void setMinSplitRows(int rows) { minSplitRowsSetting.store(rows); }
long bandsSplitSoFar() { return bandsSplit.load(); }

// The rows of every band as set by a test or TORMAVEX_BAND_ROWS, or 0.
int setRowsOfBands() {
    const int rows = bandRowsSetting.load();
    return rows != 0 ? std::max(rows, 0) : bandRowsFromEnvironment();
}

int bandCount(int outH, int threads) {
    if (threads <= 1 || outH <= 1) return 1;
    int rows = setRowsOfBands();
    // One band a thread, none so short that its lead rows cost much.
    if (rows <= 0) rows = std::max(kMinBandRows, (outH + threads - 1) / threads);
    return std::max(1, (outH + rows - 1) / rows);
}

int32_t developRows(sdp_handle& h, const uint16_t* raw, int outW, int outH, DevelopedRows& sink) {
    if (h.kind() == 3) h.p.filterPtn = 1;
    Development d;
    if (const int32_t rc = prepareHandle(h, d.g); rc != 0) return rc;
    prepareToneTable(h);
    prepareColour(h, d.cs);
    const Geometry& g = d.g;
    const int kind = h.kind();
    const bool binning = h.binningType == 1 || h.binningType == 2;
    d.x0 = h.rectX + kBorder - g.ph.l;
    d.y0 = h.rectY + kBorder - g.ph.o;
    if (binning) {
        d.x0 = (d.x0 >> 1) + g.W / 4;
        d.y0 = (d.y0 >> 1) + g.H / 4;
    }
    d.binned = (kind == 1 && binning) || (kind == 3 && h.binningType == 1);
    d.defectsInPlace = kind != 2 && hasDefects(h);
    d.raw = raw;
    d.outW = outW;
    d.outH = outH;
    d.sink = &sink;

    WorkerPool& pool = WorkerPool::instance();
    const int threads = sink.rowsFromAnyThread() ? pool.threads() : 1;
    const std::vector<int> first = bandRows(h, d, bandCount(outH, threads));
    const int bands = static_cast<int>(first.size());
    // The rows of every thread that takes part; a thread whose rows cannot be had stays out.
    WorkRows rows[kMaxBandThreads];
    int participants = 0;
    while (participants < std::min({threads, bands, kMaxBandThreads}) && h.workRows(participants, rows[participants]))
        ++participants;
    if (participants == 0) return kErrMemory;
    if (participants == 1) {
        BandSpan whole;
        whole.set(0, outH);
        developBand(h, d, rows[0], whole);
    } else {
        // The bands, and the lower halves threads done with theirs take of the others' (a band
        // started there develops the rows one development of the whole rectangle gives).
        std::vector<BandSpan> spans(static_cast<std::size_t>(bands + kMostSplits));
        for (int b = 0; b < bands; ++b)
            spans[static_cast<std::size_t>(b)].set(first[static_cast<std::size_t>(b)],
                                                   b + 1 < bands ? first[static_cast<std::size_t>(b) + 1] : outH);
        // Bands of rows set by a test keep their rows; else a thread done with its band takes
        // the lower half of the band with the most rows left, as long as that is worth a band.
        const bool splits = setRowsOfBands() == 0;
        const int least = minSplitRowsSetting.load() > 0   ? minSplitRowsSetting.load()
                          : leadOf(d) == kBandLeadRows ? kMinSplitRows
                                                       : 2 * kMinSplitRows;
        std::atomic<int> used{bands};
        auto startsAt = [&](int j0) { return bandMayStartAt(h, d, j0); };
        pool.run(bands, participants, [&](int band, int participant) {
            developBand(h, d, rows[participant], spans[static_cast<std::size_t>(band)]);
            // Bands begun by their threads, the most rows left first; a band not begun is left
            // for the pool to hand out whole.
            std::vector<std::pair<int, int>> begun;  // rows left, span
            while (splits) {
                begun.clear();
                const int count = std::min(used.load(), bands + kMostSplits);
                for (int k = 0; k < count; ++k) {
                    const BandSpan& span = spans[static_cast<std::size_t>(k)];
                    if (span.begun() && span.left() >= 2 * least) begun.emplace_back(span.left(), k);
                }
                std::sort(begun.begin(), begun.end(), std::greater<>());
                int j0 = 0, j1 = 0;
                bool taken = false;
                for (const auto& [left, k] : begun)
                    if ((taken = spans[static_cast<std::size_t>(k)].split(least, startsAt, j0, j1))) break;
                if (!taken) break;
                const int slot = used.fetch_add(1);
                if (slot >= bands + kMostSplits) {
                    // No span left to hold the half: this thread develops it as it stands, split no
                    // further (the band's rows were taken from its owner already).
                    BandSpan last;
                    last.set(j0, j1);
                    developBand(h, d, rows[participant], last);
                    break;
                }
                bandsSplit.fetch_add(1, std::memory_order_relaxed);
                spans[static_cast<std::size_t>(slot)].set(j0, j1);
                developBand(h, d, rows[participant], spans[static_cast<std::size_t>(slot)]);
            }
        });
    }
    h.fourth.width = outW;
    h.fourth.height = outH;
    return 0;
}

int32_t developPlanes(sdp_handle& h, const uint16_t* raw, Phase& phase) {
    Chain chain;
    if (const int32_t rc = prepare(h, raw, false, chain); rc != 0) return rc;
    phase = chain.g.ph;
    const Geometry& g = chain.g;
    chain.start(0, 0);
    for (int y = 0; y < g.H; ++y) {
        chain.lum.upTo(y);
        copyRow(chain.lum[y], h.lum.row(y), g.W);
        if (!chain.colour) continue;
        chain.colour->upTo(y);
        copyRow(chain.colour->R[y], h.R.row(y), g.W);
        copyRow(chain.colour->G[y], h.G.row(y), g.W);
        copyRow(chain.colour->B[y], h.B.row(y), g.W);
    }
    return 0;
}

}  // namespace develix
