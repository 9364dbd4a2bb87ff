// The vector forms of the default interpolation's row kernels against the portable loops, on
// every instruction set this processor runs them in: rows of every width up to a few vector
// steps (so every tail is taken), both row parities, levels at the edges of the 16-bit range,
// and thresholds that make every G site flat, nearly every site weighted, and the mixes
// between. Each input row ends right before a page the process may not read, so a vector load
// past the row's end faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "develix/src/DemosaicDefaultVector.h"
#include "develix/src/VectorRows.h"
#include "develix/tests/GuardedRows.h"
#include "ulvolib/image/testing/VectorTargets.h"

namespace {

using develix::RatioThresholds;
using develix_test::GuardedRows;

// Levels of a 12-bit scene around `level`, with the 16-bit extremes and the levels around the
// dark threshold (128 + dark) mixed in.
void fillRow(std::mt19937& rng, int16_t* row, int width, int level, int spread) {
    static const int16_t kEdges[] = {-32768, -32767, -129, -1, 0, 1, 127, 128, 129, 191, 192, 193, 4095, 32766, 32767};
    std::uniform_int_distribution<int> pick(0, 9), edge(0, std::size(kEdges) - 1), noise(-spread, spread);
    for (int x = 0; x < width; ++x)
        row[x] = pick(rng) == 0 ? kEdges[edge(rng)] : static_cast<int16_t>(std::clamp(level + noise(rng), -32768, 32767));
}

std::vector<int> widths() {
    std::vector<int> w;
    for (int i = 1; i <= 140; ++i) w.push_back(i);
    for (int i : {255, 256, 257, 1039, 1040, 1041}) w.push_back(i);
    return w;
}

TEST(DefaultVector, GreenAtSitesMatchesThePortableLoops) {
  ulvo_test::forEachVectorTarget([] {
    std::mt19937 rng(11);
    for (const int width : widths()) {
        GuardedRows in(7, width);
        std::vector<int16_t> want(static_cast<std::size_t>(width)), got(want.size());
        std::vector<int16_t> scratch(4 * static_cast<std::size_t>(width) + 64);
        for (const int spread : {40, 40000}) {
            for (int i = 0; i < 7; ++i) fillRow(rng, in[i], width, 2000, spread);
            const int16_t* rows[7];
            for (int i = 0; i < 7; ++i) rows[i] = in[i];
            for (const int y : {6, 7}) {
                std::fill(want.begin(), want.end(), int16_t{-7});
                std::fill(got.begin(), got.end(), int16_t{-9});
                develix::greenAtSitesRowPortable(rows, want.data(), width, y, scratch.data());
                develix::greenAtSitesRowVector(rows, got.data(), width, y, scratch.data());
                ASSERT_EQ(got, want) << "width " << width << ", row " << y << ", spread " << spread;
            }
        }
    }
  });
}

// The G kernel's answer whether its row lies within 0 .. kSmallColourLevel, which lets the
// smoothing after it take its sixteen-bit form: rows of one level with a single level at or
// past the bound at each column in turn (the columns the kernel copies and those it computes,
// at the row's start, inside and in its last steps), and rows whose computed sites land just at
// the bound or past it while every sample lies within it.
TEST(DefaultVector, GreenAtSitesTellsWhetherItsRowLiesWithinTheSmallLevels) {
  ulvo_test::forEachVectorTarget([] {
    for (const int width : {13, 40, 1040, 1041}) {
        GuardedRows in(7, width);
        const int16_t* rows[7];
        for (int i = 0; i < 7; ++i) rows[i] = in[i];
        std::vector<int16_t> out(static_cast<std::size_t>(width)), scratch(4 * static_cast<std::size_t>(width) + 64);
        auto fill = [&](const std::array<int16_t, 7>& level) {
            for (int i = 0; i < 7; ++i) std::fill(in[i], in[i] + width, level[static_cast<std::size_t>(i)]);
        };
        for (const int y : {6, 7}) {
            // Without a vector unit, and on rows without sites, the kernel does not look (false).
            const bool looks = std::string(develix::vectorTargetName()) != "SCALAR" && (width - 7 - (y & 1)) / 2 >= 3;
            auto check = [&](const char* what, int column) {
                const bool answer = develix::greenAtSitesRowVector(rows, out.data(), width, y, scratch.data());
                const bool within = std::all_of(out.begin(), out.end(), [](int16_t v) {
                    return v >= 0 && v <= develix::kSmallColourLevel;
                });
                ASSERT_EQ(answer, within && looks) << what << ", width " << width << ", row " << y << ", column " << column;
            };
            for (const int16_t level : {int16_t{8191}, int16_t{8192}, int16_t{-1}})
                for (int c = 0; c < width; ++c) {
                    fill({2000, 2000, 2000, 2000, 2000, 2000, 2000});
                    in[3][c] = level;
                    check(level == 8191 ? "one sample at the bound" : "one sample past the bound", c);
                }
            // Every sample 8191: each site (93 4 + 3 4 - 16 8) 8191 / 256 = 8191. Rows y - 3, y - 2,
            // y + 2 and y + 3 at 0: each site 314 8191 / 256, past the bound.
            fill({8191, 8191, 8191, 8191, 8191, 8191, 8191});
            check("sites at the bound", -1);
            fill({0, 0, 8191, 8191, 8191, 0, 0});
            check("sites past the bound", -1);
        }
    }
  });
}

TEST(DefaultVector, DefaultColoursMatchThePortableLoops) {
  int answeredSmall = 0;
  ulvo_test::forEachVectorTarget([&] {
    std::mt19937 rng(12);
    // Thresholds: the usual 12-bit ones, the least the weighting divides by (every site
    // weighted whose G beside it lie above 128 and differ), all flat, all dark, and ones beyond
    // any sample; the last ones the greatest that sixteen-bit lanes compare (the dark level
    // 32767, a flatness sum of 65535) and one past each. The device types' thresholds are 16
    // and 64, so a site never divides by 0.
    const RatioThresholds kThresholds[] = {{64, 64},       {1, 1},         {64, 200000},   {40000, 0},
                                           {2000000000, -5}, {32639, 65535}, {32640, 65535}, {32639, 65536}};
    for (const int width : widths()) {
        GuardedRows in(9, width);
        std::vector<int32_t> scratch(8 * static_cast<std::size_t>(width) + 1024);
        std::array<std::vector<int16_t>, 3> want, got;
        for (auto& v : want) v.resize(static_cast<std::size_t>(width));
        for (auto& v : got) v.resize(static_cast<std::size_t>(width));
        for (const int spread : {30, 600, 40000}) {
            for (int i = 0; i < 9; ++i) fillRow(rng, in[i], width, i < 6 ? 900 : 1500, spread);
            const int16_t* r[3] = {in[0], in[1], in[2]};
            const int16_t* b[3] = {in[3], in[4], in[5]};
            const int16_t* s[3] = {in[6], in[7], in[8]};
            for (const RatioThresholds t : kThresholds)
                for (const int y : {6, 7})
                    for (const bool sites : {true, false}) {
                        for (auto& v : want) std::fill(v.begin(), v.end(), int16_t{-7});
                        develix::defaultColoursRowPortable(r, b, s, want[0].data(), want[1].data(), want[2].data(),
                                                           width, y, sites, t, scratch.data());
                        // Without a limit, and held to the 12-bit working limit.
                        for (const int limit : {-1, 8192, develix::kSmallColourLevel}) {
                            for (auto& v : got) std::fill(v.begin(), v.end(), int16_t{-9});
                            const int small = develix::defaultColoursRowVector(
                                r, b, s, got[0].data(), got[1].data(), got[2].data(), width, y, sites, t, limit,
                                scratch.data());
                            for (int c = 0; c < 3; ++c) {
                                // A row answered as small lies in 0 .. kSmallColourLevel.
                                const bool within = std::all_of(got[c].begin(), got[c].end(), [](int16_t v) {
                                    return v >= 0 && v <= develix::kSmallColourLevel;
                                });
                                ASSERT_TRUE(within || ((small >> c) & 1) == 0) << "plane " << c << ", width " << width;
                                answeredSmall += (small >> c) & 1;
                                std::vector<int16_t> held = want[c];
                                if (limit >= 0)
                                    for (auto& v : held) v = static_cast<int16_t>(std::clamp<int>(v, 0, limit));
                                ASSERT_EQ(got[c], held) << "plane " << c << ", width " << width << ", row " << y
                                                        << ", sites " << sites << ", spread " << spread
                                                        << ", thresholds " << t.dark << "/" << t.flat
                                                        << ", limit " << limit;
                            }
                        }
                    }
        }
    }
  });
  // Rows held to kSmallColourLevel are answered as small (by the vector units' forms).
  EXPECT_GT(answeredSmall, 0);
}

}  // namespace
