// The vector forms of the neighbourhood filters (FiltersVector.h), written once and compiled
// for every instruction set Highway builds them for; the best one the processor has is taken
// at run time. A column a 32-bit lane: the 3 x 3 smoothings read their nine samples widened,
// the low-pass and the detail read the vertical sums a + 2 b + c from a row of them made first.
#include "develix/src/FiltersVector.h"

#include <type_traits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "develix/src/VectorFilters.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "develix/src/Hot.h"
#include "develix/src/VectorOps-inl.h"

HWY_BEFORE_NAMESPACE();
namespace develix {
namespace HWY_NAMESPACE {
#if HWY_TARGET == HWY_SCALAR

void ChromaLowPassRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                       int32_t* sums) {
    chromaLowPassRowPortable(a, b, c, out, x0, x1, sums);
}
void ChromaDetailRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                      int32_t* sums) {
    chromaDetailRowPortable(a, b, c, out, x0, x1, sums);
}
void ChromaDetailWithEnhancementRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                                     int x1, const Enhancement& e, int32_t* sums) {
    chromaDetailWithEnhancementRowPortable(a, b, c, out, x0, x1, e, sums);
}
void AddEnhancementRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int width,
                        const Enhancement& e) {
    addEnhancementRowPortable(a, b, c, out, x0, x1, width, e);
}
void Smooth121ShiftRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    smooth121ShiftRowPortable(a, b, c, out, x0, x1);
}
void Smooth121Div16RowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    smooth121Div16RowPortable(a, b, c, out, x0, x1);
}
void Smooth141Div32RowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    smooth141Div32RowPortable(a, b, c, out, x0, x1);
}
void Detail121Div16RowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    detail121Div16RowPortable(a, b, c, out, x0, x1);
}

// The low-pass by rows, one column at a time.
namespace {
int32_t sumsAt(const int32_t* const even[3], const int32_t* const odd[3], int x0, int x, int k) {
    const int32_t* const* half = (x - x0) % 2 == 0 ? even : odd;
    return half[k][(x - x0) / 2];
}
int16_t lowPassAt(const int32_t* const even[3], const int32_t* const odd[3], int x0, int x) {
    return static_cast<int16_t>((sumsAt(even, odd, x0, x, 0) + 2 * sumsAt(even, odd, x0, x, 1) + sumsAt(even, odd, x0, x, 2)) >> 8);
}
int core(int t, int c) { return t >= c ? t - c : (t <= -c ? t + c : 0); }
}  // namespace

void LowPassAcrossV(const int16_t* row, int x0, int x1, int32_t* even, int32_t* odd) {
    for (int x = x0; x <= x1; ++x) {
        int32_t* half = (x - x0) % 2 == 0 ? even : odd;
        half[(x - x0) / 2] = 4 * (row[x - 5] + row[x + 5]) - 7 * (row[x - 3] + row[x + 3]) + 20 * (row[x - 1] + row[x + 1]) +
                             30 * row[x];
    }
}
void LowPassDownV(const int32_t* const even[3], const int32_t* const odd[3], int16_t* out, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) out[x] = lowPassAt(even, odd, x0, x);
}
void Smooth121ShiftSmallV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    smooth121ShiftRowPortable(a, b, c, out, x0, x1);
}

bool RowWithinV(const int16_t* p, int n, int lo, int hi) {
    for (int x = 0; x < n; ++x)
        if (p[x] < lo || p[x] > hi) return false;
    return true;
}
void LowPassHeldV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int16_t*) {
    auto v = [&](int x) { return a[x] + 2 * b[x] + c[x]; };
    for (int x = x0; x <= x1; ++x)
        out[x] = static_cast<int16_t>((4 * (v(x - 5) + v(x + 5)) - 7 * (v(x - 3) + v(x + 3)) + 20 * (v(x - 1) + v(x + 1)) +
                                       30 * v(x)) >> 8);
}
void LowPassSmallV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int16_t* scratch) {
    LowPassHeldV(a, b, c, out, x0, x1, scratch);
}
void EnhancementRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                     const Enhancement& e) {
    for (int x = x0; x <= x1; ++x) out[x] = 0;
    addEnhancementRowPortable(a, b, c, out, x0, x1, x1 + 6, e);
}
void DetailFromLowPassV(const int32_t* const even[3], const int32_t* const odd[3], const int16_t* a, const int16_t* b,
                        const int16_t* c, int16_t* out, int x0, int x1, const Enhancement& e, bool) {
    const int* k = e.type == 0 ? Taps<0>::k : e.type == 1 ? Taps<1>::k : e.type == 2 ? Taps<2>::k : Taps<3>::k;
    for (int x = x0; x <= x1; ++x) {
        int taps = k[0] * b[x];
        for (int j = 1; j <= 5; ++j) taps += k[j] * (b[x - j] + b[x + j]);
        int16_t v = static_cast<int16_t>(b[x] - lowPassAt(even, odd, x0, x));
        v = static_cast<int16_t>(v + core(e.gainH * taps / 16384, e.coringH));
        out[x] = static_cast<int16_t>(v + core(e.gainV * (2 * b[x] - a[x] - c[x]) / 256, e.coringV));
    }
}

