#include "pelmora/pkvdfiles/FrameCompose.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

bool Is24(const gdi::Dib& d) { return !d.empty() && d.bitCount() == 24; }

}  // namespace

bool StretchDib24(const gdi::Dib& src, gdi::Dib& dst, bool mirrorX, bool mirrorY) {
  if (!Is24(src) || !Is24(dst)) return false;
  const int sw = src.width(), sh = src.height(), dw = dst.width(), dh = dst.height();
  // The source column of every destination column, worked out once.
  std::vector<int> columns(static_cast<size_t>(dw));
  for (int x = 0; x < dw; ++x) {
    const int sx = static_cast<int>((int64_t{x} * sw) / dw);
    columns[static_cast<size_t>(x)] = mirrorX ? sw - 1 - sx : sx;
  }
  const bool straight = sw == dw && !mirrorX;
  for (int y = 0; y < dh; ++y) {
    int sy = static_cast<int>((int64_t{y} * sh) / dh);
    if (mirrorY) sy = sh - 1 - sy;
    const uint8_t* in = src.scanLine(sy);
    uint8_t* out = dst.scanLine(y);
    if (straight) {
      std::memcpy(out, in, static_cast<size_t>(dw) * 3);
      continue;
    }
    for (int x = 0; x < dw; ++x) {
      const uint8_t* p = in + 3 * columns[static_cast<size_t>(x)];
      out[0] = p[0];
      out[1] = p[1];
      out[2] = p[2];
      out += 3;
    }
  }
  return true;
}

bool PlaceOnCanvas24(const gdi::Dib& image, gdi::Dib& canvas, int x, int y, gdi::COLORREF fill) {
  if (!Is24(image) || !Is24(canvas)) return false;
  const int cw = canvas.width(), ch = canvas.height();
  // One row of the fill colour, copied onto every row.
  std::vector<uint8_t> fillRow(static_cast<size_t>(cw) * 3);
  const uint8_t bgr[3] = {gdi::GetBValue(fill), gdi::GetGValue(fill), gdi::GetRValue(fill)};
  for (size_t k = 0; k < fillRow.size(); ++k) fillRow[k] = bgr[k % 3];
  for (int row = 0; row < ch; ++row) std::memcpy(canvas.scanLine(row), fillRow.data(), fillRow.size());
  const int x0 = std::max(x, 0), x1 = std::min(x + image.width(), cw);
  const int y0 = std::max(y, 0), y1 = std::min(y + image.height(), ch);
  if (x0 >= x1) return true;
  for (int row = y0; row < y1; ++row)
    std::memcpy(canvas.scanLine(row) + 3 * x0, image.scanLine(row - y) + 3 * (x0 - x), static_cast<size_t>(x1 - x0) * 3);
  return true;
}

}  // namespace pelmora
