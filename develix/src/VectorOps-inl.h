// What the vector kernels share, compiled once for every instruction set they are built for
// (included after hwy/highway.h in a source that foreach_target.h compiles once per target).
// Samples are 16-bit; sums and products are taken in 32-bit lanes, as the portable rows take
// them in int.
#if defined(DEVELIX_SRC_VECTOR_OPS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef DEVELIX_SRC_VECTOR_OPS_INL_H_
#undef DEVELIX_SRC_VECTOR_OPS_INL_H_
#else
#define DEVELIX_SRC_VECTOR_OPS_INL_H_
#endif

#include <cstdint>
#include <cstring>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace develix {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// The one-lane build Highway keeps for processors without a vector unit it builds for takes
// the portable rows instead; these helpers serve the others.
#if HWY_TARGET != HWY_SCALAR

// The rows' words are read in 32-bit lanes as column pairs (the first column in the low half).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the kernels take a 32-bit lane's low half for its first column");

// 16-bit lanes of samples and the 32-bit lanes of the same vectors (column pairs).
using D16 = hn::ScalableTag<int16_t>;
using D32 = hn::Repartition<int32_t, D16>;
using V16 = hn::Vec<D16>;
using V32 = hn::Vec<D32>;

// 32-bit lanes, and the 16-bit samples that widen into them.
using Wide = hn::ScalableTag<int32_t>;
template <class D>
using NarrowOf = hn::Rebind<int16_t, D>;

// The samples of a row from column p[0] on, one a lane, sign-extended.
template <class D>
HWY_INLINE hn::Vec<D> loadWide(D d, const int16_t* p) {
    return hn::PromoteTo(d, hn::LoadU(NarrowOf<D>(), p));
}

// The low 16 bits of each lane of lo and then of hi, stored as 2 Lanes(d) samples.
template <class D>
HWY_INLINE void storeLow16x2(D d, hn::Vec<D> lo, hn::Vec<D> hi, int16_t* p) {
    const hn::Repartition<int16_t, D> d16;
    hn::StoreU(hn::ConcatEven(d16, hn::BitCast(d16, hi), hn::BitCast(d16, lo)), d16, p);
}

// The low 16 bits of each lane, stored as Lanes(d) samples.
template <class D>
HWY_INLINE void storeLow16(D d, hn::Vec<D> v, int16_t* p) {
    const hn::Vec<D> low = hn::ShiftRight<16>(hn::ShiftLeft<16>(v));
    hn::StoreU(hn::DemoteTo(NarrowOf<D>(), low), NarrowOf<D>(), p);
}

// The low 16 bits of each lane, sign-extended again.
template <class V>
HWY_INLINE V low16(V v) {
    return hn::ShiftRight<16>(hn::ShiftLeft<16>(v));
}

// v / 2^Bits, truncated toward zero as the integer division is.
template <int Bits, class V>
HWY_INLINE V divPow2(V v) {
    const hn::DFromV<V> d;
    return hn::ShiftRight<Bits>(hn::Add(v, hn::And(hn::ShiftRight<31>(v), hn::Set(d, (1 << Bits) - 1))));
}

// t - c where t >= c, else t + c where t <= -c, else 0 (the coring of the enhancement).
template <class V>
HWY_INLINE V cored(V t, V c) {
    const V under = hn::IfThenZeroElse(hn::Gt(t, hn::Neg(c)), hn::Add(t, c));
    return hn::IfThenElse(hn::Lt(t, c), under, hn::Sub(t, c));
}

// A coefficient pair for the pairwise multiply-add of 16-bit lanes: `low` on lanes 2 i, `high`
// on lanes 2 i + 1.
template <class D16>
HWY_INLINE hn::Vec<D16> coefficientPair(D16 d16, int low, int high) {
    const hn::Repartition<int32_t, D16> d32;
    return hn::BitCast(d16, hn::Set(d32, static_cast<int32_t>((static_cast<uint32_t>(high) << 16) |
                                                               (static_cast<uint32_t>(low) & 0xffffu))));
}

// The 16-bit lanes 2 i of `low` and 2 i + 1 of `high`: in 32-bit lanes, a column pair whose first
// column comes from one load and second from another.
template <class V>
HWY_INLINE V pairLanes(V low, V high) {
    return hn::OddEven(high, low);
}

