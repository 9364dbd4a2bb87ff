// A frame developed in bands of rows on several threads gives the bytes one thread gives, for
// every colour kind, interpolation, binning, rectangle, output form and with defects that the
// corrections chain down a column, along a diagonal and across neighbouring rows.
#include <gtest/gtest.h>

#include <chrono>

#include <cstring>
#include <utility>
#include <vector>

#include "develix/Develix.h"
#include "develix/src/Pipeline.h"
#include "develix/src/WorkerPool.h"
#include "develix/tests/DevelixTestSupport.h"

namespace {

using namespace develix_test;

constexpr int kW = 160, kH = 200;

struct Case {
    const char* name;
    int code;
    int kind;  // 0: the device's own
    int interpolation;
    int binning;
    int rect[4];
    int form;  // 2: DIB through sdp_sd2dib, 3 .. 6 the packed forms
    int defects;  // 0: none, 1: chained (whole column and more), 2: sparse
    int depth;
};

// Defects in a few rows here and there, single and in short runs of rows.
std::vector<std::pair<int, int>> sparseDefects() {
    std::vector<std::pair<int, int>> p;
    for (int y : {3, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 90, 91, 150, 171, 172, 198})
        for (int x : {5, 6, 50, 51, 52, 101, 140, 141})
            if ((x + y) % 3 != 0) p.push_back({x, y});
    return p;
}

// Defects that correct from corrected neighbours over many rows: a whole column, a diagonal
// line, a block of rows, and scattered single ones.
std::vector<std::pair<int, int>> chainedDefects() {
    std::vector<std::pair<int, int>> p;
    for (int y = 0; y < kH; ++y) p.push_back({37, y});
    for (int k = 0; k < 120; ++k) p.push_back({60 + k / 2, 20 + k});
    for (int y = 90; y < 110; ++y)
        for (int x = 100; x < 104; ++x) p.push_back({x, y});
    uint32_t seed = 7;
    for (int k = 0; k < 300; ++k) {
        seed = seed * 1664525u + 1013904223u;
        p.push_back({static_cast<int>((seed >> 8) % kW), static_cast<int>((seed >> 20) % kH)});
    }
    return p;
}

std::vector<uint16_t> texturedScene(int depth) {
    const int top = depth == 12 ? 4095 : 1023;
    uint32_t seed = 99;
    return frame(kW, kH, [&](int x, int y) -> uint16_t {
        seed = seed * 1664525u + 1013904223u;
        const int v = (x * 5 + y * 3) % 700 + ((x / 9 + y / 7) % 2) * 180 + static_cast<int>(seed >> 26) + ((x & 1) ? 60 : 0);
        return static_cast<uint16_t>(std::min(top, v * top / 1023));
    });
}

struct Output {
    std::vector<uint8_t> bytes;
    std::vector<int16_t> ydata;
    int32_t ydataRc = 0;
};

Output developWith(const Case& c, int threads, int bandRows) {
    develix::WorkerPool::instance().setThreadLimit(threads);
    develix::setBandRows(bandRows);
    Session s(c.code);
    useFrame(s.h, kW, kH);
    if (c.kind) sdp_set_colorf(s.h, c.kind);
    sdp_set_depth(s.h, c.depth);
    sdp_set_interpolate_type(s.h, c.interpolation);
    sdp_set_binning_type(s.h, c.binning);
    sdp_set_brect(s.h, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    sdp_set_btype(s.h, c.form);
    if (c.defects) {
        EXPECT_EQ(sdp_set_defect(s.h, defectRecord(c.defects == 1 ? chainedDefects() : sparseDefects(), kW, kH).data()), 0);
    }
    const std::vector<uint16_t> raw = texturedScene(c.depth);
    const int div = c.binning ? 2 : 1;
    const int w = c.rect[2] / div, h = c.rect[3] / div;
    Output out;
    out.bytes.assign(dibStride(w) * h * 2 + 64, 0xAB);
    int32_t rc;
    if (c.form == 2)
        rc = sdp_sd2dib(s.h, raw.data(), bitmapHeader(w, h).data(), out.bytes.data());
    else
        rc = sdp_sd2rgb(s.h, raw.data(), out.bytes.data());
    EXPECT_EQ(rc, 0);
    out.ydata.assign(static_cast<std::size_t>(kW) * kH, 0);
    out.ydataRc = sdp_get_ydata(s.h, kW, kH, out.ydata.data());
    develix::WorkerPool::instance().setThreadLimit(0);
    develix::setBandRows(0);
    return out;
}

TEST(DevelixBands, SameBytesAsOneThread) {
    const Case cases[] = {
        {"default", 9, 0, 0, 0, {0, 0, kW, kH}, 2, 0, 10},
        {"default, rectangle", 9, 0, 0, 0, {6, 22, 140, 170}, 2, 0, 10},
        {"default, defects", 1, 0, 0, 0, {0, 0, kW, kH}, 2, 1, 10},
        {"default, defects, 12 bits, rectangle", 7, 0, 0, 0, {4, 30, 150, 160}, 2, 1, 12},
        {"type 1, defects", 9, 0, 1, 0, {0, 0, kW, kH}, 2, 1, 10},
        {"type 2, defects", 9, 0, 2, 0, {0, 0, kW, kH}, 2, 1, 10},
        {"type 2, packed 48-bit", 9, 0, 2, 0, {2, 4, 150, 190}, 6, 0, 10},
        {"binning 1, defects", 1, 0, 0, 1, {0, 0, kW, kH}, 2, 1, 10},
        {"binning 1, rectangle", 9, 0, 0, 1, {8, 40, 120, 140}, 2, 0, 10},
        {"binning 2 (cells), defects", 1, 0, 0, 2, {0, 0, kW, kH}, 2, 1, 10},
        {"four colours", 3, 0, 0, 0, {0, 0, kW, kH}, 2, 0, 10},
        {"four colours, packed 8-bit", 4, 0, 0, 0, {0, 10, kW, 180}, 3, 0, 10},
        {"mono, defects", 9, 3, 0, 0, {0, 0, kW, kH}, 2, 1, 10},
        {"mono, binning 1, defects", 9, 3, 0, 1, {0, 0, kW, kH}, 2, 1, 10},
        {"mono, packed 16-bit, rectangle", 9, 3, 0, 0, {10, 12, 100, 150}, 4, 1, 10},
        {"type 1, packed 24-bit", 9, 0, 1, 0, {0, 0, kW, kH}, 5, 1, 10},
        {"default, sparse defects", 1, 0, 0, 0, {0, 0, kW, kH}, 2, 2, 10},
        {"type 1, sparse defects, rectangle", 9, 0, 1, 0, {2, 34, 150, 150}, 2, 2, 10},
        {"type 2, sparse defects", 9, 0, 2, 0, {0, 0, kW, kH}, 2, 2, 12},
        {"binning 1, sparse defects, rectangle", 1, 0, 0, 1, {8, 20, 140, 170}, 2, 2, 10},
        {"binning 2 (cells), sparse defects", 1, 0, 0, 2, {0, 0, kW, kH}, 2, 2, 10},
        {"mono, sparse defects", 9, 3, 0, 0, {0, 0, kW, kH}, 2, 2, 10},
        {"mono, binning 1, sparse defects", 9, 3, 0, 1, {0, 0, kW, kH}, 2, 2, 10},
        // Rectangles well below the top without defects: later bands start a shorter way ahead
        // of their first row than the rectangle itself does.
        {"type 1, rectangle", 9, 0, 1, 0, {2, 40, 150, 140}, 2, 0, 10},
        {"type 2, 12 bits, rectangle", 9, 0, 2, 0, {4, 36, 150, 150}, 2, 0, 12},
        {"four colours, rectangle", 3, 0, 0, 0, {0, 30, kW, 150}, 2, 0, 10},
        {"mono, rectangle", 9, 3, 0, 0, {10, 30, 100, 150}, 2, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Output one = developWith(c, 1, 0);
        for (const auto& [threads, rows] : {std::pair{4, 8}, std::pair{3, 13}, std::pair{4, 1}, std::pair{2, 100}}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, bands of " << rows << " rows");
            const Output many = developWith(c, threads, rows);
            EXPECT_TRUE(one.bytes == many.bytes);
            EXPECT_EQ(one.ydataRc, many.ydataRc);
            EXPECT_TRUE(one.ydata == many.ydata);
        }
    }
}

// Bands split while they are developed: a thread done with its band takes the lower half of
// the band with the most rows left, wherever that leaves it (halves of a few rows here), and
// the bytes are those of one thread. Every case splits bands somewhere in its runs.
TEST(DevelixBands, SplitBandsGiveTheBytesOfOneThread) {
    const Case cases[] = {
        {"default", 9, 0, 0, 0, {0, 0, kW, kH}, 2, 0, 10},
        {"default, sparse defects, 12 bits, rectangle", 1, 0, 0, 0, {4, 30, 150, 160}, 2, 2, 12},
        {"type 1, sparse defects", 9, 0, 1, 0, {0, 0, kW, kH}, 2, 2, 10},
        {"type 2, packed 48-bit", 9, 0, 2, 0, {2, 4, 150, 190}, 6, 0, 10},
        {"binning 1, rectangle", 9, 0, 0, 1, {8, 40, 120, 140}, 2, 0, 10},
        {"binning 2 (cells), sparse defects", 1, 0, 0, 2, {0, 0, kW, kH}, 2, 2, 10},
        {"four colours, packed 8-bit", 4, 0, 0, 0, {0, 10, kW, 180}, 3, 0, 10},
        {"mono, sparse defects", 9, 3, 0, 0, {0, 0, kW, kH}, 2, 2, 10},
        {"mono, packed 16-bit, rectangle", 9, 3, 0, 0, {10, 12, 100, 150}, 4, 0, 10},
        {"type 1, packed 24-bit", 9, 0, 1, 0, {0, 0, kW, kH}, 5, 0, 10},
    };
    develix::setMinSplitRows(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Output one = developWith(c, 1, 0);
        const long before = develix::bandsSplitSoFar();
        // Twenty runs, and more until a band has split: on a loaded machine the workers may come
        // too late in the first ones to meet the caller's bands under way.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int k = 0; k < 20 || (develix::bandsSplitSoFar() == before && std::chrono::steady_clock::now() < until);
             ++k) {
            const Output many = developWith(c, 4, -1);  // the rule's bands, whatever TORMAVEX_BAND_ROWS says
            EXPECT_TRUE(one.bytes == many.bytes) << "run " << k;
            EXPECT_EQ(one.ydataRc, many.ydataRc);
            EXPECT_TRUE(one.ydata == many.ydata) << "run " << k;
        }
        EXPECT_GT(develix::bandsSplitSoFar(), before);
    }
    develix::setMinSplitRows(0);
}

// One pool serves developments of several handles from several threads at once.
TEST(DevelixBands, HandlesDevelopedFromSeveralThreadsAtOnce) {
    const Case c{"default, defects", 1, 0, 0, 0, {0, 0, kW, kH}, 2, 1, 10};
    const Output one = developWith(c, 1, 0);
    develix::WorkerPool::instance().setThreadLimit(4);
    develix::setBandRows(16);
    std::vector<std::thread> callers;
    std::vector<int> same(4, 0);
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&, t] {
            Session s(c.code);
            useFrame(s.h, kW, kH);
            sdp_set_defect(s.h, defectRecord(chainedDefects(), kW, kH).data());
            const std::vector<uint16_t> raw = texturedScene(10);
            Dib d;
            int ok = 1;
            for (int k = 0; k < 5; ++k) {
                ok &= develop(s.h, raw, kW, kH, d) == 0;
                ok &= std::equal(one.bytes.begin(), one.bytes.begin() + static_cast<std::ptrdiff_t>(dibStride(kW) * kH), d.bits.begin());
            }
            same[static_cast<std::size_t>(t)] = ok;
        });
    for (std::thread& t : callers) t.join();
    develix::WorkerPool::instance().setThreadLimit(0);
    develix::setBandRows(0);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(same[static_cast<std::size_t>(t)], 1) << "caller " << t;
}

TEST(DevelixBands, BandsOfLargeFrames) {
    develix::setBandRows(-1);
    EXPECT_EQ(develix::bandCount(1024, 1), 1);
    EXPECT_EQ(develix::bandCount(1024, 4), 4);  // one band a thread
    EXPECT_EQ(develix::bandCount(1024, 32), 16);  // bands of the minimum rows
    EXPECT_EQ(develix::bandCount(100, 4), 2);  // no band shorter than the minimum
    EXPECT_EQ(develix::bandCount(1, 8), 1);
    develix::setBandRows(0);
}

}  // namespace
