#include "jd_pkvd_fc/fc/AWB.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace jd_pkvd_fc {

void AWB::SetGains(int16_t r, int16_t g, int16_t b) {
  gainR = r;
  gainG = g;
  gainB = b;
}

void AWB::SetShift(int flagsA, int flagsB) {
  shiftA = 8 + (flagsA & 0xF);
  shiftB = 8 + (flagsB & 0xF);
}

void AWB::SetLevelWindow(int16_t low, int16_t high) {
  levelLow = low;
  levelHigh = high;
}

void AWB::SetCentres(int16_t sum, int16_t diff) {
  centreSum = sum;
  centreDiff = diff;
}

void AWB::SetLimits(int16_t sl, int16_t dl, int16_t sh, int16_t dh) {
  sumLow = sl;
  diffLow = dl;
  sumHigh = sh;
  diffHigh = dh;
}

void AWB::SetArea(int16_t left, int16_t right, int16_t top, int16_t bottom) {
  areaLeft = left;
  areaRight = right;
  areaTop = top;
  areaBottom = bottom;
  const int samples = ((right - left) / 4 * (bottom - top)) / 2;
  norm = static_cast<float>(samples) / 10000.0f;
}

void AWB::Reset() {
  votesRB = votesMG = 0;
  runDiffUp = runDiffDown = runSumUp = runSumDown = 0;
}

void AWB::Accumulate() {
  if (width <= 0 || height <= 0) return;
  const size_t plane = size_t(width) * size_t(height);
  if (planes.size() < 3 * plane) return;
  const int16_t* Y = planes.data();
  const int16_t* R = Y + plane;
  const int16_t* B = R + plane;
  const int yFirst = std::max(0, int{areaTop});
  const int yLast = std::min(height - 1, int{areaBottom});
  const int xFirst = std::max(0, areaLeft >> 1);
  const int xLast = std::min(width - 1, areaRight >> 1);
  for (int y = (yFirst + 3) / 4 * 4; y <= yLast; y += 4) {
    const size_t row = size_t(y) * size_t(width);
    for (int x = (xFirst + 1) / 2 * 2; x <= xLast; x += 2) {
      const int16_t lum = Y[row + x];
      if (lum < levelLow || lum > levelHigh) continue;
      const int cr = std::clamp<int>(R[row + x], -128, 127);
      const int cb = std::clamp<int>(B[row + x], -128, 127);
      const int16_t s = static_cast<int16_t>(cr + cb);
      const int16_t d = static_cast<int16_t>(cr - cb);
      if (s < centreSum + sumLow || s > centreSum + sumHigh) continue;
      if (d < centreDiff + diffLow || d > centreDiff + diffHigh) continue;
      if (s > centreSum) {
        ++runSumUp;
        runSumDown = 0;
      } else if (s < centreSum) {
        ++runSumDown;
        runSumUp = 0;
      }
      if (d > centreDiff) {
        ++runDiffUp;
        runDiffDown = 0;
      } else if (d < centreDiff) {
        ++runDiffDown;
        runDiffUp = 0;
      }
      if (runSumUp >= 3)
        ++votesMG;
      else if (runSumDown >= 3)
        --votesMG;
      if (runDiffUp >= 3)
        ++votesRB;
      else if (runDiffDown >= 3)
        --votesRB;
    }
  }
}

namespace {

constexpr float kThresholds[10] = {16000, 8000, 4000, 2400, 1600, 1200, 800, 400, 200, 0};
constexpr float kStepsRB[10] = {50.0f, 15.0f, 8.0f, 5.0f, 2.0f, 1.0f, 0.8f, 0.5f, 0.3f, 0.1f};
constexpr float kStepsMG[10] = {50.0f, 15.0f, 8.0f, 5.0f, 3.0f, 2.0f, 1.5f, 1.0f, 0.5f, 0.2f};

// One axis: a verdict above 60 (votes per 10000 samples) moves it against the leaning side.
// With a zero normaliser any vote counts as the clearest verdict and no vote as balance.
void Axis(int32_t votes, float norm, const float (&steps)[10], float& size, int16_t& active,
          float& step, float& level) {
  const float e = static_cast<float>(std::abs(votes)) / norm;
  if (e > 60.0f) {
    size = 0.0f;
    for (int i = 0; i < 10; ++i)
      if (kThresholds[i] < e) {
        size = steps[i];
        break;
      }
    active = 1;
    if (votes < 0) {
      step = size;
      level += size;
    } else {
      step = -size;
      level -= size;
    }
  } else {
    active = 0;
    step = 0.0f;
    level = 512.0f;
  }
}

}  // namespace

void AWB::Step() {
  Axis(votesRB, norm, kStepsRB, sizeRB, activeRB, stepRB, levelRB);
  Axis(votesMG, norm, kStepsMG, sizeMG, activeMG, stepMG, levelMG);
  if (activeRB == 0) holdRB = 0;
  if (activeMG == 0) holdMG = 0;
  gainR = static_cast<int16_t>(gainR + static_cast<int>(std::trunc(3.0f * stepMG + 6.0f * stepRB)));
  gainB = static_cast<int16_t>(gainB + static_cast<int>(std::trunc(2.0f * stepMG - 8.0f * stepRB)));
}

}  // namespace jd_pkvd_fc
