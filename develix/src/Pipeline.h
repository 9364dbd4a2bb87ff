// A development as a pipeline of row stages: unpacking, plane split, defect correction,
// demosaicing or binning, colour matrix and gains, chroma low-pass, detail and enhancement,
// then the tone and colour stage. The frame development and the white-balance measurement
// share it: one takes the developed output rows, the other whole planes after the matrix.
#pragma once

#include <cstdint>

namespace develix {

struct sdp_handle;

struct Phase {
    int l = 0;
    int o = 0;
};

// Receives the developed rows of the output rectangle, top row first: 16-bit R, G, B levels and
// the luminance the output forms 3 and 4 show.
class DevelopedRows {
public:
    virtual ~DevelopedRows() = default;
    virtual void row(int j, const uint16_t* r, const uint16_t* g, const uint16_t* b, const uint16_t* lum, int n) = 0;
    // A sink of 24-bit DIB rows may hand out row j's bytes: where the colour stage can, it then
    // writes the B, G, R bytes (each held to 1 .. 254) there itself and calls dibRowWritten
    // instead of row.
    virtual uint8_t* dibBytes(int) { return nullptr; }
    virtual void dibRowWritten(int, int) {}
    // Whether rows may come from several threads at once and out of order (the development is
    // then spread over bands of rows on the process's worker threads).
    virtual bool rowsFromAnyThread() const { return false; }
};

// A frame of many rows is developed in bands, each on one thread: one band a thread, none
// shorter than kMinBandRows, and a thread done with its band takes the lower half of the band
// with the most rows left while that is worth a band of its own; at most kMaxBandThreads
// threads take part.
constexpr int kMinBandRows = 64;
constexpr int kMaxBandThreads = 64;
// Bands of this many rows whatever the frame, none split, so that tests can split small frames
// as large ones are split; 0: TORMAVEX_BAND_ROWS, else the rule above; below 0: the rule above.
void setBandRows(int rows);
// How many bands a frame of outH rows is developed in with `threads` threads.
int bandCount(int outH, int threads);
// For tests: the fewest rows each half of a split band keeps (0: the rule's own), and the
// bands split so far in the process.
void setMinSplitRows(int rows);
long bandsSplitSoFar();

// Develops the frame into outW x outH output rows (the rectangle, halved with binning). The
// fourth plane keeps the developed luminance for sdp_get_ydata. Returns 0 or an error code.
int32_t developRows(sdp_handle& h, const uint16_t* raw, int outW, int outH, DevelopedRows& sink);

// Develops the frame up to the colour matrix into whole planes: R, G, B and the luminance plane
// (the white-balance measurement reads them). Returns 0 or an error code.
int32_t developPlanes(sdp_handle& h, const uint16_t* raw, Phase& phase);

}  // namespace develix
