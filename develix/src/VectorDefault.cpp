// The vector forms of the default interpolation's two row kernels (DemosaicDefaultVector.h),
// compiled once for every instruction set Highway builds them for. They work on the interleaved
// rows as they stand: a 32-bit lane holds a column pair, so one load gives the samples of both
// column parities of Lanes / 2 sites, and a pairwise multiply-add of two loads takes a term
// from each. The steps at a row's ends run on Window copies of the rows.
#include "develix/src/DemosaicDefaultVector.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "develix/src/VectorDefault.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "develix/src/VectorOps-inl.h"

HWY_BEFORE_NAMESPACE();
namespace develix {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

// Without a vector unit, the portable rows.
bool GreenAtSitesRowV(const int16_t* const g[7], int16_t* out, int width, int y, int16_t* scratch) {
    greenAtSitesRowPortable(g, out, width, y, scratch);
    return false;
}

int DefaultColoursRowV(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3], int16_t* outR,
                       int16_t* outG, int16_t* outB, int width, int y, bool sites, RatioThresholds t, int limit,
                       int32_t* scratch) {
    defaultColoursRowPortable(r, b, s, outR, outG, outB, width, y, sites, t, scratch);
    if (limit >= 0)
        for (int16_t* o : {outR, outG, outB})
            for (int x = 0; x < width; ++x) o[x] = static_cast<int16_t>(std::clamp<int>(o[x], 0, limit));
    return 0;
}

#else

