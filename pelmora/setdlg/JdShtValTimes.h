#pragma once
// Times of a camera's shutter value list (jdShtVal: the exposure clock `unit` in Hz, the base
// count `value`, the counts per key `limits` and the key in force `key`): counts turned into
// microseconds or nanoseconds, rounded half up with a 64-bit product, and the text of a custom
// shutter time.

#include <cstdint>
#include <string>

#include "pelmora/camparam/ShutterValue.h"

namespace pelmora {

// The clock of cameras that count exposure in nanoseconds.
inline constexpr int32_t kShutterNanoClock = 1000000000;

// count x 10^6 / frequency and count x 10^9 / frequency, rounded half up; 0 for frequency 0.
int64_t ShutterCountToMicros(int64_t count, int32_t frequency);
int64_t ShutterCountToNanos(int64_t count, int32_t frequency);
// The base count of the list in microseconds and nanoseconds.
int64_t JdShtBaseMicros(const jdShtVal& list);
int64_t JdShtBaseNanos(const jdShtVal& list);
// The count of the key in force; a missing key is added to this list with count 0.
int32_t JdShtCurrentKeyCount(jdShtVal& list);
// A custom shutter time in microseconds as the camera takes it: one decimal ("%0.1fus") on a
// nanosecond clock, else the whole microseconds ("%ldus").
std::string FormatCustomShutterTime(const jdShtVal& list, double micros);

}  // namespace pelmora
