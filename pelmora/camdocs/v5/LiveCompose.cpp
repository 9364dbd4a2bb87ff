#include "pelmora/camdocs/v5/LiveCompose.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "common/camctl/LiveData.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {

namespace gdi = platform::gdi;

LiveExposureHooks& CurrentLiveExposureHooks() {
  static LiveExposureHooks hooks;
  return hooks;
}

std::function<LiveComposeOptions()>& LiveComposeOptionsHook() {
  static std::function<LiveComposeOptions()> hook;
  return hook;
}

namespace {

// Destination tiles keep the source reads of a turned picture within a few cache lines.
constexpr int kComposeTile = 64;
// Superimposed text: left margin, first baseline row and line pitch in pixels.
constexpr int kSpiTextLeft = 4;
constexpr int kSpiTextTop = 2;
constexpr int kSpiTextPitch = 16;
constexpr int kSpiLampCell = 16;
// The live time's box along the top: from 215 to 15 pixels left of the picture's right edge,
// 24 pixels high, the time centred in it in 17-pixel Arial.
constexpr int kSpiTimeBoxFromRight = 215;
constexpr int kSpiTimeBoxToRight = 15;
constexpr int kSpiTimeBoxHeight = 24;
constexpr int kSpiTimeFontHeight = 17;

int NormalisedAngle(int angle) {
  int a = angle % 360;
  if (a < 0) a += 360;
  return a == 90 || a == 180 || a == 270 ? a : 0;
}

// Copies one tile of destination pixels. `start` is the source pixel of the tile's first
// column in row `y0`; each destination column advances the source by `colStep` bytes, each
// destination row by `rowStep` bytes.
// The pixel's blue, green and red in the low three bytes (byte order of memory kept).
template <int SrcBpp>
uint32_t LoadPixel(const uint8_t* s) {
  if constexpr (SrcBpp == 4) {
    uint32_t v;
    std::memcpy(&v, s, 4);
    return v;
  } else {
    uint16_t low;
    std::memcpy(&low, s, 2);
    if constexpr (std::endian::native == std::endian::little)
      return static_cast<uint32_t>(low) | (static_cast<uint32_t>(s[2]) << 16);
    else
      return (static_cast<uint32_t>(low) << 16) | (static_cast<uint32_t>(s[2]) << 8);
  }
}

template <int SrcBpp>
void CopyTile(const uint8_t* start, ptrdiff_t colStep, ptrdiff_t rowStep, uint8_t* dst,
              size_t dstStride, int cols, int rows) {
  for (int r = 0; r < rows; ++r) {
    const uint8_t* s = start + rowStep * r;
    uint8_t* d = dst + dstStride * static_cast<size_t>(r);
    // Four bytes written per pixel, the fourth overwritten by the next one; the row's last
    // pixel of the tile gets exactly three, so no neighbour already written is touched.
    for (int c = 0; c + 1 < cols; ++c) {
      const uint32_t v = LoadPixel<SrcBpp>(s);
      std::memcpy(d, &v, 4);
      d += 3;
      s += colStep;
    }
    const uint32_t v = LoadPixel<SrcBpp>(s);
    std::memcpy(d, &v, 3);
  }
}

// A source picture as rows of 3 or 4 bytes per pixel (blue, green, red first).
struct SourceView {
  const uint8_t* top = nullptr;  // the top row
  ptrdiff_t rowStep = 0;         // signed distance from one row to the one below it
  int32_t width = 0;
  int32_t height = 0;
  int bpp = 3;
};

template <int SrcBpp>
void TransformPixels(const SourceView& src, gdi::Dib& dst, int angle, bool flipV, bool flipH) {
  const int32_t w = src.width;
  const int32_t h = src.height;
  // In the flipped picture F: F coordinates of destination (0, 0), their change per destination
  // column (cx, cy) and per destination row (rx, ry).
  int32_t x0 = 0, y0 = 0, cx = 0, cy = 0, rx = 0, ry = 0;
  switch (angle) {
    case 90: x0 = 0; y0 = h - 1; cx = 0; cy = -1; rx = 1; ry = 0; break;
    case 180: x0 = w - 1; y0 = h - 1; cx = -1; cy = 0; rx = 0; ry = -1; break;
    case 270: x0 = w - 1; y0 = 0; cx = 0; cy = 1; rx = -1; ry = 0; break;
    default: x0 = 0; y0 = 0; cx = 1; cy = 0; rx = 0; ry = 1; break;
  }
  // The flips turn F coordinates into source coordinates.
  if (flipH) { x0 = w - 1 - x0; cx = -cx; rx = -rx; }
  if (flipV) { y0 = h - 1 - y0; cy = -cy; ry = -ry; }
  const uint8_t* origin = src.top + src.rowStep * y0 + static_cast<ptrdiff_t>(x0) * SrcBpp;
  const ptrdiff_t colStep = static_cast<ptrdiff_t>(cx) * SrcBpp + cy * src.rowStep;
  const ptrdiff_t rowStep = static_cast<ptrdiff_t>(rx) * SrcBpp + ry * src.rowStep;
  const int32_t dw = dst.width();
  const int32_t dh = dst.height();
  const size_t dstStride = dst.stride();
  if (SrcBpp == 3 && colStep == 3) {
    // Rows stay rows and keep their direction: whole-row copies.
    for (int32_t y = 0; y < dh; ++y)
      std::memcpy(dst.scanLine(y), origin + rowStep * y, static_cast<size_t>(dw) * 3);
    return;
  }
  if (colStep == SrcBpp || colStep == -SrcBpp) {
    // Rows stay rows: one pass per row.
    for (int32_t y = 0; y < dh; ++y)
      CopyTile<SrcBpp>(origin + rowStep * y, colStep, rowStep, dst.scanLine(y), dstStride, dw, 1);
    return;
  }
  for (int32_t ty = 0; ty < dh; ty += kComposeTile) {
    const int rows = std::min<int32_t>(kComposeTile, dh - ty);
    for (int32_t tx = 0; tx < dw; tx += kComposeTile) {
      const int cols = std::min<int32_t>(kComposeTile, dw - tx);
      CopyTile<SrcBpp>(origin + rowStep * ty + colStep * tx, colStep, rowStep,
                       dst.scanLine(ty) + static_cast<size_t>(tx) * 3, dstStride, cols, rows);
    }
  }
}

gdi::BitmapPtr TransformView(const SourceView& src, int angle, bool flipVertical,
                             bool flipHorizontal) {
  if (src.top == nullptr || src.width < 1 || src.height < 1) return nullptr;
  const int a = NormalisedAngle(angle);
  const bool turned = a == 90 || a == 270;
  const int32_t dw = turned ? src.height : src.width;
  const int32_t dh = turned ? src.width : src.height;
  gdi::Dib dst;
  try {
    dst = gdi::Dib(dw, -dh, 24);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (src.bpp == 4) TransformPixels<4>(src, dst, a, flipVertical, flipHorizontal);
  else TransformPixels<3>(src, dst, a, flipVertical, flipHorizontal);
  return std::make_unique<gdi::Bitmap>(std::move(dst));
}

SourceView ViewOfDib(const gdi::Dib& dib) {
  SourceView v;
  v.top = dib.scanLine(0);
  v.rowStep = dib.isBottomUp() ? -static_cast<ptrdiff_t>(dib.stride())
                               : static_cast<ptrdiff_t>(dib.stride());
  v.width = dib.width();
  v.height = dib.height();
  v.bpp = dib.bitCount() / 8;
  return v;
}

// A readable source picture: 24 or 32 bits as they are, any other depth converted once.
const gdi::Dib* ReadableSource(const gdi::Bitmap& source, std::optional<gdi::Dib>& converted) {
  const gdi::Dib& dib = source.dib();
  if (dib.empty() || dib.width() < 1 || dib.height() < 1) return nullptr;
  if (dib.bitCount() == 24 || dib.bitCount() == 32) return &dib;
  try {
    converted.emplace(dib.convertTo(24));
  } catch (const std::exception&) {
    return nullptr;
  }
  return &*converted;
}

}  // namespace

gdi::BitmapPtr TransformLiveBitmap(const gdi::Bitmap& source, int angle, bool flipVertical,
                                   bool flipHorizontal) {
  std::optional<gdi::Dib> converted;
  const gdi::Dib* src = ReadableSource(source, converted);
  if (src == nullptr) return nullptr;
  return TransformView(ViewOfDib(*src), angle, flipVertical, flipHorizontal);
}

void LiveSpiItems::SetColors() {
  lampColour = gdi::RGB(255, 255, 0);
  lampFrameColour = gdi::RGB(0, 0, 0);
  for (LiveSpiItem& item : extra) item.colour = kExtraColour;
}

void LiveSpiItems::Draw(gdi::Bitmap& target) const {
  gdi::Dib& dib = target.dib();
  if (dib.bitCount() != 24 || dib.isBottomUp()) return;
  bool any = liveTime.visible || eventMarkDisplay;
  for (const LiveSpiItem& item : extra) any = any || item.visible;
  if (!any) return;
  QImage picture(dib.bits(), dib.width(), dib.height(), static_cast<qsizetype>(dib.stride()),
                 QImage::Format_BGR888);
  gdi::DC dc(picture);
  dc.SetBkMode(gdi::TRANSPARENT);
  if (liveTime.visible) {
    // Placed by the picture's width as the camera sent it (before any turn of the display).
    const int right = imageWidth > 0 ? imageWidth : dib.width();
    gdi::RECT box{right - kSpiTimeBoxFromRight, 0, right - kSpiTimeBoxToRight, kSpiTimeBoxHeight};
    dc.FillRect(box, gdi::CreateSolidBrush(gdi::RGB(0, 0, 0)));
    const gdi::Font font = gdi::CreateFont(kSpiTimeFontHeight, 0, 0, 0, gdi::FW_NORMAL, false, false,
                                           false, gdi::DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    const gdi::Font* previous = dc.SelectObject(&font);
    dc.SetTextColor(liveTime.colour);
    dc.DrawText(liveTime.text, box, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    if (previous != nullptr) dc.SelectObject(previous);
  }
  int line = 0;
  for (const LiveSpiItem& item : extra) {
    if (!item.visible || item.text.empty()) continue;
    dc.SetTextColor(item.colour);
    dc.TextOut(kSpiTextLeft, kSpiTextTop + kSpiTextPitch * line, item.text);
    ++line;
  }
  if (eventMarkDisplay && dib.width() >= kSpiLampCell && dib.height() >= kSpiLampCell) {
    const gdi::RECT box{dib.width() - kSpiLampCell, 0, dib.width(), kSpiLampCell};
    dc.FillRect(box, gdi::CreateSolidBrush(lampFrameColour));
    if (eventText == "1") {
      const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, lampFrameColour);
      const gdi::Brush brush = gdi::CreateSolidBrush(lampColour);
      const gdi::Pen* oldPen = dc.SelectObject(&pen);
      const gdi::Brush* oldBrush = dc.SelectObject(&brush);
      dc.Ellipse(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
      dc.SelectObject(oldBrush);
      dc.SelectObject(oldPen);
    }
  }
  dc.Flush();
}

std::string LiveEventText(const CLiveData& live, bool eventHit) {
  const std::string mode = live.GetField(13);
  if (live.GetField(14) != "1" || (mode != "PLAY" && mode != "LOOP" && mode != "READY"))
    return "0";
  if (live.GetField(20) == "1" || eventHit) return "1";
  const std::string frame = live.GetField(2);
  char* end = nullptr;
  const long number = std::strtol(frame.c_str(), &end, 10);
  return end != frame.c_str() && number == 0 ? "1" : "0";
}

namespace {

gdi::BitmapPtr FinishComposition(gdi::BitmapPtr out, int32_t sourceWidth, int32_t sourceHeight,
                                 const CLiveData& live, const LiveComposeParams& params,
                                 const LiveComposeOptions& options, LiveSpiItems& items);

}  // namespace

gdi::BitmapPtr ComposeLiveBitmap(const gdi::Bitmap* source, const CLiveData& live,
                                 const LiveComposeParams& params, const LiveComposeOptions& options,
                                 LiveSpiItems& items) {
  if (source == nullptr || !gdi::Bitmap::isBitmap(source)) return nullptr;
  std::optional<gdi::Dib> converted;
  const gdi::Dib* src = ReadableSource(*source, converted);
  if (src == nullptr) return nullptr;
  gdi::BitmapPtr out =
      TransformView(ViewOfDib(*src), params.angle, params.flipVertical, params.flipHorizontal);
  return FinishComposition(std::move(out), src->width(), src->height(), live, params, options,
                           items);
}

gdi::BitmapPtr ComposeLiveBitmap(const QImage& source, const CLiveData& live,
                                 const LiveComposeParams& params, const LiveComposeOptions& options,
                                 LiveSpiItems& items) {
  if (source.isNull()) return nullptr;
  QImage converted;
  const QImage* picture = &source;
  const QImage::Format format = source.format();
  const bool fourBytes = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
  if (!fourBytes && format != QImage::Format_BGR888) {
    converted = source.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull()) return nullptr;
    picture = &converted;
  }
  SourceView view;
  view.top = picture->constBits();
  view.rowStep = static_cast<ptrdiff_t>(picture->bytesPerLine());
  view.width = picture->width();
  view.height = picture->height();
  view.bpp = picture->format() == QImage::Format_BGR888 ? 3 : 4;
  if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
    // 32-bit pixels hold blue last in memory there: take the 24-bit form instead.
    if (view.bpp == 4) {
      converted = picture->convertToFormat(QImage::Format_BGR888);
      if (converted.isNull()) return nullptr;
      view.top = converted.constBits();
      view.rowStep = static_cast<ptrdiff_t>(converted.bytesPerLine());
      view.bpp = 3;
    }
  }
  gdi::BitmapPtr out =
      TransformView(view, params.angle, params.flipVertical, params.flipHorizontal);
  return FinishComposition(std::move(out), view.width, view.height, live, params, options, items);
}

namespace {

gdi::BitmapPtr FinishComposition(gdi::BitmapPtr out, int32_t sourceWidth, int32_t sourceHeight,
                                 const CLiveData& live, const LiveComposeParams& params,
                                 const LiveComposeOptions& options, LiveSpiItems& items) {
  if (!out) return nullptr;
  gdi::Dib& dib = out->dib();
  const LiveExposureHooks& hooks = CurrentLiveExposureHooks();
  if (params.falseColour) {
    if (hooks.exposureColour) hooks.exposureColour(dib.bits(), dib.width(), dib.height(), dib.stride());
  } else if (params.overExposure) {
    if (hooks.overExposure) hooks.overExposure(dib.bits(), dib.width(), dib.height(), dib.stride());
  }
  if (params.composite != nullptr && gdi::Bitmap::isBitmap(params.composite))
    CDevCtlDoc::DrawComposite(*out, *params.composite, params.compositeFit);

  items.imageWidth = sourceWidth;
  items.imageHeight = sourceHeight;
  const std::string mode = live.GetField(13);
  if (mode != "WAIT") {
    items.liveTime.text = live.GetField(3);
    items.liveTime.visible = options.liveTimeDisplay;
    items.liveTime.colour = mode == "ARM" || mode == "REC" || mode == "VIEW"
                                ? LiveSpiItems::kLiveTimeActive
                                : LiveSpiItems::kLiveTimeIdle;
  }
  const bool debug = options.irigLockEvent2 && options.spiEventDebug != 0;
  // Fields 15 to 19: 15 and 19 with IRIG_LOCK_EVENT2, 16 to 18 only with the debug switch too.
  for (int i = 0; i < LiveSpiItems::kExtraCount; ++i) {
    items.extra[i].text = live.GetField(15 + i);
    items.extra[i].visible = (i == 0 || i == 4) ? options.irigLockEvent2 : debug;
  }
  items.debugValue = options.spiEventDebug;
  items.eventMarkDisplay = options.eventMarkDisplay;
  items.eventText = LiveEventText(live, params.eventHit);
  items.SetColors();
  items.Draw(*out);
  return out;
}

}  // namespace

}  // namespace pelmora
