// The vector forms of the back end against the per-pixel rules they replace, on every
// instruction set this processor runs them in: rows of every length up to a few vector steps
// (so every tail is taken) and levels at and beyond each clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "develix/src/VectorRows.h"
#include "ulvolib/image/testing/VectorTargets.h"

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

// Tables of every kind the identity stage takes: random levels, a climb with flat runs, one
// level throughout.
std::vector<uint16_t> toneTable(std::mt19937& rng, int kind, int last) {
    std::vector<uint16_t> t(static_cast<std::size_t>(last) + 1);
    std::uniform_int_distribution<int> level(0, 4095), climb(0, 3), flat(0, 5);
    int v = 1;
    for (auto& x : t) {
        switch (kind) {
            case 0: x = static_cast<uint16_t>(level(rng)); break;
            case 1: x = static_cast<uint16_t>(std::min(254, v)); v += flat(rng) == 0 ? climb(rng) : 0; break;
            default: x = 7; break;
        }
    }
    if (kind == 0) t.back() = 4095;
    return t;
}

uint8_t dibByte(uint16_t v) { return static_cast<uint8_t>(std::clamp<int>(v, 1, 254)); }

TEST(VectorRows, ToneIdentityRowsGiveThePerPixelLevelsLuminanceAndBytes) {
    ulvo_test::forEachVectorTarget([] {
        std::mt19937 rng(7);
        struct Case {
            int shift, last, kind;
        };
        // 12-bit and 10-bit tables, and tables of two entries and of one.
        for (const Case c : {Case{64, 4095, 0}, Case{112, 1023, 0}, Case{0, 1, 0}, Case{0, 0, 0}, Case{64, 4095, 1},
                             Case{112, 1023, 1}, Case{0, 0, 2}, Case{64, 4095, 2}}) {
            // A table exactly last + 1 entries long: no form may read past it.
            const std::vector<uint16_t> tone = toneTable(rng, c.kind, c.last);
            for (int n = 1; n <= 300; n += (n < 140 ? 1 : 37)) {
                const std::vector<int16_t> r = edgyRow(rng, n), g = edgyRow(rng, n), b = edgyRow(rng, n),
                                           d = edgyRow(rng, n);
                std::vector<uint16_t> want[4], got[4];
                for (auto* set : {&want, &got})
                    for (auto& v : *set) v.assign(n + 1, 0xbeef);
                develix::toneIdentityRowPortable(tone.data(), c.shift, c.last, r.data(), g.data(), b.data(), d.data(),
                                                 want[0].data(), want[1].data(), want[2].data(), want[3].data(), n);
                develix::toneIdentityRowVector(tone.data(), c.shift, c.last, r.data(), g.data(), b.data(), d.data(),
                                               got[0].data(), got[1].data(), got[2].data(), got[3].data(), n);
                auto level = [&](int16_t v, int16_t detail) {
                    const int sum = std::clamp(v + detail, -32768, 32767);
                    return tone[static_cast<std::size_t>(std::clamp(sum - c.shift, 0, c.last))];
                };
                for (int i = 0; i < n; ++i) {
                    const uint16_t R = level(r[i], d[i]), G = level(g[i], d[i]), B = level(b[i], d[i]);
                    const double y = 0.299 * R + 0.587 * G + 0.114 * B;
                    ASSERT_EQ(want[0][i], R) << "kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(want[1][i], G) << "kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(want[2][i], B) << "kind " << c.kind << " n " << n << " at " << i;
                    ASSERT_EQ(want[3][i], static_cast<uint16_t>(static_cast<int32_t>(y))) << "n " << n << " at " << i;
                }
                for (int k = 0; k < 4; ++k) ASSERT_EQ(got[k], want[k]) << "plane " << k << ", kind " << c.kind << ", n " << n;
                // The same levels straight into DIB bytes, with the same luminance; where the levels
                // fit in bytes, also through the table as bytes.
                const std::vector<uint8_t> bytes(tone.begin(), tone.end());
                const bool fits = *std::max_element(tone.begin(), tone.end()) <= 255;
                for (const uint8_t* table : {static_cast<const uint8_t*>(nullptr), fits ? bytes.data() : nullptr}) {
                    std::vector<uint8_t> dib(3 * static_cast<std::size_t>(n) + 64, 0xa5);
                    std::vector<uint16_t> lumDib(n + 1, 0xbeef);
                    develix::toneIdentityDibRowVector(tone.data(), table, c.shift, c.last, r.data(), g.data(),
                                                      b.data(), d.data(), dib.data(), lumDib.data(), n);
                    for (int i = 0; i < n; ++i) {
                        ASSERT_EQ(dib[3 * i], dibByte(want[2][i])) << "kind " << c.kind << " n " << n << " at " << i;
                        ASSERT_EQ(dib[3 * i + 1], dibByte(want[1][i])) << "kind " << c.kind << " n " << n << " at " << i;
                        ASSERT_EQ(dib[3 * i + 2], dibByte(want[0][i])) << "kind " << c.kind << " n " << n << " at " << i;
                    }
                    for (std::size_t i = 3 * static_cast<std::size_t>(n); i < dib.size(); ++i)
                        ASSERT_EQ(dib[i], 0xa5) << "written past n = " << n;
                    ASSERT_EQ(lumDib, want[3]) << "kind " << c.kind << " n " << n;
                }
            }
        }
    });
}

