// The recorded-file document's frames: the display road (the current position developed into
// the frame buffer and shown with flips, zoom and the cut-out canvas) and the output road
// (frames for the conversion writers, the first of every file through Convert and Converted,
// later ones straight into the frame section's bits).
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "pelmora/docview/ExposureDisplay.h"
#include "pelmora/pkvdfiles/FrameCompose.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/image/BitmapUtil.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace gdi = platform::gdi;
namespace pw = platform::window;

namespace {

constexpr int kCudaRuntimeError = 221;
constexpr int kNoFrameCode = 3;
constexpr int kNoImageWidth = 200;
constexpr int kNoImageHeight = 40;
constexpr gdi::COLORREF kOutputCanvasGrey = gdi::RGB(128, 128, 128);

// Reads the packed 24-bit frame the server developed into `frame`. A picture with the same
// header keeps its memory and has the pixels copied over it; any other is built anew, as
// Dib::fromPacked builds it. False (frame untouched) for a packed picture a Dib cannot take.
bool ReadPackedFrame(const std::vector<uint8_t>& packed, gdi::Dib& frame) {
  if (packed.size() >= gdi::kInfoHeaderSize && !frame.empty()) {
    const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(packed.data());
    const gdi::BITMAPINFOHEADER& kept = frame.header();
    const bool same = h.biSize == gdi::kInfoHeaderSize && gdi::isUsableHeader(h) && h.biBitCount == 24 &&
                      h.biClrUsed == 0 && frame.bitCount() == 24 && kept.biClrUsed == 0 &&
                      h.biWidth == kept.biWidth && h.biHeight == kept.biHeight &&
                      h.biXPelsPerMeter == kept.biXPelsPerMeter && h.biYPelsPerMeter == kept.biYPelsPerMeter &&
                      h.biClrImportant == kept.biClrImportant;
    if (same && packed.size() - gdi::kInfoHeaderSize >= frame.sizeImage()) {
      std::memcpy(frame.bits(), packed.data() + gdi::kInfoHeaderSize, frame.sizeImage());
      return true;
    }
  }
  return gdi::Dib::fromPacked(packed.data(), packed.size(), frame);
}

// A 24-bit picture of the given size, or an empty one when the size is unusable.
gdi::Dib MakeDib24(int32_t width, int32_t height) {
  try {
    if (width > 0 && height > 0) return gdi::Dib(width, height, 24);
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace

// --- sizes ---

int32_t CPkvdDoc::GetFrameWidth() {
  const int32_t pixels = wkFile_ ? client_->GetFramePixcels() : client_->GetDispPixcels();
  return static_cast<int32_t>((static_cast<uint32_t>(pixels) >> 16) & 0xFFFF);
}

int32_t CPkvdDoc::GetFrameHeight() {
  const int32_t pixels = wkFile_ ? client_->GetFramePixcels() : client_->GetDispPixcels();
  return pixels & 0xFFFF;
}

// --- the display road ---

void CPkvdDoc::ShowNoImageDataBitmap() {
  if (GetFrameBitmap()) return;
  void* bits = nullptr;
  gdi::BitmapPtr bitmap = ulvo::CreateDibSection(nullptr, kNoImageWidth, kNoImageHeight, 24, &bits);
  if (!bitmap) return;
  {
    gdi::DC dc;
    dc.SelectObject(bitmap.get());
    dc.FillSolidRect(gdi::RECT{0, 0, kNoImageWidth, kNoImageHeight}, gdi::RGB(180, 180, 180));
    dc.SetBkMode(gdi::TRANSPARENT);
    gdi::RECT r{0, 0, kNoImageWidth, kNoImageHeight};
    dc.DrawText(PkvdText(kIdsNoImageData), r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  }
  SetFrameBitmap(std::move(bitmap));
}

int CPkvdDoc::SelectFrame(int16_t block, int32_t frame, bool showMessages) {
  selecting_ = true;
  try {
    client_->SetCurrentFrame(block, frame - blockList.GetBlockShift(block));
    selecting_ = false;
    return 1;
  } catch (const ulvo::ulvoException& e) {
    if (e.code == kCudaRuntimeError)
      pw::messageBox(PkvdText(kIdsGpuUnstable), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
    else if (e.code == kNoFrameCode && showMessages)
      pw::messageBox(PkvdText(kIdsNoImageAtFrame), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
  } catch (...) {
    if (showMessages) pw::messageBox(PkvdText(kIdsNoImageAtFrame), LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
  }
  return 0;
}

void CPkvdDoc::LoadFrame(const FramePos& pos) {
  if (!client_ || !opened_) return;
  if (HasNoImageData()) {
    ShowNoImageDataBitmap();
    return;
  }
  gdi::Dib frame = TakeSpareFrame();
  bool developed = false;
  if (SelectFrame(pos.block, pos.frame, false) == 1 && !frameBuffer_.empty()) {
    try {
      developed = client_->ConvertBitmap(pos.block, pos.frame, frameBuffer_.data(),
                                         static_cast<int32_t>(frameBuffer_.size())) == 1 &&
                  ReadPackedFrame(frameBuffer_, frame) && frame.bitCount() == 24;
    } catch (...) {
      developed = false;
    }
  }
  if (!developed) {
    // A frame that could not be developed is shown as such, never as the previous one.
    MakeNoImageBitmap();
    return;
  }
  if (flipTopBottom || flipLeftRight) frame = FlipBitmap(std::move(frame), flipLeftRight != 0, flipTopBottom != 0);
  // Zoom and the cut-out canvas when the display shows the layout.
  if (layoutOnDisplay_ && geometry_.cutOutMode != 0) {
    frame = ScaleBitmap(std::move(frame), geometry_.zoomPercent > 0 ? geometry_.zoomPercent : 100);
    frame = PlaceOnCutOutCanvas(std::move(frame), geometry_.cutOutMode);
  }
  gdi::BitmapPtr bitmap = ApplyExposureDisplay(*this, std::make_unique<gdi::Bitmap>(std::move(frame)));
  if (SuperimposeWanted()) {
    UpdateSuperimposeContent(pos, false, false);
    DrawSuperimpose(bitmap.get());
  }
  DrawMarkIfMarked(bitmap.get(), pos);
  std::shared_ptr<gdi::Bitmap> replaced = GetFrameBitmapShared();
  SetFrameBitmap(std::move(bitmap));
  KeepAsSpare(std::move(replaced));
}

gdi::Dib MirrorBitmap(gdi::Dib bitmap, bool horizontal, bool vertical) {
  if (!horizontal && !vertical) return bitmap;
  gdi::Dib flipped = MakeDib24(bitmap.width(), bitmap.height());
  if (!StretchDib24(bitmap, flipped, horizontal, vertical)) return bitmap;
  return flipped;
}

gdi::Dib CPkvdDoc::ScaleBitmap(gdi::Dib bitmap, int32_t percent) {
  if (percent == 100) return bitmap;
  gdi::Dib scaled = MakeDib24(percent * bitmap.width() / 100, percent * bitmap.height() / 100);
  if (!StretchDib24(bitmap, scaled, false, false)) return bitmap;
  return scaled;
}

gdi::Dib CPkvdDoc::PlaceOnCutOutCanvas(gdi::Dib bitmap, int32_t mode) const {
  const int32_t cw = geometry_.cutOutWidth, ch = geometry_.cutOutHeight;
  if ((mode != 1 && mode != 2) || (bitmap.width() >= cw && bitmap.height() >= ch)) return bitmap;
  gdi::Dib canvas = MakeDib24(cw, ch);
  const int x = bitmap.width() == cw ? 0 : geometry_.canvasOffset.x;
  const int y = bitmap.height() == ch ? 0 : geometry_.canvasOffset.y;
  if (!PlaceOnCanvas24(bitmap, canvas, x, y, canvasColour_)) return bitmap;
  return canvas;
}

bool CPkvdDoc::BitmapToPackedDib(const gdi::Dib& bitmap, uint8_t* buffer, size_t size) {
  if (bitmap.empty() || !buffer) return false;
  const gdi::Dib converted = bitmap.bitCount() == 24 ? gdi::Dib() : bitmap.convertTo(24);
  const gdi::Dib& source = bitmap.bitCount() == 24 ? bitmap : converted;
  const int32_t w = source.width(), h = source.height();
  const size_t stride = source.stride();
  if (size < gdi::kInfoHeaderSize || (size - gdi::kInfoHeaderSize) / stride < static_cast<size_t>(h)) return false;
  WritePackedDibHeader(w, h, buffer);
  uint8_t* rows = buffer + gdi::kInfoHeaderSize;
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(rows + static_cast<size_t>(h - 1 - y) * stride, source.scanLine(y), stride);
  return true;
}

gdi::Dib CPkvdDoc::TakeSpareFrame() {
  std::shared_ptr<gdi::Bitmap> spare;
  {
    std::lock_guard lock(spareLock_);
    spare = std::move(spareFrame_);
  }
  gdi::Dib memory;
  // Held by nobody else (not the document, not a view): no one can reach its pixels any more.
  // The fence orders this thread's writes after the reads the last other holder made before
  // it let go.
  if (spare && spare.use_count() == 1) {
    std::atomic_thread_fence(std::memory_order_acquire);
    memory = std::move(spare->dib());
  }
  return memory;
}

void CPkvdDoc::KeepAsSpare(std::shared_ptr<gdi::Bitmap> replaced) {
  std::lock_guard lock(spareLock_);
  spareFrame_ = std::move(replaced);
}

// --- the output road ---

void CPkvdDoc::GetOutputFrameSize(int32_t& width, int32_t& height) const {
  if (geometry_.cutOutMode != 0) {
    width = geometry_.cutOutWidth;
    height = geometry_.cutOutHeight;
  } else {
    width = geometry_.GetDisplayWidth();
    height = geometry_.GetDisplayHeight();
  }
}

int32_t CPkvdDoc::GetOutputFrameBytes() const {
  int32_t w = 0, h = 0;
  GetOutputFrameSize(w, h);
  return w * h * 3 + 40;
}

void CPkvdDoc::PrepareOutputGeometry() {
  client_->ResetConvertedFlags();
  canvasX_ = canvasY_ = 0;
  const double zoom = geometry_.cutOutMode != 0 ? geometry_.zoomPercent : 100;
  const int32_t zw = static_cast<int32_t>(geometry_.GetDisplayWidth() * zoom / 100.0);
  const int32_t zh = static_cast<int32_t>(geometry_.GetDisplayHeight() * zoom / 100.0);
  if (geometry_.cutOutMode == 1 || geometry_.cutOutMode == 2) {
    canvasWidth_ = geometry_.cutOutWidth;
    canvasHeight_ = geometry_.cutOutHeight;
    if (zw < geometry_.cutOutWidth) canvasX_ = geometry_.canvasOffset.x;
    if (zh < geometry_.cutOutHeight) canvasY_ = geometry_.canvasOffset.y;
  } else {
    canvasWidth_ = zw;
    canvasHeight_ = zh;
  }
}

void CPkvdDoc::PrepareOutputSuperimpose(int bitsPerPixel) {
  // Superimposed items of 8-bit output are drawn in black and white.
  outputBitsPerPixel_ = bitsPerPixel == 8 ? 8 : 24;
}

void CPkvdDoc::WritePackedDibHeader(int32_t width, int32_t height, uint8_t* header) {
  gdi::BITMAPINFOHEADER h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = gdi::BI_RGB;
  h.biSizeImage = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3;
  gdi::encodeInfoHeader(h, header);
}

void CPkvdDoc::ReleaseFrameDibs() {
  frameSection_ = gdi::Dib();
  flipSection_ = gdi::Dib();
  scaledSection_ = gdi::Dib();
  canvasSection_ = gdi::Dib();
  composed_ = nullptr;
  outputBitsSize_ = 0;
}

int32_t CPkvdDoc::ReadFrameBits(int16_t block, int32_t frame, uint8_t* header, const uint8_t** bits) {
  composed_ = nullptr;
  if (client_->HasConvertedOnce(block, frame) && !frameSection_.empty()) {
    try {
      client_->Pkvd2BmBits(block, frame, frameSection_.bits(), static_cast<int32_t>(frameSection_.sizeImage()));
    } catch (...) {
      // A frame that could not be developed is no frame: nothing stale goes to the writer.
      return -1;
    }
    ComposeFrame();
  } else {
    waiting_ = true;
    const bool came = ConvertFrameAndWait(block, frame);
    client_->MarkConvertedOnce(block, frame);
    waiting_ = false;
    if (!came) composed_ = nullptr;
  }
  if (!composed_) return -1;
  if (SuperimposeWanted()) {
    // The items are drawn into the composed picture itself (moved into a bitmap and back).
    gdi::Dib& picture = const_cast<gdi::Dib&>(*composed_);
    gdi::Bitmap bitmap(std::move(picture));
    DrawSuperimpose(&bitmap);
    picture = std::move(bitmap.dib());
  }
  if (header) WritePackedDibHeader(composed_->width(), composed_->height(), header);
  if (bits) *bits = composed_->bits();
  return outputBitsSize_;
}

bool CPkvdDoc::ConvertFrameAndWait(int16_t block, int32_t frame) {
  // The server raises Converted on this thread before Convert returns, so the frame has come
  // (or not) by the time Convert is back: a Convert that returns without it developed no
  // frame (the server drops a frame it cannot develop), and none will come later.
  frameEvent_.store(false);
  convertedOk_ = false;
  try {
    if (client_->Convert(block, frame) != 1) return false;
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("CPkvdDoc: Convert (%d, %d) failed: %d %s\n", block, frame, e.code, e.message.c_str());
    return false;
  } catch (const std::exception& e) {
    ulvo::DebugOutput("CPkvdDoc: Convert (%d, %d) failed: %s\n", block, frame, e.what());
    return false;
  } catch (...) {
    ulvo::DebugOutput("CPkvdDoc: Convert (%d, %d) failed\n", block, frame);
    return false;
  }
  if (!frameEvent_.load()) {
    ulvo::DebugOutput("CPkvdDoc: no frame came for (%d, %d)\n", block, frame);
    return false;
  }
  return convertedOk_;
}

bool CPkvdDoc::CopyConvertedBitmap(const void* handle) {
  // The server's own bitmap, alive during the event: copied, never kept.
  const auto* bitmap = static_cast<const gdi::Bitmap*>(handle);
  if (!bitmap || bitmap->width() < 1 || bitmap->height() < 1 || bitmap->dib().empty()) return false;
  try {
    frameSection_ = bitmap->bitCount() == 24 ? gdi::Dib(bitmap->width(), bitmap->height(), 24) : gdi::Dib();
    if (bitmap->bitCount() == 24) {
      for (int y = 0; y < bitmap->height(); ++y)
        std::memcpy(frameSection_.scanLine(y), bitmap->dib().scanLine(y), static_cast<size_t>(bitmap->width()) * 3);
    } else {
      frameSection_ = bitmap->dib().convertTo(24);
    }
  } catch (const std::exception&) {
    frameSection_ = gdi::Dib();
    return false;
  }
  const int32_t w = frameSection_.width(), h = frameSection_.height();
  const int32_t zoom = geometry_.zoomPercent > 0 ? geometry_.zoomPercent : 100;
  flipSection_ = MakeDib24(w, h);
  scaledSection_ = MakeDib24(w * zoom / 100, h * zoom / 100);
  canvasSection_ = MakeDib24(canvasWidth_, canvasHeight_);
  return true;
}

void CPkvdDoc::OnFrameConverted(int64_t bitmapHandle) {
  if (!waiting_) {
    // A frame developed by another request reaches the view.
    SetCurrentPos(GetCurrentPos());
    return;
  }
  ReleaseFrameDibs();
  const void* handle = reinterpret_cast<const void*>(static_cast<intptr_t>(bitmapHandle));
  convertedOk_ = CopyConvertedBitmap(handle) && ComposeFrame() != nullptr;
  frameEvent_.store(true);
}

const gdi::Dib* CPkvdDoc::ComposeFrame() {
  composed_ = nullptr;
  if (frameSection_.empty()) return nullptr;
  const bool lr = flipLeftRight != 0, tb = flipTopBottom != 0;
  const gdi::Dib* image = &frameSection_;
  if (geometry_.cutOutMode == 0) {
    if ((lr || tb) && StretchDib24(frameSection_, flipSection_, lr, tb)) image = &flipSection_;
  } else if (StretchDib24(frameSection_, scaledSection_, lr, tb)) {
    image = &scaledSection_;
  } else {
    return nullptr;
  }
  if (canvasWidth_ == image->width() && canvasHeight_ == image->height()) {
    composed_ = image;
  } else if (!canvasSection_.empty() && PlaceOnCanvas24(*image, canvasSection_, canvasX_, canvasY_, kOutputCanvasGrey)) {
    composed_ = &canvasSection_;
  } else {
    composed_ = image;
  }
  outputBitsSize_ = composed_->width() * composed_->height() * 3;
  return composed_;
}

int32_t CPkvdDoc::GetConversionFrameRate() {
  const int32_t rate = client_->GetFrameRate();
  if (convFrameRateLimit_ != 0 && convFrameRateLimit_ != rate && rate >= convFrameRateLimit_) return convFrameRateLimit_;
  return rate;
}

// --- geometry ---

void CPkvdDoc::RecenterCutOut() {
  geometry_.canvasOffset = geometry_.RecenterCutOut(geometry_.canvasOffset);
  if (geometry_.cutOutMode == 0) return;
  const CutOutRect& r = geometry_.rect;
  client_->SetConvertRect(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                          static_cast<int16_t>(r.bottom));
}

void CPkvdDoc::SetZoom(int32_t percent) {
  if (percent == geometry_.zoomPercent || percent <= 0) return;
  geometry_.zoomPercent = percent;
  RecenterCutOut();
}

void CPkvdDoc::SetRotation(uint16_t degrees) {
  if (degrees != geometry_.rotation) {
    geometry_.rotation = degrees;
    rotationAngle = static_cast<int16_t>(degrees);
    RecenterCutOut();
    client_->SetConvertAngleFlipped(static_cast<int16_t>(degrees), flipTopBottom != 0, flipLeftRight != 0);
  }
  UpdateTitle();
}

void CPkvdDoc::SetFlips(bool topBottom, bool leftRight) {
  flipTopBottom = topBottom ? 1 : 0;
  flipLeftRight = leftRight ? 2 : 0;
  geometry_.flipTopBottom = topBottom;
  geometry_.flipLeftRight = leftRight;
  client_->SetConvertAngleFlipped(rotationAngle, topBottom, leftRight);
  UpdateTitle();
}

void CPkvdDoc::SetOrientation(int angle, bool topBottom, bool leftRight) {
  if (angle != 90 && angle != 180 && angle != 270) angle = 0;
  const bool turned = angle != geometry_.rotation;
  rotationAngle = static_cast<int16_t>(angle);
  flipTopBottom = topBottom ? 1 : 0;
  flipLeftRight = leftRight ? 2 : 0;
  geometry_.rotation = static_cast<uint16_t>(angle);
  geometry_.flipTopBottom = topBottom;
  geometry_.flipLeftRight = leftRight;
  if (turned) RecenterCutOut();
  // The conversion turns the other way round under one mirror; the client applies that.
  client_->SetConvertAngleFlipped(rotationAngle, topBottom, leftRight);
  UpdateTitle();
}

void CPkvdDoc::SetCutOut(int32_t mode, int32_t width, int32_t height) {
  geometry_.cutOutMode = mode;
  if (width > 0) geometry_.cutOutWidth = width;
  if (height > 0) geometry_.cutOutHeight = height;
  RecenterCutOut();
}

}  // namespace pelmora
