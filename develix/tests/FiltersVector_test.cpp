// The vector forms of the filters against the portable loops, on every instruction set this
// processor runs them in: every column range up to a few vector steps (so every tail is taken)
// at several starts, every enhancement type, gain step and coring, and levels up to the edges
// the luminance and colour planes reach. The rows hold exactly the columns the filter may read,
// with a page the process may not read right after the last (or before the first), so a load
// outside them faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "develix/src/FiltersVector.h"
#include "develix/tests/GuardedRows.h"
#include "ulvolib/image/testing/VectorTargets.h"

namespace {

using develix::Enhancement;
using develix_test::GuardedRows;

void fillFilterRow(std::mt19937& rng, int16_t* row, int n) {
    static const int16_t kEdges[] = {-32768, -8192, -8191, -1, 0, 1, 127, 128, 4095, 4096, 8191, 32767};
    std::uniform_int_distribution<int> pick(0, 7), edge(0, std::size(kEdges) - 1), level(-300, 4500);
    for (int i = 0; i < n; ++i) row[i] = pick(rng) == 0 ? kEdges[edge(rng)] : static_cast<int16_t>(level(rng));
}

struct Span {
    int x0, x1;
};

std::vector<Span> spans() {
    std::vector<Span> s;
    for (int x0 : {5, 6, 13, 40})
        for (int n = 1; n <= 100; n += (n < 70 ? 1 : 7)) s.push_back({x0, x0 + n - 1});
    s.push_back({5, 5 + 1023});
    return s;
}

// Levels of colour rows held to 0 .. kHeldLimit: mostly its ends and the working limits, so that
// neighbourhoods of the greatest and the least sums come up.
void fillHeldRow(std::mt19937& rng, int16_t* row, int n) {
    static const int16_t kEdges[] = {0, 1, 2047, 2048, 8191, 8192, develix::kHeldLimit - 1, develix::kHeldLimit};
    std::uniform_int_distribution<int> pick(0, 3), edge(0, std::size(kEdges) - 1), level(0, develix::kHeldLimit);
    const int16_t run = kEdges[edge(rng)];
    for (int i = 0; i < n; ++i) row[i] = pick(rng) == 0 ? static_cast<int16_t>(level(rng)) : pick(rng) == 1 ? kEdges[edge(rng)] : run;
}

// Levels of 0 .. kSmallLimit, mostly its ends.
void fillSmallRow(std::mt19937& rng, int16_t* row, int n) {
    std::uniform_int_distribution<int> pick(0, 3), level(0, develix::kSmallLimit);
    const int16_t run = pick(rng) < 2 ? develix::kSmallLimit : 0;
    for (int i = 0; i < n; ++i) {
        const int p = pick(rng);
        row[i] = p == 0 ? static_cast<int16_t>(level(rng)) : p == 1 ? static_cast<int16_t>(develix::kSmallLimit) : run;
    }
}

// Runs `check` on rows a, b, c (indexed by column) that hold columns x0 - reach .. x1 + reach of
// the span, for both guards.
template <typename Check>
void onGuardedRows(std::mt19937& rng, const Span& s, int reach, const Check& check,
                   void (*fill)(std::mt19937&, int16_t*, int) = fillFilterRow) {
    const int n = s.x1 - s.x0 + 1 + 2 * reach;
    for (const auto guard : {GuardedRows::Guard::End, GuardedRows::Guard::Start}) {
        GuardedRows rows(3, n, guard);
        for (int k = 0; k < 3; ++k) fill(rng, rows[k], n);
        const auto at = [&](int k) {
            return reinterpret_cast<const int16_t*>(reinterpret_cast<uintptr_t>(rows[k]) -
                                                    2 * static_cast<intptr_t>(s.x0 - reach));
        };
        check(at(0), at(1), at(2));
    }
}

// A filter of rows a, b, c into columns x0 .. x1 of out, in one of its forms (0 portable, 1
// vector); `sums` has room for the row.
using Filter = std::function<void(int form, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out,
                                  int x0, int x1, int32_t* sums)>;

struct FilterCase {
    const char* name;
    int reach;  // columns read either side of x0 .. x1
    Filter run;
};

template <auto Portable, auto Vector>
Filter smoothing() {
    return [](int f, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int32_t*) {
        (f ? Vector : Portable)(a, b, c, out, x0, x1);
    };
}

template <auto Portable, auto Vector>
Filter summing() {
    return [](int f, const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1, int32_t* s) {
        (f ? Vector : Portable)(a, b, c, out, x0, x1, s);
    };
}

const std::vector<FilterCase>& filters() {
    using namespace develix;
    static const std::vector<FilterCase> cases = {
        {"smoothing 1 2 1, shifted", 1, smoothing<smooth121ShiftRowPortable, smooth121ShiftRowVector>()},
        {"smoothing 1 2 1, divided", 1, smoothing<smooth121Div16RowPortable, smooth121Div16RowVector>()},
        {"smoothing 1 4 1", 1, smoothing<smooth141Div32RowPortable, smooth141Div32RowVector>()},
        {"detail of the 1 2 1 smoothing", 1, smoothing<detail121Div16RowPortable, detail121Div16RowVector>()},
        {"chroma low-pass", 5, summing<chromaLowPassRowPortable, chromaLowPassRowVector>()},
        {"chroma detail", 5, summing<chromaDetailRowPortable, chromaDetailRowVector>()},
    };
    return cases;
}

TEST(FiltersVector, FiltersGiveThePortableRows) {
    ulvo_test::forEachVectorTarget([] {
        std::mt19937 rng(11);
        for (const FilterCase& filter : filters())
            for (const Span& s : spans())
                onGuardedRows(rng, s, filter.reach, [&](const int16_t* a, const int16_t* b, const int16_t* c) {
                    const int end = s.x1 + 8;
                    std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
                    std::vector<int32_t> sums(end + 8);
                    filter.run(0, a, b, c, ref.data(), s.x0, s.x1, sums.data());
                    filter.run(1, a, b, c, vec.data(), s.x0, s.x1, sums.data());
                    ASSERT_EQ(vec, ref) << filter.name << ", columns " << s.x0 << " .. " << s.x1;
                });
    });
}

// The low-pass sums of rows a, b, c across, as the rows' owner keeps them.
struct RowSums {
    std::vector<int32_t> even[3], odd[3];
    const int32_t* e[3];
    const int32_t* o[3];
    RowSums(const int16_t* a, const int16_t* b, const int16_t* c, int x0, int x1) {
        const int16_t* rows[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            even[k].assign(static_cast<std::size_t>((x1 - x0) / 2 + 1 + develix::kLowPassSlack), 0);
            odd[k] = even[k];
            develix::lowPassAcrossVector(rows[k], x0, x1, even[k].data(), odd[k].data());
            e[k] = even[k].data();
            o[k] = odd[k].data();
        }
    }
};

TEST(FiltersVector, LowPassByRowsGivesThePortableRows) {
    ulvo_test::forEachVectorTarget([] {
        std::mt19937 rng(14);
        for (const Span& s : spans())
            onGuardedRows(rng, s, 5, [&](const int16_t* a, const int16_t* b, const int16_t* c) {
                const int end = s.x1 + 8;
                std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
                std::vector<int32_t> sums(end + 8);
                develix::chromaLowPassRowPortable(a, b, c, ref.data(), s.x0, s.x1, sums.data());
                const RowSums rows(a, b, c, s.x0, s.x1);
                develix::lowPassDownVector(rows.e, rows.o, vec.data(), s.x0, s.x1);
                ASSERT_EQ(vec, ref) << "columns " << s.x0 << " .. " << s.x1;
            });
    });
}

// The low-pass of colour rows held to the working limits, in sixteen-bit lanes, against the
// portable rule (the largest sums included, where a lane without the bias would overflow), and
// the shorter form of rows within 0 .. kSmallLimit.
TEST(FiltersVector, LowPassOfHeldRowsGivesThePortableRows) {
    const struct {
        const char* rows;
        decltype(&develix::lowPassHeldVector) lowPass;
        void (*fill)(std::mt19937&, int16_t*, int);
    } forms[] = {
        {"held rows", develix::lowPassHeldVector, fillHeldRow},
        {"small rows", develix::lowPassSmallVector, fillSmallRow},
    };
    ulvo_test::forEachVectorTarget([&] {
        std::mt19937 rng(15);
        for (const auto& form : forms)
            for (const Span& s : spans())
                onGuardedRows(
                    rng, s, 5,
                    [&](const int16_t* a, const int16_t* b, const int16_t* c) {
                        const int end = s.x1 + 8;
                        std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
                        std::vector<int32_t> sums(end + 8);
                        std::vector<int16_t> scratch(static_cast<std::size_t>(develix::lowPassScratchValues(s.x0, s.x1)), 0x5a5a);
                        develix::chromaLowPassRowPortable(a, b, c, ref.data(), s.x0, s.x1, sums.data());
                        form.lowPass(a, b, c, vec.data(), s.x0, s.x1, scratch.data());
                        ASSERT_EQ(vec, ref) << form.rows << ", columns " << s.x0 << " .. " << s.x1;
                    },
                    form.fill);
    });
}

// The 1 2 1 smoothing of rows within 0 .. kSmallLimit in sixteen-bit lanes against the portable
// rule, and the test of a row's levels that chooses it.
TEST(FiltersVector, SmoothingOfSmallRowsGivesThePortableRows) {
    // Beside the short spans, rows the vector form takes in several parts of its row of sums
    // (equal parts of at most 512 columns, the last of them ending in a step of its own).
    std::vector<Span> all = spans();
    for (const int n : {513, 1025, 1038, 1100}) all.push_back({1, n});
    ulvo_test::forEachVectorTarget([&] {
        std::mt19937 rng(16);
        for (const Span& s : all)
            onGuardedRows(
                rng, s, 1,
                [&](const int16_t* a, const int16_t* b, const int16_t* c) {
                    const int end = s.x1 + 8;
                    std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
                    develix::smooth121ShiftRowPortable(a, b, c, ref.data(), s.x0, s.x1);
                    develix::smooth121ShiftSmallRowVector(a, b, c, vec.data(), s.x0, s.x1);
                    ASSERT_EQ(vec, ref) << "columns " << s.x0 << " .. " << s.x1;
                },
                fillSmallRow);
        for (int n = 1; n <= 100; ++n) {
            std::vector<int16_t> row(static_cast<std::size_t>(n));
            fillSmallRow(rng, row.data(), n);
            ASSERT_TRUE(develix::rowWithinVector(row.data(), n, 0, develix::kSmallLimit)) << "n " << n;
            for (const int16_t outside : {int16_t{-1}, int16_t{develix::kSmallLimit + 1}, int16_t{-32768}}) {
                std::vector<int16_t> off = row;
                off[static_cast<std::size_t>(rng() % n)] = outside;
                ASSERT_FALSE(develix::rowWithinVector(off.data(), n, 0, develix::kSmallLimit)) << "n " << n << ", " << outside;
            }
        }
    });
}

// The enhancement settings: every type, gain step and coring (negative corings included), on
// every span for one setting and a sample of the spans for the others.
template <typename Check>
void eachEnhancement(const Check& check) {
    const std::vector<Span> all = spans();
    for (int type = 0; type <= 4; ++type)
        for (int gain : {0, 128, 256, 384, 512})
            for (int coring : {0, 4, 16, -3, 40000}) {
                const Enhancement e{gain, coring, type, 512 - gain, coring == 4 ? 9 : coring};
                const bool full = type == 2 && gain == 256 && coring == 4;
                for (std::size_t i = 0; i < all.size(); i += full ? 1 : 9) check(e, all[i]);
            }
}

// The fused detail in each of its vector forms, and the enhancement alone, against the portable
// passes they stand for.
using EnhancementForm = std::function<void(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out,
                                           const Span& s, const Enhancement& e, int32_t* sums)>;
struct EnhancementCase {
    const char* name;
    EnhancementForm portable, vector;
    void (*fill)(std::mt19937&, int16_t*, int) = fillFilterRow;
};

TEST(FiltersVector, DetailAndEnhancementGiveThePortableRows) {
    const EnhancementForm detail = [](const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, const Span& s,
                                      const Enhancement& e, int32_t* sums) {
        develix::chromaDetailWithEnhancementRowPortable(a, b, c, out, s.x0, s.x1, e, sums);
    };
    const EnhancementCase cases[] = {
        {"fused detail", detail,
         [](const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, const Span& s, const Enhancement& e,
            int32_t* sums) { develix::chromaDetailWithEnhancementRowVector(a, b, c, out, s.x0, s.x1, e, sums); }},
        {"detail from the low-pass by rows", detail,
         [](const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, const Span& s, const Enhancement& e,
            int32_t*) {
             const RowSums rows(a, b, c, s.x0, s.x1);
             develix::detailFromLowPassVector(rows.e, rows.o, a, b, c, out, s.x0, s.x1, e);
         }},
        {"detail from the low-pass by rows, rows within 0 .. kSmallLimit", detail,
         [](const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, const Span& s, const Enhancement& e,
            int32_t*) {
             const RowSums rows(a, b, c, s.x0, s.x1);
             develix::detailFromLowPassSmallVector(rows.e, rows.o, a, b, c, out, s.x0, s.x1, e);
         },
         fillSmallRow},
        {"detail from the row's low-pass, rows within 0 .. kSmallLimit", detail,
         [](const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, const Span& s, const Enhancement& e,
            int32_t*) {
             // The low-pass row holds its columns only; the kernel may read five more either side.
             std::vector<int16_t> lp(s.x1 + 8, 0x5a5a), scratch(static_cast<std::size_t>(develix::lowPassScratchValues(s.x0, s.x1)));
             develix::lowPassSmallVector(a, b, c, lp.data(), s.x0, s.x1, scratch.data());
             develix::detailFromLowPassedVector(lp.data(), a, b, c, out, s.x0, s.x1, e);
         },
         fillSmallRow},
        {"enhancement alone",
         [](const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, const Span& s, const Enhancement& e,
            int32_t*) {
             std::fill(out + s.x0, out + s.x1 + 1, int16_t{0});
             develix::addEnhancementRowPortable(a, b, c, out, s.x0, s.x1, s.x1 + 6, e);
         },
         [](const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, const Span& s, const Enhancement& e,
            int32_t*) { develix::enhancementRowVector(a, b, c, out, s.x0, s.x1, e); }},
    };
    ulvo_test::forEachVectorTarget([&] {
        std::mt19937 rng(12);
        for (const EnhancementCase& c : cases)
            eachEnhancement([&](const Enhancement& e, const Span& s) {
                onGuardedRows(
                    rng, s, 5,
                    [&](const int16_t* a, const int16_t* b, const int16_t* cr) {
                        const int end = s.x1 + 8;
                        std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
                        std::vector<int32_t> sums(end + 8);
                        c.portable(a, b, cr, ref.data(), s, e, sums.data());
                        c.vector(a, b, cr, vec.data(), s, e, sums.data());
                        ASSERT_EQ(vec, ref) << c.name << ", type " << e.type << " gain " << e.gainH << " coring "
                                            << e.coringH << " columns " << s.x0 << " .. " << s.x1;
                    },
                    c.fill);
            });
    });
}

// The enhancement added to a detail row: columns from 0 (where the horizontal part leaves the
// first five alone), rows narrower than its eleven taps, and rows without neighbours (the
// vertical part left out).
TEST(FiltersVector, AddedEnhancementGivesThePortableRows) {
    ulvo_test::forEachVectorTarget([] {
        std::mt19937 rng(13);
        eachEnhancement([&](const Enhancement& e, const Span& span) {
            const int width = span.x1 + 6 - (span.x0 == 13 ? 3 : 0);  // the last columns past the taps' reach, at times
            const Span s{span.x0 == 40 ? 0 : span.x0, span.x1};
            for (const bool neighbours : {true, false}) {
                GuardedRows rows(4, width);
                for (int k = 0; k < 4; ++k) fillFilterRow(rng, rows[k], width);
                std::vector<int16_t> ref(rows[3], rows[3] + width), vec = ref;
                const int16_t* a = neighbours ? rows[0] : nullptr;
                const int16_t* c = neighbours ? rows[2] : nullptr;
                develix::addEnhancementRowPortable(a, rows[1], c, ref.data(), s.x0, s.x1, width, e);
                develix::addEnhancementRowVector(a, rows[1], c, vec.data(), s.x0, s.x1, width, e);
                ASSERT_EQ(vec, ref) << "type " << e.type << " gain " << e.gainH << " coring " << e.coringH
                                    << " columns " << s.x0 << " .. " << s.x1 << " of " << width
                                    << (neighbours ? "" : ", alone");
            }
            // Rows narrower than the horizontal taps take the vertical part only.
            GuardedRows narrow(4, 10);
            for (int k = 0; k < 4; ++k) fillFilterRow(rng, narrow[k], 10);
            std::vector<int16_t> ref(narrow[3], narrow[3] + 10), vec = ref;
            develix::addEnhancementRowPortable(narrow[0], narrow[1], narrow[2], ref.data(), 0, 9, 10, e);
            develix::addEnhancementRowVector(narrow[0], narrow[1], narrow[2], vec.data(), 0, 9, 10, e);
            ASSERT_EQ(vec, ref) << "a row of 10, type " << e.type;
        });
    });
}

}  // namespace