void DetailFromLowPassedV(const int16_t* lp, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                          int x1, const Enhancement& e) {
    const int* k = e.type == 0 ? Taps<0>::k : e.type == 1 ? Taps<1>::k : e.type == 2 ? Taps<2>::k : Taps<3>::k;
    for (int x = x0; x <= x1; ++x) {
        int taps = k[0] * b[x];
        for (int j = 1; j <= 5; ++j) taps += k[j] * (b[x - j] + b[x + j]);
        int16_t v = static_cast<int16_t>(b[x] - lp[x]);
        v = static_cast<int16_t>(v + core(e.gainH * taps / 16384, e.coringH));
        out[x] = static_cast<int16_t>(v + core(e.gainV * (2 * b[x] - a[x] - c[x]) / 256, e.coringV));
    }
}

#else

namespace {

// a + 2 b + c of columns lo .. hi into sums[lo .. hi].
void verticalSums(const int16_t* a, const int16_t* b, const int16_t* c, int32_t* sums, int lo, int hi) {
    const Wide d;
    const int n = static_cast<int>(hn::Lanes(d));
    int x = lo;
    for (; x + n - 1 <= hi; x += n) {
        const auto vb = loadWide(d, b + x);
        hn::StoreU(hn::Add(hn::Add(loadWide(d, a + x), loadWide(d, c + x)), hn::Add(vb, vb)), d, sums + x);
    }
    for (; x <= hi; ++x) sums[x] = a[x] + 2 * b[x] + c[x];
}

// The horizontal low-pass 4 0 -7 0 20 30 20 0 -7 0 4 of the vertical sums, shifted right by 8.
template <class D>
HWY_INLINE hn::Vec<D> lowPass(D d, const int32_t* sums, int x) {
    const auto p5 = hn::Add(hn::LoadU(d, sums + x - 5), hn::LoadU(d, sums + x + 5));
    const auto p3 = hn::Add(hn::LoadU(d, sums + x - 3), hn::LoadU(d, sums + x + 3));
    const auto p1 = hn::Add(hn::LoadU(d, sums + x - 1), hn::LoadU(d, sums + x + 1));
    const auto s = hn::Add(hn::Add(hn::ShiftLeft<2>(p5), hn::Mul(p3, hn::Set(d, -7))),
                           hn::Add(hn::Mul(p1, hn::Set(d, 20)), hn::Mul(hn::LoadU(d, sums + x), hn::Set(d, 30))));
    return hn::ShiftRight<8>(s);
}

// The sum of the 3 x 3 neighbourhood weighted by (1 K 1) across and (1 K 1) down, centre
// weight `centre` (1 2 1 / 2 4 2 / 1 2 1: side 2, centre 4; 1 4 1 / 4 12 4 / 1 4 1: 4, 12).
template <int Side, int Centre, class D>
HWY_INLINE hn::Vec<D> weighted3x3(D d, const int16_t* a, const int16_t* b, const int16_t* c, int x) {
    auto row = [&](const int16_t* r, int mid) {
        const auto m = hn::Mul(loadWide(d, r + x), hn::Set(d, mid));
        return hn::Add(hn::Add(loadWide(d, r + x - 1), loadWide(d, r + x + 1)), m);
    };
    const auto edges = hn::Add(row(a, Side), row(c, Side));
    const auto middle = hn::Add(hn::Mul(hn::Add(loadWide(d, b + x - 1), loadWide(d, b + x + 1)), hn::Set(d, Side)),
                                hn::Mul(loadWide(d, b + x), hn::Set(d, Centre)));
    return hn::Add(edges, middle);
}

template <int Type, int K, class D>
HWY_INLINE hn::Vec<D> tapPair(D d, const int16_t* b, int x) {
    if constexpr (Taps<Type>::k[K] == 0) {
        return hn::Zero(d);
    } else {
        return hn::Mul(hn::Add(loadWide(d, b + x - K), loadWide(d, b + x + K)), hn::Set(d, Taps<Type>::k[K]));
    }
}

// The horizontal enhancement taps of row b at x (type 3: none).
template <int Type, class D>
HWY_INLINE hn::Vec<D> horizontalTaps(D d, const int16_t* b, int x) {
    if constexpr (Type == 3) {
        return hn::Zero(d);
    } else {
        const auto centre = hn::Mul(loadWide(d, b + x), hn::Set(d, Taps<Type>::k[0]));
        return hn::Add(hn::Add(hn::Add(centre, tapPair<Type, 1>(d, b, x)), hn::Add(tapPair<Type, 2>(d, b, x), tapPair<Type, 3>(d, b, x))),
                       hn::Add(tapPair<Type, 4>(d, b, x), tapPair<Type, 5>(d, b, x)));
    }
}

template <class D>
HWY_INLINE hn::Vec<D> verticalEnhancement(D d, const int16_t* a, const int16_t* b, const int16_t* c, int x, int gain,
                                          int coring) {
    const auto vb = loadWide(d, b + x);
    const auto second = hn::Sub(hn::Add(vb, vb), hn::Add(loadWide(d, a + x), loadWide(d, c + x)));
    return cored(divPow2<8>(hn::Mul(hn::Set(d, gain), second)), hn::Set(d, coring));
}

template <int Type>
void detailAndEnhancement(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                          const Enhancement& e, const int32_t* sums) {
    eachColumn(out, x0, x1, [&](auto d, int x) DEVELIX_STEP {
        auto v = low16(hn::Sub(loadWide(d, b + x), lowPass(d, sums, x)));
        const auto h = divPow2<14>(hn::Mul(hn::Set(d, e.gainH), horizontalTaps<Type>(d, b, x)));
        v = low16(hn::Add(v, cored(h, hn::Set(d, e.coringH))));
        return hn::Add(v, verticalEnhancement(d, a, b, c, x, e.gainV, e.coringV));
    });
}

template <int Type>
void addHorizontal(const int16_t* b, int16_t* out, int h0, int h1, int gain, int coring) {
    eachColumn(out, h0, h1, [&](auto d, int x) DEVELIX_STEP {
        const auto t = divPow2<14>(hn::Mul(hn::Set(d, gain), horizontalTaps<Type>(d, b, x)));
        return hn::Add(loadWide(d, out + x), cored(t, hn::Set(d, coring)));
    });
}

// ---- the low-pass by rows: each row filtered across once, the rows then summed 1 2 1 ----

// The horizontal low-pass sums (not shifted) of the columns x0 + 2 i (into even) and x0 + 2 i + 1
// (into odd) of a step at x0, by pairwise multiply-adds: a 32-bit lane takes the taps -5 and 5
// of its column from two loads, -3 and 3 likewise, and -1 and 0, 1 and 2 from one load each.
HWY_INLINE void horizontalSums(const int16_t* row, int x0, int32_t* even, int32_t* odd) {
    const D16 d16;
    const D32 d32;
    auto at = [&](int o) { return hn::LoadU(d16, row + x0 + o); };
    const auto m5 = at(-5), m4 = at(-4), m3 = at(-3), m2 = at(-2), m1 = at(-1), c0 = at(0);
    const auto p1 = at(1), p2 = at(2), p3 = at(3), p4 = at(4), p5 = at(5);
    const auto fours = coefficientPair(d16, 4, 4), sevens = coefficientPair(d16, -7, -7);
    const auto centre = coefficientPair(d16, 20, 30), right = coefficientPair(d16, 20, 0);
    hn::StoreU(pairSums(d32, pairLanes(m5, p4), fours, pairLanes(m3, p2), sevens, m1, centre, p1, right), d32, even);
    hn::StoreU(pairSums(d32, pairLanes(m4, p5), fours, pairLanes(m2, p3), sevens, c0, centre, p2, right), d32, odd);
}

// (H(a) + 2 H(b) + H(c)) >> 8 of the lanes i of the sums of three rows.
HWY_INLINE hn::Vec<D32> verticalLowPass(const int32_t* const (&s)[3], size_t i) {
    const D32 d32;
    const auto b = hn::LoadU(d32, s[1] + i);
    return hn::ShiftRight<8>(hn::Add(hn::Add(hn::LoadU(d32, s[0] + i), hn::LoadU(d32, s[2] + i)), hn::Add(b, b)));
}

// One pair of taps of the enhancement (low, high) on the load of row b at x + offset.
template <int Low, int High>
HWY_INLINE hn::Vec<D32> tapPairTerm(const int16_t* b, int x, int offset) {
    const D16 d16;
    const D32 d32;
    if constexpr (Low == 0 && High == 0) {
        return hn::Zero(d32);
    } else {
        return pairProducts(d32, hn::LoadU(d16, b + x + offset), coefficientPair(d16, Low, High));
    }
}

// The horizontal enhancement taps of the columns x + 2 i (parity 0) or x + 2 i + 1 (parity 1) of
// row b by pairwise multiply-adds, from loads of b at x - 4 .. x + 5: the pairs (x - 4, x - 3),
// (x - 2, x - 1), (x, x + 1), (x + 2, x + 3), (x + 4, x + 5) around each column.
template <int Type, int P>
HWY_INLINE hn::Vec<D32> tapsOfPairs(const int16_t* b, int x) {
    constexpr const int* k = Taps<Type>::k;
    static_assert(Taps<Type>::k[5] == 0, "taps reach four columns out");
    return hn::Add(hn::Add(hn::Add(tapPairTerm<k[4], k[3]>(b, x, P - 4), tapPairTerm<k[2], k[1]>(b, x, P - 2)),
                           hn::Add(tapPairTerm<k[0], k[1]>(b, x, P), tapPairTerm<k[2], k[3]>(b, x, P + 2))),
                   tapPairTerm<k[4], 0>(b, x, P + 4));
}

// The enhancement's settings as a step uses them: `unit` where both gains are 256 and both
// corings not negative (the settings of every device type), so that the gains' products and
// divisions are shifts and the coring a clamp: with |taps| below 2^23 and the vertical second
// difference below 2^18, 256 t / 16384 is t / 64 and 256 s / 256 is s, truncated alike, and
// for c >= 0 the coring t - c, 0, t + c is t less t held to -c .. c.
struct StepSettings {
    bool unit;
    int gainH, coringH, gainV, coringV;
    int16_t coringV16;  // the vertical coring for sixteen-bit lanes (held to 32767)
    explicit StepSettings(const Enhancement& e)
        : unit(e.gainH == 256 && e.gainV == 256 && e.coringH >= 0 && e.coringV >= 0),
          gainH(e.gainH),
          coringH(e.coringH),
          gainV(e.gainV),
          coringV(e.coringV),
          coringV16(static_cast<int16_t>(e.coringV < 32767 ? e.coringV : 32767)) {}
};

template <bool Unit>
HWY_INLINE hn::Vec<D32> coredBy(hn::Vec<D32> t, int c) {
    const D32 d32;
    if constexpr (Unit) return hn::Sub(t, hn::Min(hn::Max(t, hn::Set(d32, -c)), hn::Set(d32, c)));
    return cored(t, hn::Set(d32, c));
}

// The sixteen-bit lanes of one column parity of 32-bit lanes, sign-extended.
template <int P>
HWY_INLINE hn::Vec<D32> halfOf(hn::Vec<D32> v) {
    if constexpr (P == 0) {
        return low16(v);
    } else {
        return hn::ShiftRight<16>(v);
    }
}

// The fused detail of the columns of parity P of a step at x (their results in 32-bit lanes);
// centre, above, below: rows b, a, c at x as column pairs. With Small the vertical part is left
// to the caller.
template <int Type, bool Unit, bool LowPass, bool Small, int P>
HWY_INLINE hn::Vec<D32> detailOfParity(const int32_t* const (&even)[3], const int32_t* const (&odd)[3], size_t i,
                                       const int16_t* b, int x, hn::Vec<D32> centre, hn::Vec<D32> above,
                                       hn::Vec<D32> below, const StepSettings& e) {
    const D32 d32;
    hn::Vec<D32> taps = hn::Zero(d32);
    if constexpr (Type != 3) taps = tapsOfPairs<Type, P>(b, x);
    const auto vb = halfOf<P>(centre);
    auto v = hn::Zero(d32);
    if constexpr (LowPass) v = hn::Sub(vb, verticalLowPass(P == 0 ? even : odd, i));
    const auto h = Unit ? divPow2<6>(taps) : divPow2<14>(hn::Mul(hn::Set(d32, e.gainH), taps));
    v = hn::Add(v, coredBy<Unit>(h, e.coringH));
    if constexpr (Small) {
        return v;
    } else {
        const auto second = hn::Sub(hn::Add(vb, vb), hn::Add(halfOf<P>(above), halfOf<P>(below)));
        const auto t = Unit ? second : divPow2<8>(hn::Mul(hn::Set(d32, e.gainV), second));
        return hn::Add(v, coredBy<Unit>(t, e.coringV));
    }
}

// The fused detail of the sixteen-bit lanes of a step at x (x0 + 2 i): the row less its low-pass
// (from the sums), the horizontal and the vertical enhancement. The separate passes hold each
// sum to 16 bits, which the sixteen bits of the result keep as they are: the sums are taken
// whole and the result's low half stored.
// With Small (Unit settings, rows a, b, c of levels within 0 .. kSmallLimit at the step's
// columns) the second difference 2 b - a - c fits sixteen bits, and the vertical part is taken
// there for every column at once.
template <int Type, bool Unit, bool LowPass = true, bool Small = false>
HWY_INLINE hn::Vec<D16> detailStep(const int32_t* const (&even)[3], const int32_t* const (&odd)[3], size_t i,
                                   const int16_t* a, const int16_t* b, const int16_t* c, int x, const StepSettings& e) {
    static_assert(!Small || Unit, "the sixteen-bit vertical part takes the unit settings");
    const D16 d16;
    const D32 d32;
    const auto b16 = hn::LoadU(d16, b + x), a16 = hn::LoadU(d16, a + x), c16 = hn::LoadU(d16, c + x);
    const auto centre = hn::BitCast(d32, b16), above = hn::BitCast(d32, a16), below = hn::BitCast(d32, c16);
    const auto evenColumns = detailOfParity<Type, Unit, LowPass, Small, 0>(even, odd, i, b, x, centre, above, below, e);
    const auto oddColumns = detailOfParity<Type, Unit, LowPass, Small, 1>(even, odd, i, b, x, centre, above, below, e);
    const auto sum = pairLanes(hn::BitCast(d16, evenColumns), hn::BitCast(d16, hn::ShiftLeft<16>(oddColumns)));
    if constexpr (!Small) {
        return sum;
    } else {
        // |2 b - a - c| stays below 2^14; a coring beyond it leaves nothing.
        const auto second = hn::Sub(hn::Add(b16, b16), hn::Add(a16, c16));
        const int16_t cV = e.coringV16;
        const auto held = hn::Min(hn::Max(second, hn::Set(d16, static_cast<int16_t>(-cV))), hn::Set(d16, cV));
        return hn::Add(sum, hn::Sub(second, held));
    }
}

// Runs step(rows, x, i, out) over columns x0 .. x1 in steps of Lanes(D16) columns (i: the index
// of x in the even and odd sums), the last step on a Window of the rows it reads.
template <int Count, class Step>
HWY_INLINE void eachPairStep(const int16_t* const (&rows)[Count], int16_t* out, int x0, int x1, int width,
                             const Step& step) {
    const int lanes = static_cast<int>(hn::Lanes(D16()));
    int x = x0;
    for (; x + lanes - 1 <= x1; x += lanes) step(rows, x, static_cast<size_t>(x - x0) / 2, out + x);
    if (x > x1) return;
    const Window<Count> w(rows, x, width, Count, x0 - 5);
    HWY_ALIGN int16_t tail[kWindowSpan];
    step(w.rows, kWindowMargin, static_cast<size_t>(x - x0) / 2, tail);
    std::memcpy(out + x, tail, sizeof(int16_t) * static_cast<size_t>(x1 - x + 1));
}

template <int Type, bool Unit>
void enhancementOnly(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                     const StepSettings& settings) {
    const StepSettings e = settings;
    const int16_t* const rows[3] = {a, b, c};
    const int32_t* const none[3] = {nullptr, nullptr, nullptr};
    eachPairStep<3>(rows, out, x0, x1, x1 + 6, [&](const int16_t* const (&r)[3], int x, size_t i, int16_t* to) DEVELIX_STEP {
        hn::StoreU(detailStep<Type, Unit, false>(none, none, i, r[0], r[1], r[2], x, e), D16(), to);
    });
}

template <int Type, bool Unit, bool Small = false>
void detailFromSums(const int32_t* const (&even)[3], const int32_t* const (&odd)[3], const int16_t* a, const int16_t* b,
                    const int16_t* c, int16_t* out, int x0, int x1, const StepSettings& settings) {
    // A copy of its own, which the row's stores cannot reach: the settings stay in registers.
    const StepSettings e = settings;
    const int16_t* const rows[3] = {a, b, c};
    // The rows are read within x0 - 5 .. x1 + 5 only: the Window's width stops there.
    eachPairStep<3>(rows, out, x0, x1, x1 + 6, [&](const int16_t* const (&r)[3], int x, size_t i, int16_t* to) DEVELIX_STEP {
        hn::StoreU(detailStep<Type, Unit, true, Small>(even, odd, i, r[0], r[1], r[2], x, e), D16(), to);
    });
}

// Runs fn<Type, Unit>() for the enhancement's type and settings.
template <template <int, bool> class Fn, class... Args>
HWY_INLINE void byEnhancement(const StepSettings& s, int type, Args&&... args) {
    auto run = [&](auto unit) {
        constexpr bool kUnit = decltype(unit)::value;
        switch (type) {
            case 0: Fn<0, kUnit>::run(s, args...); break;
            case 1: Fn<1, kUnit>::run(s, args...); break;
            case 2: Fn<2, kUnit>::run(s, args...); break;
            default: Fn<3, kUnit>::run(s, args...); break;
        }
    };
    if (s.unit)
        run(std::true_type());
    else
        run(std::false_type());
}

template <int Type, bool Unit>
struct DetailFromSums {
    static void run(const StepSettings& s, const int32_t* const (&even)[3], const int32_t* const (&odd)[3],
                    const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, bool small) {
        if constexpr (Unit) {
            if (small) {
                detailFromSums<Type, true, true>(even, odd, a, b, c, out, x0, x1, s);
                return;
            }
        }
        detailFromSums<Type, Unit>(even, odd, a, b, c, out, x0, x1, s);
    }
};

// The fused detail of rows a, b, c whose levels lie in 0 .. kSmallLimit at columns x0 .. x1, from
// the low-pass of b already taken (lp): b less lp, then the enhancements as enhancementOnly takes
// them (with the unit settings the vertical part in sixteen-bit lanes). The sixteen bits of the
// result are those of the three terms summed.
template <int Type, bool Unit>
void detailFromLowPassed(const int16_t* lp, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                         int x1, const StepSettings& settings) {
    const StepSettings e = settings;
    const int16_t* const rows[4] = {a, b, c, lp};
    const int32_t* const none[3] = {nullptr, nullptr, nullptr};
    eachPairStep<4>(rows, out, x0, x1, x1 + 6, [&](const int16_t* const (&r)[4], int x, size_t i, int16_t* to) DEVELIX_STEP {
        const D16 d16;
        const auto enhancement = detailStep<Type, Unit, false, Unit>(none, none, i, r[0], r[1], r[2], x, e);
        const auto split = hn::Sub(hn::LoadU(d16, r[1] + x), hn::LoadU(d16, r[3] + x));
        hn::StoreU(hn::Add(split, enhancement), d16, to);
    });
}

template <int Type, bool Unit>
struct DetailFromLowPassed {
    static void run(const StepSettings& s, const int16_t* lp, const int16_t* a, const int16_t* b, const int16_t* c,
                    int16_t* out, int x0, int x1) {
        detailFromLowPassed<Type, Unit>(lp, a, b, c, out, x0, x1, s);
    }
};

template <int Type, bool Unit>
struct EnhancementOnly {
    static void run(const StepSettings& s, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                    int x1) {
        enhancementOnly<Type, Unit>(a, b, c, out, x0, x1, s);
    }
};

}  // namespace

