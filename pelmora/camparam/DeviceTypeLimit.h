#pragma once
// Per camera model, the bytes a recorded file of that camera needs beyond its frames: the
// downloads add it to their sizes and keep it free on the target drive.

#include <cstdint>
#include <string>

namespace pelmora {

// The byte count of a device-type code (without surrounding blanks, compared without regard
// to case); 0 for a code without a value. qvConnection is the camera-table entry's QV
// connection flag (its head variant), which chooses between the two QV-5 values.
int64_t DeviceTypeLimit(const std::string& deviceType, bool qvConnection = false);

}  // namespace pelmora
