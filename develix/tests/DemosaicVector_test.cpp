// The vector forms of the interpolation site loops against their portable forms, on every
// instruction set this processor runs them in: rows of every length up to a few vector steps
// (every tail, odd widths included) and a frame width, both row parities, on levels at the
// extremes of the 16-bit samples, on 12-bit levels on nearly flat rows (where gradients tie), on
// rows of two extreme levels (where the green balance's weights all come to 0), on planes
// that differ by constants (where the double-precision sums round), on stripes of two levels
// (where the green balance's weights all come to their most) and on textured planes whose
// gradients and levels lie on both sides of what the type 2 passes take in 16-bit lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "develix/src/Demosaic.h"
#include "develix/src/DemosaicVector.h"
#include "develix/tests/GuardedRows.h"
#include "ulvolib/image/testing/VectorTargets.h"

namespace {

constexpr int16_t kUntouched = 0x5a5a;
constexpr int kSlack = 40;  // samples past the row that no form may write

enum class LevelPattern { Edgy, TwelveBit, Flat, TwoLevels, Offset, Stripes, Textured, Wide, WideOffset };

std::vector<int16_t> makeRow(std::mt19937& rng, int n, LevelPattern kind) {
    static const int16_t kEdges[] = {-32768, -32767, -1, 0, 1, 2, 255, 256, 4095, 4096, 32766, 32767};
    std::vector<int16_t> row(n + kSlack, kUntouched);
    std::uniform_int_distribution<int> any(-32768, 32767), pick(0, 2), edge(0, std::size(kEdges) - 1), twelve(0, 4095),
        flat(0, 2), coin(0, 3), wide(0, (1 << 14) - 1);
    for (int i = 0; i < n; ++i) {
        switch (kind) {
            case LevelPattern::Edgy: row[i] = static_cast<int16_t>(pick(rng) == 0 ? kEdges[edge(rng)] : any(rng)); break;
            case LevelPattern::TwelveBit: row[i] = static_cast<int16_t>(twelve(rng)); break;
            case LevelPattern::Flat: row[i] = static_cast<int16_t>(1000 + flat(rng)); break;
            case LevelPattern::TwoLevels: row[i] = static_cast<int16_t>(coin(rng) == 0 ? -32768 : 32767); break;
            case LevelPattern::Offset: row[i] = static_cast<int16_t>(any(rng) / 2); break;
            case LevelPattern::Wide: row[i] = static_cast<int16_t>(wide(rng)); break;
            case LevelPattern::WideOffset: row[i] = static_cast<int16_t>(wide(rng) / 2); break;
            case LevelPattern::Stripes:
            case LevelPattern::Textured: break;  // the planes are filled together below
        }
    }
    return row;
}

// Five rows of each of three planes, output rows for both forms, and the portable scratch.
struct Rows {
    std::vector<std::vector<int16_t>> in;
    const int16_t* a[5];
    const int16_t* b[5];
    const int16_t* c[5];
    std::vector<int16_t> out[2][2];  // [form][output]
    std::vector<int32_t> scratch;

