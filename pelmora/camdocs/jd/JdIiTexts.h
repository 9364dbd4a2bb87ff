#pragma once
// Readers of the image-intensifier texts of a JD camera: the multiple-exposure setting
// ("frequency interval") and the custom gate item of the gate list ("500us", "1.25us", "2ms").

#include <cstdint>
#include <string_view>

namespace pelmora::jdii {

// "f i": two whole decimal numbers, each fitting 32 bits, separated by one blank. False, with
// the outputs untouched, for anything else.
bool SplitMultiExposure(std::string_view text, int32_t& frequency, int32_t& interval);

// A gate time with a two-letter unit at the end: "us" counts the number in microseconds, "ms"
// in milliseconds, any other unit in nanoseconds. The number may carry decimals; the result is
// rounded to whole nanoseconds. False when no number leads the text or the time does not fit
// 32 bits.
bool GateItemNanoseconds(std::string_view text, int64_t& nanoseconds);

}  // namespace pelmora::jdii
