// Defect classes and the correction of defective samples.
#pragma once

#include <cstdint>

namespace develix {

struct sdp_handle;

// Builds the correction classes when they are marked for rebuilding; 0 or the memory code.
int32_t buildDefectClasses(sdp_handle& h);

// Correction passes; (l, o) is the mosaic phase of the development.
void correctGreenDefects(sdp_handle& h, int l, int o);
// R and B samples; scaledByGreen uses the interpolated G plane to scale the neighbours.
void correctRedBlueDefects(sdp_handle& h, int l, int o, bool scaledByGreen);
void correctMonoDefects(sdp_handle& h);

}  // namespace develix
