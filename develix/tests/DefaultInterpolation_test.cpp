// The default interpolation against a plain per-site reference, and every development path
// (device type x interpolation type x binning) against fingerprints of its output on a fixed
// random mosaic, so that speed work on the hot loops cannot move a single output byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "develix/src/Demosaic.h"
#include "develix/src/Filters.h"
#include "develix/src/Handle.h"
#include "develix/tests/DevelixTestSupport.h"

namespace {

using namespace develix_test;

// A 64 x 64 mosaic: a smooth slope with texture, noise, a dark corner and saturated spots, so
// that flat, dark and weighted G sites all occur.
std::vector<uint16_t> randomMosaic(uint32_t seed, int maxLevel) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-40, 40), pick(0, 99);
    return frame(64, 64, [&](int x, int y) -> uint16_t {
        if (x < 12 && y < 12) return static_cast<uint16_t>(pick(rng) % 8);
        if (pick(rng) == 0) return static_cast<uint16_t>(maxLevel);
        const int base = maxLevel / 8 + (x * maxLevel) / 128 + ((x / 8 + y / 8) % 2) * (maxLevel / 10);
        const int colour = ((x + y) & 1) ? 0 : ((x & 1) ? maxLevel / 12 : -maxLevel / 16);
        return static_cast<uint16_t>(std::clamp(base + colour + noise(rng), 0, maxLevel));
    });
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t v = 1469598103934665603ull;
    for (uint8_t b : bytes) v = (v ^ b) * 1099511628211ull;
    return v;
}

// The G-site colour rule written site by site.
int16_t referenceRatio(int x1, int x2, int gc, int g1, int g2, int dark, int flat) {
    const int e = std::abs(gc - g2), f = std::abs(gc - g1);
    if (g1 - 128 < dark || g2 - 128 < dark || e + f < flat) return static_cast<int16_t>((x1 + x2) >> 1);
    const double a = std::trunc(double(e) * (x1 - 128) * (gc - 128) / double(g1 - 128));
    const double b = std::trunc(double(f) * (x2 - 128) * (gc - 128) / double(g2 - 128));
    return static_cast<int16_t>(static_cast<int>(128 + std::trunc((a + b) / double(e + f))));
}

struct Planes {
    int w, h;
    std::vector<int16_t> r, g, b;
    int16_t& at(std::vector<int16_t>& p, int y, int x) { return p[static_cast<std::size_t>(y) * w + x]; }
};

// The default interpolation (without defects) on plain vectors; G is smoothed through the
// luminance plane, whose outermost rows and columns it takes over.
void referenceDefault(Planes& p, const std::vector<int16_t>& lum, int depth, int thrFlat, int thrDark) {
    const int scale = depth == 12 ? 4 : 1, flat = thrFlat * scale, dark = thrDark * scale;
    const int W = p.w, H = p.h;
    std::vector<int16_t> g = p.g;
    for (int y = 6; y <= H - 7; ++y)
        for (int x = 6 + (y & 1); x <= W - 7; x += 2) {
            auto G = [&](int dy, int dx) -> int { return p.at(p.g, y + dy, x + dx); };
            const int s = 93 * (G(0, -1) + G(0, 1) + G(-1, 0) + G(1, 0)) + 3 * (G(0, -3) + G(0, 3) + G(-3, 0) + G(3, 0)) -
                          16 * (G(-2, -1) + G(-2, 1) + G(2, -1) + G(2, 1) + G(-1, -2) + G(-1, 2) + G(1, -2) + G(1, 2));
            g[static_cast<std::size_t>(y) * W + x] = static_cast<int16_t>(s / 256);
        }
    p.g = lum;
    for (int y = 1; y <= H - 2; ++y)
        for (int x = 1; x <= W - 2; ++x) {
            auto G = [&](int dy, int dx) -> int { return g[static_cast<std::size_t>(y + dy) * W + x + dx]; };
            const int s = G(-1, -1) + 2 * G(-1, 0) + G(-1, 1) + 2 * G(0, -1) + 4 * G(0, 0) + 2 * G(0, 1) + G(1, -1) +
                          2 * G(1, 0) + G(1, 1);
            p.at(p.g, y, x) = static_cast<int16_t>(s >> 4);
        }
    for (int y = 6; y <= H - 7; ++y) {
        std::vector<int16_t>& Hc = (y & 1) == 0 ? p.r : p.b;
        std::vector<int16_t>& Vc = (y & 1) == 0 ? p.b : p.r;
        for (int x = 6 + ((y + 1) & 1); x <= W - 7; x += 2) {
            const int gc = p.at(p.g, y, x);
            p.at(Hc, y, x) = referenceRatio(p.at(Hc, y, x - 1), p.at(Hc, y, x + 1), gc, p.at(p.g, y, x - 1),
                                            p.at(p.g, y, x + 1), dark, flat);
            p.at(Vc, y, x) = referenceRatio(p.at(Vc, y - 1, x), p.at(Vc, y + 1, x), gc, p.at(p.g, y - 1, x),
                                            p.at(p.g, y + 1, x), dark, flat);
        }
    }
    for (std::vector<int16_t>* pl : {&p.r, &p.g, &p.b})
        for (int y = 0; y < H; ++y)
            for (int x = 2 + (y & 1); x <= W - 3; x += 2)
                p.at(*pl, y, x) = static_cast<int16_t>((p.at(*pl, y, x - 1) + p.at(*pl, y, x + 1)) >> 1);
}