namespace {

// ---- G at the R and B sites ----

// The sites x, x + 2, .. of a step (x of the sites' parity), one a 32-bit lane, written with the
// row y (g[3]) between them. Lanes whose site lies past `last` keep row y too (Tail).
template <bool Tail>
HWY_INLINE V16 greenSites(const int16_t* const g[7], int16_t* out, int x, int last) {
    const D16 d16;
    const D32 d32;
    auto at = [&](int row, int offset) { return hn::LoadU(d16, g[row] + x + offset); };
    // Terms: 93 (y, x -+ 1), (y -+ 1, x); 3 (y, x -+ 3), (y -+ 3, x); -16 (y -+ 2, x -+ 1),
    // (y -+ 1, x -+ 2). A load from x + o holds column x + o + 2 i in its lane's low half and
    // x + o + 2 i + 1 in the high half.
    const V32 sum = pairSums(d32, pairLanes(at(3, -3), at(2, -3)), coefficientPair(d16, 3, -16),
                             pairLanes(at(4, -2), at(5, -2)), coefficientPair(d16, -16, -16),
                             pairLanes(at(3, -1), at(2, -1)), coefficientPair(d16, 93, 93),
                             pairLanes(at(1, -1), at(4, -1)), coefficientPair(d16, -16, 93),
                             pairLanes(at(0, 0), at(3, 0)), coefficientPair(d16, 3, 93),
                             pairLanes(at(6, 0), at(1, 0)), coefficientPair(d16, 3, -16),
                             pairLanes(at(5, 1), at(2, 1)), coefficientPair(d16, -16, -16),
                             pairLanes(at(4, 2), at(3, 2)), coefficientPair(d16, -16, 3));
    V32 v = divPow2<8>(sum);
    const V16 row = at(3, 0);
    if constexpr (Tail) {
        const V32 column = hn::Add(hn::Set(d32, x), hn::ShiftLeft<1>(hn::Iota(d32, 0)));
        v = hn::IfThenElse(hn::Gt(column, hn::Set(d32, last)), hn::BitCast(d32, row), v);
    }
    const V16 stored = pairLanes(hn::BitCast(d16, v), row);
    hn::StoreU(stored, d16, out + x);
    return stored;
}

// ---- R and B at the G sites ----

// The G sites that need the weighted estimate, listed with their samples two to an entry:
// (x1, x2) the samples, (g1, g2) the G beside them, (gc, column) the site.
// For vectors of eight 32-bit lanes: for each mask of lanes, the lanes set, first to last,
// then the others.
struct CompressTable {
    uint8_t lanes[256][8];
    constexpr CompressTable() : lanes{} {
        for (int m = 0; m < 256; ++m) {
            int k = 0;
            for (int i = 0; i < 8; ++i)
                if ((m >> i) & 1) lanes[m][k++] = static_cast<uint8_t>(i);
            for (int i = 0; i < 8; ++i)
                if (((m >> i) & 1) == 0) lanes[m][k++] = static_cast<uint8_t>(i);
        }
    }
};
constexpr CompressTable kCompress;

// Sites are few where a frame is smooth: they are listed lane by lane.
struct SiteList {
    int32_t *xs, *gs, *site;
    int count = 0;
    void add(hn::Mask<D32> need, V32 x, V32 g, V32 s) {
        const D32 d;
        if constexpr (hn::MaxLanes(D32()) == 8) {
            // The lanes needed moved to the front by one permutation for the three vectors,
            // each stored whole at the end of its list (which has room for a vector past its
            // sites).
            uint8_t bits[8] = {};
            hn::StoreMaskBits(d, need, bits);
            const hn::Rebind<uint8_t, D32> d8;
            const auto order = hn::IndicesFromVec(d, hn::BitCast(d, hn::PromoteTo(hn::RebindToUnsigned<D32>(),
                                                                                   hn::LoadU(d8, kCompress.lanes[bits[0]]))));
            hn::StoreU(hn::TableLookupLanes(x, order), d, xs + count);
            hn::StoreU(hn::TableLookupLanes(g, order), d, gs + count);
            hn::StoreU(hn::TableLookupLanes(s, order), d, site + count);
            count += __builtin_popcount(bits[0]);
            return;
        }
        HWY_ALIGN int32_t lanes[3][HWY_MAX_BYTES / 4];
        uint8_t bits[HWY_MAX_BYTES / 32 + 8] = {};
        hn::StoreU(x, d, lanes[0]);
        hn::StoreU(g, d, lanes[1]);
        hn::StoreU(s, d, lanes[2]);
        hn::StoreMaskBits(d, need, bits);
        for (size_t i = 0; i < hn::Lanes(d); ++i) {
            if (((bits[i / 8] >> (i % 8)) & 1) == 0) continue;
            xs[count] = lanes[0][i];
            gs[count] = lanes[1][i];
            site[count++] = lanes[2][i];
        }
    }
};

// The rows of the G-site step: the row's own samples left and right, those above and below,
// the smoothed G of the three rows.
enum Row { kH1, kV0, kV2, kS0, kS1, kS2, kRows };

// The sixteen-bit lanes' low halves, sign-extended, and high halves.
HWY_INLINE V32 lowOf(V32 v) { return hn::ShiftRight<16>(hn::ShiftLeft<16>(v)); }
HWY_INLINE V32 highOf(V32 v) { return hn::ShiftRight<16>(v); }

// Neither G neighbour dark and the site not flat: the weighted estimate instead of the mean.
// darkBelow = dark + 128, held to a range beyond any sample.
HWY_INLINE hn::Mask<D32> needsWeighted(V32 gc, V32 g1, V32 g2, V32 darkBelow, V32 flat) {
    const auto dark = hn::Or(hn::Lt(g1, darkBelow), hn::Lt(g2, darkBelow));
    const V32 ef = hn::Add(hn::Abs(hn::Sub(gc, g2)), hn::Abs(hn::Sub(gc, g1)));
    return hn::Not(hn::Or(dark, hn::Lt(ef, flat)));
}

// The G sites c, c + 2, .. of a step (loads at column `at` of `rows`, which is c of the rows or
// its place in a Window; `column` is c): the means left and right and up and down into the
// outH and outV rows at `at` (the columns between the sites take anything), and the sites that
// need the weighted estimate listed with their columns. Only the first `inside` sites count.
HWY_INLINE void colourSites(const int16_t* const rows[kRows], int at, int column, int inside, int16_t* outH,
                            int16_t* outV, V32 darkBelow, V32 flat, SiteList& lh, SiteList& lv) {
    const D16 d16;
    const D32 d32;
    auto load = [&](Row k, int offset) { return hn::BitCast(d32, hn::LoadU(d16, rows[k] + at + offset)); };
    const V32 h1 = load(kH1, 0), h1L = load(kH1, -2), s1 = load(kS1, 0), s1L = load(kS1, -2);
    const V32 v0 = load(kV0, 0), v2 = load(kV2, 0), s0 = load(kS0, 0), s2 = load(kS2, 0);
    // Pairs: the samples and the G left and right, and above and below.
    const V32 hx = hn::BitCast(d32, pairLanes(hn::BitCast(d16, hn::ShiftRight<16>(h1L)), hn::BitCast(d16, h1)));
    const V32 hg = hn::BitCast(d32, pairLanes(hn::BitCast(d16, hn::ShiftRight<16>(s1L)), hn::BitCast(d16, s1)));
    const V32 vx = hn::BitCast(d32, pairLanes(hn::BitCast(d16, v0), hn::BitCast(d16, hn::ShiftLeft<16>(v2))));
    const V32 vg = hn::BitCast(d32, pairLanes(hn::BitCast(d16, s0), hn::BitCast(d16, hn::ShiftLeft<16>(s2))));
    hn::StoreU(hn::BitCast(d16, hn::ShiftRight<1>(hn::Add(lowOf(hx), highOf(hx)))), d16, outH + at);
    hn::StoreU(hn::BitCast(d16, hn::ShiftRight<1>(hn::Add(lowOf(vx), highOf(vx)))), d16, outV + at);
    const auto counted = hn::FirstN(d32, static_cast<size_t>(inside));
    const V32 gc = lowOf(s1);
    const auto needH = hn::And(needsWeighted(gc, lowOf(hg), highOf(hg), darkBelow, flat), counted);
    const auto needV = hn::And(needsWeighted(gc, lowOf(vg), highOf(vg), darkBelow, flat), counted);
    if (hn::AllFalse(d32, hn::Or(needH, needV))) return;
    const V32 columns = hn::Add(hn::Set(d32, column), hn::ShiftLeft<1>(hn::Iota(d32, 0)));
    const V32 site = hn::Or(hn::And(s1, hn::Set(d32, 0xffff)), hn::ShiftLeft<16>(columns));
    if (!hn::AllFalse(d32, needH)) lh.add(needH, hx, hg, site);
    if (!hn::AllFalse(d32, needV)) lv.add(needV, vx, vg, site);
}

// trunc(double(e) * (x - 128) * (gc - 128) / double(g - 128)), in that order.
template <class DD, class VD = hn::Vec<DD>>
HWY_INLINE VD ratioTerm(DD dd, VD e, VD x, VD gc128, VD g) {
    const VD k128 = hn::Set(dd, 128.0);
    return hn::Trunc(hn::Div(hn::Mul(hn::Mul(e, hn::Sub(x, k128)), gc128), hn::Sub(g, k128)));
}

// The weighted estimate of the listed sites into `plane` (by column), as the portable rule
// takes it: every product and quotient in double precision, in the rule's order. The last sites
// are taken by a whole vector that ends at the last one (overlapping the one before, whose sites
// get the same estimates again), or, in a list shorter than a vector, with the first site in the
// lanes past the list: no site is taken a lane at a time, with the divisions' whole latency each.
void weightedSites(const SiteList& l, int16_t* plane) {
    const hn::ScalableTag<double> dd;
    const hn::Rebind<int32_t, decltype(dd)> d32;
    const int lanes = static_cast<int>(hn::Lanes(dd));
    auto run = [&](hn::Vec<decltype(d32)> xs, hn::Vec<decltype(d32)> gs, hn::Vec<decltype(d32)> site) {
        const auto d = dd;
        auto wide = [&](auto v) { return hn::PromoteTo(d, v); };
        auto low = [](auto v) { return hn::ShiftRight<16>(hn::ShiftLeft<16>(v)); };
        const auto gc = wide(low(site)), g1 = wide(low(gs)), g2 = wide(hn::ShiftRight<16>(gs));
        const auto e = hn::Abs(hn::Sub(gc, g2)), f = hn::Abs(hn::Sub(gc, g1));
        const auto gc128 = hn::Sub(gc, hn::Set(d, 128.0));
        const auto a = ratioTerm(d, e, wide(low(xs)), gc128, g1);
        const auto b = ratioTerm(d, f, wide(hn::ShiftRight<16>(xs)), gc128, g2);
        const auto q = hn::Trunc(hn::Div(hn::Add(a, b), hn::Add(e, f)));
        HWY_ALIGN int32_t v[HWY_MAX_BYTES / 8], columns[HWY_MAX_BYTES / 8];
        hn::StoreU(hn::DemoteTo(d32, hn::Add(hn::Set(d, 128.0), q)), d32, v);
        hn::StoreU(hn::BitCast(d32, hn::ShiftRight<16>(hn::BitCast(hn::RebindToUnsigned<decltype(d32)>(), site))), d32,
                   columns);
        for (size_t i = 0; i < hn::Lanes(d); ++i) plane[columns[i]] = static_cast<int16_t>(v[i]);
    };
    auto at = [&](int j) { run(hn::LoadU(d32, l.xs + j), hn::LoadU(d32, l.gs + j), hn::LoadU(d32, l.site + j)); };
    int j = 0;
    for (; j + lanes <= l.count; j += lanes) at(j);
    if (j == l.count) return;
    if (l.count >= lanes) {
        at(l.count - lanes);
        return;
    }
    const auto listed = hn::FirstN(d32, static_cast<size_t>(l.count));
    run(hn::IfThenElse(listed, hn::LoadU(d32, l.xs), hn::Set(d32, l.xs[0])),
        hn::IfThenElse(listed, hn::LoadU(d32, l.gs), hn::Set(d32, l.gs[0])),
        hn::IfThenElse(listed, hn::LoadU(d32, l.site), hn::Set(d32, l.site[0])));
}

// out = v, but at the R and B sites (parity q) of columns 2 .. W - 3 the mean of the left and
// right neighbours.
void siteMeans(const int16_t* v, int16_t* out, int width, int q) {
    const D16 d16;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    const int last = 2 * ((width - 3 - q) / 2) + 1;  // the last column of the means
    // The sites' lanes: even lanes of a step at an even column when q is 0.
    const V16 ones = hn::Set(d16, -1);
    const auto sitesOf = [&](int x) {
        const V16 even = pairLanes(ones, hn::Zero(d16));
        return hn::MaskFromVec(((x + q) & 1) == 0 ? even : hn::Not(even));
    };
    auto step = [&](const int16_t* row, int at, int16_t* to) {
        const V16 a = hn::LoadU(d16, row + at - 1), b = hn::LoadU(d16, row + at + 1);
        const V16 mean = hn::Add(hn::And(a, b), hn::ShiftRight<1>(hn::Xor(a, b)));
        hn::StoreU(hn::IfThenElse(sitesOf(at), mean, hn::LoadU(d16, row + at)), d16, to + at);
    };
    for (int x = 0; x < 2 && x < width; ++x) out[x] = v[x];
    int x = 2;
    for (; x + lanes <= last + 1 && x + lanes < width; x += lanes) step(v, x, out);
    // The last columns of the means through a window; columns after them as they stand.
    for (; x <= last; x += lanes) {
        const Window<1> w(&v, x, width);
        HWY_ALIGN int16_t means[kWindowSpan];
        step(w.rows[0], kWindowMargin, means);
        const int m = last - x + 1 < lanes ? last - x + 1 : lanes;
        std::memcpy(out + x, means + kWindowMargin, sizeof(int16_t) * static_cast<size_t>(m));
    }
    for (x = last + 1 > 2 ? last + 1 : 2; x < width; ++x) out[x] = v[x];
}

// ---- R and B at the G sites in sixteen-bit lanes ----

// Columns kept either side of the rows the sixteen-bit kernel writes for itself, so that its
// second pass reads its neighbours without a window.
constexpr int kPadColumns = kMaxLanes16;
constexpr int kSmallLevel = kSmallColourLevel;

// floor((a + b) / 2) of sixteen-bit lanes, without overflow.
HWY_INLINE V16 meanFloor(V16 a, V16 b) { return hn::Add(hn::And(a, b), hn::ShiftRight<1>(hn::Xor(a, b))); }

// Whether the weighted estimate is needed (neither G dark and the site not flat), in sixteen-bit
// lanes: |gc - g| as unsigned 16-bit values, their sum saturated (flat lies in 1 .. 65535).
HWY_INLINE hn::Mask<D16> needsWeighted16(V16 gc, V16 g1, V16 g2, V16 darkBelow, hn::Vec<hn::RebindToUnsigned<D16>> flat) {
    const D16 d16;
    const hn::RebindToUnsigned<D16> du;
    const auto dark = hn::Lt(hn::Min(g1, g2), darkBelow);
    auto absDiff = [&](V16 a, V16 b) { return hn::BitCast(du, hn::Sub(hn::Max(a, b), hn::Min(a, b))); };
    const auto ef = hn::SaturatedAdd(absDiff(gc, g2), absDiff(gc, g1));
    const auto flatSite = hn::RebindMask(d16, hn::Lt(ef, flat));
    return hn::Not(hn::Or(dark, flatSite));
}

// The lanes of one column parity of a step at an even column: each G site's pair of values (the
// column pair's one at the parity in the low half, `b`'s in the high half) as 32-bit lanes.
HWY_INLINE V32 siteHalves(V16 a, V16 b, int parity) {
    const D16 d16;
    const D32 d32;
    const V32 a32 = hn::BitCast(d32, a), b32 = hn::BitCast(d32, b);
    if (parity == 0) return hn::BitCast(d32, hn::OddEven(hn::BitCast(d16, hn::ShiftLeft<16>(b32)), a));
    return hn::BitCast(d32, hn::OddEven(b, hn::BitCast(d16, hn::ShiftRight<16>(a32))));
}

// The rows of the sixteen-bit step: the row's own colour left, at and right of the site (one
// row), the other colour above, at and below, and the smoothed G of the three rows.
enum Row16 { kOwn, kOther0, kOther1, kOther2, kG0, kG1, kG2, kRows16 };

struct SitesPass {
    int width, p;
    int16_t darkBelow;  // dark + 128
    uint16_t flat;
    int16_t *outH, *outV, *outG;  // padded rows, indexed by column
    SiteList *lh, *lv;
    bool sites;
    int outColumn = 0;  // the column the rows' first element holds
    int firstListed = 0;  // sites left of it are not listed (a step over columns done before)

