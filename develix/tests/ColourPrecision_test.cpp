// The shortcut of the luminance and colour-difference stage without picture settings against
// the full stage, over every combination of 8-bit tone levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "develix/src/Colour.h"

namespace {

using develix::ColourSetup;

// A stage on the 8-bit tone levels 1 .. 254 (an identity table; the 8-bit form's constants).
ColourSetup stage(int flags, bool saturation, bool fourColour, const std::vector<uint16_t>& table) {
    ColourSetup c;
    c.tone = table.data();
    c.shift = 0;
    c.last = static_cast<int>(table.size()) - 1;
    c.flags = flags;
    c.saturation = saturation;
    c.fourColour = fourColour;
    c.yMax = 255;
    c.yKnee = 232;
    c.cMax = 127;
    c.cMin = -128;
    c.w = 230;
    c.t = 250;
    c.contrast = (flags & 4) ? 150 : 128;
    c.brightness = (flags & 4) ? -9 : 0;
    c.chroma = (flags & 2) ? 181 : 128;
    const double theta = ((flags & 1) ? 37 : 0) * 3.14159 / 460.8;
    c.cs = std::cos(theta);
    c.sn = std::sin(theta);
    c.lo = 1;
    c.hi = 254;
    return c;
}

struct Levels {
    std::vector<uint16_t> r, g, b, y;
};

// Develops every (r, g) pair of 0 .. 254 for the given b with one form of the stage.
void developPlane(const ColourSetup& c, int b, Levels& out) {
    const int n = 255;
    std::vector<int16_t> rr(n), gg(n), bb(n, static_cast<int16_t>(b)), d(n, 0);
    std::vector<uint16_t> scratch(3 * n);
    out.r.resize(n * n);
    out.g.resize(n * n);
    out.b.resize(n * n);
    out.y.resize(n * n);
    for (int g = 0; g < n; ++g) {
        for (int r = 0; r < n; ++r) {
            rr[r] = static_cast<int16_t>(r);
            gg[r] = static_cast<int16_t>(g);
        }
        const std::size_t at = static_cast<std::size_t>(g) * n;
        develix::colourRow(c, rr.data(), gg.data(), bb.data(), d.data(), out.r.data() + at, out.g.data() + at,
                           out.b.data() + at, out.y.data() + at, n, scratch.data());
    }
}

std::vector<uint16_t> identityTable() {
    std::vector<uint16_t> t(4096);
    for (int i = 0; i < 4096; ++i) t[i] = static_cast<uint16_t>(std::clamp(i, 1, 254));
    return t;
}

TEST(ColourPrecision, ShortcutWithoutPictureSettingsIsExact) {
    const std::vector<uint16_t> table = identityTable();
    ColourSetup exact = stage(0, false, false, table);
    ColourSetup shortcut = exact;
    shortcut.identity = true;
    Levels a, b;
    for (int blue = 0; blue < 255; ++blue) {
        developPlane(exact, blue, a);
        developPlane(shortcut, blue, b);
        ASSERT_EQ(a.r, b.r) << "blue " << blue;
        ASSERT_EQ(a.g, b.g) << "blue " << blue;
        ASSERT_EQ(a.b, b.b) << "blue " << blue;
        ASSERT_EQ(a.y, b.y) << "blue " << blue;
    }
}

}  // namespace
