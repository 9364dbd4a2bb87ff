#pragma once
// A camera's rotation against the picture on the screen: with exactly one mirror on, a quarter
// turn of the sensor reads the other way round (90 for 270); both or no mirrors leave it.

namespace pelmora {

inline int SwapQuarterTurn(int angle, bool topBottom, bool leftRight) {
  if (topBottom == leftRight) return angle;
  if (angle == 90) return 270;
  if (angle == 270) return 90;
  return angle;
}

}  // namespace pelmora