    // The step at column x (even) from rows whose column x lies at `at`; dark and flatSum are
    // darkBelow and flat in every lane, set once a row (the row's stores could reach the
    // members, so a step would read them again).
    HWY_INLINE void step(const int16_t* const rows[kRows16], int at, int x, V16 dark,
                         hn::Vec<hn::RebindToUnsigned<D16>> flatSum) const {
        const D16 d16;
        const D32 d32;
        auto load = [&](Row16 k, int o) { return hn::LoadU(d16, rows[k] + at + o); };
        const V16 hL = load(kOwn, -1), hR = load(kOwn, 1), hC = load(kOwn, 0);
        const V16 vU = load(kOther0, 0), vC = load(kOther1, 0), vD = load(kOther2, 0);
        const V16 gL = load(kG1, -1), gR = load(kG1, 1), gC = load(kG1, 0), gU = load(kG0, 0), gD = load(kG2, 0);
        const hn::RebindToSigned<D16> di;
        const V16 column = hn::Add(hn::Set(di, static_cast<int16_t>(x - 32768)), hn::Iota(di, 0));
        // G sites of columns 6 .. W - 7 (columns counted from -32768, so that rows up to 65535
        // compare as signed lanes).
        auto at16 = [](int c) { return static_cast<int16_t>(c - 32768); };
        const V16 parity = hn::And(hn::Iota(di, 0), hn::Set(di, 1));
        auto inside = hn::Eq(parity, hn::Set(di, static_cast<int16_t>(p)));
        if (x < 6 || x + static_cast<int>(hn::Lanes(d16)) > width - 6)
            inside = hn::And(inside, hn::And(hn::Not(hn::Lt(column, hn::Set(di, at16(6)))),
                                             hn::Not(hn::Gt(column, hn::Set(di, at16(width - 7 < 5 ? 5 : width - 7))))));
        if (!sites) inside = hn::FirstN(d16, 0);
        hn::StoreU(hn::IfThenElse(inside, meanFloor(hL, hR), hC), d16, outH + (x - outColumn));
        hn::StoreU(hn::IfThenElse(inside, meanFloor(vU, vD), vC), d16, outV + (x - outColumn));
        hn::StoreU(gC, d16, outG + (x - outColumn));
        auto listed = inside;
        if (firstListed > x) listed = hn::And(listed, hn::Not(hn::Lt(column, hn::Set(di, at16(firstListed)))));
        const auto needH = hn::And(needsWeighted16(gC, gL, gR, dark, flatSum), listed);
        const auto needV = hn::And(needsWeighted16(gC, gU, gD, dark, flatSum), listed);
        if (hn::AllFalse(d16, hn::Or(needH, needV))) return;
        // The sites in 32-bit lanes (a column pair each): the G at the site and its column, then
        // the samples and the G beside them.
        const V32 columns = hn::Add(hn::Set(d32, x + p), hn::ShiftLeft<1>(hn::Iota(d32, 0)));
        const V32 site = hn::Or(hn::And(siteHalves(gC, gC, p), hn::Set(d32, 0xffff)), hn::ShiftLeft<16>(columns));
        auto pairMask = [&](hn::Mask<D16> m) {
            return hn::Ne(hn::BitCast(d32, hn::VecFromMask(d16, m)), hn::Zero(d32));
        };
        if (!hn::AllFalse(d16, needH)) lh->add(pairMask(needH), siteHalves(hL, hR, p), siteHalves(gL, gR, p), site);
        if (!hn::AllFalse(d16, needV)) lv->add(pairMask(needV), siteHalves(vU, vD, p), siteHalves(gU, gD, p), site);
    }
};

// out = P, but at the R and B sites (parity q) of columns 2 .. W - 3 the mean of the left and
// right neighbours, each held to 0 .. limit when limit is not negative. P is a padded row.
bool siteMeans16(const int16_t* P, int16_t* out, int width, int q, int limit) {
    const D16 d16;
    const hn::RebindToSigned<D16> di;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    const V16 parity = hn::And(hn::Iota(di, 0), hn::Set(di, 1));
    const auto sitesOfParity = hn::Eq(parity, hn::Set(di, static_cast<int16_t>(q)));
    const V16 lo = hn::Zero(d16), hi = hn::Set(d16, static_cast<int16_t>(limit < 0 ? 0 : limit));
    // A step whose columns all lie within 2 .. W - 3 takes every site of the parity.
    auto step = [&](int x, bool inside) {
        const V16 mean = meanFloor(hn::LoadU(d16, P + x - 1), hn::LoadU(d16, P + x + 1));
        auto take = sitesOfParity;
        if (!inside) {
            const V16 column = hn::Add(hn::Set(di, static_cast<int16_t>(x - 32768)), hn::Iota(di, 0));
            take = hn::And(take, hn::And(hn::Not(hn::Lt(column, hn::Set(di, static_cast<int16_t>(2 - 32768)))),
                                         hn::Not(hn::Gt(column, hn::Set(di, static_cast<int16_t>(
                                                                            (width - 3 < 1 ? 1 : width - 3) - 32768))))));
        }
        V16 v = hn::IfThenElse(take, mean, hn::LoadU(d16, P + x));
        if (limit >= 0) v = hn::Min(hn::Max(v, lo), hi);
        return v;
    };
    // The bits of every output, for the answer whether they all lie in 0 .. kSmallLevel (the
    // lanes past the row hold means of the row's levels and zeros, which lie within them).
    V16 any = hn::Zero(d16);
    int x = 0;
    for (; x + lanes <= width; x += lanes) {
        const V16 v = step(x, x >= 2 && x + lanes + 2 <= width);
        any = hn::Or(any, v);
        hn::StoreU(v, d16, out + x);
    }
    if (x < width) {
        HWY_ALIGN int16_t tail[kMaxLanes16];
        const V16 v = step(x, false);
        any = hn::Or(any, v);
        hn::StoreU(v, d16, tail);
        std::memcpy(out + x, tail, sizeof(int16_t) * static_cast<size_t>(width - x));
    }
    return hn::AllTrue(d16, hn::Eq(hn::And(any, hn::Set(d16, static_cast<int16_t>(~kSmallLevel))), hn::Zero(d16)));
}

// Whether the sixteen-bit kernel takes these thresholds: the dark level 128 + dark a sixteen-bit
// sample and the flatness sum compared in 1 .. 65535.
bool sixteenBitThresholds(RatioThresholds t) {
    return t.dark + 128LL >= -32767 && t.dark + 128LL <= 32767 && t.flat >= 1 && t.flat <= 65535;
}

int defaultColours16(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3], int16_t* outR,
                     int16_t* outG, int16_t* outB, int width, int y, bool sites, RatioThresholds th, int limit,
                     int32_t* scratch) {
    const int q = y & 1, p = 1 - q;
    const bool evenRow = q == 0;
    const int lanes = static_cast<int>(hn::Lanes(D16()));
    const int lanes32 = static_cast<int>(hn::Lanes(D32()));
    // Three padded rows (the estimates of the row's own colour and of the other one, and G),
    // then the lists: (3 W + 6 kPadColumns) / 2 + 6 (W / 2 + 16 + lanes) int32 values, within
    // the 8 W + 1024 of the scratch.
    const int padded = width + 2 * kPadColumns;
    int16_t* rowsStore = reinterpret_cast<int16_t*>(scratch);
    int16_t* outH = rowsStore + kPadColumns;
    int16_t* outV = outH + padded;
    int16_t* outGrow = outV + padded;
    int32_t* lists = scratch + (3 * padded + 1) / 2;
    const int room = width / 2 + 16 + lanes32;
    SiteList lh{lists, lists + room, lists + 2 * room};
    SiteList lv{lists + 3 * room, lists + 4 * room, lists + 5 * room};
    // The rows' margins are read by the means of columns whose results are not taken.
    for (int16_t* row : {outH, outV, outGrow}) {
        std::memset(row - kPadColumns, 0, sizeof(int16_t) * kPadColumns);
        std::memset(row + width, 0, sizeof(int16_t) * kPadColumns);
    }
    const int16_t* const* hr = evenRow ? r : b;
    const int16_t* const* vr = evenRow ? b : r;
    const int16_t* const rows[kRows16] = {hr[1], vr[0], vr[1], vr[2], s[0], s[1], s[2]};
    const D16 d16;
    SitesPass pass{width, p, static_cast<int16_t>(th.dark + 128), static_cast<uint16_t>(th.flat), outH, outV, outGrow,
                   &lh, &lv, sites};
    const V16 dark = hn::Set(d16, pass.darkBelow);
    const auto flatSum = hn::Set(hn::RebindToUnsigned<D16>(), pass.flat);
    // A step reads columns x - 1 .. x + lanes. Rows wide enough: columns 0 and 1 (no G site
    // there) as they stand, steps from column 2, the last one ending within the row (over
    // columns done before, whose sites it does not list again), the last columns as they stand.
    // Narrower rows: the first and the last steps through a window.
    if (width >= lanes + 4) {
        auto asTheyStand = [&](int c) {
            outH[c] = rows[kOwn][c];
            outV[c] = rows[kOther1][c];
            outGrow[c] = rows[kG1][c];
        };
        asTheyStand(0);
        asTheyStand(1);
        int x = 2;
        for (; x + lanes + 1 <= width; x += lanes) pass.step(rows, x, x, dark, flatSum);
        if (x < width) {
            const int last = (width - lanes - 1) & ~1;
            SitesPass end = pass;
            end.firstListed = x;
            end.step(rows, last, last, dark, flatSum);
            for (int c = last + lanes; c < width; ++c) asTheyStand(c);
        }
    }
    int x = width >= lanes + 4 ? width : 0;
    for (; x < width; x += lanes) {
        if (x >= 1 && x + lanes + 1 <= width) {
            pass.step(rows, x, x, dark, flatSum);
        } else {
            const Window<kRows16> w(rows, x, width);
            HWY_ALIGN int16_t h[kWindowSpan], v[kWindowSpan], g[kWindowSpan];
            SitesPass edge = pass;
            // The window's rows hold column x at kWindowMargin (a pointer to column 0 would lie
            // outside them).
            edge.outH = h + kWindowMargin;
            edge.outV = v + kWindowMargin;
            edge.outG = g + kWindowMargin;
            edge.outColumn = x;
            edge.step(w.rows, kWindowMargin, x, dark, flatSum);
            const int m = width - x < lanes ? width - x : lanes;
            std::memcpy(outH + x, h + kWindowMargin, sizeof(int16_t) * static_cast<size_t>(m));
            std::memcpy(outV + x, v + kWindowMargin, sizeof(int16_t) * static_cast<size_t>(m));
            std::memcpy(outGrow + x, g + kWindowMargin, sizeof(int16_t) * static_cast<size_t>(m));
        }
    }
    weightedSites(lh, outH);
    weightedSites(lv, outV);
    const bool smallR = siteMeans16(evenRow ? outH : outV, outR, width, q, limit);
    const bool smallG = siteMeans16(outGrow, outG, width, q, limit);
    const bool smallB = siteMeans16(evenRow ? outV : outH, outB, width, q, limit);
    return (smallR ? 1 : 0) | (smallG ? 2 : 0) | (smallB ? 4 : 0);
}

}  // namespace

