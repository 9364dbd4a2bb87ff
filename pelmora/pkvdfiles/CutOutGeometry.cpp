#include "pelmora/pkvdfiles/CutOutGeometry.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace pelmora {

int32_t AlignDown4(int32_t v) { return v / 4 * 4; }

int32_t AlignUpMinusOne4(int32_t v) { return v == 0 ? 0 : AlignDown4(v + 1) - 1; }

std::string FormatKiloValue(long value) {
  char text[32];
  if (value < 1000) {
    std::snprintf(text, sizeof text, "%ld", value);
  } else if (const int hundreds = static_cast<int>(value % 1000 / 100); hundreds != 0) {
    std::snprintf(text, sizeof text, "%ld.%dk", value / 1000, hundreds);
  } else {
    std::snprintf(text, sizeof text, "%ldk", value / 1000);
  }
  return text;
}

void CutOutGeometry::SetDeveloped(int32_t dispPixcels) {
  developedWidth = static_cast<int32_t>((static_cast<uint32_t>(dispPixcels) >> 16) & 0xFFFF);
  developedHeight = dispPixcels & 0xFFFF;
}

int CutOutGeometry::GetEffectiveRotation() const {
  int r = rotation;
  if (flipTopBottom != flipLeftRight) {
    if (r == 90)
      r = 270;
    else if (r == 270)
      r = 90;
  }
  return r;
}

int32_t CutOutGeometry::GetDisplayWidth() const {
  const int r = GetEffectiveRotation();
  return r == 90 || r == 270 ? developedHeight : developedWidth;
}

int32_t CutOutGeometry::GetDisplayHeight() const {
  const int r = GetEffectiveRotation();
  return r == 90 || r == 270 ? developedWidth : developedHeight;
}

void CutOutGeometry::CentreCanvasOffset() {
  canvasOffset.x = AlignDown4((cutOutWidth - developedWidth) / 2);
  canvasOffset.y = AlignDown4((cutOutHeight - developedHeight) / 2);
}

CanvasOffset CutOutGeometry::RecenterCutOut(const CanvasOffset&) {
  const int32_t zoom = Zoom();
  const int32_t dw = GetDisplayWidth(), dh = GetDisplayHeight();
  CanvasOffset offset{cutOutWidth / 2 - (dw / 2) * zoom / 100, cutOutHeight / 2 - (dh / 2) * zoom / 100};
  if (cutOutMode == 0) return offset;
  const int32_t zw = dw * zoom / 100, zh = dh * zoom / 100;
  CutOutRect r;
  if (zw >= cutOutWidth && zh >= cutOutHeight) {
    r.left = AlignDown4(dw / 2 - (cutOutWidth / 2) * 100 / zoom);
    r.top = AlignDown4(dh / 2 - (cutOutHeight / 2) * 100 / zoom);
    r.right = cutOutWidth * 100 / zoom + r.left - 1;
    r.bottom = cutOutHeight * 100 / zoom + r.top - 1;
  } else {
    r.left = zw - cutOutWidth > 0 ? (zw - cutOutWidth) / 2 * 100 / zoom : 0;
    r.top = zh - cutOutHeight > 0 ? (zh - cutOutHeight) / 2 * 100 / zoom : 0;
    const int32_t width = zw < cutOutWidth ? zw * 100 / zoom : cutOutWidth * 100 / zoom;
    const int32_t height = zh < cutOutHeight ? zh * 100 / zoom : cutOutHeight * 100 / zoom;
    r.right = r.left + width - 1;
    r.bottom = r.top + height - 1;
  }
  rect = AlignCutOutRect(RotateCutOutRect(GetEffectiveRotation(), r));
  return offset;
}

CanvasOffset CutOutGeometry::ClampCanvasOffset(const CanvasOffset& offset) const {
  const int32_t zoom = Zoom();
  auto axis = [](int32_t b, int32_t z, int32_t a) {
    const int32_t c = b + z;
    if (!((b > 0 && c > a) || (b < 0 && c < a))) return b;
    if (c < 0) return a - z;
    if (b > a) return 0;
    return std::abs(b) <= std::abs(c - a) ? 0 : a - z;
  };
  return {axis(offset.x, GetDisplayWidth() * zoom / 100, cutOutWidth),
          axis(offset.y, GetDisplayHeight() * zoom / 100, cutOutHeight)};
}

CutOutRect CutOutGeometry::CutOutRectFromOffset(int32_t canvasWidth, int32_t canvasHeight, const CanvasOffset& offset,
                                                int32_t zoomPercent) const {
  const int32_t zoom = zoomPercent > 0 ? zoomPercent : 100;
  CutOutRect r{-offset.x * 100 / zoom, -offset.y * 100 / zoom, (canvasWidth - offset.x - 1) * 100 / zoom + 1,
               (canvasHeight - offset.y - 1) * 100 / zoom + 1};
  const int rot = GetEffectiveRotation();
  r = AlignCutOutRect(RotateCutOutRect(rot, MirrorCutOutRect(r, rot, flipTopBottom, flipLeftRight)));
  if (developedWidth < cutOutWidth || r.right < r.left) {
    r.left = 0;
    r.right = developedWidth - 1;
  }
  if (developedHeight < cutOutHeight || r.bottom < r.top) {
    r.top = 0;
    r.bottom = developedHeight - 1;
  }
  return r;
}

CutOutRect CutOutGeometry::MirrorCutOutRect(const CutOutRect& in, int rot, bool topBottom, bool leftRight) const {
  const int32_t zoom = Zoom();
  const bool turned = rot == 90 || rot == 270;
  CutOutRect r = in;
  if (topBottom) {
    const int32_t h = turned ? developedWidth : developedHeight;
    const int32_t ch = cutOutHeight * 100 / zoom;
    const int32_t top = r.top;
    r.bottom = h - top - 1;
    if (h - top >= ch) r.top = h - top - ch;
  }
  if (leftRight) {
    const int32_t w = turned ? developedHeight : developedWidth;
    const int32_t cw = cutOutWidth * 100 / zoom;
    const int32_t left = r.left;
    r.right = w - left - 1;
    if (w - left >= cw) r.left = w - left - cw;
  }
  return r;
}

CutOutRect CutOutGeometry::RotateCutOutRect(int rot, const CutOutRect& r) const {
  const int32_t W = developedWidth, H = developedHeight;
  switch (rot) {
    case 90:
      return {r.top, H - r.right - 1, r.bottom, H - r.left - 1};
    case 180: {
      CutOutRect o;
      o.top = std::max(H - r.bottom - 1, 0);
      o.bottom = std::min(H - r.top - 1, H);
      o.left = W - r.right - 1;
      o.right = W - r.left - 1;
      return o;
    }
    case 270:
      return {W - r.bottom - 1, r.left, W - r.top - 1, r.right};
    default:
      return r;
  }
}

CutOutRect CutOutGeometry::AlignCutOutRect(const CutOutRect& in) const {
  CutOutRect r = in;
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  if (r.right > developedWidth) r.right = developedWidth - 1;
  if (r.bottom > developedHeight) r.bottom = developedHeight - 1;
  r.left = AlignDown4(r.left);
  r.top = AlignDown4(r.top);
  r.right = AlignUpMinusOne4(r.right);
  r.bottom = AlignUpMinusOne4(r.bottom);
  return r;
}

}  // namespace pelmora
