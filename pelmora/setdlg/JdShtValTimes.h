#pragma once
// The text of a custom shutter time on a camera's shutter value list (jdShtVal; its count
// conversions live with the record).

#include <cstdint>
#include <string>

#include "pelmora/camparam/ShutterValue.h"

namespace pelmora {

// A custom shutter time in microseconds as the camera takes it: one decimal ("%0.1fus") on a
// nanosecond clock, else the whole microseconds ("%ldus").
std::string FormatCustomShutterTime(const jdShtVal& list, double micros);

}  // namespace pelmora
