#pragma once
// The rules the custom LUT dialogs apply to what the user types, steps or drags: the gamma text
// (hundredths), the two end levels kept apart within 0..max, and a shift of both ends together.

#include <string>

namespace customlut {

// Whether the text is a gamma at all: digits and at most one '.'.
bool IsLutGammaText(const std::string& text);
// The text in hundredths as typed, cut; 0 for a text that is no gamma or an empty one.
int RawLutGamma(const std::string& text);
// The gamma edit's value: RawLutGamma, 1 when that is 0 or less, at most 1000.
int ParseLutGamma(const std::string& text);

// The upper level for a typed or stepped value: lower + 1 when below 0 or not above the lower
// level, maxLevel when above it.
int ClampLutUpper(int value, int lower, int maxLevel);
// The lower level: 0 when below 0, upper - 1 when above maxLevel or not below the upper level.
int ClampLutLower(int value, int upper, int maxLevel);
// A shift of both levels by `delta`, reduced so that upper stays at most maxLevel and lower at
// least 0.
int LimitLutShift(int delta, int upper, int lower, int maxLevel);

}  // namespace customlut
