// The stages of a development that the frame development and the white-balance measurement
// share: defect classes, planes, unpacking, plane split, demosaicing and colour matrix.
#pragma once

#include <cstdint>

namespace develix {

struct sdp_handle;

struct Phase {
    int l = 0;
    int o = 0;
};

// Carves the planes (and, with withTone, builds the tone table), unpacks the raw frame, splits
// the mosaic, demosaics and applies the colour matrix. Returns 0 or an error code.
int32_t developPlanes(sdp_handle& h, const uint16_t* raw, bool withTone, Phase& phase);

}  // namespace develix