// Whether the bits of `any` (the OR of a row's levels) leave every level within 0 ..
// kSmallColourLevel: no bit above its own, and not the sign.
HWY_INLINE bool withinSmall(V16 any) {
    const D16 d16;
    return hn::AllTrue(d16, hn::Eq(hn::And(any, hn::Set(d16, static_cast<int16_t>(~kSmallColourLevel))), hn::Zero(d16)));
}

bool GreenAtSitesRowV(const int16_t* const g[7], int16_t* out, int width, int y, int16_t*) {
    const int q = y & 1;
    const int k1 = (width - 7 - q) / 2;  // sites x = 2k + q, k = 3 .. k1 (columns 6 .. W - 7)
    if (k1 < 3) {
        std::memcpy(out, g[3], sizeof(int16_t) * static_cast<size_t>(width));
        return false;
    }
    const D16 d16;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    const int last = 2 * k1 + q;
    int x = 6 + q;
    std::memcpy(out, g[3], sizeof(int16_t) * static_cast<size_t>(x));
    // The OR of every output, for the answer whether they all lie in 0 .. kSmallColourLevel.
    int16_t anyScalar = 0;
    for (int c = 0; c < x; ++c) anyScalar = static_cast<int16_t>(anyScalar | out[c]);
    V16 any = hn::Zero(d16);
    // A step reads columns x - 3 .. x + lanes + 1.
    for (; x + lanes - 2 <= last && x + lanes + 2 <= width; x += lanes) any = hn::Or(any, greenSites<false>(g, out, x, last));
    // The last sites by a step of their parity that ends within the row (over sites done
    // before), the columns after it as they stand; in rows too narrow for it, through a window.
    const int lastInRow = ((width - lanes - 2 - q) & ~1) + q, end = x < lastInRow ? x : lastInRow;
    if (x < width && end >= 6 + q && end + lanes - 2 >= last) {
        any = hn::Or(any, greenSites<true>(g, out, end, last));
        for (int c = end + lanes; c < width; ++c) {
            out[c] = g[3][c];
            anyScalar = static_cast<int16_t>(anyScalar | out[c]);
        }
        x = width;
    }
    for (; x < width; x += lanes) {
        const Window<7> w(g, x, width);
        HWY_ALIGN int16_t sites[kWindowSpan];
        greenSites<true>(w.rows, sites, kWindowMargin, last - x + kWindowMargin);
        const int m = width - x < lanes ? width - x : lanes;
        std::memcpy(out + x, sites + kWindowMargin, sizeof(int16_t) * static_cast<size_t>(m));
        for (int c = 0; c < m; ++c) anyScalar = static_cast<int16_t>(anyScalar | sites[kWindowMargin + c]);
    }
    return withinSmall(hn::Or(any, hn::Set(d16, anyScalar)));
}

