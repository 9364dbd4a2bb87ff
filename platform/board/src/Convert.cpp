#include "platform/board/src/Convert.h"

#include <algorithm>

namespace platform::board {

void unpack10(std::span<const uint8_t> packed, std::span<uint16_t> samples) {
  const size_t count = samples.size();
  const size_t whole = packed.size() / 40;
  size_t group = 0;
  for (; group < whole && group * 32 + 32 <= count; ++group) {
    const uint8_t* b = packed.data() + group * 40;
    uint16_t* p = samples.data() + group * 32;
    for (int k = 0; k < 8; ++k) {
      p[k] = static_cast<uint16_t>(b[k] * 4 + (b[8 + k] >> 6));
      p[8 + k] = static_cast<uint16_t>((b[8 + k] & 0x3f) * 16 + (b[16 + k] >> 4));
      p[16 + k] = static_cast<uint16_t>((b[16 + k] & 0x0f) * 64 + (b[24 + k] >> 2));
      p[24 + k] = static_cast<uint16_t>((b[24 + k] & 0x03) * 256 + b[32 + k]);
    }
  }
  // A last, partial group (or a short input): assemble pixel by pixel.
  auto byteAt = [&](size_t i) -> unsigned { return i < packed.size() ? packed[i] : 0u; };
  for (size_t i = group * 32; i < count; ++i) {
    const size_t base = (i / 32) * 40;
    const size_t k = i % 8;
    const size_t part = (i % 32) / 8;
    unsigned v = 0;
    switch (part) {
      case 0: v = byteAt(base + k) * 4 + (byteAt(base + 8 + k) >> 6); break;
      case 1: v = (byteAt(base + 8 + k) & 0x3f) * 16 + (byteAt(base + 16 + k) >> 4); break;
      case 2: v = (byteAt(base + 16 + k) & 0x0f) * 64 + (byteAt(base + 24 + k) >> 2); break;
      default: v = (byteAt(base + 24 + k) & 0x03) * 256 + byteAt(base + 32 + k); break;
    }
    samples[i] = static_cast<uint16_t>(v);
  }
}

namespace {

inline int clampLevel(int v, int top) { return v < 0 ? 0 : (v > top ? top : v); }

// Start of the 2 x 2 cell around `x` whose first column has the parity `phase`, kept inside
// [0, size - 2].
inline int cellStart(int x, int phase, int size) {
  int c = x - ((x - phase) & 1);
  if (c < 0) c += 2;
  if (c > size - 2) c = size - 2 - ((size - 2 - phase) & 1);
  return c < 0 ? 0 : c;
}

}  // namespace

void convertFrame(const ConvertSetup& s, std::span<const uint8_t> packed,
                  std::span<uint16_t> work, std::span<uint8_t> out) {
  const int w = s.width;
  const int h = s.height;
  const size_t n = static_cast<size_t>(w) * h;
  uint16_t* v = work.data();
  unpack10(packed, work.first(n));

  // Fixed-pattern correction, then defective pixels from their same-colour row neighbours.
  if (s.fpnOffset && s.fpnGain) {
    for (size_t i = 0; i < n; ++i) {
      const int corrected = (static_cast<int>(v[i]) - s.fpnOffset[i]) * s.fpnGain[i] / 512;
      v[i] = static_cast<uint16_t>(clampLevel(corrected, 1023));
    }
  }
  const int step = s.colorKind == 3 ? 1 : 2;
  for (uint32_t index : s.defects) {
    if (index >= n) continue;
    const int x = static_cast<int>(index % w);
    const int left = x - step >= 0 ? v[index - step] : -1;
    const int right = x + step < w ? v[index + step] : -1;
    if (left >= 0 && right >= 0) v[index] = static_cast<uint16_t>((left + right) / 2);
    else if (left >= 0) v[index] = static_cast<uint16_t>(left);
    else if (right >= 0) v[index] = static_cast<uint16_t>(right);
  }

  const int top = s.levelTop;
  const uint32_t* lut = s.lut;
  const bool adjust = s.contrast != 128 || s.brightness != 0;
  auto level = [&](int x, int y) { return clampLevel(v[static_cast<size_t>(y) * w + x] + s.black, top); };
  for (int y = 0; y < h; ++y) {
    uint8_t* row = out.data() + static_cast<size_t>(h - 1 - y) * w * 3;
    const int cy = s.colorKind == 3 ? 0 : cellStart(y, s.phaseY, h);
    for (int x = 0; x < w; ++x) {
      int r, g, b;
      if (s.colorKind == 3) {
        r = g = b = level(x, y);
      } else {
        const int cx = cellStart(x, s.phaseX, w);
        r = level(cx, cy);
        b = level(cx + 1, cy + 1);
        g = (level(cx + 1, cy) + level(cx, cy + 1)) / 2;
      }
      if (s.matrixOn) {
        const int r2 = (s.matrix[0] * r + s.matrix[1] * g + s.matrix[2] * b) / 128;
        const int g2 = (s.matrix[3] * r + s.matrix[4] * g + s.matrix[5] * b) / 128;
        const int b2 = (s.matrix[6] * r + s.matrix[7] * g + s.matrix[8] * b) / 128;
        r = r2;
        g = g2;
        b = b2;
      }
      r = clampLevel(r * s.gains[0] / 128, 1023);
      g = clampLevel(g * s.gains[1] / 128, 1023);
      b = clampLevel(b * s.gains[2] / 128, 1023);
      int ob = static_cast<int>(lut[b] & 0xff);
      int og = static_cast<int>((lut[g] >> 8) & 0xff);
      int orr = static_cast<int>((lut[r] >> 16) & 0xff);
      if (adjust) {
        ob = clampLevel(ob * s.contrast / 128 + s.brightness, 255);
        og = clampLevel(og * s.contrast / 128 + s.brightness, 255);
        orr = clampLevel(orr * s.contrast / 128 + s.brightness, 255);
      }
      row[3 * x] = static_cast<uint8_t>(ob);
      row[3 * x + 1] = static_cast<uint8_t>(og);
      row[3 * x + 2] = static_cast<uint8_t>(orr);
    }
  }
}

}  // namespace platform::board
