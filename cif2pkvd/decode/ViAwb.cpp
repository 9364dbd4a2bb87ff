#include "cif2pkvd/decode/ViAwb.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cif2pkvd {

namespace {
uint8_t at(const std::vector<uint8_t>& b, size_t i) { return i < b.size() ? b[i] : 0; }
uint16_t host16(const std::vector<uint8_t>& b, size_t i) {
  uint16_t v = 0;
  if (i + 2 <= b.size()) std::memcpy(&v, b.data() + i, 2);
  return v;
}
}  // namespace

void ViAwb::Configure(const std::vector<uint8_t>& rec, const std::vector<uint8_t>& image) {
  m_s1 = 8 + (at(rec, 953) & 15);
  m_s2 = 8 + (at(rec, 954) & 15);
  m_lumLow = at(rec, 955) & 15;
  m_lumHigh = ((at(rec, 956) & 15) << 4) | static_cast<int8_t>(at(rec, 955));
  m_m1 = (at(rec, 957) & 63) - 32;
  m_m2 = (at(rec, 958) & 63) - 32;
  const uint16_t rate = host16(image, 6), mode = host16(image, 4);
  struct Window {
    int c0, c1, r0, r1;
    double area;
  };
  static constexpr Window kLarge{58, 514, 22, 194, 7.8432}, kMiddle{40, 360, 14, 126, 3.584},
      kSmall{26, 226, 9, 84, 1.5};
  Window w = kSmall;
  if (rate == 1000) w = mode == 2 ? kMiddle : kSmall;
  else if (rate == 2000) w = kSmall;
  else w = mode == 1 ? kLarge : mode == 2 ? kMiddle : kSmall;
  m_colLo = w.c0;
  m_colHi = w.c1;
  m_rowLo = w.r0;
  m_rowHi = w.r1;
  m_area = w.area;
}

void ViAwb::BeginFrame() {
  m_balance = {0, 0};
  m_run = {0, 0};
  m_runDir = {0, 0};
}

void ViAwb::Sample(int e1, int e2, int luminance, int pair, int row) {
  if (pair % 2 != 0 || row % 4 != 0 || row < m_rowLo || row > m_rowHi || pair < m_colLo / 2 ||
      pair > m_colHi / 2 || luminance < m_lumLow || luminance > m_lumHigh)
    return;
  e1 = std::clamp(e1, -128, 127);
  e2 = std::clamp(e2, -128, 127);
  const int f = ((-e2 * m_s2) >> 4) + m_m1;
  const int g = ((e2 * m_s1) >> 4) + m_m2;
  auto vote = [&](int colour, int dir) {
    if (m_runDir[colour] == dir) ++m_run[colour];
    else {
      m_runDir[colour] = dir;
      m_run[colour] = 1;
    }
    if (m_run[colour] >= 3) m_balance[colour] += dir;
  };
  if (e1 >= f + m_z1 && e1 <= f + m_z3) {
    if (e1 > g && e1 <= g + m_z4) vote(0, 1);
    else if (e1 >= g + m_z2 && e1 <= g) vote(0, -1);
  }
  if (e1 >= g + m_z2 && e1 <= g + m_z4) {
    if (e1 > f && e1 <= f + m_z3) vote(1, 1);
    else if (e1 >= f + m_z1 && e1 <= f) vote(1, -1);
  }
}

void ViAwb::adapt(int colour, double) {
  // Zone limits and centre of the colour: red moves z4/z2 and m2, blue z3/z1 and m1.
  int& grow = colour == 0 ? m_z4 : m_z3;
  int& low = colour == 0 ? m_z2 : m_z1;
  int& centre = colour == 0 ? m_m2 : m_m1;
  const double excess = m_level[colour] - 512;
  if (excess > 0) {
    if (excess > 10) {
      if (grow < 63) grow = std::min(63, grow + 2);
      else low = std::min(-1, low + 2);
    }
    if (excess > 1) {
      const int move = excess > 20 && m_lastMove[colour] < 0 ? 2 : 1;
      centre = std::max(-32, centre - move);
      m_lastMove[colour] = -1;
    }
  } else if (excess < 0) {
    if (-excess > 10) {
      if (low > -64) low = std::max(-64, low - 2);
      else grow = std::max(1, grow - 2);
    }
    if (-excess > 1) {
      const int move = -excess > 20 && m_lastMove[colour] > 0 ? 2 : 1;
      centre = std::min(31, centre + move);
      m_lastMove[colour] = 1;
    }
  }
}

void ViAwb::EndFrame() {
  static constexpr double kThresholds[] = {2000, 1500, 1000, 800, 500, 300, 200, 150, 50, 10};
  static constexpr double kRedSteps[] = {50, 30, 15, 10, 8, 5, 2, 1, 0.5, 0.5};
  static constexpr double kBlueSteps[] = {50, 30, 15, 12, 8, 5, 3, 2, 1, 0.5};
  std::array<double, 2> step{0, 0};
  for (int colour = 0; colour < 2; ++colour) {
    const double n = std::abs(m_balance[colour]) / m_area;
    if (n > 50) {
      const double* steps = colour == 0 ? kRedSteps : kBlueSteps;
      double s = 0;
      for (int k = 0; k < 10; ++k)
        if (n > kThresholds[k]) {
          s = steps[k];
          break;
        }
      step[colour] = m_balance[colour] < 0 ? s : -s;
      m_level[colour] += step[colour];
      adapt(colour, step[colour]);
    } else {
      m_level[colour] = 512;
      m_lastMove[colour] = 0;
    }
  }
  m_gain[0] += static_cast<int>(std::trunc(6 * step[0] + 3 * step[1]));
  m_gain[2] -= static_cast<int>(std::trunc(8 * step[0] - 2 * step[1]));
}

}  // namespace cif2pkvd