// The luminance where (299 R + 587 G + 114 B) / 1000 is a whole number k: there the double sum
// lands at k or just below it (then k - 1), and the forms must give what it gives. Every such
// level triple up to 255, each among arbitrary pixels at every lane position.
TEST(VectorRows, LuminanceFollowsTheDoubleSumWhereTheQuotientIsWhole) {
    std::vector<uint16_t> tone(256);
    for (int i = 0; i < 256; ++i) tone[i] = static_cast<uint16_t>(i);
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
    int justBelow = 0;
    for (int i = 0; i < n; ++i) {
        const double y = 0.299 * r[i] + 0.587 * g[i] + 0.114 * b[i];
        const int sum = 299 * r[i] + 587 * g[i] + 114 * b[i];
        justBelow += sum % 1000 == 0 && static_cast<int>(y) * 1000 != sum;
    }
    ASSERT_GT(justBelow, 100) << "the rows must hold sums that land just below a whole number";
    ulvo_test::forEachVectorTarget([&] {
        std::vector<uint16_t> outR(n), outG(n), outB(n), lum(n), lumDib(n);
        std::vector<uint8_t> dib(3 * static_cast<std::size_t>(n));
        develix::toneIdentityRowVector(tone.data(), 0, 255, r.data(), g.data(), b.data(), zero.data(), outR.data(),
                                       outG.data(), outB.data(), lum.data(), n);
        develix::toneIdentityDibRowVector(tone.data(), nullptr, 0, 255, r.data(), g.data(), b.data(), zero.data(),
                                          dib.data(), lumDib.data(), n);
        std::vector<uint16_t> lumBytes(n);
        const std::vector<uint8_t> bytes(tone.begin(), tone.end());
        develix::toneIdentityDibRowVector(tone.data(), bytes.data(), 0, 255, r.data(), g.data(), b.data(), zero.data(),
                                          dib.data(), lumBytes.data(), n);
        for (int i = 0; i < n; ++i) {
            const double y = 0.299 * r[i] + 0.587 * g[i] + 0.114 * b[i];
            const auto expected = static_cast<uint16_t>(static_cast<int32_t>(y));
            ASSERT_EQ(lum[i], expected) << r[i] << " " << g[i] << " " << b[i];
            ASSERT_EQ(lumDib[i], expected) << r[i] << " " << g[i] << " " << b[i];
            ASSERT_EQ(lumBytes[i], expected) << r[i] << " " << g[i] << " " << b[i];
        }
    });
}