void LowPassAcrossV(const int16_t* row, int x0, int x1, int32_t* even, int32_t* odd) {
    const int lanes = static_cast<int>(hn::Lanes(D16()));
    int x = x0;
    for (; x + lanes - 1 <= x1; x += lanes) horizontalSums(row, x, even + (x - x0) / 2, odd + (x - x0) / 2);
    if (x > x1) return;
    // The last columns from a copy that ends where the row may be read (x1 + 5).
    const int16_t* const rows[1] = {row};
    const Window<1> w(rows, x, x1 + 6, 1, x0 - 5);
    horizontalSums(w.rows[0], kWindowMargin, even + (x - x0) / 2, odd + (x - x0) / 2);
}

void LowPassDownV(const int32_t* const even[3], const int32_t* const odd[3], int16_t* out, int x0, int x1) {
    const int32_t* const e[3] = {even[0], even[1], even[2]};
    const int32_t* const o[3] = {odd[0], odd[1], odd[2]};
    const D16 d16;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    auto pairs = [&](size_t i) {
        return pairLanes(hn::BitCast(d16, verticalLowPass(e, i)), hn::BitCast(d16, hn::ShiftLeft<16>(verticalLowPass(o, i))));
    };
    int x = x0;
    for (; x + lanes - 1 <= x1; x += lanes) hn::StoreU(pairs(static_cast<size_t>(x - x0) / 2), d16, out + x);
    if (x > x1) return;
    HWY_ALIGN int16_t tail[kMaxLanes16];
    hn::StoreU(pairs(static_cast<size_t>(x - x0) / 2), d16, tail);
    std::memcpy(out + x, tail, sizeof(int16_t) * static_cast<size_t>(x1 - x + 1));
}

