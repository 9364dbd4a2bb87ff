#include <gtest/gtest.h>

#include <vector>

#include "develix/src/ToneCurve.h"

namespace {

using develix::buildToneCurve;
using develix::ToneLimits;
using develix::ToneSettings;

struct Point {
    int entry;
    int value;
};
struct CurveCase {
    const char* name;
    ToneSettings s;
    std::vector<Point> points;
    int lower, upper;
};

ToneSettings settings(auto&& edit) {
    ToneSettings s;
    edit(s);
    return s;
}

TEST(DevelixToneCurve, KeyPointsOfEveryCurve) {
    const std::vector<CurveCase> cases = {
        // Gamma 0.7, knee on, 0 dB, 8-bit: L = n - 16.
        {"gamma default", settings([](ToneSettings&) {}), {{0, 1}, {16, 12}, {16 + 511, 232}, {1023, 254}}, 1, 254},
        // Gamma 1.0 at depth 12, 16-bit: a straight line up to the white level, then the knee.
        {"gamma straight 12-bit", settings([](ToneSettings& s) { s.depth = 12; s.eightBit = false; s.gamma = 1.0; }),
         {{0, 18}, {64 + 1000, 1848}, {64 + 2047, 3648}, {4095, 4000}}, 18, 4000},
        // Gamma with range expansion, dres 2: knee line from W0 = 345, steeper beyond c = 512.
        {"gamma expansion", settings([](ToneSettings& s) { s.dres = 2; }), {{16 + 345, 174}, {16 + 512, 182}}, 1, 254},
        {"linear 16-bit", settings([](ToneSettings& s) { s.lut = 7; s.eightBit = false; }), {{0, 112}, {500, 612}, {1023, 1135}}, 112, 1135},
        {"linear 8-bit", settings([](ToneSettings& s) { s.lut = 7; }), {{0, 1}, {400, 100}, {1023, 254}}, 1, 254},
        {"linear 12-bit 8-bit form", settings([](ToneSettings& s) { s.lut = 7; s.depth = 12; }), {{160, 10}, {4095, 254}}, 1, 254},
        // Linear with range expansion, dres 3 at depth 10: K = 325, slope 4.55.
        {"linear expansion", settings([](ToneSettings& s) { s.lut = 7; s.eightBit = false; s.dres = 3; }),
         {{16 + 300, 428}, {16 + 425, 908}}, 112, -1},
        // Expansion curve of dres 11 without custom values: identity plus 128.
        {"expansion plain", settings([](ToneSettings& s) { s.lut = 7; s.eightBit = false; s.dres = 11; }),
         {{0, 112}, {1023, 1135}}, 112, 1135},
        // Expansion for device 11 with dres 2: a = 128, K = 511.
        {"expansion code 11", settings([](ToneSettings& s) { s.lut = 7; s.eightBit = false; s.dres = 2; s.code = 11; }),
         {{16 + 510, 638}, {1023, 2126}}, 112, 2126},
        // Custom dynamic range A 100, B 200, C 1000: thresholds 487 and 1364.
        {"expansion custom", settings([](ToneSettings& s) {
             s.lut = 7; s.eightBit = false; s.dres = 11; s.dresCustom[0] = 100; s.dresCustom[1] = 200; s.dresCustom[2] = 1000; }),
         {{0, 112}, {16 + 486, 614}, {16 + 500, 658}}, 112, -1},
        // Custom curve with dmin = dmax: one rising step from 100 to 101.
        {"custom step", settings([](ToneSettings& s) { s.lut = 9; s.customDmin = 100; s.customDmax = 100; }),
         {{99, 1}, {100, 1}, {101, 254}, {1023, 254}}, 1, 254},
        // Falling custom curve: the upper limit is the first entry.
        {"custom falling", settings([](ToneSettings& s) { s.lut = 9; s.customDmin = 600; s.customDmax = 100; s.eightBit = false; }),
         {{0, 1135}, {99, 1135}, {350, 1135 - 512}, {600, 112}}, 112, 1135},
        // Device 10 with gamma 0.45 and 0 dB in the 8-bit form: toe line below r = 10.
        {"code 10", settings([](ToneSettings& s) { s.code = 10; s.gamma = 0.45; }), {{16 + 5, 20}, {16 + 684, 209}}, -1, -1},
        // Four-colour curve: 15 below 16, the knee at a = 512 starts at 207, capped at 255.
        {"four-colour", settings([](ToneSettings& s) { s.code = 4; }), {{0, 15}, {15, 15}, {512, 207}, {1023, 255}}, 15, 255},
    };
    std::vector<uint16_t> table(4096);
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ToneLimits lim = buildToneCurve(c.s, table.data());
        for (const Point& p : c.points) EXPECT_EQ(table[p.entry], p.value) << "entry " << p.entry;
        if (c.lower >= 0) {
            EXPECT_EQ(lim.lower, c.lower);
        }
        if (c.upper >= 0) {
            EXPECT_EQ(lim.upper, c.upper);
        }
    }
}

TEST(DevelixToneCurve, KneeOffKeepsRisingToTheCeiling) {
    ToneSettings s;
    s.gainIndex = 4;
    s.knee = 0;
    std::vector<uint16_t> on(1024), off(1024);
    buildToneCurve(s, off.data());
    s.knee = 1;
    buildToneCurve(s, on.data());
    // Up to the white level 127 both agree; beyond it the knee flattens, the gamma curve does not.
    EXPECT_EQ(on[16 + 126], off[16 + 126]);
    EXPECT_LT(on[16 + 140], off[16 + 140]);
    for (int n = 1; n < 1024; ++n) EXPECT_GE(off[n], off[n - 1]);
    EXPECT_EQ(off[16 + 200], 254);
    EXPECT_EQ(off[1023], 254);
}

TEST(DevelixToneCurve, ExpansionBelowBlackStaysDark) {
    ToneSettings s;
    s.lut = 7;
    s.eightBit = false;
    s.dres = 11;
    s.dresCustom[0] = 100;
    s.dresCustom[1] = 200;
    s.dresCustom[2] = 1000;
    std::vector<uint16_t> t(1024);
    buildToneCurve(s, t.data());
    // Levels below black (L < 0) stay on the identity part instead of wrapping to white.
    for (int n = 0; n < 16; ++n) EXPECT_EQ(t[n], n + 112);
}

}  // namespace
