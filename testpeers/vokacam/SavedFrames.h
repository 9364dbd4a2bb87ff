#pragma once
// What a save of the camera's memory holds, computed from the camera's own records: the sample
// of a raw record less its black record, through the correction curve the camera hands out, as
// the controller writes it into a version-4 recorded file of 360 x 412 frames.

#include <cstdint>

#include "testpeers/vokacam/CameraModel.h"

namespace vokacam {

// The saved sample of frame `frame` (our numbering, kFrameNumberOffset below the camera's) at
// output row `row` and column `column`.
uint16_t SavedSample(const CameraModel& model, int frame, int row, int column);

}  // namespace vokacam