// The low-pass of rows whose levels lie in 0 .. kHeldLimit, in sixteen-bit lanes: the rows'
// sums a + 2 b + c less 16384 fit in them, and the taps' sum 64 takes 16384 back as 2^20, a
// multiple of 256: (H(v) + 2^20) >> 8 = (H(v) >> 8) + 4096. With Small (levels of at most
// kSmallLimit) the sums less 16384 lie in -16384 .. 16380, so that the sums of the pairs of
// columns a tap apart fit in sixteen bits too: one multiply-add then takes two taps' pairs.
template <bool Small>
HWY_INLINE void lowPassSixteen(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                               int16_t* scratch) {
    const D16 d16;
    const D32 d32;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    // The sums of columns x0 - 5 .. x1 + 5 from scratch + kWindowMargin on, and zeros after
    // them as far as the last step reads.
    const int lo = x0 - 5, n = x1 - x0 + 11;
    int16_t* v = scratch + kWindowMargin;
    const V16 bias = hn::Set(d16, 16384);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const V16 vb = hn::LoadU(d16, b + lo + i);
        const V16 sum = hn::Add(hn::Add(hn::LoadU(d16, a + lo + i), hn::LoadU(d16, c + lo + i)), hn::Add(vb, vb));
        hn::StoreU(hn::Sub(sum, bias), d16, v + i);
    }
    for (; i < n; ++i) v[i] = static_cast<int16_t>(a[lo + i] + 2 * b[lo + i] + c[lo + i] - 16384);
    std::memset(v + n, 0, sizeof(int16_t) * static_cast<size_t>(2 * lanes));
    const V16 back = hn::Set(d16, 4096);
    // Column x of the rows is v[x - lo].
    auto step = [&](int x) DEVELIX_STEP {
        auto at = [&](int o) { return hn::LoadU(d16, v + (x - lo) + o); };
        if constexpr (Small) {
            // Lanes of the 32-bit sums: the columns of each 128-bit block's halves, which the
            // demotion puts back in their order.
            const auto p5 = hn::Add(at(-5), at(5)), p3 = hn::Add(at(-3), at(3)), p1 = hn::Add(at(-1), at(1));
            const auto c0 = at(0);
            const auto outer = coefficientPair(d16, 4, -7), inner = coefficientPair(d16, 20, 30);
            const auto lower = pairSums(d32, hn::InterleaveLower(d16, p5, p3), outer, hn::InterleaveLower(d16, p1, c0), inner);
            const auto upper = pairSums(d32, hn::InterleaveUpper(d16, p5, p3), outer, hn::InterleaveUpper(d16, p1, c0), inner);
            return hn::Add(hn::ReorderDemote2To(d16, hn::ShiftRight<8>(lower), hn::ShiftRight<8>(upper)), back);
        } else {
            const auto fours = coefficientPair(d16, 4, 4), sevens = coefficientPair(d16, -7, -7);
            const auto centre = coefficientPair(d16, 20, 30), right = coefficientPair(d16, 20, 0);
            const auto m5 = at(-5), m4 = at(-4), m3 = at(-3), m2 = at(-2), m1 = at(-1), c0 = at(0);
            const auto p1 = at(1), p2 = at(2), p3 = at(3), p4 = at(4), p5 = at(5);
            const auto e = pairSums(d32, pairLanes(m5, p4), fours, pairLanes(m3, p2), sevens, m1, centre, p1, right);
            const auto o = pairSums(d32, pairLanes(m4, p5), fours, pairLanes(m2, p3), sevens, c0, centre, p2, right);
            const auto pair = pairLanes(hn::BitCast(d16, hn::ShiftRight<8>(e)),
                                        hn::BitCast(d16, hn::ShiftLeft<16>(hn::ShiftRight<8>(o))));
            return hn::Add(pair, back);
        }
    };
    int x = x0;
    for (; x + lanes - 1 <= x1; x += lanes) hn::StoreU(step(x), d16, out + x);
    if (x > x1) return;
    HWY_ALIGN int16_t tail[kMaxLanes16];
    hn::StoreU(step(x), d16, tail);
    std::memcpy(out + x, tail, sizeof(int16_t) * static_cast<size_t>(x1 - x + 1));
}

