// The VOKA Eye live image: the block the bar copied in becomes the document's one frame bitmap
// (colour order, exposure marking, mirror, rotation, composite image).

#include <cstdio>
#include <cstring>

#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "platform/gdi/DeviceContext.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

// The largest side of a live bitmap made from the camera's frame size text.
constexpr int kMaxLiveBitmapSide = 16384;

// The frame rows copied into a new bitmap of the same size, mirrored as the flags say.
gdi::BitmapPtr V4MirroredCopy(const gdi::Dib& source, bool topBottom, bool leftRight) {
  const int w = source.width(), h = source.height();
  auto out = std::make_unique<gdi::Bitmap>(gdi::Dib(w, h, 24));
  gdi::Dib& target = out->dib();
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; ++y) {
    const uint8_t* from = source.scanLine(y);
    uint8_t* to = target.scanLine(topBottom ? h - 1 - y : y);
    if (!leftRight) {
      std::memcpy(to, from, rowBytes);
      continue;
    }
    for (int x = 0; x < w; ++x) std::memcpy(to + static_cast<size_t>(w - 1 - x) * 3, from + static_cast<size_t>(x) * 3, 3);
  }
  return out;
}

}  // namespace

int CV4Doc::ShowLiveImage() {
  // A block whose head names a picture it cannot hold is refused: the last frame stays.
  gdi::BitmapPtr picture = LiveBlockToBitmap(m_liveBlock);
  if (!picture) return 0;

  // The previous frame goes before the next one is built: one frame bitmap at a time.
  SetFrameBitmap(nullptr);
  const auto& exposure = CurrentV4DocHosts().exposureColour;
  if ((exposureDisplay == 1 || exposureDisplay == 2) && exposure) exposure(*picture, exposureDisplay);

  gdi::BitmapPtr frame = V4MirroredCopy(picture->dib(), flipTopBottom != 0, flipLeftRight != 0);
  frame = ulvo::RotateBitmap(nullptr, std::move(frame), GetRotation());
  if (!frame) return 0;

  const gdi::HBITMAP composite = m_tableEntry.displayOn ? m_tableEntry.GetBitmap() : nullptr;
  if (composite != nullptr && gdi::Bitmap::isBitmap(composite) && composite->width() > 0 && composite->height() > 0) {
    const int w = frame->width(), h = frame->height();
    gdi::DC target;
    gdi::DC source;
    target.SelectObject(frame.get());
    source.SelectObject(composite);
    const int cw = composite->width(), ch = composite->height();
    int dw = w, dh = h;
    if (m_tableEntry.fitByHeight) dw = static_cast<int>(static_cast<int64_t>(cw) * h / ch);
    else dh = static_cast<int>(static_cast<int64_t>(ch) * w / cw);
    target.SetStretchBltMode(gdi::COLORONCOLOR);
    target.StretchBlt((w - dw) / 2, (h - dh) / 2, dw, dh, &source, 0, 0, cw, ch, gdi::SRCCOPY);
  }
  SetFrameBitmap(std::move(frame));
  return 1;
}

int CV4Doc::CreateLiveBitmap() {
  int width = 0, height = 0;
  if (std::sscanf(GetFrameSizeText().c_str(), "%dx%d", &width, &height) != 2) return 0;
  if (width <= 0 || height <= 0 || width > kMaxLiveBitmapSide || height > kMaxLiveBitmapSide) return 0;
  SetFrameBitmap(nullptr);
  SetFrameBitmap(std::make_unique<gdi::Bitmap>(gdi::Dib(width, height, 24)));
  return 1;
}

void CV4Doc::CancelCommandWait() {
  if (m_pCtl) m_pCtl->CancelPendingWait();
}

void CV4Doc::ProcessLiveImage() {
  const auto& live = CurrentV4DocHosts().liveDisplay;
  if (live && !live()) return;
  ShowLiveImage();
}

int CV4Doc::RefreshLiveImage() {
  if (!IsStateArm() && !IsStateRec()) return 0;
  ShowLiveImage();
  UpdateAllViews(nullptr);
  return 1;
}

}  // namespace pelmora
