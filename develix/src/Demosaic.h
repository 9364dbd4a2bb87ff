// Turning the split mosaic planes into full colour planes.
#pragma once

namespace develix {

struct sdp_handle;

// Primary mosaic: the default interpolation, interpolation types 1 and 2 and the cell binning
// (binning type 2); each corrects the defects on the way. (l, o) is the mosaic phase.
void interpolateDefault(sdp_handle& h, int l, int o);
void interpolateType1(sdp_handle& h, int l, int o);
void interpolateType2(sdp_handle& h, int l, int o);
void binCells(sdp_handle& h, int l, int o);
// 2 x 2 binning of R, G, B and the luminance plane (after an interpolation).
void binColourPlanes(sdp_handle& h);
// Four-colour mosaic.
void interpolateFourColour(sdp_handle& h);
// Monochrome: defect correction and the optional binning of the mono plane.
void developMono(sdp_handle& h);

}  // namespace develix