void LowPassHeldV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int16_t* scratch) {
    lowPassSixteen<false>(a, b, c, out, x0, x1, scratch);
}

// The pairs' form where the blocks' interleaving and demotion are x86's.
void LowPassSmallV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int16_t* scratch) {
#if HWY_ARCH_X86 && HWY_TARGET != HWY_EMU128
    lowPassSixteen<true>(a, b, c, out, x0, x1, scratch);
#else
    lowPassSixteen<false>(a, b, c, out, x0, x1, scratch);
#endif
}

void DetailFromLowPassV(const int32_t* const even[3], const int32_t* const odd[3], const int16_t* a, const int16_t* b,
                        const int16_t* c, int16_t* out, int x0, int x1, const Enhancement& e, bool small) {
    const int32_t* const ev[3] = {even[0], even[1], even[2]};
    const int32_t* const od[3] = {odd[0], odd[1], odd[2]};
    byEnhancement<DetailFromSums>(StepSettings(e), e.type, ev, od, a, b, c, out, x0, x1, small);
}

void DetailFromLowPassedV(const int16_t* lp, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                          int x1, const Enhancement& e) {
    byEnhancement<DetailFromLowPassed>(StepSettings(e), e.type, lp, a, b, c, out, x0, x1);
}

void EnhancementRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                     const Enhancement& e) {
    byEnhancement<EnhancementOnly>(StepSettings(e), e.type, a, b, c, out, x0, x1);
}

void ChromaLowPassRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                       int32_t* sums) {
    verticalSums(a, b, c, sums, x0 - 5, x1 + 5);
    eachColumn(out, x0, x1, [&](auto d, int x) { return lowPass(d, sums, x); });
}

void ChromaDetailRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                      int32_t* sums) {
    verticalSums(a, b, c, sums, x0 - 5, x1 + 5);
    eachColumn(out, x0, x1, [&](auto d, int x) { return hn::Sub(loadWide(d, b + x), lowPass(d, sums, x)); });
}

void ChromaDetailWithEnhancementRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0,
                                     int x1, const Enhancement& e, int32_t* sums) {
    verticalSums(a, b, c, sums, x0 - 5, x1 + 5);
    switch (e.type) {
        case 0: detailAndEnhancement<0>(a, b, c, out, x0, x1, e, sums); break;
        case 1: detailAndEnhancement<1>(a, b, c, out, x0, x1, e, sums); break;
        case 2: detailAndEnhancement<2>(a, b, c, out, x0, x1, e, sums); break;
        default: detailAndEnhancement<3>(a, b, c, out, x0, x1, e, sums); break;
    }
}

void AddEnhancementRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int width,
                        const Enhancement& e) {
    const int h0 = x0 > 5 ? x0 : 5, h1 = x1 < width - 6 ? x1 : width - 6;
    if (width >= 11 && h0 <= h1) {
        switch (e.type) {
            case 0: addHorizontal<0>(b, out, h0, h1, e.gainH, e.coringH); break;
            case 1: addHorizontal<1>(b, out, h0, h1, e.gainH, e.coringH); break;
            case 2: addHorizontal<2>(b, out, h0, h1, e.gainH, e.coringH); break;
            default: addHorizontal<3>(b, out, h0, h1, e.gainH, e.coringH); break;
        }
    }
    if (a && c)
        eachColumn(out, x0, x1, [&](auto d, int x) {
            return hn::Add(loadWide(d, out + x), verticalEnhancement(d, a, b, c, x, e.gainV, e.coringV));
        });
}

