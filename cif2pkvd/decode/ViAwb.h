#pragma once
// The automatic white balance of the vi-family decoders: colour-difference samples of a window
// of each frame vote for more or less red and blue; at the frame's end the gains move by steps
// that grow with the imbalance, and the voting zones adapt.

#include <array>
#include <cstdint>
#include <vector>

namespace cif2pkvd {

class ViAwb {
 public:
  ViAwb() = default;
  // Set-up from the recording and image blocks (host order).
  void Configure(const std::vector<uint8_t>& recording, const std::vector<uint8_t>& image);
  void SetGains(int red, int green, int blue) { m_gain = {red, green, blue}; }
  const std::array<int, 3>& Gains() const { return m_gain; }
  void BeginFrame();
  void Sample(int e1, int e2, int luminance, int pair, int row);
  void EndFrame();
  int Level(int colour) const { return m_level[colour & 1]; }
  int Balance(int colour) const { return m_balance[colour & 1]; }

 private:
  void adapt(int colour, double step);
  std::array<int, 3> m_gain{1304, 524, 820};
  int m_s1 = 8, m_s2 = 8, m_lumLow = 0, m_lumHigh = 255, m_m1 = 0, m_m2 = 0;
  int m_z1 = -32, m_z2 = -40, m_z3 = 32, m_z4 = 46;
  int m_colLo = 26, m_colHi = 226, m_rowLo = 9, m_rowHi = 84;
  double m_area = 1.5;
  // Index 0 red, 1 blue.
  std::array<int, 2> m_balance{0, 0}, m_run{0, 0}, m_runDir{0, 0}, m_lastMove{0, 0};
  std::array<double, 2> m_level{512, 512};
};

}  // namespace cif2pkvd