    Rows(std::mt19937& rng, int width, LevelPattern kind) : scratch(18 * static_cast<std::size_t>(width) + 2048) {
        for (int k = 0; k < 15; ++k) in.push_back(makeRow(rng, width, kind));
        // Offset planes: the first two are the third plus a constant each, so the colour
        // differences of the two passes agree while the gradients are large; the weighted sums
        // then round, and only the portable order of operations gives the portable quotient
        // (WideOffset: the same with every level within 0 .. 2^14 - 1, as the type 2 passes take
        // in 16-bit lanes). Stripes: rows of one level each, one level on the even rows and another on the odd
        // ones, so that every neighbour agrees along the rows (the green balance's weights all
        // come to their most) while the rows differ by up to the whole range.
        if (kind == LevelPattern::Stripes) {
            std::uniform_int_distribution<int> level(-32768, 32767);
            const int16_t levels[2] = {static_cast<int16_t>(level(rng)), static_cast<int16_t>(level(rng))};
            for (int k = 0; k < 15; ++k) std::fill(in[k].begin(), in[k].begin() + width, levels[k & 1]);
        }
        // Textured: one level with noise on every row, the noise's amplitude changing every 24
        // columns, so that a row holds steps whose gradients all lie below 2^11, steps with some
        // above, and steps beyond it; the level near 0 or near 2^14 puts some samples of a step
        // outside 0 .. 2^14 - 1.
        if (kind == LevelPattern::Textured) {
            static const int kLevels[] = {-40, 5000, 16383 - 700, 16383 - 150};
            static const int kAmplitudes[] = {4, 200, 600, 900};
            const int level = kLevels[rng() % std::size(kLevels)];
            for (int k = 0; k < 15; ++k)
                for (int i = 0; i < width; ++i)
                    in[k][i] = static_cast<int16_t>(level + static_cast<int>(rng() % kAmplitudes[(i / 24 + k / 5) % 4]));
        }
        if (kind == LevelPattern::Offset || kind == LevelPattern::WideOffset) {
            const bool wide = kind == LevelPattern::WideOffset;
            std::uniform_int_distribution<int> offset(wide ? 0 : -16000, wide ? 8191 : 16000);
            for (int plane = 0; plane < 2; ++plane) {
                const int add = offset(rng);
                for (int k = 0; k < 5; ++k)
                    for (int i = 0; i < width; ++i) in[5 * plane + k][i] = static_cast<int16_t>(in[10 + k][i] + add);
            }
        }
        for (int k = 0; k < 5; ++k) {
            a[k] = in[k].data();
            b[k] = in[5 + k].data();
            c[k] = in[10 + k].data();
        }
        for (auto& form : out)
            for (auto& o : form) o.assign(width + kSlack, kUntouched);
    }
    int16_t* o(int form, int i) { return out[form][i].data(); }
    int16_t* s() { return reinterpret_cast<int16_t*>(scratch.data()); }
};

using Kernel = std::function<void(Rows&, int form, int width, int y)>;

struct KernelCase {
    const char* name;
    Kernel run;
};

const std::vector<KernelCase>& kernels() {
    using namespace develix;
    static const std::vector<KernelCase> cases = {
        {"green balance, depth scale 1",
         [](Rows& r, int f, int w, int) {
             f ? greenBalanceRowVector(r.a, r.o(f, 0), w, 1, r.s()) : greenBalanceRowPortable(r.a, r.o(f, 0), w, true, 1, r.s());
         }},
        {"green balance, depth scale 4",
         [](Rows& r, int f, int w, int) {
             f ? greenBalanceRowVector(r.a, r.o(f, 0), w, 4, r.s()) : greenBalanceRowPortable(r.a, r.o(f, 0), w, true, 4, r.s());
         }},
        {"green by gradient",
         [](Rows& r, int f, int w, int y) {
             f ? greenByGradientRowVector(r.a, r.b, r.o(f, 0), w, y, r.s())
               : greenByGradientRowPortable(r.a, r.b, r.o(f, 0), w, y, true, r.s());
         }},
        {"colour by difference",
         [](Rows& r, int f, int w, int y) {
             f ? colourByDifferenceRowVector(r.a, r.b, r.c, r.o(f, 0), r.o(f, 1), w, y, -1, r.s())
               : colourByDifferenceRowPortable(r.a, r.b, r.c, r.o(f, 0), r.o(f, 1), w, y, true, r.s());
         }},
        // Held to a limit inside the levels of most patterns, so that both ends clamp.
        {"colour by difference, held to 0 .. 1000",
         [](Rows& r, int f, int w, int y) {
             if (f) {
                 colourByDifferenceRowVector(r.a, r.b, r.c, r.o(f, 0), r.o(f, 1), w, y, 1000, r.s());
                 return;
             }
             colourByDifferenceRowPortable(r.a, r.b, r.c, r.o(f, 0), r.o(f, 1), w, y, true, r.s());
             holdRowsPortable(r.o(f, 0), r.o(f, 1), w, 1000);
         }},
        {"green by directional estimates",
         [](Rows& r, int f, int w, int y) {
             f ? greenDirectionalRowVector(r.a, r.b, r.o(f, 0), w, y, r.s())
               : greenDirectionalRowPortable(r.a, r.b, r.o(f, 0), w, y, true, r.s());
         }},
        {"diagonal pass",
         [](Rows& r, int f, int w, int y) {
             f ? diagonalPassRowVector(r.a, r.b, r.c, r.o(f, 0), w, y, r.s())
               : diagonalPassRowPortable(r.a, r.b, r.c, r.o(f, 0), w, y, true, r.s());
         }},
        {"orthogonal pass",
         [](Rows& r, int f, int w, int y) {
             f ? orthogonalPassRowVector(r.a, r.b, r.c, r.o(f, 0), r.o(f, 1), w, y, -1, r.s())
               : orthogonalPassRowPortable(r.a, r.b, r.c, r.o(f, 0), r.o(f, 1), w, y, true, r.s());
         }},
        {"orthogonal pass, held to 0 .. 1000",
         [](Rows& r, int f, int w, int y) {
             if (f) {
                 orthogonalPassRowVector(r.a, r.b, r.c, r.o(f, 0), r.o(f, 1), w, y, 1000, r.s());
                 return;
             }
             orthogonalPassRowPortable(r.a, r.b, r.c, r.o(f, 0), r.o(f, 1), w, y, true, r.s());
             holdRowsPortable(r.o(f, 0), r.o(f, 1), w, 1000);
         }},
    };
    return cases;
}

TEST(DemosaicVector, SiteLoopsGiveThePortableBytesForEveryTailParityAndLevel) {
  ulvo_test::forEachVectorTarget([] {
    std::mt19937 rng(11);
    std::vector<int> widths;
    for (int w = 1; w <= 100; ++w) widths.push_back(w);
    widths.push_back(1040);
    widths.push_back(1041);
    for (const KernelCase& kernel : kernels())
        for (const LevelPattern kind : {LevelPattern::Edgy, LevelPattern::TwelveBit, LevelPattern::Flat, LevelPattern::TwoLevels,
                                         LevelPattern::Offset, LevelPattern::Stripes, LevelPattern::Textured, LevelPattern::Wide,
                                         LevelPattern::WideOffset})
            for (const int width : widths)
                for (const int y : {2, 3}) {
                    Rows rows(rng, width, kind);
                    kernel.run(rows, 0, width, y);
                    kernel.run(rows, 1, width, y);
                    for (int i = 0; i < 2; ++i) {
                        const auto& want = rows.out[0][i];
                        const auto& got = rows.out[1][i];
                        for (std::size_t x = 0; x < got.size(); ++x)
                            ASSERT_EQ(got[x], want[x])
                                << kernel.name << ", levels " << static_cast<int>(kind) << ", width " << width << ", y "
                                << y << ", output " << i << ", column " << x;
                    }
                }
  });
}


// The vector forms read nothing outside their rows: every input row ends (then starts) at a page
// the process may not read, at the widths where a row's first and last steps change form, on
// levels that take the 16-bit pairs, that decline them and that take the exact weighting.
TEST(DemosaicVector, SiteLoopsReadNothingOutsideTheirRows) {
  ulvo_test::forEachVectorTarget([] {
    std::mt19937 rng(23);
    std::vector<int> widths;
    for (int w = 1; w <= 72; ++w) widths.push_back(w);
    for (const int w : {1038, 1039, 1040, 1041}) widths.push_back(w);
    for (const auto guard : {develix_test::GuardedRows::Guard::End, develix_test::GuardedRows::Guard::Start})
        for (const int width : widths)
            for (const LevelPattern kind : {LevelPattern::Flat, LevelPattern::TwelveBit, LevelPattern::Textured}) {
                Rows rows(rng, width, kind);
                develix_test::GuardedRows guarded(15, width, guard);
                for (int k = 0; k < 15; ++k) std::copy(rows.in[k].begin(), rows.in[k].begin() + width, guarded[k]);
                Rows fenced = rows;
                for (int k = 0; k < 5; ++k) {
                    fenced.a[k] = guarded[k];
                    fenced.b[k] = guarded[5 + k];
                    fenced.c[k] = guarded[10 + k];
                }
                for (const KernelCase& kernel : kernels())
                    for (const int y : {2, 3}) {
                        kernel.run(rows, 0, width, y);
                        kernel.run(fenced, 1, width, y);
                        for (int i = 0; i < 2; ++i)
                            ASSERT_EQ(fenced.out[1][i], rows.out[0][i])
                                << kernel.name << ", levels " << static_cast<int>(kind) << ", width " << width << ", y " << y
                                << ", output " << i;
                    }
            }
  });
}

// The kernels that choose their form take the portable one where an output is a row they read
// (the vector forms write their sites as they go): written over any of their rows, each gives
// the bytes the portable form gives into a row of its own.
TEST(DemosaicVector, KernelsWrittenOverARowTheyReadGiveThePortableBytes) {
    using namespace develix;
    using Run = std::function<void(Rows&, int16_t* const out[2], int width, int y, bool portable)>;
    struct Case {
        const char* name;
        int outputs;
        Run run;
    };
    const Case cases[] = {
        {"green balance", 1,
         [](Rows& r, int16_t* const o[2], int w, int, bool portable) {
             portable ? greenBalanceRowPortable(r.a, o[0], w, true, 1, r.s()) : greenBalanceRow(r.a, o[0], w, true, 1, r.s());
         }},
        {"green by gradient", 1,
         [](Rows& r, int16_t* const o[2], int w, int y, bool portable) {
             portable ? greenByGradientRowPortable(r.a, r.b, o[0], w, y, true, r.s())
                      : greenByGradientRow(r.a, r.b, o[0], w, y, true, r.s());
         }},
        {"colour by difference", 2,
         [](Rows& r, int16_t* const o[2], int w, int y, bool portable) {
             portable ? colourByDifferenceRowPortable(r.a, r.b, r.c, o[0], o[1], w, y, true, r.s())
                      : colourByDifferenceRow(r.a, r.b, r.c, o[0], o[1], w, y, true, -1, r.s());
         }},
        {"green by directional estimates", 1,
         [](Rows& r, int16_t* const o[2], int w, int y, bool portable) {
             portable ? greenDirectionalRowPortable(r.a, r.b, o[0], w, y, true, r.s())
                      : greenDirectionalRow(r.a, r.b, o[0], w, y, true, r.s());
         }},
        {"diagonal pass", 1,
         [](Rows& r, int16_t* const o[2], int w, int y, bool portable) {
             portable ? diagonalPassRowPortable(r.a, r.b, r.c, o[0], w, y, true, r.s())
                      : diagonalPassRow(r.a, r.b, r.c, o[0], w, y, true, r.s());
         }},
        {"orthogonal pass", 2,
         [](Rows& r, int16_t* const o[2], int w, int y, bool portable) {
             portable ? orthogonalPassRowPortable(r.a, r.b, r.c, o[0], o[1], w, y, true, r.s())
                      : orthogonalPassRow(r.a, r.b, r.c, o[0], o[1], w, y, true, -1, r.s());
         }},
    };
    std::mt19937 rng(31);
    for (const int width : {61, 1040})
        for (const int y : {2, 3})
            for (const Case& c : cases)
                for (int k = 0; k < 15; ++k)
                    for (int i = 0; i < c.outputs; ++i) {
                        Rows rows(rng, width, LevelPattern::Textured);
                        int16_t* const own[2] = {rows.o(0, 0), rows.o(0, 1)};
                        Rows over = rows;
                        for (int j = 0; j < 5; ++j) {
                            over.a[j] = over.in[j].data();
                            over.b[j] = over.in[5 + j].data();
                            over.c[j] = over.in[10 + j].data();
                        }
                        c.run(rows, own, width, y, true);
                        int16_t* outs[2] = {over.o(1, 0), over.o(1, 1)};
                        outs[i] = over.in[k].data();  // output i written over row k
                        c.run(over, outs, width, y, false);
                        for (int x = 0; x < width; ++x)
                            ASSERT_EQ(outs[i][x], own[i][x])
                                << c.name << ", width " << width << ", y " << y << ", output " << i << " over row " << k
                                << ", column " << x;
                    }
}

}  // namespace

