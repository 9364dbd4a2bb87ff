// The vector forms of VectorRows.h, compiled once for every instruction set Highway builds them
// for. The tone stage takes a chunk of pixels at a time: their table indices in the vector unit,
// the table look-ups one at a time (faster on the processors the suite runs on than the vector
// unit's gathers), then the luminance in double precision and the output bytes in the vector
// unit again.
#include "develix/src/VectorRows.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "develix/src/VectorRows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "develix/src/VectorOps-inl.h"
#include "ulvolib/Utility/TableLookUp.h"

HWY_BEFORE_NAMESPACE();
namespace develix {
namespace HWY_NAMESPACE {
#if HWY_TARGET == HWY_SCALAR

// Without a vector unit, the portable rows.
void ToneIdentityRowV(const uint16_t* tone, int shift, int last, const int16_t* r, const int16_t* g, const int16_t* b,
                      const int16_t* d, uint16_t* outR, uint16_t* outG, uint16_t* outB, uint16_t* lum, int n) {
    toneIdentityRowPortable(tone, shift, last, r, g, b, d, outR, outG, outB, lum, n);
}

void ToneIdentityDibRowV(const uint16_t* tone, const uint8_t*, int shift, int last, const int16_t* r,
                         const int16_t* g, const int16_t* b, const int16_t* d, uint8_t* dib, uint16_t* lum, int n) {
    constexpr int kStep = 128;
    uint16_t levels[3][kStep];
    for (int x = 0; x < n; x += kStep) {
        const int m = n - x < kStep ? n - x : kStep;
        toneIdentityRowPortable(tone, shift, last, r + x, g + x, b + x, d + x, levels[0], levels[1], levels[2], lum + x, m);
        writeDibPixelsPortable(levels[0], levels[1], levels[2], dib + 3 * x, m);
    }
}

void WriteDibPixelsV(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n) {
    writeDibPixelsPortable(r, g, b, out, n);
}

#else

namespace {

// Pixels the tone stage takes at a time (their indices and levels on the stack).
constexpr int kChunk = 256;

// Each sample plus the detail (16-bit saturated), less the shift, held to 0 .. last. The
// saturated difference only saturates below 0, where the index is 0 all the same.
void toneIndices(const int16_t* p, const int16_t* detail, int shift, int last, uint16_t* idx, int n) {
    auto indices = [&](auto d, int x) {
        const auto i = hn::SaturatedSub(hn::SaturatedAdd(hn::LoadU(d, p + x), hn::LoadU(d, detail + x)),
                                        hn::Set(d, static_cast<int16_t>(shift)));
        const auto held = hn::Min(hn::Max(i, hn::Zero(d)), hn::Set(d, static_cast<int16_t>(last)));
        const hn::RebindToUnsigned<decltype(d)> du;
        hn::StoreU(hn::BitCast(du, held), du, idx + x);
    };
    const hn::ScalableTag<int16_t> d;
    const int lanes = static_cast<int>(hn::Lanes(d));
    int x = 0;
    for (; x + lanes <= n; x += lanes) indices(d, x);
    for (; x < n; ++x) indices(hn::CappedTag<int16_t, 1>(), x);
}

// trunc(0.299 R + 0.587 G + 0.114 B) of n levels, summed in that order in double precision.
void luminanceByDoubles(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint16_t* lum, int n) {
    auto rows = [&](auto dd, int x) {
        const hn::Rebind<int32_t, decltype(dd)> di;
        const hn::Rebind<uint16_t, decltype(dd)> du;
        auto level = [&](const uint16_t* p) { return hn::PromoteTo(dd, hn::PromoteTo(di, hn::LoadU(du, p + x))); };
        const auto y = hn::Add(hn::Add(hn::Mul(hn::Set(dd, 0.299), level(r)), hn::Mul(hn::Set(dd, 0.587), level(g))),
                               hn::Mul(hn::Set(dd, 0.114), level(b)));
        hn::StoreU(hn::DemoteTo(du, hn::DemoteTo(di, y)), du, lum + x);
    };
    const hn::ScalableTag<double> dd;
    const int lanes = static_cast<int>(hn::Lanes(dd));
    int x = 0;
    for (; x + lanes <= n; x += lanes) rows(dd, x);
    for (; x < n; ++x) rows(hn::CappedTag<double, 1>(), x);
}

// The luminance of a step of levels of at most 4095, as luminanceByDoubles gives it: the
// double sum lies within far less than 0.001 of (299 R + 587 G + 114 B) / 1000, so its
// truncation is the integer quotient, except where the quotient is whole (there the sum may
// land just below it): false for a step holding such a pixel, which then takes the doubles. The
// quotient comes from a single-precision product with 0.001, within 2.5e-4 of it: its
// truncation is the quotient or, at whole quotients only, one less, which the remainder tells.
HWY_INLINE bool luminanceStep(V16 R, V16 G, V16 B, V16& y) {
    const D16 d16;
    const D32 d32;
    const hn::Rebind<float, D32> df;
    const auto rg = coefficientPair(d16, 299, 587);
    const auto bEven = coefficientPair(d16, 114, 0), bOdd = coefficientPair(d16, 0, 114);
    auto quotient = [&](V32 sum, hn::Mask<D32>& whole) {
        const auto q = hn::ConvertTo(d32, hn::Mul(hn::ConvertTo(df, sum), hn::Set(df, 0.001f)));
        const auto rest = hn::Sub(sum, hn::Mul(q, hn::Set(d32, 1000)));
        whole = hn::And(hn::Or(hn::Eq(rest, hn::Zero(d32)), hn::Eq(rest, hn::Set(d32, 1000))),
                        hn::Ne(sum, hn::Zero(d32)));
        return q;
    };
    // Pixels 2 i and 2 i + 1 of the step: their R and G side by side in a 32-bit lane.
    const auto evenRG = pairLanes(R, hn::BitCast(d16, hn::ShiftLeft<16>(hn::BitCast(d32, G))));
    const auto oddRG = pairLanes(hn::BitCast(d16, hn::ShiftRight<16>(hn::BitCast(d32, R))), G);
    hn::Mask<D32> wholeEven, wholeOdd;
    const auto qe = quotient(pairSums(d32, evenRG, rg, B, bEven), wholeEven);
    const auto qo = quotient(pairSums(d32, oddRG, rg, B, bOdd), wholeOdd);
    if (!hn::AllFalse(d32, hn::Or(wholeEven, wholeOdd))) return false;
    y = pairLanes(hn::BitCast(d16, qe), hn::BitCast(d16, hn::ShiftLeft<16>(qo)));
    return true;
}

// The luminance of n levels of at most 4095, as luminanceByDoubles gives it.
void luminance(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint16_t* lum, int n) {
    const D16 d16;
    const hn::RebindToUnsigned<D16> du;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    int x = 0;
    for (; x + lanes <= n; x += lanes) {
        V16 y;
        auto level = [&](const uint16_t* p) { return hn::BitCast(d16, hn::LoadU(du, p + x)); };
        if (luminanceStep(level(r), level(g), level(b), y))
            hn::StoreU(hn::BitCast(du, y), du, lum + x);
        else
            luminanceByDoubles(r + x, g + x, b + x, lum + x, lanes);
    }
    if (x < n) luminanceByDoubles(r + x, g + x, b + x, lum + x, n - x);
}

// The grey levels v of 0 .. 255 whose double sum 0.299 v + 0.587 v + 0.114 v lands just below
// v, one bit each (bit v % 8 of byte v / 8), found from the double sum itself when compiling
// (the same correctly rounded operations as at run time; no code of a target runs at load time).
struct GreyBelow {
    HWY_ALIGN uint8_t bits[32] = {};
    constexpr GreyBelow() {
        for (int v = 0; v < 256; ++v) {
            const double y = 0.299 * v + 0.587 * v + 0.114 * v;
            if (static_cast<int32_t>(y) < v) bits[v / 8] = static_cast<uint8_t>(bits[v / 8] | (1u << (v % 8)));
        }
    }
};
constexpr GreyBelow kGreyBelow;
HWY_ALIGN constexpr uint8_t kBitOf[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

// The luminance of a step whose whole quotients (`whole`, quotients q) are all grey pixels: q,
// less 1 where the grey level is one whose double sum lands below it (its bit looked up in the
// vector unit, a byte of the table a lane); false where a whole quotient is not grey.
HWY_NOINLINE bool greyWholeStep(V16 R, V16 G, V16 B, hn::Mask<hn::RebindToUnsigned<D16>> whole,
                                hn::Vec<hn::RebindToUnsigned<D16>> q, V16& y) {
    const D16 d16;
    const hn::RebindToUnsigned<D16> du;
    const hn::Repartition<uint8_t, D16> d8;
    const auto grey = hn::RebindMask(du, hn::And(hn::Eq(R, G), hn::Eq(G, B)));
    if (!hn::AllTrue(du, hn::Or(hn::Not(whole), grey))) return false;
    const auto v = hn::BitCast(du, R);
    // Byte v / 8 of the table from one half or the other (the lookups take 16 bytes), bit v % 8.
    const auto byte = hn::ShiftRight<3>(v);
    const auto inHalf = hn::BitCast(d8, hn::And(byte, hn::Set(du, 15)));
    const auto first = hn::BitCast(du, hn::TableLookupBytes(hn::LoadDup128(d8, kGreyBelow.bits), inHalf));
    const auto second = hn::BitCast(du, hn::TableLookupBytes(hn::LoadDup128(d8, kGreyBelow.bits + 16), inHalf));
    const auto bits = hn::IfThenElse(hn::Ne(hn::And(byte, hn::Set(du, 16)), hn::Zero(du)), second, first);
    const auto bit = hn::BitCast(du, hn::TableLookupBytes(hn::LoadDup128(d8, kBitOf), hn::BitCast(d8, hn::And(v, hn::Set(du, 7)))));
    const auto below = hn::And(whole, hn::Ne(hn::And(hn::And(bits, bit), hn::Set(du, 0xff)), hn::Zero(du)));
    y = hn::BitCast(d16, hn::Sub(q, hn::IfThenElseZero(below, hn::Set(du, 1))));
    return true;
}

// luminanceStep for levels of at most 255, in sixteen-bit lanes: S = 299 R + 587 G + 114 B lies
// below 2^18, S / 8 below 2^15, and floor(S / 1000) = floor(floor(S / 8) / 125), which is
// (floor(S / 8) 33555) >> 22 for every floor(S / 8) below 59074 (33555 125 - 2^22 = 71). Whole
// quotients are those with S mod 8 = 0 and floor(S / 8) = 125 q; greyWholeStep takes a step
// whose whole quotients are all grey pixels (every grey pixel has one), false for the others.
HWY_INLINE bool luminanceOfBytesStep(V16 R, V16 G, V16 B, V16& y) {
    const D16 d16;
    const D32 d32;
    const hn::RebindToUnsigned<D16> du;
    const auto rg = coefficientPair(d16, 299, 587);
    const auto bEven = coefficientPair(d16, 114, 0), bOdd = coefficientPair(d16, 0, 114);
    const auto evenRG = pairLanes(R, hn::BitCast(d16, hn::ShiftLeft<16>(hn::BitCast(d32, G))));
    const auto oddRG = pairLanes(hn::BitCast(d16, hn::ShiftRight<16>(hn::BitCast(d32, R))), G);
    const V32 even = pairSums(d32, evenRG, rg, B, bEven), odd = pairSums(d32, oddRG, rg, B, bOdd);
    // S / 8 and S's low sixteen bits of each pixel, one a lane.
    const auto eighth = hn::BitCast(du, pairLanes(hn::BitCast(d16, hn::ShiftRight<3>(even)),
                                                  hn::BitCast(d16, hn::ShiftLeft<13>(odd))));
    const auto low = hn::BitCast(du, pairLanes(hn::BitCast(d16, even), hn::BitCast(d16, hn::ShiftLeft<16>(odd))));
    const auto q = hn::ShiftRight<6>(hn::MulHigh(eighth, hn::Set(du, 33555)));
    const auto whole = hn::And(hn::Eq(hn::Mul(q, hn::Set(du, 125)), eighth),
                               hn::And(hn::Eq(hn::And(low, hn::Set(du, 7)), hn::Zero(du)), hn::Ne(q, hn::Zero(du))));
    if (!hn::AllFalse(du, whole)) return greyWholeStep(R, G, B, whole, q, y);
    y = hn::BitCast(d16, q);
    return true;
}

// trunc(0.299 R + 0.587 G + 0.114 B) of byte levels in double precision, one at a time.
void luminanceOfBytesByDoubles(const uint8_t* r, const uint8_t* g, const uint8_t* b, uint16_t* lum, int n) {
    for (int i = 0; i < n; ++i) {
        const double y = 0.299 * r[i] + 0.587 * g[i] + 0.114 * b[i];
        lum[i] = static_cast<uint16_t>(static_cast<int32_t>(y));
    }
}

// The look-ups of n indices in a table of bytes, kept out of the vector unit's gathers (slower
// than this on the processors the suite runs on): the indices read four to a 64-bit word, each
// byte looked up put straight into its lane of a 16-byte vector, which is stored whole. Fewer
// loads and no shifts and merges in the integer unit, which the look-ups hold back otherwise.
// n is a multiple of 8; the output has room for a multiple of 16.
using Bytes16 = hn::Full128<uint8_t>;
using VBytes16 = hn::Vec<Bytes16>;

template <size_t K>
HWY_INLINE VBytes16 withLookUp(VBytes16 v, const uint8_t* HWY_RESTRICT table, uint64_t quad) {
    return hn::InsertLane(v, K, table[(quad >> (16 * (K % 4))) & 0xffff]);
}

template <size_t... K>
HWY_INLINE VBytes16 lookUp16(const uint8_t* HWY_RESTRICT table, const uint64_t (&quads)[4],
                                        std::index_sequence<K...>) {
    VBytes16 v = hn::Zero(Bytes16());
    ((v = withLookUp<K>(v, table, quads[K / 4])), ...);
    return v;
}

HWY_INLINE void lookUpBytes(const uint8_t* HWY_RESTRICT table, const uint16_t* HWY_RESTRICT idx,
                            uint8_t* HWY_RESTRICT out, int n) {
    for (int i = 0; i < n; i += 16) {
        // Index k of a word in its bits 16 k .. 16 k + 15, whatever the processor's byte order.
        uint64_t quads[4];
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(quads, idx + i, sizeof quads);
        } else {
            for (int q = 0; q < 4; ++q)
                quads[q] = uint64_t{idx[i + 4 * q]} | uint64_t{idx[i + 4 * q + 1]} << 16 |
                           uint64_t{idx[i + 4 * q + 2]} << 32 | uint64_t{idx[i + 4 * q + 3]} << 48;
        }
        hn::StoreU(lookUp16(table, quads, std::make_index_sequence<16>()), Bytes16(), out + i);
    }
}

// n levels as bytes held to 1 .. 254, in the order B, G, R of a DIB row.
void dibBytes(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n) {
    const hn::ScalableTag<uint16_t> d;
    const hn::Rebind<int16_t, decltype(d)> di;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const int lanes = static_cast<int>(hn::Lanes(d));
    auto bytes = [&](const uint16_t* p) {
        const auto held = hn::Min(hn::Max(hn::LoadU(d, p), hn::Set(d, 1)), hn::Set(d, 254));
        return hn::DemoteTo(d8, hn::BitCast(di, held));
    };
    int x = 0;
    for (; x + lanes <= n; x += lanes) hn::StoreInterleaved3(bytes(b + x), bytes(g + x), bytes(r + x), d8, out + 3 * x);
    for (; x < n; ++x) {
        out[3 * x] = static_cast<uint8_t>(b[x] < 1 ? 1 : b[x] > 254 ? 254 : b[x]);
        out[3 * x + 1] = static_cast<uint8_t>(g[x] < 1 ? 1 : g[x] > 254 ? 254 : g[x]);
        out[3 * x + 2] = static_cast<uint8_t>(r[x] < 1 ? 1 : r[x] > 254 ? 254 : r[x]);
    }
}

// The levels of up to kChunk pixels from x into `levels` (three rows of kChunk).
void toneLevels(const uint16_t* tone, int shift, int last, const int16_t* const (&in)[3], const int16_t* d,
                uint16_t (&levels)[3][kChunk], int x, int m) {
    for (int c = 0; c < 3; ++c) {
        toneIndices(in[c] + x, d + x, shift, last, levels[c], m);
        ulvo::LookUp16(tone, levels[c], levels[c], m);
    }
}

// The DIB bytes (B, G, R, held to 1 .. 254) and the luminance of m pixels of byte levels; the
// rows of levels may be read up to a whole vector past m.
void dibAndLuminanceOfBytes(const uint8_t* r, const uint8_t* g, const uint8_t* b, uint8_t* dib, uint16_t* lum, int m) {
    const hn::ScalableTag<uint8_t> d8;
    const int lanes8 = static_cast<int>(hn::Lanes(d8));
    auto held = [&](const uint8_t* p, int x) { return hn::Min(hn::Max(hn::LoadU(d8, p + x), hn::Set(d8, 1)), hn::Set(d8, 254)); };
    int x = 0;
    for (; x + lanes8 <= m; x += lanes8) hn::StoreInterleaved3(held(b, x), held(g, x), held(r, x), d8, dib + 3 * x);
    if (x < m) {
        HWY_ALIGN uint8_t tail[3 * HWY_MAX_BYTES];
        hn::StoreInterleaved3(held(b, x), held(g, x), held(r, x), d8, tail);
        std::memcpy(dib + 3 * x, tail, 3 * static_cast<size_t>(m - x));
    }
    const D16 d16;
    const hn::Rebind<uint8_t, D16> d8h;
    const hn::RebindToUnsigned<D16> du;
    const int lanes = static_cast<int>(hn::Lanes(d16));
    auto level = [&](const uint8_t* p, int at) { return hn::BitCast(d16, hn::PromoteTo(du, hn::LoadU(d8h, p + at))); };
    for (x = 0; x < m; x += lanes) {
        V16 y;
        const int k = m - x < lanes ? m - x : lanes;
        if (!luminanceOfBytesStep(level(r, x), level(g, x), level(b, x), y)) {
            luminanceOfBytesByDoubles(r + x, g + x, b + x, lum + x, k);
        } else if (k == lanes) {
            hn::StoreU(hn::BitCast(du, y), du, lum + x);
        } else {
            HWY_ALIGN uint16_t tail[kMaxLanes16];
            hn::StoreU(hn::BitCast(du, y), du, tail);
            std::memcpy(lum + x, tail, sizeof(uint16_t) * static_cast<size_t>(k));
        }
    }
}

}  // namespace

void ToneIdentityRowV(const uint16_t* tone, int shift, int last, const int16_t* r, const int16_t* g, const int16_t* b,
                      const int16_t* d, uint16_t* outR, uint16_t* outG, uint16_t* outB, uint16_t* lum, int n) {
    const int16_t* const in[3] = {r, g, b};
    uint16_t* const out[3] = {outR, outG, outB};
    HWY_ALIGN uint16_t levels[3][kChunk];
    for (int x = 0; x < n; x += kChunk) {
        const int m = n - x < kChunk ? n - x : kChunk;
        toneLevels(tone, shift, last, in, d, levels, x, m);
        for (int c = 0; c < 3; ++c) std::memcpy(out[c] + x, levels[c], sizeof(uint16_t) * static_cast<size_t>(m));
        luminance(levels[0], levels[1], levels[2], lum + x, m);
    }
}

void ToneIdentityDibRowV(const uint16_t* tone, const uint8_t* bytes, int shift, int last, const int16_t* r,
                         const int16_t* g, const int16_t* b, const int16_t* d, uint8_t* dib, uint16_t* lum, int n) {
    const int16_t* const in[3] = {r, g, b};
    if (!bytes) {
        HWY_ALIGN uint16_t levels[3][kChunk];
        for (int x = 0; x < n; x += kChunk) {
            const int m = n - x < kChunk ? n - x : kChunk;
            toneLevels(tone, shift, last, in, d, levels, x, m);
            dibBytes(levels[0], levels[1], levels[2], dib + 3 * x, m);
            luminance(levels[0], levels[1], levels[2], lum + x, m);
        }
        return;
    }
    // Levels that fit in bytes: the indices in the vector unit, one byte a look-up, then the
    // DIB bytes and the luminance from the bytes. The index rows have room for whole groups of
    // sixteen, the level rows for a whole vector past the chunk. The three channels' indices are
    // all taken before the look-ups, which take sixteen of each channel in turn: a look-up then
    // seldom reads an index just stored, and three vectors of look-ups are under way at once.
    HWY_ALIGN uint16_t idx[3][kChunk + 16];
    HWY_ALIGN uint8_t levels[3][kChunk + HWY_MAX_BYTES];
    std::memset(levels, 0, sizeof levels);
    for (int x = 0; x < n; x += kChunk) {
        const int m = n - x < kChunk ? n - x : kChunk;
        const int groups = (m + 15) & ~15;
        for (int c = 0; c < 3; ++c) {
            toneIndices(in[c] + x, d + x, shift, last, idx[c], m);
            for (int i = m; i < groups; ++i) idx[c][i] = 0;
        }
        for (int i = 0; i < groups; i += 16)
            for (int c = 0; c < 3; ++c) lookUpBytes(bytes, idx[c] + i, levels[c] + i, 16);
        dibAndLuminanceOfBytes(levels[0], levels[1], levels[2], dib + 3 * x, lum + x, m);
    }
}

void WriteDibPixelsV(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n) {
    dibBytes(r, g, b, out, n);
}

#endif  // HWY_TARGET == HWY_SCALAR

// Whether this build is a vector unit's (and not the portable emulation kept for processors
// without one), and its name.
bool HasVectorUnit() { return HWY_TARGET != HWY_EMU128 && HWY_TARGET != HWY_SCALAR; }
const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace develix
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace develix {

HWY_EXPORT(ToneIdentityRowV);
HWY_EXPORT(ToneIdentityDibRowV);
HWY_EXPORT(WriteDibPixelsV);
HWY_EXPORT(HasVectorUnit);
HWY_EXPORT(TargetName);

namespace {
std::atomic<bool> portableRows{false};
}  // namespace

bool vectorRowsAvailable() {
    return !portableRows.load(std::memory_order_relaxed) && HWY_DYNAMIC_DISPATCH(HasVectorUnit)();
}

void usePortableRows(bool portable) { portableRows.store(portable); }

const char* vectorTargetName() { return HWY_DYNAMIC_DISPATCH(TargetName)(); }

void toneIdentityRowVector(const uint16_t* tone, int shift, int last, const int16_t* r, const int16_t* g,
                           const int16_t* b, const int16_t* d, uint16_t* outR, uint16_t* outG, uint16_t* outB,
                           uint16_t* lum, int n) {
    HWY_DYNAMIC_DISPATCH(ToneIdentityRowV)(tone, shift, last, r, g, b, d, outR, outG, outB, lum, n);
}

void toneIdentityDibRowVector(const uint16_t* tone, const uint8_t* bytes, int shift, int last, const int16_t* r,
                              const int16_t* g, const int16_t* b, const int16_t* d, uint8_t* dib, uint16_t* lum, int n) {
    HWY_DYNAMIC_DISPATCH(ToneIdentityDibRowV)(tone, bytes, shift, last, r, g, b, d, dib, lum, n);
}

void writeDibPixelsVector(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n) {
    HWY_DYNAMIC_DISPATCH(WriteDibPixelsV)(r, g, b, out, n);
}

}  // namespace develix
#endif  // HWY_ONCE