int DefaultColoursRowV(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3], int16_t* outR,
                       int16_t* outG, int16_t* outB, int width, int y, bool sites, RatioThresholds th, int limit,
                       int32_t* scratch) {
    if (sixteenBitThresholds(th)) return defaultColours16(r, b, s, outR, outG, outB, width, y, sites, th, limit, scratch);
    const int q = y & 1, p = 1 - q;      // parities of the R/B sites and of the G sites
    const int k1 = (width - 7 - p) / 2;  // G sites c = 2k + p, k = 3 .. k1 (columns 6 .. W - 7)
    const int n = sites && k1 >= 3 ? k1 - 2 : 0;
    const int16_t* rv = r[1];
    const int16_t* bv = b[1];
    if (n > 0) {
        // The R and B rows with their values at the G sites, then the lists (room for n plus a
        // vector of entries each): (W + 64) + 6 (W / 2 + 32) int32 values of the scratch, at most
        // 4 W + 448 for vectors of up to 64 lanes of 32 bits.
        const int lanes32 = static_cast<int>(hn::Lanes(D32()));
        int16_t* vR = reinterpret_cast<int16_t*>(scratch);
        int16_t* vB = vR + width + 64;
        int32_t* lists = scratch + width + 64;
        const int room = width / 2 + 16 + lanes32;
        SiteList lh{lists, lists + room, lists + 2 * room};
        SiteList lv{lists + 3 * room, lists + 4 * room, lists + 5 * room};
        std::memcpy(vR, r[1], sizeof(int16_t) * static_cast<size_t>(width));
        std::memcpy(vB, b[1], sizeof(int16_t) * static_cast<size_t>(width));
        // On even rows R lies left and right of the G site, B above and below; odd rows swap.
        const bool evenRow = q == 0;
        const int16_t* const* hr = evenRow ? r : b;
        const int16_t* const* vr = evenRow ? b : r;
        const int16_t* const rows[kRows] = {hr[1], vr[0], vr[2], s[0], s[1], s[2]};
        int16_t* outH = evenRow ? vR : vB;
        int16_t* outV = evenRow ? vB : vR;
        const D32 d32;
        const V32 darkBelow = hn::Set(d32, static_cast<int32_t>(std::clamp<long long>(th.dark + 128LL, -65536, 65536)));
        const V32 flat = hn::Set(d32, th.flat);
        const int lastSite = 2 * k1 + p;
        int c = 6 + p, done = 0;
        // A step reads columns c - 2 .. c + 2 lanes - 1 and writes c .. c + 2 lanes - 1.
        for (; n - done >= lanes32 && c + 2 * lanes32 <= width; c += 2 * lanes32, done += lanes32)
            colourSites(rows, c, c, lanes32, outH, outV, darkBelow, flat, lh, lv);
        for (; done < n; c += 2 * lanes32, done += lanes32) {
            // The last sites through a window; the columns up to the last site are written back.
            const Window<kRows> w(rows, c, width);
            HWY_ALIGN int16_t h[kWindowSpan], v[kWindowSpan];
            const int inside = n - done < lanes32 ? n - done : lanes32;
            colourSites(w.rows, kWindowMargin, c, inside, h, v, darkBelow, flat, lh, lv);
            const int m = lastSite - c + 1 < 2 * lanes32 ? lastSite - c + 1 : 2 * lanes32;
            std::memcpy(outH + c, h + kWindowMargin, sizeof(int16_t) * static_cast<size_t>(m));
            std::memcpy(outV + c, v + kWindowMargin, sizeof(int16_t) * static_cast<size_t>(m));
        }
        weightedSites(lh, outH);
        weightedSites(lv, outV);
        rv = vR;
        bv = vB;
    }
    siteMeans(rv, outR, width, q);
    siteMeans(s[1], outG, width, q);
    siteMeans(bv, outB, width, q);
    if (limit >= 0)
        for (int16_t* o : {outR, outG, outB})
            for (int x = 0; x < width; ++x) o[x] = static_cast<int16_t>(std::clamp<int>(o[x], 0, limit));
    return 0;
}

#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace develix
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace develix {

HWY_EXPORT(GreenAtSitesRowV);
HWY_EXPORT(DefaultColoursRowV);

bool greenAtSitesRowVector(const int16_t* const g[7], int16_t* out, int width, int y, int16_t* scratch) {
    return HWY_DYNAMIC_DISPATCH(GreenAtSitesRowV)(g, out, width, y, scratch);
}

int defaultColoursRowVector(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3],
                            int16_t* outR, int16_t* outG, int16_t* outB, int width, int y, bool sites,
                            RatioThresholds t, int limit, int32_t* scratch) {
    return HWY_DYNAMIC_DISPATCH(DefaultColoursRowV)(r, b, s, outR, outG, outB, width, y, sites, t, limit, scratch);
}

}  // namespace develix
#endif  // HWY_ONCE