// Pairwise products of 16-bit lanes summed into 32-bit lanes: lane i of pairProducts(d, a, b) is
// a[2 i] b[2 i] + a[2 i + 1] b[2 i + 1], and pairSums(d, a0, b0, a1, b1, ..) the sum of those of
// each pair of arguments. (Functions, not a structure holding the sums: the scalable vectors of
// some processors cannot be kept in one.)
template <class D32, class V16>
HWY_INLINE hn::Vec<D32> pairProducts(D32 d32, V16 a, V16 b) {
    hn::Vec<D32> odd = hn::Zero(d32);
    const hn::Vec<D32> even = hn::ReorderWidenMulAccumulate(d32, a, b, hn::Zero(d32), odd);
    return hn::RearrangeToOddPlusEven(even, odd);
}

template <class D32, class V16, class... Rest>
HWY_INLINE hn::Vec<D32> pairSums(D32 d32, V16 a, V16 b, Rest... rest) {
    if constexpr (sizeof...(Rest) == 0) {
        return pairProducts(d32, a, b);
    } else {
        return hn::Add(pairProducts(d32, a, b), pairSums(d32, rest...));
    }
}

// The most 16-bit lanes a vector of this target holds, and the columns a step may read before
// and after its own in a Window.
constexpr int kMaxLanes16 = HWY_MAX_BYTES / 2;
constexpr int kWindowMargin = 8;
constexpr int kWindowSpan = kMaxLanes16 + 2 * kWindowMargin;

// Columns x - kWindowMargin .. x + kMaxLanes16 + kWindowMargin - 1 of `count` (at most Count)
// rows, copied where they lie in the columns first .. width - 1 that may be read and 0
// elsewhere: a step at column kWindowMargin of the copies reads what a step at x reads of the
// rows (at the same column parity), without reading outside them. For the steps at a row's ends.
template <int Count>
struct Window {
    HWY_ALIGN int16_t store[Count][kWindowSpan];
    const int16_t* rows[Count];
    Window(const int16_t* const* src, int x, int width, int count = Count, int first = 0) {
        const int from = x - kWindowMargin;
        const int lo = from < first ? first : from;
        const int hi = from + kWindowSpan < width ? from + kWindowSpan : width;
        const hn::ScalableTag<int16_t> d;
        const int lanes = static_cast<int>(hn::Lanes(d));
        for (int k = 0; k < count; ++k) {
            std::memset(store[k], 0, sizeof store[k]);
            rows[k] = store[k];
            if (hi - lo < lanes) {
                if (hi > lo) std::memcpy(store[k] + (lo - from), src[k] + lo, sizeof(int16_t) * static_cast<size_t>(hi - lo));
                continue;
            }
            // Whole vectors of the columns lo .. hi - 1, the last one ending at hi (these copies
            // are taken at both ends of every row: a call a row would cost more than the step).
            for (int c = lo;; c += lanes) {
                const int at = c + lanes > hi ? hi - lanes : c;
                hn::StoreU(hn::LoadU(d, src[k] + at), d, store[k] + (at - from));
                if (at + lanes >= hi) break;
            }
        }
    }
};

// Runs fn(d, x), the 32-bit results of the columns x .. x + Lanes(d) - 1, over columns x0 .. x1
// of `out`: two vectors a step, then one, then a column at a time (fn with one lane), so that
// nothing outside x0 .. x1 is written and fn is asked for no column outside it.
template <class Fn>
HWY_INLINE void eachColumn(int16_t* out, int x0, int x1, const Fn& fn) {
    const Wide d;
    const int n = static_cast<int>(hn::Lanes(d));
    int x = x0;
    for (; x + 2 * n - 1 <= x1; x += 2 * n) storeLow16x2(d, fn(d, x), fn(d, x + n), out + x);
    for (; x + n - 1 <= x1; x += n) storeLow16(d, fn(d, x), out + x);
    const hn::CappedTag<int32_t, 1> d1;
    for (; x <= x1; ++x) out[x] = static_cast<int16_t>(hn::GetLane(fn(d1, x)));
}

#endif  // HWY_TARGET != HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace develix
HWY_AFTER_NAMESPACE();

#endif  // include guard toggle
