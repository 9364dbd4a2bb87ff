// The live image of a JD camera: the live area the camera sends, the live bitmap that holds the
// last image, and the copy of every delivered image into it (exposure colouring, ring-pixel
// mask, mirroring, the composite picture and the event mark), plus the image rotation.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

// The event mark's diameter by live magnification.
int EventMarkSize(int magnification) {
  if (magnification == 2) return 8;
  if (magnification == 4) return 5;
  return 14;
}

// Copies `source` into `target` (same size and depth, 24 or 32 bits) turned over as the flags
// say: leftRight mirrors each row, topBottom the row order.
void MirrorCopyRows(const gdi::Dib& source, gdi::Dib& target, bool leftRight, bool topBottom) {
  const int w = source.width();
  const int h = source.height();
  const int bytes = source.bitCount() / 8;
  const size_t rowBytes = static_cast<size_t>(w) * bytes;
  for (int y = 0; y < h; ++y) {
    const uint8_t* from = source.scanLine(topBottom ? h - 1 - y : y);
    uint8_t* to = target.scanLine(y);
    if (!leftRight) {
      std::memcpy(to, from, rowBytes);
      continue;
    }
    const uint8_t* last = from + rowBytes - bytes;
    if (bytes == 3) {
      // Inner pixels move as 4-byte words whose extra byte the next pixel overwrites; the two
      // end pixels are copied by their 3 bytes so that nothing outside the rows is touched.
      std::memcpy(to, last, 3);
      to += 3;
      last -= 3;
      for (int x = 1; x < w - 1; ++x, to += 3, last -= 3) std::memcpy(to, last, 4);
      if (w > 1) std::memcpy(to, last, 3);
    } else {
      for (int x = 0; x < w; ++x, to += 4, last -= 4) std::memcpy(to, last, 4);
    }
  }
}

}  // namespace

gdi::HBITMAP CZeloDoc::LiveBitmap() const {
  if (m_pLiveBitmap == nullptr || GetFrameBitmap() != m_pLiveBitmap) return nullptr;
  return m_pLiveBitmap;
}

std::string CZeloDoc::GetLiveAreaText(int mode) {
  const std::string text = GetParamText(kParamLiveSettings);
  if (text.empty()) return text;
  const int m = mode == -1 ? m_nCameraMode : mode;
  if (m == 2 || m == 19 || m == 20) return text;
  const bool played = (m == 3 || m == 4 || m == 8 || m == 18) && !IsMemoryEmpty();
  const int32_t size = GetParamLong(played ? kParamPlayFrameSize : kParamRecFrameSize);
  if (size == 0) return text;
  CLiveSettingParam live(text);
  live.width = static_cast<int32_t>(static_cast<uint32_t>(size) >> 16);
  live.height = static_cast<int32_t>(static_cast<uint32_t>(size) & 0xFFFF);
  return live.Format();
}

int CZeloDoc::CreateLiveBitmap() {
  const CLiveSettingParam live(GetLiveAreaText(-1));
  m_pLiveBitmap = nullptr;
  if (live.width < 1 || live.height < 1 || live.width > kMaxLiveSide || live.height > kMaxLiveSide)
    return 0;
  gdi::BitmapPtr bitmap = gdi::CreateCompatibleBitmap(live.width, live.height);
  if (!bitmap) return 0;
  m_pLiveBitmap = bitmap.get();
  SetFrameBitmap(std::move(bitmap));
  return 1;
}

void CZeloDoc::CheckLiveBitmapSize() {
  const gdi::HBITMAP bitmap = LiveBitmap();
  if (m_bLiveSizeCheck != 1 || bitmap == nullptr) return;
  const std::string text = GetLiveAreaText(-1);
  const CLiveSettingParam live(text);
  const int divisor = live.decimation > 0 ? live.decimation : 1;
  if ((live.width - live.x) / divisor == bitmap->width() &&
      (live.height - live.y) / divisor == bitmap->height()) {
    m_bLiveSizeCheck = 0;
    return;
  }
  SetLiveSettings(text);
}

std::string CZeloDoc::GetLiveDecimationText() {
  if (!IsCameraConnected()) return "---";
  const CLiveSettingParam live(GetParamText(kParamLiveSettings));
  return "1/" + std::to_string(live.decimation);
}

bool CZeloDoc::SetRotationValue(int degrees) {
  if (!IsCameraConnected()) return false;
  const int result = SetParamShort(jdid::kRotation, static_cast<int16_t>(degrees));
  if (result == 1) {
    savedScrollX = 0;
    savedScrollY = 0;
    if (const auto& home = CurrentZeloLiveHosts().scrollViewHome) home(*this);
  }
  return result == 1;
}