// The row kernels of the default interpolation run over whole planes, as the pipeline runs them:
// G at the R and B sites, the smoothing (outermost rows and columns from the luminance plane),
// then R and B at the G sites and the row means.
void developDefault(Planes& p, const std::vector<int16_t>& lum, int depth, int thrFlat, int thrDark) {
    const int W = p.w, H = p.h, scale = depth == 12 ? 4 : 1;
    auto row = [W](std::vector<int16_t>& v, int y) { return v.data() + static_cast<std::size_t>(y) * W; };
    std::vector<int16_t> gb = p.g, s = lum, halves(static_cast<std::size_t>(W) * 4 + 64);
    for (int y = 6; y <= H - 7; ++y) {
        const int16_t* g[7];
        for (int k = 0; k < 7; ++k) g[k] = row(p.g, y - 3 + k);
        develix::greenAtSitesRow(g, row(gb, y), W, y, halves.data());
    }
    for (int y = 1; y <= H - 2; ++y) develix::smooth121ShiftRow(row(gb, y - 1), row(gb, y), row(gb, y + 1), row(s, y), 1, W - 2);
    std::vector<int32_t> scratch(static_cast<std::size_t>(W) * 8 + 1024);
    Planes out = p;
    for (int y = 0; y < H; ++y) {
        const bool sites = y >= 6 && y <= H - 7;
        const int k = sites ? 1 : 0;
        const int16_t* r[3] = {row(p.r, y - k), row(p.r, y), row(p.r, y + k)};
        const int16_t* b[3] = {row(p.b, y - k), row(p.b, y), row(p.b, y + k)};
        const int16_t* ss[3] = {row(s, y - k), row(s, y), row(s, y + k)};
        develix::defaultColoursRow(r, b, ss, row(out.r, y), row(out.g, y), row(out.b, y), W, y, sites,
                                   {thrDark * scale, thrFlat * scale}, -1, scratch.data());
    }
    p = out;
}

TEST(DefaultInterpolation, MatchesThePerSiteReference) {
    struct Case {
        int depth, thrFlat, thrDark;
        uint32_t seed;
    };
    const Case cases[] = {{10, 16, 16, 1}, {12, 16, 16, 2}, {12, 2, 1, 3}, {10, 200, 16, 4}, {12, 16, 600, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " flat " << c.thrFlat << " dark " << c.thrDark);
        const int W = 80, H = 80;  // a 64 x 64 frame with its 8-sample border
        std::mt19937 rng(c.seed);
        const int top = c.depth == 12 ? 8191 : 2047;
        std::uniform_int_distribution<int> level(0, top), spread(-60, 60);
        Planes ref{W, H, {}, {}, {}};
        for (std::vector<int16_t>* pl : {&ref.r, &ref.g, &ref.b}) {
            pl->resize(static_cast<std::size_t>(W) * H);
            const int base = level(rng);
            for (std::size_t i = 0; i < pl->size(); ++i)
                (*pl)[i] = static_cast<int16_t>(i % 7 == 0 ? level(rng) : std::clamp(base + spread(rng), 0, top));
        }
        Planes got = ref;
        std::vector<int16_t> lum(static_cast<std::size_t>(W) * H);
        for (int16_t& v : lum) v = static_cast<int16_t>(level(rng));
        const std::vector<int16_t> lumBefore = lum;
        developDefault(got, lum, c.depth, c.thrFlat, c.thrDark);
        referenceDefault(ref, lumBefore, c.depth, c.thrFlat, c.thrDark);
        EXPECT_EQ(got.r, ref.r);
        EXPECT_EQ(got.g, ref.g);
        EXPECT_EQ(got.b, ref.b);
    }
}