// The weighting of the type 2 passes, which the vector forms take in exact integers where the
// gradients are small and in the portable order of double-precision operations elsewhere,
// against the portable rule over the estimates the passes can form (below 2^17 in size, 2^16
// where the sum is doubled): every combination of gradients on both sides of the limits (2^11 for
// the exact integers, 2^14 for the single-precision sums) and at the ends of what the passes give
// with estimates at their ends, so that a vector holds
// lanes of both kinds; random lanes over the whole range; and equal estimates by large
// gradients, where the portable sums round (a whole quotient often truncates to the integer
// below).
struct WeightingLanes {
    bool doubled;
    std::vector<int32_t> v[9];  // four gradients, four estimates, the centre
    void add(std::initializer_list<int32_t> lane) {
        int k = 0;
        for (const int32_t x : lane) v[k++].push_back(x);
    }
    void expectPortable(const std::string& what) const {
        const int n = static_cast<int>(v[0].size());
        const int32_t* g[4] = {v[0].data(), v[1].data(), v[2].data(), v[3].data()};
        const int32_t* e[4] = {v[4].data(), v[5].data(), v[6].data(), v[7].data()};
        std::vector<int32_t> want(n), got(n);
        develix::weightedMeansPortable(g, e, v[8].data(), want.data(), n, doubled);
        ulvo_test::forEachVectorTarget([&] {
            std::fill(got.begin(), got.end(), 0);
            develix::weightedMeansVector(g, e, v[8].data(), got.data(), n, doubled);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(got[i], want[i]) << what << ": gradients " << g[0][i] << " " << g[1][i] << " " << g[2][i] << " "
                                           << g[3][i] << ", estimates " << e[0][i] << " " << e[1][i] << " " << e[2][i]
                                           << " " << e[3][i] << (doubled ? ", doubled" : "");
        });
    }
};

