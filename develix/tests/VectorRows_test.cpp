// The hand-written vector forms of the back end against the per-pixel rules they replace, on
// rows of every length up to a few vector steps (so every tail mask is taken) and on levels at
// and beyond each clamp.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(VectorRows, ToneIdentityRowGivesThePerPixelLevelsAndLuminance) {
    if (!develix::vectorRowsAvailable()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::mt19937 rng(7);
    struct Case {
        int shift, last;
    };
    // 12-bit and 10-bit tables, and tables of two entries and of one.
    for (const Case c : {Case{64, 4095}, Case{112, 1023}, Case{0, 1}, Case{0, 0}}) {
        // A table exactly last + 1 entries long: the form must not read past it.
        std::vector<uint16_t> tone(static_cast<std::size_t>(c.last) + 1);
        std::uniform_int_distribution<int> level(0, 4095);
        for (auto& t : tone) t = static_cast<uint16_t>(level(rng));
        tone.back() = 4095;
        for (int n = 1; n <= 70; n += (n < 40 ? 1 : 13)) {
            const std::vector<int16_t> r = edgyRow(rng, n), g = edgyRow(rng, n), b = edgyRow(rng, n), d = edgyRow(rng, n);
            std::vector<uint16_t> outR(n + 1, 0xbeef), outG(n + 1, 0xbeef), outB(n + 1, 0xbeef), lum(n + 1, 0xbeef);
            develix::toneIdentityRowAvx512(tone.data(), c.shift, c.last, r.data(), g.data(), b.data(), d.data(),
                                           outR.data(), outG.data(), outB.data(), lum.data(), n);
            auto level16 = [&](int16_t v, int16_t detail) {
                const int s = std::clamp(v + detail, -32768, 32767);
                return tone[static_cast<std::size_t>(std::clamp(s - c.shift, 0, c.last))];
            };
            for (int i = 0; i < n; ++i) {
                const uint16_t R = level16(r[i], d[i]), G = level16(g[i], d[i]), B = level16(b[i], d[i]);
                const double y = 0.299 * R + 0.587 * G + 0.114 * B;
                ASSERT_EQ(outR[i], R) << "shift " << c.shift << " n " << n << " at " << i;
                ASSERT_EQ(outG[i], G) << "shift " << c.shift << " n " << n << " at " << i;
                ASSERT_EQ(outB[i], B) << "shift " << c.shift << " n " << n << " at " << i;
                ASSERT_EQ(lum[i], static_cast<uint16_t>(static_cast<int32_t>(y))) << "n " << n << " at " << i;
            }
            for (const auto* o : {&outR, &outG, &outB, &lum}) EXPECT_EQ(o->back(), 0xbeef) << "written past n = " << n;
        }
    }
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
