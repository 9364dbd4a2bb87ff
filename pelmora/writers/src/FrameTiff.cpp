#include "pelmora/writers/src/FrameTiff.h"

#include <algorithm>
#include <new>

namespace pelmora::detail {

bool FrameTiff::WriteFrame(const DibView& frame, bool grey) {
  frame_ = &frame;
  grey_ = grey;
  hasFrame_ = false;
  const uint32_t w = static_cast<uint32_t>(frame.header.biWidth), h = static_cast<uint32_t>(frame.Height());
  const bool written = grey ? WriteImage(w, h, 1, 8, frame.bits) : WriteImage(w, h, 3, frame.header.biBitCount, frame.bits);
  frame_ = nullptr;
  return written && hasFrame_;
}

void FrameTiff::SetImageData(const void* data, size_t length, int sourceBits) {
  if (frame_ == nullptr) {
    hasFrame_ = false;  // an image given whole: SaveTo writes it
    VeyTiffFile::SetImageData(data, length, sourceBits);
    return;
  }
  // Eight bits a sample, as the rows hold them: nothing to shift, and the rows are read when
  // the file is written.
  m_image.clear();
  const uint32_t w = static_cast<uint32_t>(frame_->header.biWidth), h = static_cast<uint32_t>(frame_->Height());
  const size_t rowBytes = size_t{w} * (grey_ ? 1 : 3);
  if (length != rowBytes * h) return;  // not a size the frame gives: the file cannot be saved
  taken_ = *frame_;
  hasFrame_ = true;
}

int FrameTiff::SaveFrameTo(ulvo::ReplacingFile& file) {
  if (!hasFrame_ || !file.IsOpen()) return 0;
  const uint32_t w = static_cast<uint32_t>(taken_.header.biWidth), h = static_cast<uint32_t>(taken_.Height());
  const size_t rowBytes = size_t{w} * (grey_ ? 1 : 3);
  const std::vector<uint8_t> header = SaveHeaderBlock();
  if (header.empty() || GetStripByteCountTotal() != uint64_t{rowBytes} * h) return 0;
  const uint32_t chunkRows = static_cast<uint32_t>(std::clamp<size_t>(kChunkBytes / rowBytes, 1, h));
  try {
    chunk_.resize(size_t{chunkRows} * rowBytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!file.Write(header.data(), header.size())) return 0;
  for (uint32_t r0 = 0; r0 < h; r0 += chunkRows) {
    const uint32_t rows = std::min(chunkRows, h - r0);
    for (uint32_t j = 0; j < rows; ++j) {
      const uint8_t* src = taken_.Row(static_cast<int>(r0 + j));
      uint8_t* dst = chunk_.data() + size_t{j} * rowBytes;
      if (grey_) {
        for (uint32_t x = 0; x < w; ++x) dst[x] = src[3 * x];
      } else {
        ulvo::DibToTopDownRgb(src, w, 1, taken_.stride, dst);
      }
    }
    if (!file.Write(chunk_.data(), size_t{rows} * rowBytes)) return 0;
  }
  return 1;
}

}  // namespace pelmora::detail