// Grey pixels: every one has a whole quotient, and the double sum lands below it for some levels
// only. Every level, at every lane position, in steps of grey pixels alone and beside coloured
// ones (some of them with whole quotients too).
TEST(VectorRows, LuminanceOfGreyPixelsFollowsTheDoubleSum) {
    std::vector<uint16_t> tone(256);
    for (int i = 0; i < 256; ++i) tone[i] = static_cast<uint16_t>(i);
    const std::vector<uint8_t> bytes(tone.begin(), tone.end());
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> level(0, 255), pick(0, 3);
    ulvo_test::forEachVectorTarget([&] {
        for (int coloured = 0; coloured < 3; ++coloured) {
            for (int offset = 0; offset < 17; ++offset) {
                std::vector<int16_t> r, g, b;
                auto add = [&](int R, int G, int B) {
                    r.push_back(static_cast<int16_t>(R));
                    g.push_back(static_cast<int16_t>(G));
                    b.push_back(static_cast<int16_t>(B));
                };
                for (int k = 0; k < offset; ++k) add(level(rng), level(rng), level(rng));
                for (int v = 0; v < 256; ++v) {
                    add(v, v, v);
                    // 1: coloured pixels between; 2: some of them with a whole quotient of their own.
                    if (coloured == 1 && pick(rng) == 0) add(level(rng), level(rng), level(rng));
                    if (coloured == 2 && pick(rng) == 0) add(100, 200, 50);
                }
                const int n = static_cast<int>(r.size());
                const std::vector<int16_t> zero(n, 0);
                std::vector<uint16_t> planes[3], lum(n), lumDib(n), lumBytes(n);
                for (auto& p : planes) p.resize(n);
                std::vector<uint8_t> dib(3 * static_cast<std::size_t>(n));
                develix::toneIdentityRowVector(tone.data(), 0, 255, r.data(), g.data(), b.data(), zero.data(),
                                               planes[0].data(), planes[1].data(), planes[2].data(), lum.data(), n);
                develix::toneIdentityDibRowVector(tone.data(), nullptr, 0, 255, r.data(), g.data(), b.data(),
                                                  zero.data(), dib.data(), lumDib.data(), n);
                develix::toneIdentityDibRowVector(tone.data(), bytes.data(), 0, 255, r.data(), g.data(), b.data(),
                                                  zero.data(), dib.data(), lumBytes.data(), n);
                for (int i = 0; i < n; ++i) {
                    const double y = 0.299 * r[i] + 0.587 * g[i] + 0.114 * b[i];
                    const auto expected = static_cast<uint16_t>(static_cast<int32_t>(y));
                    ASSERT_EQ(lum[i], expected) << r[i] << " " << g[i] << " " << b[i] << " at " << i;
                    ASSERT_EQ(lumDib[i], expected) << r[i] << " " << g[i] << " " << b[i] << " at " << i;
                    ASSERT_EQ(lumBytes[i], expected) << r[i] << " " << g[i] << " " << b[i] << " at " << i;
                }
            }
        }
    });
}

TEST(VectorRows, DibPixelsAreClampedAndInterleavedWithoutWritingPastTheRow) {
    ulvo_test::forEachVectorTarget([] {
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
            develix::writeDibPixelsVector(r.data(), g.data(), b.data(), out.data(), n);
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(out[3 * i], dibByte(b[i])) << "n " << n << " pixel " << i;
                ASSERT_EQ(out[3 * i + 1], dibByte(g[i])) << "n " << n << " pixel " << i;
                ASSERT_EQ(out[3 * i + 2], dibByte(r[i])) << "n " << n << " pixel " << i;
            }
            for (std::size_t i = 3 * static_cast<std::size_t>(n); i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xa5) << "written past n = " << n;
        }
    });
}

// The tests above run on every instruction set this processor has of those the kernels are
// built for: on a processor with AVX2 that must include it.
TEST(VectorRows, EveryInstructionSetOfTheProcessorIsTried) {
    const std::vector<int64_t> targets = ulvo_test::vectorTargets();
    ASSERT_FALSE(targets.empty());
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2")) {
        EXPECT_EQ(std::count(targets.begin(), targets.end(), HWY_AVX2), 1);
    }
#endif
    // The best of them is what the development takes.
    develix::usePortableRows(false);
    EXPECT_STREQ(develix::vectorTargetName(), hwy::TargetName(targets.back()));
}

}  // namespace
