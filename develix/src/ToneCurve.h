// Tone tables: map every black-corrected raw level to an output level.
#pragma once

#include <cstdint>

namespace develix {

struct sdp_handle;

// The settings a tone table depends on.
struct ToneSettings {
    int32_t code = 1;
    int32_t depth = 10;
    bool eightBit = true;   // output form with 8-bit levels
    int32_t gainIndex = 1;  // 1, 2, 4 for 0, 6, 12 dB
    double gamma = 0.7;
    int32_t knee = 1;
    int32_t dres = 0;
    int32_t dresCustom[3] = {0, 0, 0};
    int32_t lut = 4;
    int32_t customDmin = 0, customDmax = 1023, customGamma = 100;

    bool operator==(const ToneSettings&) const = default;
};

struct ToneLimits {
    int32_t lower;
    int32_t upper;
};

// The last table built, so that frames developed with the same settings take it instead of
// building it again (thousands of powers, a serial step of every frame).
struct ToneCache {
    bool valid = false;
    ToneSettings settings;
    ToneLimits limits{0, 0};
    uint16_t table[4096] = {};
};

// Builds the table (1024 entries at depth 10, 4096 at depth 12) for every tone-curve kind but
// the user table; returns the output limits.
ToneLimits buildToneCurve(const ToneSettings& s, uint16_t* table);

ToneSettings toneSettingsOf(const sdp_handle& h);

// Builds the handle's tone table and output limits for the next development (user table too).
void prepareToneTable(sdp_handle& h);

}  // namespace develix
