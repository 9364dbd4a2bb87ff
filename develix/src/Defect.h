// Defect classes and the correction of defective samples, one padded plane row at a time.
#pragma once

#include <cstdint>

namespace develix {

struct sdp_handle;

// Builds the correction classes when they are marked for rebuilding; 0 or the memory code.
int32_t buildDefectClasses(sdp_handle& h);

// Sorts the defect entries into the rows of the padded planes for a development with mosaic
// phase (l, o); the corrections below then find the entries of a row directly.
void sortDefectsByRow(sdp_handle& h, int l, int o);
bool hasDefects(const sdp_handle& h);

// The correction of row `row` in place. g and m are plane rows row - 1 .. row + 1; x (the
// row's own colour, R on even rows, B on odd ones) and scale (G, or null for no scaling) are
// rows row - 2 .. row + 2.
void correctGreenRow(const sdp_handle& h, int row, int16_t* const g[3]);
void correctRedBlueRow(const sdp_handle& h, int row, int16_t* const x[5], const int16_t* const scale[5]);
void correctMonoRow(const sdp_handle& h, int row, int16_t* const m[3]);

}  // namespace develix