// The 1 2 1 smoothing of rows whose levels lie in 0 .. kSmallLimit, in sixteen-bit lanes: the
// rows' sums v = a + 2 b + c stay below 2^15, and (v(x - 1) + 2 v(x) + v(x + 1)) >> 4 is
// (((v(x - 1) + v(x + 1)) >> 1) + v(x)) >> 3, every sum below 2^16 as unsigned lanes. The sums of
// a part of the row are taken once into a row of them, which the outputs then read three times;
// a part's last columns are taken by a step that ends at its last one. The parts have at most
// kPart columns.
void Smooth121ShiftSmallV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    const hn::ScalableTag<uint16_t> du;
    const hn::RebindToSigned<decltype(du)> di;
    const int lanes = static_cast<int>(hn::Lanes(du));
    constexpr int kPart = 512;
    HWY_ALIGN uint16_t v[kPart + 2 + kMaxLanes16];
    auto row = [](const int16_t* p) { return reinterpret_cast<const uint16_t*>(p); };
    const uint16_t *ua = row(a), *ub = row(b), *uc = row(c);
    // Parts of equal size (so that the last is no shorter than the others).
    const int n = x1 - x0 + 1, part = (n + (n + kPart - 1) / kPart - 1) / ((n + kPart - 1) / kPart);
    for (int first = x0; first <= x1; first += part) {
        const int last = x1 - first < part ? x1 : first + part - 1;
        // v[i] holds the sum of column first - 1 + i, for the columns first - 1 .. last + 1.
        const int lo = first - 1, m = last - first + 3;
        int i = 0;
        for (; i + lanes <= m; i += lanes) {
            const auto vb = hn::LoadU(du, ub + lo + i);
            hn::StoreU(hn::Add(hn::Add(hn::LoadU(du, ua + lo + i), hn::LoadU(du, uc + lo + i)), hn::Add(vb, vb)), du, v + i);
        }
        for (; i < m; ++i) v[i] = static_cast<uint16_t>(ua[lo + i] + 2 * ub[lo + i] + uc[lo + i]);
        auto step = [&](int x) {
            const uint16_t* at = v + (x - lo);
            const auto outer = hn::ShiftRight<1>(hn::Add(hn::LoadU(du, at - 1), hn::LoadU(du, at + 1)));
            hn::StoreU(hn::BitCast(di, hn::ShiftRight<3>(hn::Add(outer, hn::LoadU(du, at)))), di, out + x);
        };
        int x = first;
        for (; x + lanes - 1 <= last; x += lanes) step(x);
        if (x > last) continue;
        if (last - first + 1 >= lanes) {
            step(last - lanes + 1);
        } else {
            for (; x <= last; ++x) {
                const int k = x - lo;
                out[x] = static_cast<int16_t>((((v[k - 1] + v[k + 1]) >> 1) + v[k]) >> 3);
            }
        }
    }
}

