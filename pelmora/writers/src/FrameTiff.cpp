#include "pelmora/writers/src/FrameTiff.h"

#include <new>

namespace pelmora::detail {

bool FrameTiff::WriteFrame(const DibView& frame, bool grey) {
  frame_ = &frame;
  grey_ = grey;
  const uint32_t w = static_cast<uint32_t>(frame.header.biWidth), h = static_cast<uint32_t>(frame.Height());
  const bool written = grey ? WriteImage(w, h, 1, 8, frame.bits) : WriteImage(w, h, 3, frame.header.biBitCount, frame.bits);
  frame_ = nullptr;
  return written;
}

void FrameTiff::SetImageData(const void* data, size_t length, int sourceBits) {
  if (frame_ == nullptr) {
    VeyTiffFile::SetImageData(data, length, sourceBits);
    return;
  }
  // Eight bits a sample, as the rows hold them: nothing to shift.
  const uint32_t w = static_cast<uint32_t>(frame_->header.biWidth), h = static_cast<uint32_t>(frame_->Height());
  const size_t rowBytes = size_t{w} * (grey_ ? 1 : 3);
  if (length != rowBytes * h) {
    m_image.clear();  // not a size the frame gives: no image, and the file cannot be saved
    return;
  }
  try {
    m_image.resize(length);  // every byte is written below
  } catch (const std::bad_alloc&) {
    m_image.clear();
    return;
  }
  for (uint32_t r = 0; r < h; ++r) {
    const uint8_t* src = frame_->Row(static_cast<int>(r));
    uint8_t* dst = m_image.data() + size_t{r} * rowBytes;
    if (grey_) {
      for (uint32_t x = 0; x < w; ++x) dst[x] = src[3 * x];
    } else {
      ulvo::DibToTopDownRgb(src, w, 1, frame_->stride, dst);
    }
  }
}

}  // namespace pelmora::detail
