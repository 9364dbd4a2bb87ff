#pragma once
// CHistgramWnd: a static area that counts the values of an image plane into a histogram and
// draws the counts of one channel as bars over the range m_min..m_max, in a white frame. The
// owner sets the channel, the range and the border (pixels left out at each image edge),
// builds, and repaints; painting never recounts.

#include <QWidget>

#include <array>
#include <cstdint>
#include <span>

#include "platform/gdi/DeviceContext.h"

namespace jd_pkvd_fc {

class CHistgramWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CHistgramWnd(QWidget* parent = nullptr);

  // Counts every pixel at least m_border pixels inside each image edge, clamped to lo..hi. A lo
  // above hi, or a hi beyond the counters (1023), throws std::range_error before anything is
  // counted. A plane shorter than width x height counts the rows it holds.
  void BuildFromPlane(int width, int height, std::span<const uint16_t> plane, uint16_t lo, uint16_t hi);
  // Counts every value plus the offset (16-bit sum), limited to 1023.
  void BuildWithOffset(int width, int height, std::span<const uint16_t> values, int16_t offset);
  void BuildLimited(int width, int height, std::span<const uint16_t> values);
  // Luminance (50 R + 64 G + 14 B) >> 7 into the main counts and R, G, B into their own, from
  // packed 24-bit pixels in blue, green, red order.
  void BuildFromColour(int width, int height, std::span<const uint8_t> pixels);

  // The frame rectangle: the client area less 2 pixels at each side (taken at each resize).
  void PreSubclassWindow();

  int m_channel = 1;  // 1 main, 2 red, 3 green, 4 blue; any other draws no bars
  int m_pixels = 0;
  std::array<int, 1024> m_counts{};
  std::array<int, 256> m_red{};
  std::array<int, 256> m_green{};
  std::array<int, 256> m_blue{};
  int m_scale = 128;
  uint16_t m_min = 0;
  uint16_t m_max = 0;
  platform::gdi::RECT m_frame{};
  int m_border = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Clears every count and sets m_pixels and m_scale for a plane of width x height.
  void Reset(int width, int height);
};

}  // namespace jd_pkvd_fc