// Whether every level of row p (n of them) lies in lo .. hi.
bool RowWithinV(const int16_t* p, int n, int lo, int hi) {
    const D16 d16;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    V16 least = hn::Set(d16, static_cast<int16_t>(hi)), most = hn::Set(d16, static_cast<int16_t>(lo));
    int x = 0;
    for (; x + lanes <= n; x += lanes) {
        const V16 v = hn::LoadU(d16, p + x);
        least = hn::Min(least, v);
        most = hn::Max(most, v);
    }
    bool within = hn::AllTrue(d16, hn::And(hn::Not(hn::Lt(least, hn::Set(d16, static_cast<int16_t>(lo)))),
                                           hn::Not(hn::Gt(most, hn::Set(d16, static_cast<int16_t>(hi))))));
    for (; x < n; ++x) within = within && p[x] >= lo && p[x] <= hi;
    return within;
}

void Smooth121ShiftRowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    eachColumn(out, x0, x1, [&](auto d, int x) { return hn::ShiftRight<4>(weighted3x3<2, 4>(d, a, b, c, x)); });
}

void Smooth121Div16RowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    eachColumn(out, x0, x1, [&](auto d, int x) { return divPow2<4>(weighted3x3<2, 4>(d, a, b, c, x)); });
}

void Smooth141Div32RowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    eachColumn(out, x0, x1, [&](auto d, int x) { return divPow2<5>(weighted3x3<4, 12>(d, a, b, c, x)); });
}

void Detail121Div16RowV(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    eachColumn(out, x0, x1,
               [&](auto d, int x) { return hn::Sub(loadWide(d, b + x), divPow2<4>(weighted3x3<2, 4>(d, a, b, c, x))); });
}

#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace develix
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace develix {

HWY_EXPORT(ChromaLowPassRowV);
HWY_EXPORT(ChromaDetailRowV);
HWY_EXPORT(ChromaDetailWithEnhancementRowV);
HWY_EXPORT(AddEnhancementRowV);
HWY_EXPORT(Smooth121ShiftRowV);
HWY_EXPORT(Smooth121Div16RowV);
HWY_EXPORT(Smooth141Div32RowV);
HWY_EXPORT(Detail121Div16RowV);
HWY_EXPORT(LowPassAcrossV);
HWY_EXPORT(LowPassDownV);
HWY_EXPORT(DetailFromLowPassV);
HWY_EXPORT(EnhancementRowV);
HWY_EXPORT(DetailFromLowPassedV);
HWY_EXPORT(LowPassHeldV);
HWY_EXPORT(LowPassSmallV);
HWY_EXPORT(Smooth121ShiftSmallV);
HWY_EXPORT(RowWithinV);

void chromaLowPassRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                            int32_t* sums) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(ChromaLowPassRowV)(a, b, c, out, x0, x1, sums);
}

void chromaDetailRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                           int32_t* sums) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(ChromaDetailRowV)(a, b, c, out, x0, x1, sums);
}

void chromaDetailWithEnhancementRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0,
                                          int x1, const Enhancement& e, int32_t* sums) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(ChromaDetailWithEnhancementRowV)(a, b, c, d, x0, x1, e, sums);
}

void addEnhancementRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                             int width, const Enhancement& e) {
    HWY_DYNAMIC_DISPATCH(AddEnhancementRowV)(a, b, c, d, x0, x1, width, e);
}

void smooth121ShiftRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(Smooth121ShiftRowV)(a, b, c, out, x0, x1);
}

void smooth121Div16RowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(Smooth121Div16RowV)(a, b, c, out, x0, x1);
}

void smooth141Div32RowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(Smooth141Div32RowV)(a, b, c, out, x0, x1);
}

void detail121Div16RowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(Detail121Div16RowV)(a, b, c, out, x0, x1);
}

void lowPassAcrossVector(const int16_t* row, int x0, int x1, int32_t* even, int32_t* odd) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(LowPassAcrossV)(row, x0, x1, even, odd);
}

void lowPassDownVector(const int32_t* const even[3], const int32_t* const odd[3], int16_t* out, int x0, int x1) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(LowPassDownV)(even, odd, out, x0, x1);
}

void lowPassSmallVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                        int16_t* scratch) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(LowPassSmallV)(a, b, c, out, x0, x1, scratch);
}

void smooth121ShiftSmallRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(Smooth121ShiftSmallV)(a, b, c, out, x0, x1);
}

bool rowWithinVector(const int16_t* p, int n, int lo, int hi) { return HWY_DYNAMIC_DISPATCH(RowWithinV)(p, n, lo, hi); }

void lowPassHeldVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                       int16_t* scratch) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(LowPassHeldV)(a, b, c, out, x0, x1, scratch);
}

void detailFromLowPassVector(const int32_t* const even[3], const int32_t* const odd[3], const int16_t* a,
                             const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1, const Enhancement& e) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(DetailFromLowPassV)(even, odd, a, b, c, d, x0, x1, e, false);
}

void detailFromLowPassSmallVector(const int32_t* const even[3], const int32_t* const odd[3], const int16_t* a,
                                  const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1, const Enhancement& e) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(DetailFromLowPassV)(even, odd, a, b, c, d, x0, x1, e, true);
}

void detailFromLowPassedVector(const int16_t* lp, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d,
                               int x0, int x1, const Enhancement& e) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(DetailFromLowPassedV)(lp, a, b, c, d, x0, x1, e);
}

void enhancementRowVector(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                          const Enhancement& e) {
    if (x1 >= x0) HWY_DYNAMIC_DISPATCH(EnhancementRowV)(a, b, c, d, x0, x1, e);
}

}  // namespace develix
#endif  // HWY_ONCE
