// Two small operations on live images: the grey band over the ring rows of the models whose
// sensor edge shows them, painted straight into the bitmap's pixel memory, and the enlarged
// copy of a decimated live image that is written out instead of the image itself.
#include <cstring>

#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/gdi/DeviceContext.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {
namespace {

constexpr uint8_t kRingGrey = 180;

}  // namespace

bool CZeloDoc::HasRingPixels() {
  const std::string code = GetDeviceTypeText();
  return code == "jd6 " || code == "jdr6" || code == "jhr6";
}

int CZeloDoc::RingRowCount(int magnification, const ZeloLiveOptions& options) {
  switch (magnification) {
    case 1: return options.hideRingPix1;
    case 2: return options.hideRingPix2;
    case 4: return options.hideRingPix4;
    default: return 0;
  }
}

platform::gdi::HBITMAP CZeloDoc::DrawRingPixel(platform::gdi::HBITMAP bitmap) {
  const uint32_t start = TickCount();
  if (platform::gdi::Bitmap::isBitmap(bitmap)) {
    const int rows = RingRowCount(m_nLiveMagnification, CurrentZeloLiveOptions());
    platform::gdi::Dib& dib = bitmap->dib();
    if (dib.empty() || dib.bitCount() != 24 || rows < 0 || dib.height() < rows) return bitmap;
    platform::gdi::BitmapObserver* observer = bitmap->observer();
    if (observer != nullptr) observer->bitmapRead(bitmap);
    // The first rows of pixel memory: for a bottom-up bitmap the bottom lines of the picture.
    // Each row's padding after its width × 3 bytes stays as it is.
    const size_t rowBytes = static_cast<size_t>(dib.width()) * 3;
    for (int row = 0; row < rows; ++row)
      std::memset(dib.bits() + static_cast<size_t>(row) * dib.stride(), kRingGrey, rowBytes);
    if (observer != nullptr) observer->bitmapWritten(bitmap);
  }
  ulvo::DebugOutput("CZeloDoc::DrawRingPixel(%d)\n", static_cast<int>(TickCount() - start));
  return bitmap;
}

platform::gdi::BitmapPtr CZeloDoc::MagnifyBitmap(platform::gdi::HBITMAP bitmap, int factor) {
  platform::gdi::BITMAP info;
  if (factor < 1 || !platform::gdi::GetObject(bitmap, info) || info.bmWidth < 1 || info.bmHeight < 1)
    return nullptr;
  platform::gdi::BitmapPtr enlarged =
      platform::gdi::CreateCompatibleBitmap(info.bmWidth * factor, info.bmHeight * factor);
  if (!enlarged) return nullptr;
  // The contexts let the bitmaps go when they end, before the copy is handed out.
  platform::gdi::DC target;
  platform::gdi::DC source;
  target.SelectObject(enlarged.get());
  source.SelectObject(bitmap);
  if (target.GetCurrentBitmap() != enlarged.get() || source.GetCurrentBitmap() != bitmap) return nullptr;
  target.SetStretchBltMode(platform::gdi::COLORONCOLOR);
  target.StretchBlt(0, 0, info.bmWidth * factor, info.bmHeight * factor, &source, 0, 0, info.bmWidth,
                    info.bmHeight, platform::gdi::SRCCOPY);
  return enlarged;
}

bool CZeloDoc::SaveBitmapFile(const std::string& path, platform::gdi::HBITMAP bitmap) {
  platform::gdi::BitmapPtr enlarged = MagnifyBitmap(bitmap, m_nLiveMagnification);
  if (!enlarged) return false;
  return CLuvexDoc::SaveBitmapFile(path, enlarged.get());
}

}  // namespace pelmora