// Fingerprints of the DIB developed from randomMosaic for every device type, interpolation type
// and binning, taken from the straightforward implementation of every stage.
struct Fingerprint {
    int code, interpolation, binning;
    uint64_t hash;
};

const Fingerprint kFingerprints[] = {
    {1, 0, 0, 0x088ab60c613bc732ull},
    {1, 0, 1, 0x8bf63faf322c8c85ull},
    {1, 0, 2, 0xdcdd12bea5ebdf64ull},
    {1, 1, 0, 0x6ec179dbeb6c1817ull},
    {1, 1, 1, 0x5fac7d02d7ba1b7full},
    {1, 1, 2, 0x415b9f59d77bf2dfull},
    {1, 2, 0, 0xb57c580a3f3d86e6ull},
    {1, 2, 1, 0xd14efbf46dc099faull},
    {1, 2, 2, 0x415b9f59d77bf2dfull},
    {2, 0, 0, 0x35125434b2a5a163ull},
    {2, 0, 1, 0x0a523a601c79617dull},
    {2, 0, 2, 0xf935cedef4716163ull},
    {2, 1, 0, 0x4dfa93c467aefbd7ull},
    {2, 1, 1, 0xcc61140d0ea2fb39ull},
    {2, 1, 2, 0xc2ee827666379681ull},
    {2, 2, 0, 0x563e294dfb01d314ull},
    {2, 2, 1, 0x6af2070a7b528310ull},
    {2, 2, 2, 0xc2ee827666379681ull},
    {3, 0, 0, 0x9ef9ae601d26f961ull},
    {3, 0, 1, 0x9e243a62db505b56ull},
    {3, 0, 2, 0x9e243a62db505b56ull},
    {3, 1, 0, 0x21420f31e7c1d63cull},
    {3, 1, 1, 0xee139250e677a1c2ull},
    {3, 1, 2, 0xee139250e677a1c2ull},
    {3, 2, 0, 0x21420f31e7c1d63cull},
    {3, 2, 1, 0xee139250e677a1c2ull},
    {3, 2, 2, 0xee139250e677a1c2ull},
    {4, 0, 0, 0x4d8bcc67323e1443ull},
    {4, 0, 1, 0xc86b2703beb4e97full},
    {4, 0, 2, 0xc86b2703beb4e97full},
    {4, 1, 0, 0xa2e8ae82fbcf7394ull},
    {4, 1, 1, 0x4a2d4130473a4673ull},
    {4, 1, 2, 0x4a2d4130473a4673ull},
    {4, 2, 0, 0xa2e8ae82fbcf7394ull},
    {4, 2, 1, 0x4a2d4130473a4673ull},
    {4, 2, 2, 0x4a2d4130473a4673ull},
    {5, 0, 0, 0x55ada87b9b43b775ull},
    {5, 0, 1, 0x96bdfabc50f85d16ull},
    {5, 0, 2, 0x3db829abc49b1eafull},
    {5, 1, 0, 0xb9d2045fccfc9c28ull},
    {5, 1, 1, 0x004fed2e19f8cf90ull},
    {5, 1, 2, 0xc5dd8ad32b88da7eull},
    {5, 2, 0, 0x34044d4bbca29da1ull},
    {5, 2, 1, 0x95544e27582da2ffull},
    {5, 2, 2, 0xc5dd8ad32b88da7eull},
    {6, 0, 0, 0x107a229e8bb0c7ccull},
    {6, 0, 1, 0x45ef289b74598c38ull},
    {6, 0, 2, 0x64268b6791fdede3ull},
    {6, 1, 0, 0x047c27ab749bd9f1ull},
    {6, 1, 1, 0x2c70208ec9f27ff4ull},
    {6, 1, 2, 0x57aecba090ed963dull},
    {6, 2, 0, 0x8c7ddfd64aba84ebull},
    {6, 2, 1, 0x719fb4460ebff29dull},
    {6, 2, 2, 0x57aecba090ed963dull},
    {7, 0, 0, 0x130af3a368128b11ull},
    {7, 0, 1, 0xe45b767254bcc2cdull},
    {7, 0, 2, 0xe379a8a9aae1d6dcull},
    {7, 1, 0, 0xdd75bf32718fdd08ull},
    {7, 1, 1, 0x7bd021b3ac0a3a61ull},
    {7, 1, 2, 0xea08dc6437713ecaull},
    {7, 2, 0, 0x06a15c540f629850ull},
    {7, 2, 1, 0xfaf12c133363523full},
    {7, 2, 2, 0xea08dc6437713ecaull},
    {8, 0, 0, 0xf2e283aae1a6520bull},
    {8, 0, 1, 0xc3680ce1fad478a4ull},
    {8, 0, 2, 0x2b0f7a538388855dull},
    {8, 1, 0, 0x08716f7686ea011bull},
    {8, 1, 1, 0x859351435242a8a9ull},
    {8, 1, 2, 0x092d0401ca83ba02ull},
    {8, 2, 0, 0x82322a99c776816cull},
    {8, 2, 1, 0xc915d257e6f33e0dull},
    {8, 2, 2, 0x092d0401ca83ba02ull},
    {9, 0, 0, 0x71b8b46368ba7dceull},
    {9, 0, 1, 0xb1155f942f660a15ull},
    {9, 0, 2, 0x022305988da4eec4ull},
    {9, 1, 0, 0xc128ae33874e37a1ull},
    {9, 1, 1, 0xc92289d7b5d501dfull},
    {9, 1, 2, 0x3fb0cf6810ab866aull},
    {9, 2, 0, 0x1c044233ea8de774ull},
    {9, 2, 1, 0x00d476131bce76e8ull},
    {9, 2, 2, 0x3fb0cf6810ab866aull},
    {10, 0, 0, 0x525eb2a1b71adfdcull},
    {10, 0, 1, 0xddceae50b39f30c9ull},
    {10, 0, 2, 0x7eeec6663311dca1ull},
    {10, 1, 0, 0xb0c366ae429a2c6dull},
    {10, 1, 1, 0x09165f04b770b887ull},
    {10, 1, 2, 0x4eba894e1210dde2ull},
    {10, 2, 0, 0x6332bbb18dc619c1ull},
    {10, 2, 1, 0x1527114572e13f90ull},
    {10, 2, 2, 0x4eba894e1210dde2ull},
    {11, 0, 0, 0xe90dd8355d7f9dacull},
    {11, 0, 1, 0xa6c28983aa662ef6ull},
    {11, 0, 2, 0xaaa20601987325efull},
    {11, 1, 0, 0x4a33f530887b2d42ull},
    {11, 1, 1, 0x319bd5722e6e7598ull},
    {11, 1, 2, 0xb368d5ce7f9cc576ull},
    {11, 2, 0, 0x2d70658eaa775d7dull},
    {11, 2, 1, 0x40ada616713266bfull},
    {11, 2, 2, 0xb368d5ce7f9cc576ull},
};
const int kFingerprintCount = static_cast<int>(sizeof kFingerprints / sizeof kFingerprints[0]);

TEST(DefaultInterpolation, EveryPathKeepsItsOutputBytes) {
    for (int i = 0; i < kFingerprintCount; ++i) {
        const Fingerprint& f = kFingerprints[i];
        SCOPED_TRACE(testing::Message() << "code " << f.code << " interpolation " << f.interpolation << " binning " << f.binning);
        Session s(f.code);
        const bool deep = f.code == 7 || f.code == 11;
        sdp_set_depth(s.h, deep ? 12 : 10);
        useFrame(s.h, 64, 64);
        ASSERT_EQ(sdp_set_interpolate_type(s.h, f.interpolation), 0);
        ASSERT_EQ(sdp_set_binning_type(s.h, f.binning), 0);
        const int side = f.binning ? 32 : 64;
        Dib dib;
        ASSERT_EQ(develop(s.h, randomMosaic(static_cast<uint32_t>(f.code), deep ? 4095 : 1023), side, side, dib), 0);
        EXPECT_EQ(fnv1a(dib.bits), f.hash);
    }
}

}  // namespace
