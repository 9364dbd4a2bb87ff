#include "zelov56/LIVE/ToneCurve.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zelov56 {

namespace {

// x + 0.5 truncated toward zero.
int32_t Round(double x) { return static_cast<int32_t>(x + 0.5); }

}  // namespace

void MakeToneCurve(int32_t* table, double g, int32_t c, int32_t n, int32_t a, int32_t b) {
  if (!table || n < 0) return;
  int32_t at = 0;
  auto put = [&](int32_t value) {
    if (at <= n) table[at] = value;
    ++at;
  };
  if (!(g > 0.0)) g = 0.0;  // a negative gamma (or none at all) is the straight line
  if (g == 0.0) {
    table[0] = 0;
    for (int32_t i = 1; i <= n; ++i) table[i] = Round(static_cast<double>(i) * b / n);
    return;
  }
  if (g > 1.0) g = 1.0;
  const int32_t e = (b + 1) / 2;
  const int32_t f = (10 * b + 6) / 11;
  c = std::clamp(c, 0, std::max(0, n + 1 - e));
  int32_t i0;
  double s, h, m;
  if (g > 0.99999 && g < 1.00001) {
    i0 = e;
    s = static_cast<double>(f - a) / e;
    h = 1;
    m = 1;
  } else {
    const double t = std::pow(a / (f * (1 - g)), 1 / g);
    const double start = std::trunc(t * e) + 1;
    i0 = std::isfinite(start) ? static_cast<int32_t>(std::clamp(start, 0.0, static_cast<double>(e))) : e;
    s = (f * std::pow(t, g) - a) / (t * e);
    if (!std::isfinite(s)) s = 0;
    h = f;
    m = e;
  }
  for (int32_t i = 0; i < c; ++i) put(a);
  for (int32_t j = 0; j < i0; ++j) put(a + Round(j * s));
  for (int32_t k = i0; k < e; ++k) put(Round(h * std::pow(k / m, g)));
  const int32_t T = n + 1 - e - c;
  for (int32_t j = 0; j < T; ++j) put(std::min(b, Round(f + static_cast<double>(j) * (b - f) / T)));
}

int LiveGammaIndex(const std::string& setting) {
  std::string upper = setting;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (upper == "NONE") return 0;
  if (upper == "OFF") return 1;
  if (upper == "LOW") return 2;
  return 3;
}

double LiveGammaOfIndex(int index) {
  switch (index) {
    case 0: return 0.0;
    case 1: return 1.0;
    case 2: return 0.65;
    case 3: return 0.45;
    default: return 0.7;
  }
}

int32_t LiveBlackLevel(uint32_t setting) {
  const int16_t value = static_cast<int16_t>(setting & 0xFFFF);
  return std::clamp<int32_t>(value, 0, 127);
}

std::array<platform::gdi::RGBQUAD, 256> LiveTonePalette(double gamma, int32_t blackLevel) {
  int32_t table[256] = {};
  MakeToneCurve(table, gamma, blackLevel, 255, 16, 255);
  std::array<platform::gdi::RGBQUAD, 256> palette{};
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<uint8_t>(table[i] & 0xFF);
    palette[i].rgbBlue = palette[i].rgbGreen = palette[i].rgbRed = level;
    palette[i].rgbReserved = 0;
  }
  return palette;
}

}  // namespace zelov56
