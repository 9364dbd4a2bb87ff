// The last stages of a development, one output row at a time: tone table, luminance and
// colour-difference stage (colour kinds 1 and 2) or contrast (monochrome), and the output forms.
#pragma once

#include <cstdint>


namespace develix {

struct sdp_handle;

// What the tone and colour stage of one development needs, taken from the handle once.
struct ColourSetup {
    const uint16_t* tone = nullptr;  // the tone table
    int shift = 0;                  // level subtracted before the look-up
    int last = 0;                   // last table entry
    int flags = 0;                  // 4 contrast/brightness, 2 chroma, 1 hue
    bool saturation = false;        // device codes 8 and 9
    bool fourColour = false;
    // Without picture settings, the stage returns each tone-mapped level unchanged wherever
    // no limit applies on the way: Y + 1.402 Cr and the other two sums give R, G and B back to
    // within 0.01, which the + 0.5 and the truncation remove. Tables whose levels keep every
    // limit inactive take that exact shortcut; only the luminance is computed.
    bool identity = false;
    // The tone table as bytes, where every level fits in one (the 8-bit forms' tables).
    bool toneFitsBytes = false;
    uint8_t toneBytes[4096] = {};
    double yMax, yKnee, cMax, cMin, w, t;
    double contrast, brightness, chroma, cs, sn, lo, hi;
    int64_t monoContrast, monoBrightness, monoHi;
};

// Reads the settings of the handle, whose tone table is built.
void prepareColour(const sdp_handle& h, ColourSetup& c);

// Kinds 1 and 2: tone-maps r, g, b (each plus the detail d) and develops n pixels into 16-bit
// R, G, B levels and the luminance. `scratch` holds 3 n values.
void colourRow(const ColourSetup& c, const int16_t* r, const int16_t* g, const int16_t* b, const int16_t* d,
               uint16_t* outR, uint16_t* outG, uint16_t* outB, uint16_t* lum, int n, uint16_t* scratch);
// Whether colourDibRow can develop rows with these settings.
bool colourWritesDib(const ColourSetup& c);
// colourRow writing the DIB bytes of the levels (B, G, R, each held to 1 .. 254) instead of the
// levels, and the luminance.
void colourDibRow(const ColourSetup& c, const int16_t* r, const int16_t* g, const int16_t* b, const int16_t* d,
                  uint8_t* dib, uint16_t* lum, int n);
// Monochrome: tone-maps l plus the detail into `toned` (the luminance kept for sdp_get_ydata)
// and applies contrast and brightness into out.
void monoRow(const ColourSetup& c, const int16_t* l, const int16_t* d, uint16_t* toned, uint16_t* out, int n);

// Output rows: a DIB row (B, G, R bytes clamped to 1 .. 254, padded with zeros to `stride`);
// the packed forms 3 to 6 of sdp_sd2rgb.
void writeDibRow(const uint16_t* r, const uint16_t* g, const uint16_t* b, uint8_t* out, int n, int stride);
void writePackedRow(int form, const uint16_t* r, const uint16_t* g, const uint16_t* b, const uint16_t* lum, void* out, int n);
// Devices 3 and 4 deliver their pixels three places to the right: the row moves left by three
// pixels, and its first and last three pixels become black.
void shiftRowLeft3(uint8_t* row, int n, int pixelBytes);

}  // namespace develix