TEST(DemosaicVector, WeightingGivesThePortableQuotientsOnBothSidesOfTheExactLimit) {
    static const int32_t kGradients[] = {1, 2, 2047, 2048, 16383, 16384, 393211};
    for (const bool doubled : {false, true}) {
        const int32_t most = doubled ? 65535 : 131070;
        const int32_t estimates[] = {-most, -most / 2, -1, 0, 1, most / 2, most};
        // Per combination of gradients, every combination of estimates (2401 lanes: a short tail).
        for (const int32_t g0 : kGradients)
            for (const int32_t g1 : kGradients)
                for (const int32_t g2 : kGradients)
                    for (const int32_t g3 : kGradients) {
                        WeightingLanes lanes{doubled};
                        for (const int32_t e0 : estimates)
                            for (const int32_t e1 : estimates)
                                for (const int32_t e2 : estimates)
                                    for (const int32_t e3 : estimates) lanes.add({g0, g1, g2, g3, e0, e1, e2, e3, 1000});
                        lanes.expectPortable("limits");
                        if (HasFatalFailure()) return;
                    }
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> bits(0, 18), small(1, 2047), estimate(-most, most), coin(0, 3);
        WeightingLanes lanes{doubled};
        for (int i = 0; i < 1 << 20; ++i) {
            // Gradients mostly below the limit, a quarter of them anywhere up to 2^19.
            int32_t g[4];
            for (int32_t& x : g) x = coin(rng) == 0 ? 1 + static_cast<int32_t>(rng() % (1u << bits(rng))) : small(rng);
            const int32_t e = estimate(rng) >> (coin(rng) * 2);
            const bool equal = coin(rng) == 0;
            lanes.add({g[0], g[1], g[2], g[3], e, equal ? e : estimate(rng) >> 3, equal ? e : -e, e, -7});
        }
        for (const int32_t top : {2047, 4095, 65535, 393211})
            for (int i = 0; i < 1 << 15; ++i) {
                std::uniform_int_distribution<int32_t> gradient(top / 2, top);
                const int32_t e = estimate(rng);
                lanes.add({gradient(rng), gradient(rng), gradient(rng), gradient(rng), e, e, e, e, 0});
            }
        lanes.expectPortable("random");
    }
}

