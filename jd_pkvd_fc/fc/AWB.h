#pragma once
// Automatic white balance: after each sampled frame, votes on whether near-grey pixels lean red
// or blue (difference axis) and magenta or green (sum axis), then moves the red and blue gains
// (1/128 units) by a step that grows with how clear the verdict was.

#include <cstdint>
#include <span>

namespace jd_pkvd_fc {

class AWB {
 public:
  AWB(int16_t r, int16_t g, int16_t b) : gainR(r), gainG(g), gainB(b) {}
  virtual ~AWB() = default;

  void SetGains(int16_t r, int16_t g, int16_t b);
  // 8 + the low four bits of each argument.
  void SetShift(int flagsA, int flagsB);
  void SetLevelWindow(int16_t low, int16_t high);
  void SetCentres(int16_t sum, int16_t diff);
  void SetLimits(int16_t sumLowLimit, int16_t diffLowLimit, int16_t sumHighLimit,
                 int16_t diffHighLimit);
  void SetArea(int16_t left, int16_t right, int16_t top, int16_t bottom);
  void Reset();
  // Counts the votes of the frame in `planes` (luminance, red difference, blue difference; each
  // width × height). Nothing is counted when the planes hold less than that.
  void Accumulate();
  void Step();

  // The names the camera control uses for the same operations.
  void SetChannelShifts(int a, int b) { SetShift(a, b); }
  void SetLumaWindow(int16_t low, int16_t high) { SetLevelWindow(low, high); }
  void SetWindowOffsets(int16_t sl, int16_t dl, int16_t sh, int16_t dh) { SetLimits(sl, dl, sh, dh); }
  void Sample() { Accumulate(); }

  int32_t width = 0;
  int32_t height = 0;
  std::span<const int16_t> planes;
  int16_t areaLeft = 0, areaRight = 0, areaTop = 0, areaBottom = 0;
  float norm = 0.0f;
  int32_t shiftA = 16, shiftB = 16;
  int16_t levelLow = 8, levelHigh = 248;
  int16_t centreSum = 0, centreDiff = 0;
  int16_t sumLow = -32, diffLow = -40, sumHigh = 32, diffHigh = 46;
  int32_t votesRB = 0;
  int32_t votesMG = 0;
  int32_t runDiffUp = 0, runDiffDown = 0, runSumUp = 0, runSumDown = 0;
  float stepRB = 0.0f, stepMG = 0.0f;
  float levelRB = 512.0f, levelMG = 512.0f;
  int16_t activeRB = 1, activeMG = 1;
  float sizeRB = 1.0f, sizeMG = 1.0f;
  int16_t gainR, gainG, gainB;
  int32_t holdMG = 0, holdRB = 0;
};

}  // namespace jd_pkvd_fc
