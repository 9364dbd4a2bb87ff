// The AVX-512 forms of the chroma low-pass and of the fused detail-and-enhancement pass against
// the portable loops: every column range up to a few vector steps (so every tail is taken) at
// several starts, every enhancement type, gain step and coring, and levels up to the edges the
// luminance and colour planes reach. The rows hold exactly the columns x0 - 5 .. x1 + 5, with a
// page the process may not read right after the last (or before the first), so a load outside
// them faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "develix/src/FiltersVector.h"
#include "develix/src/VectorRows.h"
#include "develix/tests/GuardedRows.h"

namespace {

using develix::Enhancement;
using develix_test::GuardedRows;

void fillFilterRow(std::mt19937& rng, int16_t* row, int n) {
    static const int16_t kEdges[] = {-8192, -8191, -1, 0, 1, 127, 128, 4095, 4096, 8191};
    std::uniform_int_distribution<int> pick(0, 7), edge(0, std::size(kEdges) - 1), level(-300, 4500);
    for (int i = 0; i < n; ++i) row[i] = pick(rng) == 0 ? kEdges[edge(rng)] : static_cast<int16_t>(level(rng));
}

// Levels of a narrow row: the ends of the narrow span often, anything within it otherwise.
void fillNarrowRow(std::mt19937& rng, int16_t* row, int n) {
    std::uniform_int_distribution<int> pick(0, 3), level(develix::kNarrowLowest, develix::kNarrowHighest);
    for (int i = 0; i < n; ++i) {
        const int p = pick(rng);
        row[i] = static_cast<int16_t>(p == 0 ? develix::kNarrowLowest : p == 1 ? develix::kNarrowHighest : level(rng));
    }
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

// Runs `check` on rows a, b, c (indexed by column) filled for the span, for both guards.
template <typename Check>
void onGuardedRows(std::mt19937& rng, const Span& s, const Check& check, bool narrow = false) {
    const int n = s.x1 - s.x0 + 11;
    for (const auto guard : {GuardedRows::Guard::End, GuardedRows::Guard::Start}) {
        GuardedRows rows(3, n, guard);
        for (int k = 0; k < 3; ++k) (narrow ? fillNarrowRow : fillFilterRow)(rng, rows[k], n);
        // Column x of a row lies at rows[k][x - (x0 - 5)].
        const auto at = [&](int k) {
            return reinterpret_cast<const int16_t*>(reinterpret_cast<uintptr_t>(rows[k]) -
                                                    2 * static_cast<intptr_t>(s.x0 - 5));
        };
        check(at(0), at(1), at(2));
    }
}

TEST(FiltersVector, ChromaLowPassGivesThePortableRows) {
    if (!develix::vectorRowsAvailable()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::mt19937 rng(11);
    for (const Span& s : spans()) {
        onGuardedRows(rng, s, [&](const int16_t* a, const int16_t* b, const int16_t* c) {
            const int end = s.x1 + 8;
            std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
            std::vector<int32_t> sums(end + 8);
            develix::chromaLowPassRowPortable(a, b, c, ref.data(), s.x0, s.x1, sums.data());
            develix::chromaLowPassRowAvx512(a, b, c, vec.data(), s.x0, s.x1);
            ASSERT_EQ(vec, ref) << "columns " << s.x0 << " .. " << s.x1;
        });
    }
}

// Rows of narrow levels, summed in 16 bits; and the check that tells them.
TEST(FiltersVector, NarrowChromaLowPassGivesThePortableRows) {
    if (!develix::narrowSumsAvailable()) GTEST_SKIP() << "no AVX-512 dot products on this processor";
    std::mt19937 rng(14);
    for (const Span& s : spans()) {
        onGuardedRows(
            rng, s,
            [&](const int16_t* a, const int16_t* b, const int16_t* c) {
                for (const int16_t* row : {a, b, c}) ASSERT_TRUE(develix::narrowRow(row, s.x0 - 5, s.x1 + 5));
                const int end = s.x1 + 8;
                std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
                std::vector<int32_t> sums(end + 8);
                develix::chromaLowPassRowPortable(a, b, c, ref.data(), s.x0, s.x1, sums.data());
                develix::chromaLowPassRowAvx512(a, b, c, vec.data(), s.x0, s.x1, true);
                ASSERT_EQ(vec, ref) << "columns " << s.x0 << " .. " << s.x1;
            },
            true);
    }
}

TEST(FiltersVector, NarrowRowsAreThoseWithinTheNarrowSpan) {
    for (int n : {1, 31, 32, 33, 100}) {
        for (int at = 0; at < n; at += std::max(1, n / 7)) {
            for (int outside : {develix::kNarrowLowest - 1, develix::kNarrowHighest + 1, -32768, 32767}) {
                std::vector<int16_t> row(static_cast<std::size_t>(n) + 2, static_cast<int16_t>(develix::kNarrowHighest));
                row[1] = static_cast<int16_t>(develix::kNarrowLowest);
                EXPECT_TRUE(develix::narrowRow(row.data(), 1, n));
                row[1 + at] = static_cast<int16_t>(outside);
                EXPECT_FALSE(develix::narrowRow(row.data(), 1, n)) << outside << " at " << at << " of " << n;
                // Columns outside x0 .. x1 do not count.
                row[1 + at] = static_cast<int16_t>(develix::kNarrowHighest);
                row[0] = row[n + 1] = static_cast<int16_t>(outside);
                EXPECT_TRUE(develix::narrowRow(row.data(), 1, n));
            }
        }
    }
}

TEST(FiltersVector, SmoothingGivesThePortableRows) {
    if (!develix::vectorRowsAvailable()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::mt19937 rng(13);
    for (const Span& s : spans()) {
        // The smoothing reads one column either side: columns x0 - 4 .. x1 + 4 take all the rows hold.
        const Span t{s.x0 - 4, s.x1 + 4};
        onGuardedRows(rng, s, [&](const int16_t* a, const int16_t* b, const int16_t* c) {
            const int end = t.x1 + 8;
            std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
            develix::smooth121ShiftRowPortable(a, b, c, ref.data(), t.x0, t.x1);
            develix::smooth121ShiftRowAvx512(a, b, c, vec.data(), t.x0, t.x1);
            ASSERT_EQ(vec, ref) << "columns " << t.x0 << " .. " << t.x1;
        });
    }
}

TEST(FiltersVector, DetailWithEnhancementGivesThePortableRows) {
    if (!develix::vectorRowsAvailable()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::mt19937 rng(12);
    const std::vector<Span> all = spans();
    for (int type = 0; type <= 3; ++type)
        for (int gain : {0, 128, 256, 384, 512})
            for (int coring : {0, 4, 16, -3}) {
                const Enhancement e{gain, coring, type, 512 - gain, coring == 4 ? 9 : coring};
                // Every span for one setting; a sample of them for the others.
                const bool full = type == 2 && gain == 256 && coring == 4;
                for (std::size_t i = 0; i < all.size(); i += full ? 1 : 9) {
                    const Span& s = all[i];
                    onGuardedRows(rng, s, [&](const int16_t* a, const int16_t* b, const int16_t* c) {
                        const int end = s.x1 + 8;
                        std::vector<int16_t> vec(end, 0x5a5a), ref(end, 0x5a5a);
                        std::vector<int32_t> sums(end + 8);
                        develix::chromaDetailWithEnhancementRowPortable(a, b, c, ref.data(), s.x0, s.x1, e, sums.data());
                        develix::chromaDetailWithEnhancementRowAvx512(a, b, c, vec.data(), s.x0, s.x1, e);
                        ASSERT_EQ(vec, ref) << "type " << type << " gain " << gain << " coring " << coring
                                            << " columns " << s.x0 << " .. " << s.x1;
                    });
                }
            }
}

}  // namespace
