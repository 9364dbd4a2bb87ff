// The vector forms of the site loops of interpolation types 1 and 2 and of the green balance
// (DemosaicVector.h), compiled once for every instruction set Highway builds them for. A step
// takes the columns x0 .. x0 + Lanes - 1 of a row (x0 even): its sites x0 + p, x0 + p + 2, ..
// one a 32-bit lane, each sample read sign-extended from the half of a lane that holds it; the
// other columns keep the row the kernel keeps. A row's first step, where every2 would read
// before the row, takes its samples from loads at their own columns; the steps at a row's ends
// that would still read outside it run on Window copies.
#include "develix/src/DemosaicVector.h"

// The steps are long chains of dependent operations with a division in each: gcc orders their
// instructions before it allocates registers (weighing the registers they hold), which lets one
// chain's work fill another's waits.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("schedule-insns", "sched-pressure")
#endif

// The targets whose demotion of two vectors keeps their 128-bit blocks in order
// (weightedPairInterleaved), evaluated for each target's pass.
#ifndef DEVELIX_PAIR_INTERLEAVED
#define DEVELIX_PAIR_INTERLEAVED (HWY_ARCH_X86 || HWY_TARGET == HWY_NEON)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "develix/src/DemosaicVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <type_traits>

#include "develix/src/Hot.h"
#include "develix/src/VectorOps-inl.h"

