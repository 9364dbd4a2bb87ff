// The hand-written vector forms of the back end against the per-pixel rules they replace, on
// rows of every length up to a few vector steps (so every tail mask is taken) and on levels at
// and beyond each clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "develix/src/VectorRows.h"

namespace {

// Levels at the edges of every clamp on the way, mixed with arbitrary ones.
std::vector<int16_t> edgyRow(std::mt19937& rng, int n) {
    static const int16_t kEdges[] = {-32768, -32767, -1, 0, 1, 63, 64, 65, 111, 112, 113, 254, 255, 256,
                                     1023, 1024, 1135, 4095, 4096, 4159, 8191, 8192, 32766, 32767};
    std::vector<int16_t> row(n);
    std::uniform_int_distribution<int> any(-32768, 32767), pick(0, 2), edge(0, std::size(kEdges) - 1);
    for (auto& v : row) v = pick(rng) == 0 ? kEdges[edge(rng)] : static_cast<int16_t>(any(rng) % 5000);
    return row;
}

// Tables the search takes (never falling, under 256 levels: flat runs, skipped levels, a top
// level the table only reaches at its end or never) and tables it refuses (random, a drop, a
// span of 256 levels).
std::vector<uint16_t> toneTable(std::mt19937& rng, int kind, int last) {
    std::vector<uint16_t> t(static_cast<std::size_t>(last) + 1);
    std::uniform_int_distribution<int> level(0, 4095), climb(0, 3), flat(0, 5);
    int v = kind == 1 ? 1 : 40;
    for (auto& x : t) {
        switch (kind) {
            case 0: x = static_cast<uint16_t>(level(rng)); break;              // random
            case 1: x = static_cast<uint16_t>(std::min(254, v)); v += flat(rng) == 0 ? climb(rng) : 0; break;
            case 2: x = static_cast<uint16_t>(std::min(40 + 255, v)); v += climb(rng); break;  // may span 256
            default: x = static_cast<uint16_t>(7); break;                       // one level
        }
    }
    if (kind == 0) t.back() = 4095;
    if (kind == 2 && t.size() > 2) t[t.size() / 2] = static_cast<uint16_t>(t[t.size() / 2 - 1] - 1);  // a drop
    return t;
}

TEST(VectorRows, ToneIdentityRowGivesThePerPixelLevelsAndLuminance) {
    if (!develix::vectorRowsAvailable()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::mt19937 rng(7);
    struct Case {
        int shift, last, kind;
    };
    // 12-bit and 10-bit tables, and tables of two entries and of one, looked up and searched.
    int searched = 0;
    for (const Case c : {Case{64, 4095, 0}, Case{112, 1023, 0}, Case{0, 1, 0}, Case{0, 0, 0}, Case{64, 4095, 1},
                         Case{112, 1023, 1}, Case{64, 4095, 2}, Case{0, 1, 1}, Case{0, 0, 3}, Case{64, 4095, 3}}) {
        // A table exactly last + 1 entries long: the form must not read past it.
        const std::vector<uint16_t> tone = toneTable(rng, c.kind, c.last);
        develix::ToneSearch search;
        develix::buildToneSearch(tone.data(), c.last, search);
        const bool qualifies = std::is_sorted(tone.begin(), tone.end()) && tone.back() - tone.front() <= 255;
        ASSERT_EQ(search.usable, qualifies) << "kind " << c.kind << " last " << c.last;
        searched += search.usable;
        for (int n = 1; n <= 70; n += (n < 40 ? 1 : 13)) {
            const std::vector<int16_t> r = edgyRow(rng, n), g = edgyRow(rng, n), b = edgyRow(rng, n), d = edgyRow(rng, n);
            for (const develix::ToneSearch* s : std::array<const develix::ToneSearch*, 2>{nullptr, &search}) {
                std::vector<uint16_t> outR(n + 1, 0xbeef), outG(n + 1, 0xbeef), outB(n + 1, 0xbeef), lum(n + 1, 0xbeef);
                develix::toneIdentityRowAvx512(tone.data(), s, c.shift, c.last, r.data(), g.data(), b.data(), d.data(),
                                               outR.data(), outG.data(), outB.data(), lum.data(), n);
                auto level16 = [&](int16_t v, int16_t detail) {
                    const int sum = std::clamp(v + detail, -32768, 32767);
                    return tone[static_cast<std::size_t>(std::clamp(sum - c.shift, 0, c.last))];
                };
                for (int i = 0; i < n; ++i) {
                    const uint16_t R = level16(r[i], d[i]), G = level16(g[i], d[i]), B = level16(b[i], d[i]);
                    const double y = 0.299 * R + 0.587 * G + 0.114 * B;
                    const char* how = s ? "searched" : "looked up";
                    ASSERT_EQ(outR[i], R) << how << " kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(outG[i], G) << how << " kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(outB[i], B) << how << " kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(lum[i], static_cast<uint16_t>(static_cast<int32_t>(y))) << how << " n " << n << " at " << i;
                }
                for (const auto* o : {&outR, &outG, &outB, &lum}) EXPECT_EQ(o->back(), 0xbeef) << "written past n = " << n;
                if (!s || !s->usable) continue;
                // The same levels straight into DIB bytes, with the same luminance.
                std::vector<uint8_t> dib(3 * static_cast<std::size_t>(n) + 64, 0xa5);
                std::vector<uint16_t> lumDib(n + 1, 0xbeef);
                develix::toneSearchDibRowAvx512(*s, c.shift, c.last, r.data(), g.data(), b.data(), d.data(), dib.data(),
                                                lumDib.data(), n);
                auto byte = [](uint16_t v) { return static_cast<uint8_t>(std::clamp<int>(v, 1, 254)); };
                for (int i = 0; i < n; ++i) {
                    ASSERT_EQ(dib[3 * i], byte(outB[i])) << "kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(dib[3 * i + 1], byte(outG[i])) << "kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(dib[3 * i + 2], byte(outR[i])) << "kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(lumDib[i], lum[i]) << "kind " << c.kind << " n " << n << " at " << i;
                }
                for (std::size_t i = 3 * static_cast<std::size_t>(n); i < dib.size(); ++i)
                    ASSERT_EQ(dib[i], 0xa5) << "written past n = " << n;
                EXPECT_EQ(lumDib.back(), 0xbeef) << "written past n = " << n;
            }
        }
    }
    EXPECT_GE(searched, 5) << "the search must be exercised";
}

// Every index of a table climbing one level per entry, and of one that jumps from its first
// level to its last: the thresholds at both ends of the search.
TEST(VectorRows, ToneSearchFindsEveryLevelOfTheTable) {
    if (!develix::vectorRowsAvailable()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::vector<uint16_t> ramp(512), jump(512, 3);
    for (int i = 0; i < 512; ++i) ramp[i] = static_cast<uint16_t>(std::min(i / 2, 255));
    for (int i = 300; i < 512; ++i) jump[i] = 258;
    for (const auto* tone : {&ramp, &jump}) {
        develix::ToneSearch search;
        develix::buildToneSearch(tone->data(), 511, search);
        ASSERT_TRUE(search.usable);
        const int n = 512;
        std::vector<int16_t> idx(n), zero(n, 0);
        for (int i = 0; i < n; ++i) idx[i] = static_cast<int16_t>(i);
        std::vector<uint16_t> r(n), g(n), b(n), lum(n);
        develix::toneIdentityRowAvx512(tone->data(), &search, 0, 511, idx.data(), idx.data(), idx.data(), zero.data(),
                                       r.data(), g.data(), b.data(), lum.data(), n);
        for (int i = 0; i < n; ++i) ASSERT_EQ(r[i], (*tone)[i]) << "index " << i;
    }
}

// The luminance where (299 R + 587 G + 114 B) / 1000 is a whole number k: there the double sum
// lands at k or just below it (then k - 1), and the forms must give what it gives. Every such
// level triple up to 255, each among arbitrary pixels at every lane position.
TEST(VectorRows, LuminanceFollowsTheDoubleSumWhereTheQuotientIsWhole) {
    if (!develix::vectorRowsAvailable()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::vector<uint16_t> tone(256);
    for (int i = 0; i < 256; ++i) tone[i] = static_cast<uint16_t>(i);
    develix::ToneSearch search;
    develix::buildToneSearch(tone.data(), 255, search);
    ASSERT_TRUE(search.usable);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> level(0, 255), gap(0, 3);
    std::vector<int16_t> r, g, b;
    for (int R = 0; R < 256; ++R)
        for (int G = 0; G < 256; ++G)
            for (int B = 0; B < 256; ++B) {
                if ((299 * R + 587 * G + 114 * B) % 1000 != 0) continue;
                for (int k = gap(rng); k > 0; --k) {
                    r.push_back(static_cast<int16_t>(level(rng)));
                    g.push_back(static_cast<int16_t>(level(rng)));
                    b.push_back(static_cast<int16_t>(level(rng)));
                }
                r.push_back(static_cast<int16_t>(R));
                g.push_back(static_cast<int16_t>(G));
                b.push_back(static_cast<int16_t>(B));
            }
    const int n = static_cast<int>(r.size());
    std::vector<int16_t> zero(n, 0);
    std::vector<uint16_t> outR(n), outG(n), outB(n), lum(n), lumDib(n);
    std::vector<uint8_t> dib(3 * static_cast<std::size_t>(n));
    int justBelow = 0;
    for (const develix::ToneSearch* s : std::array<const develix::ToneSearch*, 2>{nullptr, &search}) {
        develix::toneIdentityRowAvx512(tone.data(), s, 0, 255, r.data(), g.data(), b.data(), zero.data(), outR.data(),
                                       outG.data(), outB.data(), lum.data(), n);
        develix::toneSearchDibRowAvx512(search, 0, 255, r.data(), g.data(), b.data(), zero.data(), dib.data(),
                                        lumDib.data(), n);
        for (int i = 0; i < n; ++i) {
            const double y = 0.299 * r[i] + 0.587 * g[i] + 0.114 * b[i];
            const auto expected = static_cast<uint16_t>(static_cast<int32_t>(y));
            ASSERT_EQ(lum[i], expected) << r[i] << " " << g[i] << " " << b[i] << (s ? " searched" : " looked up");
            ASSERT_EQ(lumDib[i], expected) << r[i] << " " << g[i] << " " << b[i];
            justBelow += s && expected * 1000 != 299 * r[i] + 587 * g[i] + 114 * b[i] &&
                         (299 * r[i] + 587 * g[i] + 114 * b[i]) % 1000 == 0;
        }
    }
    EXPECT_GT(justBelow, 100) << "the rows must hold sums that land just below a whole number";
}

TEST(VectorRows, DibPixelsAreClampedAndInterleavedWithoutWritingPastTheRow) {
    if (!develix::vectorRowsAvailable()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::mt19937 rng(11);
    static const uint16_t kEdges[] = {0, 1, 2, 253, 254, 255, 256, 511, 4095, 32768, 65535};
    std::uniform_int_distribution<int> any(0, 65535), pick(0, 2), edge(0, std::size(kEdges) - 1);
    auto row = [&](int n) {
        std::vector<uint16_t> v(n);
        for (auto& x : v) x = pick(rng) == 0 ? kEdges[edge(rng)] : static_cast<uint16_t>(any(rng) % 300);
        return v;
    };
    for (int n = 0; n <= 200; n += (n < 70 ? 1 : 23)) {
        const std::vector<uint16_t> r = row(n), g = row(n), b = row(n);
        std::vector<uint8_t> out(3 * static_cast<std::size_t>(n) + 64, 0xa5);
        develix::writeDibPixelsAvx512(r.data(), g.data(), b.data(), out.data(), n);
        auto byte = [](uint16_t v) { return static_cast<uint8_t>(std::clamp<int>(v, 1, 254)); };
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(out[3 * i], byte(b[i])) << "n " << n << " pixel " << i;
            ASSERT_EQ(out[3 * i + 1], byte(g[i])) << "n " << n << " pixel " << i;
            ASSERT_EQ(out[3 * i + 2], byte(r[i])) << "n " << n << " pixel " << i;
        }
        for (std::size_t i = 3 * static_cast<std::size_t>(n); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xa5) << "written past n = " << n;
    }
}

}  // namespace