// The green balance's mean where its weighted sum fits 32 bits, taken from a single-precision
// quotient corrected by its remainder: every sum near a multiple of the weight total (where the
// single-precision quotient lands on the wrong side), at the ends of the ranges and at random.
TEST(DemosaicVector, BalanceMeanIsTheTruncatedQuotient) {
    std::vector<int32_t> num, den;
    auto add = [&](int64_t n, int32_t d) {
        if (n <= -(int64_t{1} << 31) || n >= (int64_t{1} << 31)) return;
        if (n / d <= -(1 << 13) || n / d >= (1 << 13)) return;
        num.push_back(static_cast<int32_t>(n));
        den.push_back(d);
    };
    std::mt19937 rng(17);
    std::uniform_int_distribution<int32_t> anyDen(1, 1 << 18), quotient(-(1 << 13) + 1, (1 << 13) - 1);
    for (const int32_t d : {1, 2, 3, 7, 9, 65535, 65536, 65537, 262143, 262144})
        for (const int32_t q : {-8191, -8190, -4097, -1, 0, 1, 4097, 8190, 8191})
            for (const int64_t r : {-1, 0, 1}) add(int64_t{q} * d + (q < 0 ? -1 : 1) * r, d);
    for (int i = 0; i < 1 << 20; ++i) {
        const int32_t d = anyDen(rng), q = quotient(rng);
        // Just below, on and just above a multiple, either sign, and anywhere between.
        const int64_t r = i % 4 == 3 ? static_cast<int64_t>(rng() % static_cast<uint32_t>(d)) : (i % 4) - 1;
        add(int64_t{q} * d + (q < 0 ? -r : r), d);
    }
    std::vector<int32_t> got(num.size());
    ulvo_test::forEachVectorTarget([&] {
        std::fill(got.begin(), got.end(), 0x5a5a5a5a);
        develix::truncatedQuotientsVector(num.data(), den.data(), got.data(), static_cast<int>(num.size()));
        for (std::size_t i = 0; i < num.size(); ++i)
            ASSERT_EQ(got[i], num[i] / den[i]) << num[i] << " / " << den[i];
    });
}
