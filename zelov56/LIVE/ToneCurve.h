#pragma once
// The tone curve of the QV cameras' live pictures: a table of output levels with a black-level
// toe, a gamma section up to a knee and a linear shoulder up to the top level, and the grey
// palette the live channel makes of it from its settings.

#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi/Dib.h"

namespace zelov56 {

// Fills table[0..n] (n + 1 entries): gamma g (0 the straight line from 0 to b, 1 a linear ramp),
// toe length c (entries held at a), low level a, top level b. Values outside the curve's range
// are clamped into it: g into 0..1, c into 0..n + 1 - (b + 1) / 2, and the linear start to the
// gamma section's length; nothing is written beyond index n.
void MakeToneCurve(int32_t* table, double g, int32_t c, int32_t n, int32_t a, int32_t b);

// The curve index of a LiveGamma setting, compared upper-cased: "NONE" 0, "OFF" 1, "LOW" 2,
// "NORMAL" and any other text 3; and the gamma of an index: 0.0, 1.0, 0.65, 0.45, any other 0.7.
int LiveGammaIndex(const std::string& setting);
double LiveGammaOfIndex(int index);
// LiveF2BlackLevel as the live channel takes it: a 16-bit signed number limited to 0..127.
int32_t LiveBlackLevel(uint32_t setting);

// The 256 grey entries of the kind-2 live pictures: blue, green and red the low byte of the tone
// curve (n 255, floor 16, top 255) for the gamma and black level.
std::array<platform::gdi::RGBQUAD, 256> LiveTonePalette(double gamma, int32_t blackLevel);

}  // namespace zelov56
