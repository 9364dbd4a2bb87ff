// Turning the split mosaic into full colour rows, one padded row at a time. Row arguments are
// consecutive rows of one plane: `X[k]` is row y - n + k of a kernel reaching n rows up and
// down. In plane coordinates R lies at (even row, even column), G at the two mixed sites and B
// at (odd row, odd column). Every kernel writes the whole output row: the sites it computes,
// and elsewhere the input row it updates.
#pragma once

#include <cstdint>

namespace develix {

// ---- default interpolation ----
// G at the R and B sites of row y (columns 6 .. W - 7) from G rows y - 3 .. y + 3; scratch
// holds 4 rows of the width. Answers whether it found every output within 0 ..
// kSmallColourLevel (false where it did not look).
constexpr int kSmallColourLevel = 8191;
bool greenAtSitesRow(const int16_t* const g[7], int16_t* out, int width, int y, int16_t* scratch);

struct RatioThresholds {
    int dark, flat;
};
// R and B at the G sites of row y (columns 6 .. W - 7, only when `sites` is set) from the
// nearest two samples on one axis, weighted by the G ratios; then at every R and B site of
// the row (columns 2 .. W - 3) R, G and B become the mean of their left and right neighbours.
// r, b: rows y - 1 .. y + 1 of the split planes; s: the smoothed G rows y - 1 .. y + 1. With
// `limit` not negative every output is then held to 0 .. limit (a unit colour matrix's clamp).
// `scratch` holds 8 W + 1024 int32 values. Answers the rows found to lie within 0 ..
// kSmallColourLevel: bit 0 R, 1 G, 2 B (a row not looked at counts as not found).
int defaultColoursRow(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const s[3], int16_t* outR,
                       int16_t* outG, int16_t* outB, int width, int y, bool sites, RatioThresholds t, int limit,
                       int32_t* scratch);

// ---- interpolation types 1 and 2, cell binning ----
// These kernels take a scratch area of 18 W + 2048 int32 values.
// Green balance of the G samples at (even row, odd column), columns 3 .. W - 3, from G rows
// y - 2 .. y + 2 (a copy of the row where `sites` is clear). depthScale: 4 at depth 10, else 1.
void greenBalanceRow(const int16_t* const g[5], int16_t* out, int width, bool sites, int depthScale, int16_t* scratch);
// G at the R and B sites (columns 2 .. W - 3) by the smaller gradient: x = the site colour's
// rows y - 2 .. y + 2, g = G rows y - 1 .. y + 1.
void greenByGradientRow(const int16_t* const x[5], const int16_t* const g[3], int16_t* out, int width, int y, bool sites,
                        int16_t* scratch);
// R and B at every other site of the row (columns 2 .. W - 3) by colour differences from the
// split R and B rows y - 1 .. y + 1 and the G rows y - 1 .. y + 1. With `limit` not negative
// both outputs are then held to 0 .. limit (a unit colour matrix's clamp).
void colourByDifferenceRow(const int16_t* const r[3], const int16_t* const b[3], const int16_t* const g[3],
                           int16_t* outR, int16_t* outB, int width, int y, bool sites, int limit, int16_t* scratch);
// G at the R and B sites by four directional estimates (type 2): g = G rows y - 2 .. y + 2,
// x = the site colour's rows y - 2 .. y + 2.
void greenDirectionalRow(const int16_t* const g[5], const int16_t* const x[5], int16_t* out, int width, int y, bool sites,
                         int16_t* scratch);
// Type 2 first pass: the missing colour at the R and B sites (B at R sites, R at B sites) from
// the diagonal neighbours. g = G rows y - 1 .. y + 1, own = the site colour's rows y - 2 .. y + 2,
// other = the missing colour's rows y - 1 .. y + 1; out = row y of the missing colour.
void diagonalPassRow(const int16_t* const g[3], const int16_t* const own[5], const int16_t* const other[3],
                     int16_t* out, int width, int y, bool sites, int16_t* scratch);
// Type 2 second pass: R and B at the G sites from the orthogonal neighbours. r, b: rows
// y - 2 .. y + 2 after the first pass; g: G rows y - 2 .. y + 2. `limit` as for
// colourByDifferenceRow.
void orthogonalPassRow(const int16_t* const r[5], const int16_t* const b[5], const int16_t* const g[5], int16_t* outR,
                       int16_t* outB, int width, int y, bool sites, int limit, int16_t* scratch);
// n levels of `in` held to 0 .. limit (limit not negative) into `out`, which may be `in`.
void holdRow(const int16_t* in, int16_t* out, int n, int limit);

// ---- binning ----
// 2 x 2 binning of rows a and b into `half` samples: sum of four - 384.
void binRow(const int16_t* a, const int16_t* b, int16_t* out, int half);
// The cell binning of one row of cells: rows r (even row), g0, g1 (the cell's two rows of G)
// and bRow (odd row) into `half` compact R, G and B samples.
void binCellsRow(const int16_t* r, const int16_t* g0, const int16_t* g1, const int16_t* bRow, int16_t* outR,
                 int16_t* outG, int16_t* outB, int half);

// ---- four-colour mosaic ----
// The ratio rule along one sampled row: a holds its samples at even columns, b at odd columns;
// each takes the other's missing samples (columns 4 .. W - 6 and 5 .. W - 5).
void fourColourRatioRow(int16_t* a, int16_t* b, int width, int thrF, int thrK);
// The luminance of a sampled row: column pair means of a (even columns) and b (odd columns),
// columns 0 .. W - 2.
void fourColourLumRow(const int16_t* a, const int16_t* b, int16_t* out, int width);

}  // namespace develix