HWY_BEFORE_NAMESPACE();
namespace develix {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

// Without a vector unit, the portable rows.
void GreenBalanceRowV(const int16_t* const g[5], int16_t* out, int width, int depthScale, int16_t* scratch) {
    greenBalanceRowPortable(g, out, width, true, depthScale, scratch);
}
void GreenByGradientRowV(const int16_t* const x[5], const int16_t* const g[3], int16_t* out, int width, int y,
                         int16_t* scratch) {
    greenByGradientRowPortable(x, g, out, width, y, true, scratch);
}
void ColourByDifferenceRowV(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const g[3],
                            int16_t* outR, int16_t* outB, int width, int y, int limit, int16_t* scratch) {
    colourByDifferenceRowPortable(r, b, g, outR, outB, width, y, true, scratch);
    holdRowsPortable(outR, outB, width, limit);
}
void GreenDirectionalRowV(const int16_t* const g[5], const int16_t* const x[5], int16_t* out, int width, int y,
                          int16_t* scratch) {
    greenDirectionalRowPortable(g, x, out, width, y, true, scratch);
}
void DiagonalPassRowV(const int16_t* const g[3], const int16_t* const own[5], const int16_t* const other[3],
                      int16_t* out, int width, int y, int16_t* scratch) {
    diagonalPassRowPortable(g, own, other, out, width, y, true, scratch);
}
void OrthogonalPassRowV(const int16_t* const r[5], const int16_t* const b[5], const int16_t* const g[5], int16_t* outR,
                        int16_t* outB, int width, int y, int limit, int16_t* scratch) {
    orthogonalPassRowPortable(r, b, g, outR, outB, width, y, true, scratch);
    holdRowsPortable(outR, outB, width, limit);
}
void WeightedMeansV(const int32_t* const g[4], const int32_t* const e[4], const int32_t* centre, int32_t* out, int n,
                    bool doubled) {
    weightedMeansPortable(g, e, centre, out, n, doubled);
}
void TruncatedQuotientsV(const int32_t* num, const int32_t* den, int32_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = num[i] / den[i];
}

#else

namespace {

// The rows of one kernel call, the rows it reads first and then the rows it keeps between its
// sites (among the first), and its outputs.
constexpr int kMaxRows = 15;
struct SiteRows {
    const int16_t* in[kMaxRows];
    int count = 0;
    int16_t* out[2] = {nullptr, nullptr};
    int add(const int16_t* row) {
        in[count] = row;
        return count++;
    }
};

// Columns col, col + 2, .. of a row (one a 32-bit lane, sign-extended): the high halves of the
// lanes of a load from col - 1.
HWY_INLINE V32 every2(const int16_t* row, int col) {
    return hn::ShiftRight<16>(hn::BitCast(D32(), hn::LoadU(D16(), row + col - 1)));
}

// every2's columns for a step at the start of a row (AtRowStart): from the low halves of the
// lanes of a load from col itself, which reads no column before col and one more after (one
// operation more than every2 takes, which every other step of the row takes).
using InRow = std::false_type;
using AtRowStart = std::true_type;
template <class Where>
HWY_INLINE V32 siteCols(const int16_t* row, int col, Where) {
    if constexpr (Where::value)
        return hn::ShiftRight<16>(hn::ShiftLeft<16>(hn::BitCast(D32(), hn::LoadU(D16(), row + col))));
    else
        return every2(row, col);
}

// The range a kernel holds what it writes to: 0 .. limit for a limit that is not negative
// (a unit colour matrix's clamp, taken in the same pass), the whole 16-bit range otherwise.
struct Held {
    int16_t lo = -32768, hi = 32767;
    explicit Held(int limit) {
        if (limit >= 0) {
            lo = 0;
            hi = static_cast<int16_t>(limit < 32767 ? limit : 32767);
        }
    }
    HWY_INLINE V16 operator()(V16 v) const {
        const D16 d16;
        return hn::Min(hn::Max(v, hn::Set(d16, lo)), hn::Set(d16, hi));
    }
    int16_t operator()(int16_t v) const { return v < lo ? lo : v > hi ? hi : v; }
};

// The columns x0 .. x0 + Lanes - 1 of a row: at parity `parity` the low 16 bits of the lanes of
// `sites`, at the other columns the row `keep`.
HWY_INLINE V16 sitesAmong(const int16_t* keep, int x0, int parity, V32 sites) {
    const D16 d16;
    const V16 kept = hn::LoadU(d16, keep + x0);
    return parity == 0 ? pairLanes(hn::BitCast(d16, sites), kept) : pairLanes(kept, hn::BitCast(d16, hn::ShiftLeft<16>(sites)));
}

// sitesAmong stored to the columns x0 .. x0 + Lanes - 1 of `out`, held to `held` if given.
HWY_INLINE void storeSites(int16_t* out, const int16_t* keep, int x0, int parity, V32 sites) {
    hn::StoreU(sitesAmong(keep, x0, parity, sites), D16(), out + x0);
}
HWY_INLINE void storeSites(int16_t* out, const int16_t* keep, int x0, int parity, V32 sites, const Held& held) {
    hn::StoreU(held(sitesAmong(keep, x0, parity, sites)), D16(), out + x0);
}

HWY_INLINE V32 absd(V32 a, V32 b) { return hn::Abs(hn::Sub(a, b)); }
HWY_INLINE V32 twice(V32 a) { return hn::Add(a, a); }

// Float lanes that lie inside the int32 range, truncated toward zero as a cast truncates them:
// on x86 the processor's conversion alone, without the fix-up ConvertTo adds for lanes out of
// range (none of these are).
using VF = hn::Vec<hn::Rebind<float, D32>>;
HWY_INLINE V32 truncInRange(VF v) {
#if HWY_ARCH_X86 && HWY_TARGET == HWY_AVX2
    return V32{_mm256_cvttps_epi32(v.raw)};
#elif HWY_ARCH_X86 && (HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3)
    return V32{_mm_cvttps_epi32(v.raw)};
#elif HWY_ARCH_X86 && (HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL)
    return V32{_mm512_cvttps_epi32(v.raw)};
#else
    return hn::ConvertTo(D32(), v);
#endif
}

// A kernel without a step over two steps' columns at once.
struct NoPairs {};

// The step at x0 on Window copies of the rows (it would read outside them), its sites then
// copied to the outputs.
template <class Step>
HWY_NOINLINE void stepOnWindow(const SiteRows& rows, int x0, int width, const Step& step) {
    const int lanes = static_cast<int>(hn::Lanes(D16()));
    const int end = width - 3;
    const Window<kMaxRows> w(rows.in, x0, width, rows.count);
    SiteRows local = rows;
    HWY_ALIGN int16_t outs[2][kWindowSpan];
    for (int k = 0; k < rows.count; ++k) local.in[k] = w.rows[k];
    local.out[0] = outs[0];
    local.out[1] = rows.out[1] ? outs[1] : nullptr;
    step(local, kWindowMargin, InRow());
    const int m = end - x0 + 1 < lanes ? end - x0 + 1 : lanes;
    for (int k = 0; k < (rows.out[1] ? 2 : 1); ++k)
        std::memcpy(rows.out[k] + x0, outs[k] + kWindowMargin, sizeof(int16_t) * static_cast<size_t>(m));
}

// The two steps of a pair that was declined, out of the loop (they are rare); the first as a
// row's first step where it would read before the row (a pair at column 2), on a Window where
// even that one would.
template <class Step>
HWY_NOINLINE void stepsApart(const SiteRows& rows, int x0, int width, bool firstInside, bool firstAtStart,
                             const Step& step) {
    if (firstInside)
        step(rows, x0, InRow());
    else if (firstAtStart)
        step(rows, x0, AtRowStart());
    else
        stepOnWindow(rows, x0, width, step);
    step(rows, x0 + static_cast<int>(hn::Lanes(D16())), InRow());
}

// Runs step(rows, x0, InRow()) over the columns 2 .. W - 3 of a row in steps of Lanes columns
// (x0 even), the steps that would read a column before `reachBefore` columns ahead of theirs or
// `reachAfter` past their last outside the row as a row's first step (step(rows, x0,
// AtRowStart()), which reads a column less before and one more after) or else through a Window
// (every2 of the site x0 + p and column x0 + p + dx, |dx| <= 2, reads from 3 - p columns before
// x0 to p + 1 past the step's last); `lastSite` is the last column a step must reach (the last
// site, or W - 3 where a step writes every column); the columns outside 2 .. W - 3 of every output keep their
// rows (keep[k] of out[k]), held to `held` as the steps hold theirs. Where a
// kernel has one, pair(rows, x0) takes the columns of two steps at once wherever they lie inside
// the row; where it declines them (false, before it writes anything) the two steps run instead.
//
// Where a kernel has a carried form, the steps of that loop after its first take carried(rows,
// x0, carry) instead: `carry` holds what the step before left it (terms of its sites a kernel
// would otherwise form again for the next step's), and the loop's first step takes
// first(rows, x0, carry), which forms them itself and leaves the carry for the next.
struct NoCarry {};

// The last column of parity p among the sites' columns 2 .. W - 3.
HWY_INLINE int lastSiteOf(int width, int p) { return width - 3 - ((width - 3 - p) & 1); }

template <class Step, class Pair = NoPairs, class First = NoCarry, class Carried = NoCarry>
HWY_INLINE void runSites(const SiteRows& rows, const int keep[2], int width, int reachBefore, int reachAfter, int lastSite,
                         const Step& step, const Held& held = Held(-1), const Pair& pair = Pair(), const First& first = First(),
                         const Carried& carried = Carried()) {
    const int lanes = static_cast<int>(hn::Lanes(D16()));
    const int end = width - 3;  // the last column of the sites
    const int outputs = rows.out[1] ? 2 : 1;
    // The steps inside the row lie between those that take Windows (at its ends), which run out
    // of the loop so that it holds only the steps that run on the rows.
    auto inside = [&](int x0) { return x0 - reachBefore >= 0 && x0 + lanes - 1 + reachAfter <= width - 1 && x0 + lanes - 1 <= end; };
    // A pair's loads start at its sites' columns, one after every2's.
    auto isPair = [&](int x0) {
        if constexpr (std::is_same_v<Pair, NoPairs>) return false;
        return x0 - (reachBefore - 1) >= 0 && x0 + 2 * lanes - 1 + reachAfter <= width - 1 && x0 + 2 * lanes - 1 <= end;
    };
    auto atStart = [&](int x0) {
        return x0 - (reachBefore - 1) >= 0 && x0 + lanes + reachAfter <= width - 1 && x0 + lanes - 1 <= end;
    };
    int x0 = 2;
    for (; x0 <= end && !inside(x0) && !isPair(x0); x0 += lanes) {
        if (atStart(x0))
            step(rows, x0, AtRowStart());
        else
            stepOnWindow(rows, x0, width, step);
    }
    if constexpr (!std::is_same_v<Carried, NoCarry>) {
        static_assert(std::is_same_v<Pair, NoPairs>, "a carried loop takes no pairs");
        if (x0 <= end && inside(x0)) {
            V32 carry = hn::Zero(D32());
            first(rows, x0, carry);
            for (x0 += lanes; x0 <= end && inside(x0); x0 += lanes) carried(rows, x0, carry);
        }
    }
    while (x0 <= end && (inside(x0) || isPair(x0))) {
        if constexpr (!std::is_same_v<Pair, NoPairs>) {
            if (isPair(x0)) {
                if (!pair(rows, x0)) stepsApart(rows, x0, width, inside(x0), atStart(x0), step);
                x0 += 2 * lanes;
                continue;
            }
        }
        step(rows, x0, InRow());
        x0 += lanes;
    }
    // The sites after the last of those steps: the last step whose reads end within the row, if
    // it reaches `lastSite`, over columns the ones before took as well (the same values again);
    // the columns after it keep their rows, as the columns after the sites do. Else Windows.
    const int last = (width - lanes - reachAfter) & ~1;
    int kept = end + 1;  // the first column after the steps'
    if (x0 <= end && last - reachBefore >= 0 && last + lanes - 1 >= lastSite) {
        step(rows, last, InRow());
        x0 = end + 1;
        if (last + lanes < kept) kept = last + lanes;
    }
    for (; x0 <= end; x0 += lanes) stepOnWindow(rows, x0, width, step);
    for (int k = 0; k < outputs; ++k) {
        for (int x = 0; x < 2 && x < width; ++x) rows.out[k][x] = held(rows.in[keep[k]][x]);
        for (int x = kept > 2 ? kept : 2; x < width; ++x) rows.out[k][x] = held(rows.in[keep[k]][x]);
    }
}

// The weighted mean of four estimates, each weighted by the product of the other three
// gradients, for `Sets` sets of estimates sharing the gradients: per lane
// centre + ((int16_t)trunc(scale num / den) >> 1), scale 2 where `doubled`, as the portable rule
// takes it in double precision.
//
// Where every gradient is below 2^11 (the levels of most frames), the sums are taken in
// integers, in fewer steps: with g01 = g0 g1 and g23 = g2 g3 (below 2^22, exact in 32 bits),
//   den = g23 (g0 + g1) + g01 (g2 + g3),  scale num = g23 a + g01 b,
//   a = scale (e0 g1 + e1 g0), b = scale (e2 g3 + e3 g2).
// The estimates the passes form from 16-bit samples stay below 2^17 in size, and below 2^16
// where the sum is doubled, so a and b stay below 2^29 and every product and sum above is an
// integer below 2^53, exact in double precision. The portable rule's products and sums are
// then integers below 2^53 too, exact whatever their order: both divide the same two integers,
// and a double division of integers below 2^53 truncates to their integer quotient. Elsewhere
// the portable rule's own order of operations, whose sums may round.
//
// The single-precision weighting (weightedSingle) takes gradients up to 2^14 - 1 (below where a
// pair's saturating 16-bit sums stop).
constexpr int kExactGradientBits = 11;
constexpr int kSingleGradientBits = 14;

// Whether every gradient lies below 2^Bits (gradients are at least 1, so their bits together
// stay below 2^Bits just when each does).
template <int Bits>
HWY_INLINE bool gradientsBelow(V32 g0, V32 g1, V32 g2, V32 g3) {
    const D32 d32;
    const V32 bits = hn::Or(hn::Or(g0, g1), hn::Or(g2, g3));
    return hn::AllTrue(d32, hn::Lt(bits, hn::Set(d32, 1 << Bits)));
}
HWY_INLINE bool exactTerms(V32 g0, V32 g1, V32 g2, V32 g3) { return gradientsBelow<kExactGradientBits>(g0, g1, g2, g3); }
HWY_INLINE bool singleTerms(V32 g0, V32 g1, V32 g2, V32 g3) { return gradientsBelow<kSingleGradientBits>(g0, g1, g2, g3); }

// The weightings below take a step's four gradients g0 .. g3 and `Sets` sets of four estimates
// (a0 .. a3, then b0 .. b3, which a single set does not read) as separate vectors, as sizeless
// vectors cannot be kept in arrays, and give their results in outA (and outB).
template <int Sets>
HWY_INLINE void weightedExact(V32 g0, V32 g1, V32 g2, V32 g3, V32 a0, V32 a1, V32 a2, V32 a3, V32 b0, V32 b1, V32 b2,
                              V32 b3, bool doubled, V32 centre, V32& outA, V32& outB) {
    const D32 d32;
    const hn::Half<D32> dh;
    const hn::Rebind<double, decltype(dh)> dd;
    auto lower = [&](V32 v) { return hn::PromoteTo(dd, hn::LowerHalf(dh, v)); };
    auto upper = [&](V32 v) { return hn::PromoteTo(dd, hn::UpperHalf(dh, v)); };
    const V32 g01 = hn::Mul(g0, g1), g23 = hn::Mul(g2, g3);
    const V32 s01 = hn::Add(g0, g1), s23 = hn::Add(g2, g3);
    const auto w01l = lower(g01), w23l = lower(g23), w01u = upper(g01), w23u = upper(g23);
    // Fused or not, each of these is exact.
    const auto denl = hn::MulAdd(w01l, lower(s23), hn::Mul(w23l, lower(s01)));
    const auto denu = hn::MulAdd(w01u, upper(s23), hn::Mul(w23u, upper(s01)));
    auto mean = [&](V32 e0, V32 e1, V32 e2, V32 e3) {
        V32 a = hn::Add(hn::Mul(e0, g1), hn::Mul(e1, g0));
        V32 b = hn::Add(hn::Mul(e2, g3), hn::Mul(e3, g2));
        if (doubled) {
            a = hn::Add(a, a);
            b = hn::Add(b, b);
        }
        const auto ql = hn::DemoteTo(dh, hn::Div(hn::MulAdd(w01l, lower(b), hn::Mul(w23l, lower(a))), denl));
        const auto qu = hn::DemoteTo(dh, hn::Div(hn::MulAdd(w01u, upper(b), hn::Mul(w23u, upper(a))), denu));
        return hn::Add(centre, hn::ShiftRight<17>(hn::ShiftLeft<16>(hn::Combine(d32, qu, ql))));
    };
    outA = mean(a0, a1, a2, a3);
    if (Sets == 2) outB = mean(b0, b1, b2, b3);
}

// weightedSingle's parts: the terms its sets share (the gradients in single precision, their
// pair products and the denominator), and the truncated mean of one set, whose lanes not proven
// to truncate as the exact mean does are cleared in `same`. `inverse` is the reciprocal of the
// denominator (shared by two sets), which takes the doubling of a doubled mean: found from the
// gradients alone, its division runs while the estimates are formed.
HWY_INLINE void singleShared(V32 g0, V32 g1, V32 g2, V32 g3, VF& f0, VF& f1, VF& f2, VF& f3, VF& g01, VF& g23, VF& den) {
    const hn::Rebind<float, D32> df;
    f0 = hn::ConvertTo(df, g0);
    f1 = hn::ConvertTo(df, g1);
    f2 = hn::ConvertTo(df, g2);
    f3 = hn::ConvertTo(df, g3);
    g01 = hn::Mul(f0, f1);
    g23 = hn::Mul(f2, f3);
    den = hn::MulAdd(g01, hn::Add(f2, f3), hn::Mul(g23, hn::Add(f0, f1)));
}

using M32 = hn::Mask<D32>;

// centre + (the truncated mean taken as 16 bits) >> 1.
HWY_INLINE V32 halvedOnto(V32 centre, V32 t) { return hn::Add(centre, hn::ShiftRight<17>(hn::ShiftLeft<16>(t))); }
HWY_INLINE V32 singleSet(VF f0, VF f1, VF f2, VF f3, VF g01, VF g23, VF inverse, V32 e0, V32 e1, V32 e2, V32 e3, V32 most,
                         bool doubled, M32& same, V32& aboveOut) {
    const hn::Rebind<float, D32> df;
    const auto a = hn::MulAdd(hn::ConvertTo(df, e0), f1, hn::Mul(hn::ConvertTo(df, e1), f0));
    const auto b = hn::MulAdd(hn::ConvertTo(df, e2), f3, hn::Mul(hn::ConvertTo(df, e3), f2));
    const auto num = hn::MulAdd(g01, b, hn::Mul(g23, a));
    const auto q = hn::Mul(num, inverse);
    const auto d = hn::Mul(hn::ConvertTo(df, most), hn::Set(df, doubled ? 0x1p-18f : 0x1p-19f));
    const V32 below = truncInRange(hn::Sub(q, d)), above = truncInRange(hn::Add(q, d));
    same = hn::And(same, hn::Eq(below, above));
    aboveOut = above;
    return below;
}


// The reciprocal weightedSingle's sets multiply by: a doubled quotient takes its doubling here,
// and estimates that come multiplied by 2^16 (kScaled, as a pair's 16-bit halves give them in
// one operation) their scale. Each is exact (a power of two over the denominator), so every
// quotient is bit for bit the doubled, unscaled one.
template <bool kScaled>
HWY_INLINE VF singleInverse(VF den, bool doubled) {
    const hn::Rebind<float, D32> df;
    const float scale = (doubled ? 0.5f : 1.0f) * (kScaled ? 65536.0f : 1.0f);
    return hn::Div(hn::Set(df, 1.0f / scale), den);
}

// The portable rule's own order of double-precision operations (its sums may round where the
// gradients reach 2^11).
template <int Sets>
HWY_INLINE void weightedInOrder(V32 g0, V32 g1, V32 g2, V32 g3, V32 a0, V32 a1, V32 a2, V32 a3, V32 b0, V32 b1, V32 b2,
                                V32 b3, bool doubled, V32 centre, V32& outA, V32& outB) {
    const D32 d32;
    const hn::Half<D32> dh;
    const hn::Rebind<double, decltype(dh)> dd;
    auto lower = [&](V32 v) { return hn::PromoteTo(dd, hn::LowerHalf(dh, v)); };
    auto upper = [&](V32 v) { return hn::PromoteTo(dd, hn::UpperHalf(dh, v)); };
    const auto l0 = lower(g0), l1 = lower(g1), l2 = lower(g2), l3 = lower(g3);
    const auto u0 = upper(g0), u1 = upper(g1), u2 = upper(g2), u3 = upper(g3);
    const auto wl0 = hn::Mul(hn::Mul(l1, l2), l3), wl1 = hn::Mul(hn::Mul(l0, l2), l3);
    const auto wl2 = hn::Mul(hn::Mul(l0, l1), l3), wl3 = hn::Mul(hn::Mul(l0, l1), l2);
    const auto wu0 = hn::Mul(hn::Mul(u1, u2), u3), wu1 = hn::Mul(hn::Mul(u0, u2), u3);
    const auto wu2 = hn::Mul(hn::Mul(u0, u1), u3), wu3 = hn::Mul(hn::Mul(u0, u1), u2);
    const auto denl = hn::Add(hn::Add(hn::Add(wl0, wl1), wl2), wl3);
    const auto denu = hn::Add(hn::Add(hn::Add(wu0, wu1), wu2), wu3);
    auto mean = [&](V32 e0, V32 e1, V32 e2, V32 e3) {
        auto numl = hn::Add(hn::Add(hn::Add(hn::Mul(wl0, lower(e0)), hn::Mul(wl1, lower(e1))), hn::Mul(wl2, lower(e2))),
                            hn::Mul(wl3, lower(e3)));
        auto numu = hn::Add(hn::Add(hn::Add(hn::Mul(wu0, upper(e0)), hn::Mul(wu1, upper(e1))), hn::Mul(wu2, upper(e2))),
                            hn::Mul(wu3, upper(e3)));
        if (doubled) {  // 2 num, exactly
            numl = hn::Add(numl, numl);
            numu = hn::Add(numu, numu);
        }
        const V32 quotient = hn::Combine(d32, hn::DemoteTo(dh, hn::Div(numu, denu)), hn::DemoteTo(dh, hn::Div(numl, denl)));
        return hn::Add(centre, hn::ShiftRight<17>(hn::ShiftLeft<16>(quotient)));
    };
    outA = mean(a0, a1, a2, a3);
    if (Sets == 2) outB = mean(b0, b1, b2, b3);
}

// The double-precision weighting: in exact integers where the gradients are below 2^11, else
// in the portable rule's order.
template <int Sets>
HWY_INLINE void weightedExactOrInOrder(V32 g0, V32 g1, V32 g2, V32 g3, V32 a0, V32 a1, V32 a2, V32 a3, V32 b0, V32 b1,
                                       V32 b2, V32 b3, bool doubled, V32 centre, V32& outA, V32& outB) {
    if (exactTerms(g0, g1, g2, g3))
        weightedExact<Sets>(g0, g1, g2, g3, a0, a1, a2, a3, b0, b1, b2, b3, doubled, centre, outA, outB);
    else
        weightedInOrder<Sets>(g0, g1, g2, g3, a0, a1, a2, a3, b0, b1, b2, b3, doubled, centre, outA, outB);
}

// The truncated quotients T = trunc(s N / D) (s 2 where doubled) of lanes whose single-precision
// bounds q - d and q + d truncate to `below` and `above` (weightedSingle, which proves
// |q - Q| < d < 1/4), found from their remainders in 32-bit integers, without a division; out of
// the loops (they are rare). N and D are the exact numerator and denominator of the weighting
// (weightedExact: D = g23 (g0 + g1) + g01 (g2 + g3), N = g23 a + g01 b), formed modulo 2^32.
// Where the bounds differ, one integer m lies between them (above on the positive side, below
// on the negative one, as truncation skips 0) and |Q - m| < 2 d < 1/2, so that the remainder
// R = s N - m D, of size below D / 2, is exact in 32 bits wherever D < 2^32, which the
// single-precision denominator below 2^31 ensures (its error is below 4 u D). Q >= m, that is
// T = m, on the positive side where R >= 0, and Q <= m on the negative side where R <= 0;
// elsewhere T is the other bound. Where the bounds agree either choice is T. It is the portable
// rule's quotient too: each of its weights (a product of three gradients) is at most D, so with D
// below 2^32 and the estimates below 2^17 each of its products and sums is an integer below 2^53
// (exact), and it divides the same two integers. Lanes of a larger D take the double-precision
// forms.
template <int Sets, bool kScaled>
HWY_NOINLINE void weightedStraddled(V32 g0, V32 g1, V32 g2, V32 g3, V32 a0, V32 a1, V32 a2, V32 a3, V32 b0, V32 b1, V32 b2,
                                    V32 b3, bool doubled, V32 centre, V32 belowA, V32 aboveA, V32 belowB, V32 aboveB,
                                    V32& outA, V32& outB) {
    const D32 d32;
    auto unscaled = [](V32 v) { return kScaled ? hn::ShiftRight<16>(v) : v; };
    a0 = unscaled(a0), a1 = unscaled(a1), a2 = unscaled(a2), a3 = unscaled(a3);
    b0 = unscaled(b0), b1 = unscaled(b1), b2 = unscaled(b2), b3 = unscaled(b3);
    VF f0, f1, f2, f3, fg01, fg23, den;
    singleShared(g0, g1, g2, g3, f0, f1, f2, f3, fg01, fg23, den);
    const hn::Rebind<float, D32> df;
    if (!hn::AllTrue(df, hn::Lt(den, hn::Set(df, 0x1p31f)))) {
        weightedExactOrInOrder<Sets>(g0, g1, g2, g3, a0, a1, a2, a3, b0, b1, b2, b3, doubled, centre, outA, outB);
        return;
    }
    const V32 g01 = hn::Mul(g0, g1), g23 = hn::Mul(g2, g3);
    const V32 D = hn::Add(hn::Mul(g23, hn::Add(g0, g1)), hn::Mul(g01, hn::Add(g2, g3)));
    auto resolve = [&](V32 e0, V32 e1, V32 e2, V32 e3, V32 below, V32 above) {
        V32 a = hn::Add(hn::Mul(e0, g1), hn::Mul(e1, g0)), b = hn::Add(hn::Mul(e2, g3), hn::Mul(e3, g2));
        if (doubled) {
            a = hn::Add(a, a);
            b = hn::Add(b, b);
        }
        const V32 n = hn::Add(hn::Mul(g23, a), hn::Mul(g01, b));
        const M32 positive = hn::Gt(above, hn::Zero(d32));
        const V32 m = hn::IfThenElse(positive, above, below);
        const V32 r = hn::Sub(n, hn::Mul(m, D));
        // R >= 0 on the positive side (R > -1), R > 0 on the negative one.
        const M32 takeAbove = hn::Gt(r, hn::VecFromMask(d32, positive));
        return hn::IfThenElse(takeAbove, above, below);
    };
    outA = halvedOnto(centre, resolve(a0, a1, a2, a3, belowA, aboveA));
    if (Sets == 2) outB = halvedOnto(centre, resolve(b0, b1, b2, b3, belowB, aboveB));
}

// The same quotients from single-precision sums, where the gradients are below 2^14 and the
// estimates below 2^17 in size (so that every input is exact in single precision), for all
// lanes whose quotient provably truncates as the exact one does, the others by their remainders
// (weightedStraddled). With E the largest estimate of a lane in size (mostA, mostB: of each
// set), the exact mean Q lies within E of 0, and so does the weighted mean of the estimates'
// sizes (the sum S of the weighted sizes over D) by which the numerator's rounding errors are
// bounded: the sums of gradients are exact and the products g0 g1, g2 g3 carry at most 1
// rounding, each of a and b at most 2 relative to the sum of its terms' sizes, so the numerator
// (its two products and their sum) lies within 5 u S of N, the denominator (a sum of positive
// terms) within 3 u D of D, and the quotient (through the denominator's reciprocal) takes 2
// more: the computed q lies within 10 u E of Q (u = 2^-24), 20 u E once doubled.
// With d = 2^-19 E (doubled: 2^-18 E, after the exact doubling) the rounded bounds q - d and
// q + d still lie below and above Q: d less their rounding (u (|q| + d), at most 2 u E once
// doubled) exceeds the error three times over. So where both bounds truncate to the same
// integer, Q truncates to it too (truncation only rises); a lane whose bounds straddle an
// integer other than 0 (an exact
// quotient among them) is taken by its remainder. Where a gradient reaches 2^11 the portable
// rule's double-precision sums may round, but by less than 2^-50 E: a lane taken here lies more
// than d - 10 u E from the ends of its truncation, so the portable quotient truncates alike.
//
// With kScaled the estimates come multiplied by 2^16 (as a pair's 16-bit halves give them in one
// operation) and the reciprocal takes the scale out again (singleInverse).
template <int Sets, bool kScaled = false>
HWY_INLINE void weightedSingle(V32 g0, V32 g1, V32 g2, V32 g3, V32 a0, V32 a1, V32 a2, V32 a3, V32 b0, V32 b1, V32 b2,
                               V32 b3, V32 mostA, V32 mostB, bool doubled, V32 centre, V32& outA, V32& outB) {
    const D32 d32;
    VF f0, f1, f2, f3, g01, g23, den;
    singleShared(g0, g1, g2, g3, f0, f1, f2, f3, g01, g23, den);
    const VF inverse = singleInverse<kScaled>(den, doubled);
    M32 same = hn::FirstN(d32, hn::Lanes(d32));  // lanes whose truncation is proven
    V32 aboveA, aboveB;
    const V32 tA = singleSet(f0, f1, f2, f3, g01, g23, inverse, a0, a1, a2, a3, mostA, doubled, same, aboveA);
    const V32 tB = Sets == 2 ? singleSet(f0, f1, f2, f3, g01, g23, inverse, b0, b1, b2, b3, mostB, doubled, same, aboveB) : tA;
    if (!hn::AllTrue(d32, same)) {
        weightedStraddled<Sets, kScaled>(g0, g1, g2, g3, a0, a1, a2, a3, b0, b1, b2, b3, doubled, centre, tA, aboveA, tB,
                                         Sets == 2 ? aboveB : aboveA, outA, outB);
        return;
    }
    outA = halvedOnto(centre, tA);
    if (Sets == 2) outB = halvedOnto(centre, tB);
}

// The largest of four estimates in size.
template <class V>
HWY_INLINE V largest(V e0, V e1, V e2, V e3) {
    return hn::Max(hn::Max(hn::Abs(e0), hn::Abs(e1)), hn::Max(hn::Abs(e2), hn::Abs(e3)));
}

// The weighting of a step: from single-precision sums where they are proven to truncate as the
// exact ones do, else exactly (kTrySingle false: exactly, for a step whose gradients are known
// to reach 2^14).
template <int Sets, bool kTrySingle = true>
HWY_INLINE void weighted(V32 g0, V32 g1, V32 g2, V32 g3, V32 a0, V32 a1, V32 a2, V32 a3, V32 b0, V32 b1, V32 b2, V32 b3,
                         bool doubled, V32 centre, V32& outA, V32& outB) {
    if (kTrySingle && singleTerms(g0, g1, g2, g3)) {
        const V32 mostA = largest(a0, a1, a2, a3), mostB = Sets == 2 ? largest(b0, b1, b2, b3) : mostA;
        weightedSingle<Sets>(g0, g1, g2, g3, a0, a1, a2, a3, b0, b1, b2, b3, mostA, mostB, doubled, centre, outA, outB);
        return;
    }
    weightedExactOrInOrder<Sets>(g0, g1, g2, g3, a0, a1, a2, a3, b0, b1, b2, b3, doubled, centre, outA, outB);
}

// Two steps in one vector of 16-bit lanes, for the type 2 passes on the levels of most frames:
// lane 2 i holds the site i of the step at x0 and lane 2 i + 1 the site i of the step at
// x0 + Lanes, so a 32-bit lane holds a site of each step, the first in its low half as every2
// gives it. The gradients and estimates then take one operation for the sites of both steps.
// They are exact in 16 bits where every sample read lies in 0 .. 2^14 - 1: differences stay
// below 2^14 in size and estimates below 2^15; the gradients' sums saturate instead (they are
// sums of magnitudes, so a sum that saturates is beyond the exact weighting's limit anyway).

// Column col + dx of the sites, for the two steps of a pair (col: the first site of the first).
HWY_INLINE V16 pairSites(const int16_t* row, int col) {
    const D16 d16;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    return hn::OddEven(hn::LoadU(d16, row + col + lanes - 1), hn::LoadU(d16, row + col));
}

HWY_INLINE V16 absd(V16 a, V16 b) { return hn::Abs(hn::Sub(a, b)); }
HWY_INLINE V16 sum(V16 a, V16 b) { return hn::SaturatedAdd(a, b); }
HWY_INLINE V16 twice(V16 a) { return hn::SaturatedAdd(a, a); }

template <class... More>
HWY_INLINE V16 orOf(V16 a, More... more) {
    ((a = hn::Or(a, more)), ...);
    return a;
}

// Whether a pair is taken in 16 bits: `read` is the OR of every sample it reads (each must lie
// in 0 .. 2^14 - 1) and g holds its gradients (each at least 1 and, for the single-precision
// weighting, below 2^14, where no sum has saturated).
HWY_INLINE bool pairFits(V16 read, V16 g0, V16 g1, V16 g2, V16 g3) {
    const D16 d16;
    const V16 grads = orOf(g0, g1, g2, g3);
    const V16 outside = hn::Or(hn::And(read, hn::Set(d16, static_cast<int16_t>(-(1 << 14)))),
                               hn::And(grads, hn::Set(d16, static_cast<int16_t>(-(1 << kSingleGradientBits)))));
    return hn::AllTrue(d16, hn::Eq(outside, hn::Zero(d16)));
}

// The halves of a pair's lanes that are known not to be negative (gradients, sizes, samples),
// each in a 32-bit lane: one operation a half.
HWY_INLINE void unpairPositive(V16 v, V32& first, V32& second) {
    const V32 w = hn::BitCast(D32(), v);
    first = hn::And(w, hn::Set(D32(), 0xffff));
    second = hn::ShiftRight<16>(w);
}

// The halves of a pair's lanes times 2^16, each in a 32-bit lane: one operation a half.
HWY_INLINE void unpairScaled(V16 v, V32& first, V32& second) {
    const V32 w = hn::BitCast(D32(), v);
    first = hn::ShiftLeft<16>(w);
    second = hn::And(w, hn::Set(D32(), static_cast<int32_t>(0xffff0000u)));
}

// The weighting of a pair that fits: the results of the first step (firstA, firstB) and of the
// second (secondA, secondB), for the sets of weightedSingle. Every sample the pair read lies in
// 0 .. 2^14 - 1, so its gradients, sizes and centre are not negative.
template <int Sets>
HWY_INLINE void weightedPair(V16 g0, V16 g1, V16 g2, V16 g3, V16 a0, V16 a1, V16 a2, V16 a3, V16 b0, V16 b1, V16 b2,
                             V16 b3, bool doubled, V16 centre, V32& firstA, V32& firstB, V32& secondA, V32& secondB) {
    V32 g0f, g0s, g1f, g1s, g2f, g2s, g3f, g3s, a0f, a0s, a1f, a1s, a2f, a2s, a3f, a3s, cf, cs;
    unpairPositive(g0, g0f, g0s);
    unpairPositive(g1, g1f, g1s);
    unpairPositive(g2, g2f, g2s);
    unpairPositive(g3, g3f, g3s);
    unpairScaled(a0, a0f, a0s);
    unpairScaled(a1, a1f, a1s);
    unpairScaled(a2, a2f, a2s);
    unpairScaled(a3, a3f, a3s);
    unpairPositive(centre, cf, cs);
    V32 b0f = a0f, b0s = a0s, b1f = a1f, b1s = a1s, b2f = a2f, b2s = a2s, b3f = a3f, b3s = a3s;
    if (Sets == 2) {
        unpairScaled(b0, b0f, b0s);
        unpairScaled(b1, b1f, b1s);
        unpairScaled(b2, b2f, b2s);
        unpairScaled(b3, b3f, b3s);
    }
    // The estimates' sizes in 16 bits for both steps (estimates of samples in 0 .. 2^14 - 1 stay
    // within -32766 .. 32766, so no size wraps).
    V32 mostAf, mostAs, mostBf, mostBs;
    unpairPositive(largest(a0, a1, a2, a3), mostAf, mostAs);
    mostBf = mostAf;
    mostBs = mostAs;
    if (Sets == 2) unpairPositive(largest(b0, b1, b2, b3), mostBf, mostBs);
    weightedSingle<Sets, true>(g0f, g1f, g2f, g3f, a0f, a1f, a2f, a3f, b0f, b1f, b2f, b3f, mostAf, mostBf, doubled, cf, firstA,
                               firstB);
    weightedSingle<Sets, true>(g0s, g1s, g2s, g3s, a0s, a1s, a2s, a3s, b0s, b1s, b2s, b3s, mostAs, mostBs, doubled, cs, secondA,
                               secondB);
}

// The weighting of a pair that fits, one set of estimates, in the lanes of both steps at once
// where a pair of 16-bit lanes holds what one multiply-add of 16-bit lanes needs. Interleaving
// the lower (upper) halves of each 128-bit block of two vectors gives the 32-bit lanes of the
// pair's 16-bit lanes 0 .. 3 (4 .. 7) of each block, the two vectors' lanes side by side: with
// (e0, e1) beside (g1, g0) one multiply-add gives e0 g1 + e1 g0 in 32 bits, exactly (sizes below
// 2^15 and 2^14), for those sites of both steps; the sites' other terms are interleaved with 0
// into the same lanes. Demoting the two halves' 32-bit results into 16-bit lanes block by block
// puts them back in the pair's lanes, as the processors whose demotion of two vectors keeps
// 128-bit blocks in order (x86, NEON) give it. Each numerator term is then rounded once where
// weightedSingle rounds it twice; its bound holds. Answers the results of both steps in the
// pair's lanes (the first step's sites in the low half of each 32-bit lane).
#if DEVELIX_PAIR_INTERLEAVED
HWY_NOINLINE void pairStraddled(V32 g0, V32 g1, V32 g2, V32 g3, V16 e0, V16 e1, V16 e2, V16 e3, bool upper, bool doubled,
                                V32 below, V32 above, V32& out) {
    const D16 d16;
    auto wide = [&](V16 v) {  // sign-extended, in the interleaved lanes
        const V16 twin = upper ? hn::InterleaveUpper(d16, v, v) : hn::InterleaveLower(d16, v, v);
        return hn::ShiftRight<16>(hn::BitCast(D32(), twin));
    };
    V32 unused;
    const V32 a0 = wide(e0), a1 = wide(e1), a2 = wide(e2), a3 = wide(e3);
    weightedStraddled<1, false>(g0, g1, g2, g3, a0, a1, a2, a3, a0, a1, a2, a3, doubled, hn::Zero(D32()), below, above, below,
                                above, out, unused);
}

HWY_INLINE V16 weightedPairInterleaved(V16 g0, V16 g1, V16 g2, V16 g3, V16 e0, V16 e1, V16 e2, V16 e3, bool doubled,
                                       V16 centre) {
    const D16 d16;
    const D32 d32;
    const hn::Rebind<float, D32> df;
    const V16 zero = hn::Zero(d16);
    auto lower = [&](V16 a, V16 b) { return hn::InterleaveLower(d16, a, b); };
    auto upper = [&](V16 a, V16 b) { return hn::InterleaveUpper(d16, a, b); };
    const V16 most = largest(e0, e1, e2, e3);
    // One half: the 16-bit lanes whose 32-bit lanes interleave() gives.
    auto half = [&](auto interleave, bool isUpper) {
        auto grad = [&](V16 g) { return hn::BitCast(d32, interleave(g, zero)); };
        const V32 h0 = grad(g0), h1 = grad(g1), h2 = grad(g2), h3 = grad(g3);
        VF f0, f1, f2, f3, g01, g23, den;
        singleShared(h0, h1, h2, h3, f0, f1, f2, f3, g01, g23, den);
        const VF inverse = singleInverse<false>(den, doubled);
        const V32 a = pairProducts(d32, interleave(e0, e1), interleave(g1, g0));
        const V32 b = pairProducts(d32, interleave(e2, e3), interleave(g3, g2));
        const VF num = hn::MulAdd(g01, hn::ConvertTo(df, b), hn::Mul(g23, hn::ConvertTo(df, a)));
        const VF q = hn::Mul(num, inverse);
        const VF d = hn::Mul(hn::ConvertTo(df, hn::BitCast(d32, interleave(most, zero))),
                             hn::Set(df, doubled ? 0x1p-18f : 0x1p-19f));
        const V32 below = truncInRange(hn::Sub(q, d)), above = truncInRange(hn::Add(q, d));
        if (!hn::AllTrue(d32, hn::Eq(below, above))) {
            V32 out;
            pairStraddled(h0, h1, h2, h3, e0, e1, e2, e3, isUpper, doubled, below, above, out);
            return out;
        }
        return halvedOnto(hn::Zero(d32), below);
    };
    const V32 lo = half(lower, false), hi = half(upper, true);
    // Each halved mean lies within -2^14 .. 2^14 - 1, so the demotion keeps it; centre + mean
    // taken to 16 bits, as the 32-bit sum's low half is.
    return hn::Add(hn::ReorderDemote2To(d16, lo, hi), centre);
}
#endif

// The quotient n / d truncated toward zero, for |n| < 2^31 and 0 < d <= 2^18 whose quotient is
// below 2^13 in size: a single-precision quotient of |n| lies within 2^-10 of the exact one, so
// its truncation is the exact floor or one off, which the remainder |n| - t d tells (taken
// modulo 2^32: it lies within -d .. 2 d, so its signed value is exact even where t d is not).
HWY_INLINE V32 truncatedQuotient(V32 n, V32 d) {
    const D32 d32;
    const hn::Rebind<float, D32> df;
    const V32 a = hn::Abs(n);
    V32 t = truncInRange(hn::Div(hn::ConvertTo(df, a), hn::ConvertTo(df, d)));
    const V32 rest = hn::Sub(a, hn::Mul(t, d));
    t = hn::Add(t, hn::VecFromMask(d32, hn::Lt(rest, hn::Zero(d32))));       // one less
    t = hn::Sub(t, hn::VecFromMask(d32, hn::Not(hn::Lt(rest, d))));          // one more
    return hn::IfThenElse(hn::Lt(n, hn::Zero(d32)), hn::Neg(t), t);
}

// A float quotient 65536 / (d + 1), truncated, as the portable rule takes it.
HWY_INLINE V32 balanceWeight(V32 d) {
    const D32 d32;
    const hn::Rebind<float, D32> df;
    return truncInRange(hn::Div(hn::Set(df, 65536.0f), hn::ConvertTo(df, hn::Add(d, hn::Set(d32, 1)))));
}

}  // namespace

// The green balance of one step up to its weighted mean: the strength u, and either the 32-bit
// weighted sum and the weights' total (sum, total), or, where the sum may not fit 32 bits, the
// mean itself and a total of 0.
HWY_INLINE void balanceTerms(const SiteRows& w, int x0, int depthScale, V32& u, V32& sum, V32& total) {
    const D32 d32;
    const hn::Half<D32> dh;
    const hn::Rebind<double, decltype(dh)> dd;
    const int x = x0 + 1;  // the G samples of (even row, odd column)
    auto E = [&](int row, int dx) { return every2(w.in[row], x + dx); };
    const V32 c = E(2, 0), cL = E(2, -2), cR = E(2, 2), u0 = E(0, 0), uL = E(0, -2), uR = E(0, 2);
    const V32 d0 = E(4, 0), dL = E(4, -2), dR = E(4, 2), nL = E(1, -1), nR = E(1, 1), sL = E(3, -1), sR = E(3, 1);
    // Sums the estimates and L share.
    const V32 seR = hn::Add(dR, cR), neR = hn::Add(uR, cR), swL = hn::Add(dL, cL), nwL = hn::Add(uL, cL);
    const V32 cd0 = hn::Add(c, d0), cu0 = hn::Add(c, u0);
    const V32 sum8 = hn::Add(hn::Add(seR, nwL), hn::Add(hn::Add(dL, uR), hn::Add(u0, d0)));
    // |L| / 9 as (|L| 7282) >> 16, exact up to 4700; beyond 4095 the strength is 0 whatever the
    // quotient (it is at least 455), so |L| is held there.
    const V32 L = hn::Min(hn::Abs(hn::Sub(hn::ShiftLeft<3>(c), sum8)), hn::Set(d32, 4095));
    const V32 gg = hn::Mul(hn::ShiftRight<16>(hn::Mul(L, hn::Set(d32, 7282))), hn::Set(d32, depthScale));
    u = hn::IfThenElseZero(hn::Lt(gg, hn::Set(d32, 257)), hn::Sub(hn::Set(d32, 256), gg));
    const V32 a = absd(nL, sR), b = absd(nR, sL);
    const V32 wNW = balanceWeight(hn::Add(a, absd(uL, c))), wSE = balanceWeight(hn::Add(a, absd(dR, c)));
    const V32 wNE = balanceWeight(hn::Add(b, absd(uR, c))), wSW = balanceWeight(hn::Add(b, absd(dL, c)));
    const V32 eSE = hn::Sub(hn::Sub(hn::ShiftLeft<2>(sR), seR), cd0);
    const V32 eNE = hn::Sub(hn::Sub(hn::ShiftLeft<2>(nR), neR), cu0);
    const V32 eSW = hn::Sub(hn::Sub(hn::ShiftLeft<2>(sL), swL), cd0);
    const V32 eNW = hn::Sub(hn::Sub(hn::ShiftLeft<2>(nL), nwL), cu0);
    // Four weights of 0 (then every product is 0) correct nothing, as in the portable rule:
    // the sum is divided by 1 instead.
    const V32 den = hn::Max(hn::Add(hn::Add(wNW, wSE), hn::Add(wNE, wSW)), hn::Set(d32, 1));
    // The weighted sum is below 2^37, exact in double precision, so the mean is its integer
    // quotient. With every estimate below 2^13 in size (weights are at most 2^16) the sum
    // fits 32 bits and is taken there.
    const V32 eBits = hn::Or(hn::Or(hn::Abs(eNW), hn::Abs(eSE)), hn::Or(hn::Abs(eNE), hn::Abs(eSW)));
    if (hn::AllTrue(d32, hn::Lt(eBits, hn::Set(d32, 1 << 13)))) {
        sum = hn::Add(hn::Add(hn::Mul(wNW, eNW), hn::Mul(wSE, eSE)), hn::Add(hn::Mul(wNE, eNE), hn::Mul(wSW, eSW)));
        total = den;
        return;
    }
    auto mean = [&](bool upper) {
        auto wide = [&](V32 v) { return hn::PromoteTo(dd, upper ? hn::UpperHalf(dh, v) : hn::LowerHalf(dh, v)); };
        const auto num = hn::Add(hn::Add(hn::Add(hn::Mul(wide(wNW), wide(eNW)), hn::Mul(wide(wSE), wide(eSE))),
                                         hn::Mul(wide(wNE), wide(eNE))),
                                 hn::Mul(wide(wSW), wide(eSW)));
        return hn::DemoteTo(dh, hn::Div(num, wide(den)));
    };
    sum = hn::Combine(d32, mean(true), mean(false));
    total = hn::Zero(d32);
}

// The balanced samples of a step from its terms.
HWY_INLINE void balanceStore(const SiteRows& w, int x0, V32 u, V32 sum, V32 total) {
    const D32 d32;
    const V32 mean = hn::GetLane(total) == 0 ? sum : truncatedQuotient(sum, total);
    // u mean / 256 rounds toward zero, as the integer division does.
    const V32 q = divPow2<8>(hn::Mul(u, mean));
    storeSites(w.out[0], w.in[2], x0, 1, hn::Add(every2(w.in[2], x0 + 1), hn::ShiftRight<2>(hn::Add(q, hn::Set(d32, 2)))));
}

void GreenBalanceRowV(const int16_t* const g[5], int16_t* out, int width, int depthScale, int16_t* scratch) {
    SiteRows rows;
    for (int k = 0; k < 5; ++k) rows.add(g[k]);
    rows.out[0] = out;
    // In two loops over the row: the terms of every step inside the row into the scratch (three
    // vectors a step), then the quotients and the stores. Each loop's steps are short enough for
    // the processor to overlap several of them; one loop of whole steps holds one at a time, most
    // of it waiting on the chain of two divisions.
    const D32 d32;
    const int lanes = static_cast<int>(hn::Lanes(D16()));
    const int per = static_cast<int>(hn::Lanes(d32));
    int32_t* terms = reinterpret_cast<int32_t*>(scratch);
    // The steps inside the row (the site x0 + 1 reads from 2 columns before x0 to 2 past the
    // step's last); the others run on Windows.
    auto inside = [&](int x0) { return x0 - 2 >= 0 && x0 + lanes - 1 + 2 <= width - 1 && x0 + lanes - 1 <= width - 3; };
    auto at = [&](int x0) { return terms + static_cast<std::ptrdiff_t>(x0 / lanes) * 3 * per; };
    for (int x0 = 2; x0 <= width - 3; x0 += lanes) {
        if (!inside(x0)) continue;
        V32 u, sum, total;
        balanceTerms(rows, x0, depthScale, u, sum, total);
        int32_t* v = at(x0);
        hn::StoreU(u, d32, v);
        hn::StoreU(sum, d32, v + per);
        hn::StoreU(total, d32, v + 2 * per);
    }
    auto whole = [depthScale](const SiteRows& w, int x, auto) {
        V32 u, sum, total;
        balanceTerms(w, x, depthScale, u, sum, total);
        balanceStore(w, x, u, sum, total);
    };
    // Past the last step inside the row, the last step that lies inside it (it reaches the last
    // site, W - 3 or W - 4 by the width's parity), over columns the ones before took as well (the
    // same values again); the columns after it keep their row.
    const int last = (width - lanes - 2) & ~1;
    int kept = width - 2;  // the first column after the steps'
    for (int x0 = 2; x0 <= width - 3; x0 += lanes) {
        if (inside(x0)) {
            const int32_t* v = at(x0);
            balanceStore(rows, x0, hn::LoadU(d32, v), hn::LoadU(d32, v + per), hn::LoadU(d32, v + 2 * per));
        } else if (x0 > last && last >= 2 && inside(last)) {
            whole(rows, last, InRow());
            if (last + lanes < kept) kept = last + lanes;
            break;
        } else {
            stepOnWindow(rows, x0, width, whole);
        }
    }
    // The columns outside the sites' keep their row.
    for (int x = 0; x < 2 && x < width; ++x) out[x] = g[2][x];
    for (int x = kept > 2 ? kept : 2; x < width; ++x) out[x] = g[2][x];
}

void GreenByGradientRowV(const int16_t* const xr[5], const int16_t* const g[3], int16_t* out, int width, int y,
                         int16_t*) {
    SiteRows rows;
    for (int k = 0; k < 5; ++k) rows.add(xr[k]);
    for (int k = 0; k < 3; ++k) rows.add(g[k]);
    rows.out[0] = out;
    const int keep[2] = {6, 6};
    const int p = y & 1;
    runSites(rows, keep, width, 3 - p, p + 1, lastSiteOf(width, p), [p](const SiteRows& w, int x0, auto where) DEVELIX_STEP {
        const int x = x0 + p;
        auto X = [&](int row, int dx) { return siteCols(w.in[row], x + dx, where); };
        auto G = [&](int row, int dx) { return siteCols(w.in[5 + row], x + dx, where); };
        const V32 c = X(2, 0), x2 = twice(c);
        const V32 GL = G(1, -1), GR = G(1, 1), Gu = G(0, 0), Gd = G(2, 0);
        const V32 hg = hn::Add(hn::Abs(hn::Sub(hn::Add(X(2, -2), X(2, 2)), x2)), absd(GL, GR));
        const V32 vg = hn::Add(hn::Abs(hn::Sub(hn::Add(X(0, 0), X(4, 0)), x2)), absd(Gu, Gd));
        const V32 hs = hn::Add(GL, GR), vs = hn::Add(Gu, Gd);
        V32 t = hn::IfThenElse(hn::Lt(vg, hg), hn::ShiftRight<1>(vs), hn::ShiftRight<2>(hn::Add(hs, vs)));
        t = hn::IfThenElse(hn::Lt(hg, vg), hn::ShiftRight<1>(hs), t);
        storeSites(w.out[0], w.in[6], x0, p, t);
    });
}

void ColourByDifferenceRowV(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const g[3],
                            int16_t* outR, int16_t* outB, int width, int y, int limit, int16_t*) {
    // The colour sampled on this row (R on even rows) is found at the G sites from its left and
    // right samples; the other from the samples above and below, and at this row's own sites
    // from the four diagonal ones.
    const bool even = (y & 1) == 0;
    const int16_t* const* hc = even ? r : b;
    const int16_t* const* vc = even ? b : r;
    SiteRows rows;
    for (int k = 0; k < 3; ++k) rows.add(hc[k]);
    for (int k = 0; k < 3; ++k) rows.add(vc[k]);
    for (int k = 0; k < 3; ++k) rows.add(g[k]);
    rows.out[0] = even ? outR : outB;  // the horizontal colour
    rows.out[1] = even ? outB : outR;
    const int keep[2] = {1, 4};
    const int p = (y + 1) & 1, q = 1 - p;  // G sites, own sites
    const Held held(limit);
    runSites(rows, keep, width, 2, 1, width - 3, [p, q, &held](const SiteRows& w, int x0, auto where) DEVELIX_STEP {
        const D16 d16;
        const V32 zero = hn::Zero(D32());
        auto H = [&](int dx, int at) { return siteCols(w.in[1], at + dx, where); };
        auto V = [&](int row, int dx, int at) { return siteCols(w.in[3 + row], at + dx, where); };
        auto G = [&](int row, int dx, int at) { return siteCols(w.in[6 + row], at + dx, where); };
        const int xg = x0 + p, xo = x0 + q;
        const V32 G0 = G(1, 0, xg);
        const V32 hG = hn::Sub(hn::Add(hn::ShiftRight<1>(hn::Add(H(-1, xg), H(1, xg))), G0),
                               hn::ShiftRight<1>(hn::Add(G(1, -1, xg), G(1, 1, xg))));
        const V32 vG = hn::Max(hn::Sub(hn::Add(hn::ShiftRight<1>(hn::Add(V(0, 0, xg), V(2, 0, xg))), G0),
                                       hn::ShiftRight<1>(hn::Add(G(0, 0, xg), G(2, 0, xg)))),
                               zero);
        const V32 Vd = hn::Add(hn::Add(V(0, -1, xo), V(0, 1, xo)), hn::Add(V(2, -1, xo), V(2, 1, xo)));
        const V32 Gd = hn::Add(hn::Add(G(0, -1, xo), G(0, 1, xo)), hn::Add(G(2, -1, xo), G(2, 1, xo)));
        const V32 vQ = hn::Max(hn::Sub(hn::Add(hn::ShiftRight<2>(Vd), G(1, 0, xo)), hn::ShiftRight<2>(Gd)), zero);
        storeSites(w.out[0], w.in[1], x0, p, hn::Max(hG, zero), held);
        // Both parities of the vertical colour: the even columns from the lanes of parity 0.
        const V32 evenCols = p == 0 ? vG : vQ, oddCols = p == 0 ? vQ : vG;
        hn::StoreU(held(pairLanes(hn::BitCast(d16, evenCols), hn::BitCast(d16, hn::ShiftLeft<16>(oddCols)))), d16,
                   w.out[1] + x0);
    }, held);
}

void GreenDirectionalRowV(const int16_t* const gr[5], const int16_t* const xr[5], int16_t* out, int width, int y,
                          int16_t*) {
    SiteRows rows;
    for (int k = 0; k < 5; ++k) rows.add(gr[k]);
    for (int k = 0; k < 5; ++k) rows.add(xr[k]);
    rows.out[0] = out;
    const int keep[2] = {2, 2};
    const int p = y & 1;  // the R or B sites
    runSites(rows, keep, width, 3 - p, p + 1, lastSiteOf(width, p), [p](const SiteRows& w, int x0, auto where) DEVELIX_STEP {
        const int x = x0 + p;
        auto G = [&](int row, int dx) { return siteCols(w.in[row], x + dx, where); };
        auto X = [&](int row, int dx) { return siteCols(w.in[5 + row], x + dx, where); };
        const V32 gAm = G(0, -1), gAp = G(0, 1), gBm = G(4, -1), gBp = G(4, 1), g0m = G(2, -1), g0p = G(2, 1);
        const V32 gu = G(1, 0), gd = G(3, 0), guL = G(1, -2), guR = G(1, 2), gdL = G(3, -2), gdR = G(3, 2);
        const V32 c = X(2, 0), cL = X(2, -2), cR = X(2, 2), cu = X(0, 0), cd = X(4, 0);
        const V32 one = hn::Set(D32(), 1);
        const V32 gv = twice(absd(gu, gd)), gh = twice(absd(g0m, g0p));
        const V32 grad0 = hn::Add(hn::Add(hn::Add(absd(gAm, g0m), twice(absd(c, cu))), hn::Add(gv, absd(gAp, g0p))), one);
        const V32 grad1 = hn::Add(hn::Add(hn::Add(absd(gBp, g0p), twice(absd(c, cd))), hn::Add(gv, absd(gBm, g0m))), one);
        const V32 grad2 = hn::Add(hn::Add(hn::Add(absd(gdR, gd), twice(absd(c, cR))), hn::Add(gh, absd(guR, gu))), one);
        const V32 grad3 = hn::Add(hn::Add(hn::Add(absd(guL, gu), twice(absd(c, cL))), hn::Add(gh, absd(gdL, gd))), one);
        const V32 est0 = hn::Sub(twice(gu), hn::Add(c, cu)), est1 = hn::Sub(twice(gd), hn::Add(cd, c));
        const V32 est2 = hn::Sub(twice(g0p), hn::Add(c, cR)), est3 = hn::Sub(twice(g0m), hn::Add(cL, c));
        V32 t, unused;
        weighted<1>(grad0, grad1, grad2, grad3, est0, est1, est2, est3, est0, est1, est2, est3, false, c, t, unused);
        storeSites(w.out[0], w.in[2], x0, p, t);
    }, Held(-1), [p](const SiteRows& w, int x0) DEVELIX_STEP {
        const D16 d16;
        const int x = x0 + p;
        auto G = [&](int row, int dx) { return pairSites(w.in[row], x + dx); };
        auto X = [&](int row, int dx) { return pairSites(w.in[5 + row], x + dx); };
        const V16 gAm = G(0, -1), gAp = G(0, 1), gBm = G(4, -1), gBp = G(4, 1), g0m = G(2, -1), g0p = G(2, 1);
        const V16 gu = G(1, 0), gd = G(3, 0), guL = G(1, -2), guR = G(1, 2), gdL = G(3, -2), gdR = G(3, 2);
        const V16 c = X(2, 0), cL = X(2, -2), cR = X(2, 2), cu = X(0, 0), cd = X(4, 0);
        const V16 one = hn::Set(d16, 1);
        const V16 gv = twice(absd(gu, gd)), gh = twice(absd(g0m, g0p));
        const V16 grad0 = sum(sum(sum(absd(gAm, g0m), twice(absd(c, cu))), sum(gv, absd(gAp, g0p))), one);
        const V16 grad1 = sum(sum(sum(absd(gBp, g0p), twice(absd(c, cd))), sum(gv, absd(gBm, g0m))), one);
        const V16 grad2 = sum(sum(sum(absd(gdR, gd), twice(absd(c, cR))), sum(gh, absd(guR, gu))), one);
        const V16 grad3 = sum(sum(sum(absd(guL, gu), twice(absd(c, cL))), sum(gh, absd(gdL, gd))), one);
        if (!pairFits(orOf(gAm, gAp, gBm, gBp, g0m, g0p, gu, gd, guL, guR, gdL, gdR, c, cL, cR, cu, cd), grad0, grad1, grad2,
                      grad3))
            return false;
        const V16 est0 = hn::Sub(hn::Add(gu, gu), hn::Add(c, cu)), est1 = hn::Sub(hn::Add(gd, gd), hn::Add(cd, c));
        const V16 est2 = hn::Sub(hn::Add(g0p, g0p), hn::Add(c, cR)), est3 = hn::Sub(hn::Add(g0m, g0m), hn::Add(cL, c));
#if DEVELIX_PAIR_INTERLEAVED
        const V32 t = hn::BitCast(D32(), weightedPairInterleaved(grad0, grad1, grad2, grad3, est0, est1, est2, est3, false, c));
        storeSites(w.out[0], w.in[2], x0, p, t);
        storeSites(w.out[0], w.in[2], x0 + static_cast<int>(hn::Lanes(d16)), p, hn::ShiftRight<16>(t));
#else
        V32 t1, t2, unused1, unused2;
        weightedPair<1>(grad0, grad1, grad2, grad3, est0, est1, est2, est3, est0, est1, est2, est3, false, c, t1, unused1, t2,
                        unused2);
        storeSites(w.out[0], w.in[2], x0, p, t1);
        storeSites(w.out[0], w.in[2], x0 + static_cast<int>(hn::Lanes(d16)), p, t2);
#endif
        return true;
    });
}

void DiagonalPassRowV(const int16_t* const g[3], const int16_t* const own[5], const int16_t* const other[3],
                      int16_t* out, int width, int y, int16_t*) {
    SiteRows rows;
    for (int k = 0; k < 3; ++k) rows.add(g[k]);
    for (int k = 0; k < 5; ++k) rows.add(own[k]);
    for (int k = 0; k < 3; ++k) rows.add(other[k]);
    rows.out[0] = out;
    const int keep[2] = {9, 9};
    const int p = y & 1;  // the sites of the row's own colour
    runSites(rows, keep, width, 3 - p, p + 1, lastSiteOf(width, p), [p](const SiteRows& w, int x0, auto where) DEVELIX_STEP {
        const int x = x0 + p;
        auto G = [&](int row, int dx) { return siteCols(w.in[row], x + dx, where); };
        auto X = [&](int row, int dx) { return siteCols(w.in[3 + row], x + dx, where); };
        auto Y = [&](int row, int dx) { return siteCols(w.in[8 + row], x + dx, where); };
        const V32 gc = G(1, 0), xc = X(2, 0);
        // Diagonal neighbours NW, NE, SW, SE: G and the missing colour one step away, the own
        // colour two steps away, the missing colour opposite.
        const V32 g0 = G(0, -1), g1 = G(0, 1), g2 = G(2, -1), g3 = G(2, 1);
        const V32 y0 = Y(0, -1), y1 = Y(0, 1), y2 = Y(2, -1), y3 = Y(2, 1);
        const V32 one = hn::Set(D32(), 1);
        const V32 d03 = absd(y0, y3), d12 = absd(y1, y2);
        const V32 grad0 = hn::Add(hn::Add(absd(g0, gc), absd(xc, X(0, -2))), hn::Add(d03, one));
        const V32 grad1 = hn::Add(hn::Add(absd(g1, gc), absd(xc, X(0, 2))), hn::Add(d12, one));
        const V32 grad2 = hn::Add(hn::Add(absd(g2, gc), absd(xc, X(4, -2))), hn::Add(d12, one));
        const V32 grad3 = hn::Add(hn::Add(absd(g3, gc), absd(xc, X(4, 2))), hn::Add(d03, one));
        const V32 est0 = hn::Sub(y0, g0), est1 = hn::Sub(y1, g1), est2 = hn::Sub(y2, g2), est3 = hn::Sub(y3, g3);
        V32 t, unused;
        weighted<1>(grad0, grad1, grad2, grad3, est0, est1, est2, est3, est0, est1, est2, est3, true, gc, t, unused);
        storeSites(w.out[0], w.in[9], x0, p, t);
    }, Held(-1), [p](const SiteRows& w, int x0) DEVELIX_STEP {
        const D16 d16;
        const int x = x0 + p;
        auto G = [&](int row, int dx) { return pairSites(w.in[row], x + dx); };
        auto X = [&](int row, int dx) { return pairSites(w.in[3 + row], x + dx); };
        auto Y = [&](int row, int dx) { return pairSites(w.in[8 + row], x + dx); };
        const V16 gc = G(1, 0), xc = X(2, 0);
        const V16 g0 = G(0, -1), g1 = G(0, 1), g2 = G(2, -1), g3 = G(2, 1);
        const V16 x0m = X(0, -2), x0p = X(0, 2), x4m = X(4, -2), x4p = X(4, 2);
        const V16 y0 = Y(0, -1), y1 = Y(0, 1), y2 = Y(2, -1), y3 = Y(2, 1);
        const V16 one = hn::Set(d16, 1);
        const V16 d03 = absd(y0, y3), d12 = absd(y1, y2);
        const V16 grad0 = sum(sum(absd(g0, gc), absd(xc, x0m)), sum(d03, one));
        const V16 grad1 = sum(sum(absd(g1, gc), absd(xc, x0p)), sum(d12, one));
        const V16 grad2 = sum(sum(absd(g2, gc), absd(xc, x4m)), sum(d12, one));
        const V16 grad3 = sum(sum(absd(g3, gc), absd(xc, x4p)), sum(d03, one));
        if (!pairFits(orOf(gc, xc, g0, g1, g2, g3, x0m, x0p, x4m, x4p, y0, y1, y2, y3), grad0, grad1, grad2, grad3)) return false;
        const V16 est0 = hn::Sub(y0, g0), est1 = hn::Sub(y1, g1), est2 = hn::Sub(y2, g2), est3 = hn::Sub(y3, g3);
#if DEVELIX_PAIR_INTERLEAVED
        const V32 t = hn::BitCast(D32(), weightedPairInterleaved(grad0, grad1, grad2, grad3, est0, est1, est2, est3, true, gc));
        storeSites(w.out[0], w.in[9], x0, p, t);
        storeSites(w.out[0], w.in[9], x0 + static_cast<int>(hn::Lanes(d16)), p, hn::ShiftRight<16>(t));
#else
        V32 t1, t2, unused1, unused2;
        weightedPair<1>(grad0, grad1, grad2, grad3, est0, est1, est2, est3, est0, est1, est2, est3, true, gc, t1, unused1, t2,
                        unused2);
        storeSites(w.out[0], w.in[9], x0, p, t1);
        storeSites(w.out[0], w.in[9], x0 + static_cast<int>(hn::Lanes(d16)), p, t2);
#endif
        return true;
    });
}

// The orthogonal pass's step at x0 (its G sites x0 + p, x0 + p + 2, ..): rows 0 .. 4 the colour
// sampled left and right (H), 5 .. 9 the one sampled above and below (V), 10 .. 14 G.
#define DEVELIX_ORTHOGONAL_SAMPLES                                                                                      \
    const int x = x0 + p;                                                                                               \
    auto H = [&](int row, int dx) { return siteCols(w.in[row], x + dx, where); };                                       \
    auto V = [&](int row, int dx) { return siteCols(w.in[5 + row], x + dx, where); };                                   \
    auto G = [&](int row, int dx) { return siteCols(w.in[10 + row], x + dx, where); };                                  \
    const V32 h0p = H(2, 1), h0m = H(2, -1), vU = V(1, 0), vD = V(3, 0), gc = G(2, 0);
#define DEVELIX_ORTHOGONAL_H_ESTIMATES                                                                                  \
    const V32 gU = G(1, 0), gD = G(3, 0), gL = G(2, -1), gR = G(2, 1);                                                  \
    const V32 hN = hn::Sub(H(1, 0), gU), hS = hn::Sub(H(3, 0), gD), hW = hn::Sub(h0m, gL), hE = hn::Sub(h0p, gR);
#define DEVELIX_ORTHOGONAL_V_ESTIMATES                                                                                  \
    const V32 vN = hn::Sub(vU, gU), vS = hn::Sub(vD, gD), vW = hn::Sub(V(2, -1), gL), vE = hn::Sub(V(2, 1), gR);

// The step with the exact weighting, out of the loops, from the step's gradients: for the steps
// whose gradients reach 2^14 (rare).
template <class Where>
HWY_NOINLINE void orthogonalStepExact(const SiteRows& w, int x0, int p, const Held& held, Where where, V32 grad0, V32 grad1,
                                      V32 grad2, V32 grad3) {
    DEVELIX_ORTHOGONAL_SAMPLES
    DEVELIX_ORTHOGONAL_H_ESTIMATES
    DEVELIX_ORTHOGONAL_V_ESTIMATES
    V32 tH, tV;
    weighted<2, false>(grad0, grad1, grad2, grad3, hN, hS, hW, hE, vN, vS, vW, vE, true, gc, tH, tV);
    storeSites(w.out[0], w.in[2], x0, p, tH, held);
    storeSites(w.out[1], w.in[7], x0, p, tV, held);
}

// A vector's lanes one lane up: lane i takes lane i - 1, lane 0 the last.
HWY_INLINE V32 rotatedUp(V32 v) {
    const D32 d32;
    const V32 i = hn::Iota(d32, 0);
    const V32 from = hn::Add(hn::Sub(i, hn::Set(d32, 1)),
                             hn::IfThenElseZero(hn::Eq(i, hn::Zero(d32)), hn::Set(d32, static_cast<int32_t>(hn::Lanes(d32)))));
    return hn::TableLookupLanes(v, hn::IndicesFromVec(d32, from));
}

// How a step of the orthogonal pass finds the terms of its W gradient: from its own samples
// (Alone, and FirstOfRun, which also leaves the carry for the next step), or from the carry the
// step before left (Carried).
enum class WTerms { Alone, FirstOfRun, Carried };

// The step from single-precision sums: the gradients and their shared terms first, so that the
// division starts before the estimates are formed, then each colour's estimates and mean. Its
// gradients toward N, S, W and E, e.g. toward N
//   | |H(-2,1) - H(0,1)| + H(-2,-1) - H(0,-1) | + 2 (|G(-2,0) - G(0,0)| + |V(-1,0) - V(1,0)|) + 1;
// its estimates C(n) - G(n) of both colours at the four neighbours n.
//
// The W gradient of a site takes its terms from those of the E gradient two columns left: with
// a(s) = |V(1,s+2) - V(1,s)|, b(s) = V(-1,s+2) - V(-1,s) and c(s) = |G(0,s+2) - G(0,s)| (the row
// relative to the site's as above, s a column), E(x) = |a(x) + b(x)| + 2 c(x) + 2 h(x) + 1 and
// W(x) = |a(x-2) - b(x-2)| + 2 c(x-2) + 2 h(x) + 1, h(x) = |H(0,x-1) - H(0,x+1)|. A step of a run
// of steps Lanes columns apart forms Z(s) = |a(s) - b(s)| + 2 c(s) at its own sites: its lanes one
// up are the W terms of the step's sites but the first, which takes the last lane of the step
// before. The carry holds Z so rotated.
template <WTerms kW, class Where>
HWY_INLINE void orthogonalStep(const SiteRows& w, int x0, int p, const Held& held, Where where, V32& carry) {
    DEVELIX_ORTHOGONAL_SAMPLES
    const V32 one = hn::Set(D32(), 1);
    const V32 vDiff = absd(vU, vD), hDiff = absd(h0m, h0p);
    const V32 grad0 = hn::Add(hn::Abs(hn::Add(absd(H(0, 1), h0p), hn::Sub(H(0, -1), h0m))),
                              hn::Add(twice(hn::Add(absd(G(0, 0), gc), vDiff)), one));
    const V32 grad1 = hn::Add(hn::Abs(hn::Add(absd(H(4, 1), h0p), hn::Sub(H(4, -1), h0m))),
                              hn::Add(twice(hn::Add(absd(G(4, 0), gc), vDiff)), one));
    const V32 hTerm = hn::Add(twice(hDiff), one);
    const V32 aE = absd(V(3, 2), vD), bE = hn::Sub(V(1, 2), vU), cE = twice(absd(G(2, 2), gc));
    const V32 grad3 = hn::Add(hn::Add(hn::Abs(hn::Add(aE, bE)), cE), hTerm);
    V32 zW;
    if constexpr (kW == WTerms::Carried) {
        const V32 rotated = rotatedUp(hn::Add(hn::Abs(hn::Sub(aE, bE)), cE));
        zW = hn::IfThenElse(hn::FirstN(D32(), 1), carry, rotated);
        carry = rotated;
    } else {
        zW = hn::Add(hn::Abs(hn::Add(absd(V(3, -2), vD), hn::Sub(V(1, -2), vU))), twice(absd(G(2, -2), gc)));
        if constexpr (kW == WTerms::FirstOfRun) carry = rotatedUp(hn::Add(hn::Abs(hn::Sub(aE, bE)), cE));
    }
    const V32 grad2 = hn::Add(zW, hTerm);
    if (!singleTerms(grad0, grad1, grad2, grad3))
        return orthogonalStepExact(w, x0, p, held, where, grad0, grad1, grad2, grad3);
    const D32 d32;
    VF f0, f1, f2, f3, g01, g23, den;
    singleShared(grad0, grad1, grad2, grad3, f0, f1, f2, f3, g01, g23, den);
    const VF inverse = singleInverse<false>(den, true);
    M32 same = hn::FirstN(d32, hn::Lanes(d32));
    V32 aboveH, aboveV;
    DEVELIX_ORTHOGONAL_H_ESTIMATES
    const V32 tH = singleSet(f0, f1, f2, f3, g01, g23, inverse, hN, hS, hW, hE, largest(hN, hS, hW, hE), true, same, aboveH);
    DEVELIX_ORTHOGONAL_V_ESTIMATES
    const V32 tV = singleSet(f0, f1, f2, f3, g01, g23, inverse, vN, vS, vW, vE, largest(vN, vS, vW, vE), true, same, aboveV);
    V32 outH, outV;
    if (!hn::AllTrue(d32, same)) {
        weightedStraddled<2, false>(grad0, grad1, grad2, grad3, hN, hS, hW, hE, vN, vS, vW, vE, true, gc, tH, aboveH, tV, aboveV,
                                    outH, outV);
    } else {
        outH = halvedOnto(gc, tH);
        outV = halvedOnto(gc, tV);
    }
    storeSites(w.out[0], w.in[2], x0, p, outH, held);
    storeSites(w.out[1], w.in[7], x0, p, outV, held);
}
#undef DEVELIX_ORTHOGONAL_SAMPLES
#undef DEVELIX_ORTHOGONAL_H_ESTIMATES
#undef DEVELIX_ORTHOGONAL_V_ESTIMATES

void OrthogonalPassRowV(const int16_t* const r[5], const int16_t* const b[5], const int16_t* const gr[5], int16_t* outR,
                        int16_t* outB, int width, int y, int limit, int16_t*) {
    const bool even = (y & 1) == 0;
    const int16_t* const* hr = even ? r : b;  // samples left and right
    const int16_t* const* vr = even ? b : r;  // samples above and below
    SiteRows rows;
    for (int k = 0; k < 5; ++k) rows.add(hr[k]);
    for (int k = 0; k < 5; ++k) rows.add(vr[k]);
    for (int k = 0; k < 5; ++k) rows.add(gr[k]);
    rows.out[0] = even ? outR : outB;
    rows.out[1] = even ? outB : outR;
    const int keep[2] = {2, 7};
    const int p = (y + 1) & 1;  // G sites
    const Held held(limit);
    runSites(
        rows, keep, width, 3 - p, p + 1, lastSiteOf(width, p),
        [p, &held](const SiteRows& w, int x0, auto where) DEVELIX_STEP {
            V32 unused;
            orthogonalStep<WTerms::Alone>(w, x0, p, held, where, unused);
        },
        held, NoPairs(),
        [p, &held](const SiteRows& w, int x0, V32& carry) DEVELIX_STEP {
            orthogonalStep<WTerms::FirstOfRun>(w, x0, p, held, InRow(), carry);
        },
        [p, &held](const SiteRows& w, int x0, V32& carry) DEVELIX_STEP {
            orthogonalStep<WTerms::Carried>(w, x0, p, held, InRow(), carry);
        });
}

void TruncatedQuotientsV(const int32_t* num, const int32_t* den, int32_t* out, int n) {
    const D32 d32;
    const int lanes = static_cast<int>(hn::Lanes(d32));
    for (int i = 0; i < n; i += lanes) {
        // The last step on copies padded with 0 / 1.
        HWY_ALIGN int32_t pad[2][kMaxLanes16 / 2];
        const int m = n - i < lanes ? n - i : lanes;
        for (int j = 0; j < lanes; ++j) {
            pad[0][j] = j < m ? num[i + j] : 0;
            pad[1][j] = j < m ? den[i + j] : 1;
        }
        HWY_ALIGN int32_t res[kMaxLanes16 / 2];
        hn::Store(truncatedQuotient(hn::Load(d32, pad[0]), hn::Load(d32, pad[1])), d32, res);
        std::memcpy(out + i, res, sizeof(int32_t) * static_cast<size_t>(m));
    }
}

void WeightedMeansV(const int32_t* const g[4], const int32_t* const e[4], const int32_t* centre, int32_t* out, int n,
                    bool doubled) {
    const D32 d32;
    const int lanes = static_cast<int>(hn::Lanes(d32));
    for (int i = 0; i < n; i += lanes) {
        // The last step on copies padded with gradients of 1 and estimates of 0.
        HWY_ALIGN int32_t pad[9][kMaxLanes16 / 2];
        const int m = n - i < lanes ? n - i : lanes;
        const int32_t* src[9] = {g[0] + i, g[1] + i, g[2] + i, g[3] + i, e[0] + i, e[1] + i, e[2] + i, e[3] + i, centre + i};
        if (m < lanes)
            for (int k = 0; k < 9; ++k) {
                for (int j = 0; j < lanes; ++j) pad[k][j] = j < m ? src[k][j] : (k < 4 ? 1 : 0);
                src[k] = pad[k];
            }
        const V32 e0 = hn::LoadU(d32, src[4]), e1 = hn::LoadU(d32, src[5]), e2 = hn::LoadU(d32, src[6]), e3 = hn::LoadU(d32, src[7]);
        V32 t, unused;
        weighted<1>(hn::LoadU(d32, src[0]), hn::LoadU(d32, src[1]), hn::LoadU(d32, src[2]), hn::LoadU(d32, src[3]), e0, e1, e2, e3,
                    e0, e1, e2, e3, doubled, hn::LoadU(d32, src[8]), t, unused);
        HWY_ALIGN int32_t res[kMaxLanes16 / 2];
        hn::Store(t, d32, res);
        std::memcpy(out + i, res, sizeof(int32_t) * static_cast<size_t>(m));
    }
}

#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace develix
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace develix {

HWY_EXPORT(GreenBalanceRowV);
HWY_EXPORT(GreenByGradientRowV);
HWY_EXPORT(ColourByDifferenceRowV);
HWY_EXPORT(GreenDirectionalRowV);
HWY_EXPORT(DiagonalPassRowV);
HWY_EXPORT(OrthogonalPassRowV);
HWY_EXPORT(WeightedMeansV);
HWY_EXPORT(TruncatedQuotientsV);

void greenBalanceRowVector(const int16_t* const g[5], int16_t* out, int width, int depthScale, int16_t* scratch) {
    HWY_DYNAMIC_DISPATCH(GreenBalanceRowV)(g, out, width, depthScale, scratch);
}

void greenByGradientRowVector(const int16_t* const x[5], const int16_t* const g[3], int16_t* out, int width, int y,
                              int16_t* scratch) {
    HWY_DYNAMIC_DISPATCH(GreenByGradientRowV)(x, g, out, width, y, scratch);
}

void colourByDifferenceRowVector(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const g[3],
                                 int16_t* outR, int16_t* outB, int width, int y, int limit, int16_t* scratch) {
    HWY_DYNAMIC_DISPATCH(ColourByDifferenceRowV)(r, b, g, outR, outB, width, y, limit, scratch);
}

void greenDirectionalRowVector(const int16_t* const g[5], const int16_t* const x[5], int16_t* out, int width, int y,
                               int16_t* scratch) {
    HWY_DYNAMIC_DISPATCH(GreenDirectionalRowV)(g, x, out, width, y, scratch);
}

void diagonalPassRowVector(const int16_t* const g[3], const int16_t* const own[5], const int16_t* const other[3],
                           int16_t* out, int width, int y, int16_t* scratch) {
    HWY_DYNAMIC_DISPATCH(DiagonalPassRowV)(g, own, other, out, width, y, scratch);
}

void orthogonalPassRowVector(const int16_t* const r[5], const int16_t* const b[5], const int16_t* const g[5],
                             int16_t* outR, int16_t* outB, int width, int y, int limit, int16_t* scratch) {
    HWY_DYNAMIC_DISPATCH(OrthogonalPassRowV)(r, b, g, outR, outB, width, y, limit, scratch);
}

void weightedMeansVector(const int32_t* const g[4], const int32_t* const e[4], const int32_t* centre, int32_t* out,
                         int n, bool doubled) {
    HWY_DYNAMIC_DISPATCH(WeightedMeansV)(g, e, centre, out, n, doubled);
}

void truncatedQuotientsVector(const int32_t* num, const int32_t* den, int32_t* out, int n) {
    HWY_DYNAMIC_DISPATCH(TruncatedQuotientsV)(num, den, out, n);
}

}  // namespace develix
#endif  // HWY_ONCE
