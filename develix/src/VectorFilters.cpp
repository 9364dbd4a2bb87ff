// The vector forms of the neighbourhood filters (FiltersVector.h), written once and compiled
// for every instruction set Highway builds them for; the best one the processor has is taken
// at run time. A column a 32-bit lane: the 3 x 3 smoothings read their nine samples widened,
// the low-pass and the detail read the vertical sums a + 2 b + c from a row of them made first.
#include "develix/src/FiltersVector.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "develix/src/VectorFilters.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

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
    eachColumn(out, x0, x1, [&](auto d, int x) {
        auto v = low16(hn::Sub(loadWide(d, b + x), lowPass(d, sums, x)));
        const auto h = divPow2<14>(hn::Mul(hn::Set(d, e.gainH), horizontalTaps<Type>(d, b, x)));
        v = low16(hn::Add(v, cored(h, hn::Set(d, e.coringH))));
        return hn::Add(v, verticalEnhancement(d, a, b, c, x, e.gainV, e.coringV));
    });
}

template <int Type>
void addHorizontal(const int16_t* b, int16_t* out, int h0, int h1, int gain, int coring) {
    eachColumn(out, h0, h1, [&](auto d, int x) {
        const auto t = divPow2<14>(hn::Mul(hn::Set(d, gain), horizontalTaps<Type>(d, b, x)));
        return hn::Add(loadWide(d, out + x), cored(t, hn::Set(d, coring)));
    });
}

}  // namespace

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

}  // namespace develix
#endif  // HWY_ONCE