void CZeloDoc::DrawLiveImage(gdi::HBITMAP bitmap) {
  if (m_bLiveDrawSuspended != 0 || !gdi::Bitmap::isBitmap(bitmap)) return;
  const int w = bitmap->width();
  const int h = bitmap->height();
  if (w < 1 || h < 1 || bitmap->dib().empty()) return;
  const ZeloLiveHosts& hosts = CurrentZeloLiveHosts();
  if ((exposureDisplay == 1 || exposureDisplay == 2) && hosts.exposureColour &&
      bitmap->bitCount() == 24)
    hosts.exposureColour(*bitmap, exposureDisplay);

  const int rotation = GetRotation();
  int magnification = 0;
  if (rotation == 0 || rotation == 180) magnification = m_liveSetting.width / w;
  else if (rotation == 90 || rotation == 270) magnification = m_liveSetting.width / h;
  else return;
  // A live area narrower than the image would give 0, which scales nothing.
  m_nLiveMagnification = std::max(magnification, 1);

  if (HasRingPixels()) DrawRingPixel(bitmap);

  const bool leftRight = flipLeftRight != 0;
  const bool topBottom = flipTopBottom != 0;
  const int depth = bitmap->bitCount();
  const bool rowCopy = depth == 24 || depth == 32;
  gdi::HBITMAP live = LiveBitmap();
  gdi::BitmapPtr made;
  if (live == nullptr || live->width() != w || live->height() != h ||
      (rowCopy && live->bitCount() != depth) || (!rowCopy && live->bitCount() != 32)) {
    made = rowCopy ? std::make_unique<gdi::Bitmap>(gdi::Dib(w, h, depth))
                   : gdi::CreateCompatibleBitmap(w, h);
    if (!made) return;
    live = made.get();
  }
  if (gdi::BitmapObserver* observer = bitmap->observer()) observer->bitmapRead(bitmap);
  if (rowCopy) {
    if (gdi::BitmapObserver* observer = live->observer()) observer->bitmapRead(live);
    MirrorCopyRows(bitmap->dib(), live->dib(), leftRight, topBottom);
    if (gdi::BitmapObserver* observer = live->observer()) observer->bitmapWritten(live);
  } else {
    gdi::DC source;
    gdi::DC target;
    source.SelectObject(bitmap);
    target.SelectObject(live);
    if (source.GetCurrentBitmap() != bitmap || target.GetCurrentBitmap() != live) return;
    target.SetStretchBltMode(gdi::COLORONCOLOR);
    target.StretchBlt(leftRight ? w - 1 : 0, topBottom ? h - 1 : 0, leftRight ? -w : w,
                      topBottom ? -h : h, &source, 0, 0, w, h, gdi::SRCCOPY);
  }

  const gdi::HBITMAP composite = m_tableEntry.displayOn ? m_tableEntry.GetBitmap() : nullptr;
  const ZeloLiveOptions options = CurrentZeloLiveOptions();
  const bool markShown = options.showEventMark != 0 && m_nCameraMode != 5 && m_nCameraMode != 6 &&
                         m_nCameraMode != 7 && m_bSegmentChanging == 0;
  if ((composite != nullptr && gdi::Bitmap::isBitmap(composite)) || markShown) {
    gdi::DC target;
    target.SelectObject(live);
    if (composite != nullptr && gdi::Bitmap::isBitmap(composite) && composite->width() > 0 &&
        composite->height() > 0) {
      gdi::DC picture;
      picture.SelectObject(composite);
      const int cw = composite->width();
      const int ch = composite->height();
      int dw = w, dh = h;
      if (m_tableEntry.fitByHeight) dw = static_cast<int>(static_cast<int64_t>(cw) * h / ch);
      else dh = static_cast<int>(static_cast<int64_t>(ch) * w / cw);
      target.SetStretchBltMode(gdi::COLORONCOLOR);
      target.StretchBlt((w - dw) / 2, (h - dh) / 2, dw, dh, &picture, 0, 0, cw, ch, gdi::SRCCOPY);
    }
    if (markShown && !IsMemoryEmpty() && eventMarks.count(GetCurrentCameraPos()) != 0) {
      const int d = EventMarkSize(m_nLiveMagnification);
      const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0));
      const gdi::Brush brush = gdi::CreateSolidBrush(gdi::RGB(255, 255, 0));
      target.SelectObject(&pen);
      target.SelectObject(&brush);
      target.Ellipse(w - d, 0, w, d);
    }
  }
  if (made) {
    m_pLiveBitmap = made.get();
    SetFrameBitmap(std::move(made));
  }
}

}  // namespace pelmora
