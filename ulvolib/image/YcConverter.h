#pragma once
// Packed luminance/colour-difference words (two pixels a 32-bit word) to a 24-bit top-down
// bitmap.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/Bitmap.h"

namespace ulvo {

class YcConverter {
 public:
  // Layout 0: Y0 bits 0-7, Y1 8-15, U 16-23, V 24-31; layout 1: Y0 8-15, Y1 24-31, U 0-7,
  // V 16-23. Any other layout leaves the positions as they were.
  explicit YcConverter(int layout);
  YcConverter(const YcConverter&) = delete;
  YcConverter& operator=(const YcConverter&) = delete;
  ~YcConverter() = default;

  void Init(int layout);

  // Work buffer of width × height × 3 bytes and the output buffer (DIB rows, after a 40-byte
  // header when `withHeader`). False, with no buffers, for a size below 1 or no memory.
  bool AllocBuffers(bool withHeader);
  void FreeBuffers();

  // Converts ceil(width / 2) words a row into the work buffer and makes the bitmap (owned by
  // the caller). Null when fewer words are given than the picture needs, when there are no
  // buffers, or when the bitmap cannot be made.
  platform::gdi::BitmapPtr Convert(const uint32_t* words, size_t count);
  // The conversion of Convert without the bitmap: false when fewer words are given than the
  // picture needs or there are no buffers. The pixels are then in WorkBuffer().
  bool ConvertWords(const uint32_t* words, size_t count);
  // Width × height pixels of 3 bytes (blue, green, red), rows from the top, unpadded.
  const uint8_t* WorkBuffer() const { return m_pWork.get(); }
  // The bitmap of the work buffer; null when fewer pixels were converted than the picture has.
  platform::gdi::BitmapPtr MakeBitmap();

  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;

  bool HasHeader() const { return m_bHeader; }
  uint32_t ConvertedPixels() const { return m_nConverted; }
  const uint8_t* OutputBuffer() const { return m_pOutput.get(); }

 private:
  bool m_bHeader = false;
  std::unique_ptr<uint8_t[]> m_pWork;
  std::unique_ptr<uint8_t[]> m_pOutput;
  uint64_t m_nWorkBytes = 0;
  uint64_t m_nOutputBytes = 0;
  uint32_t m_nConverted = 0;
  int16_t m_nRotation = 0;
  uint8_t m_bStretch = 0;
  uint32_t m_nY0Shift = 0;
  uint32_t m_nY1Shift = 0;
  uint32_t m_nUShift = 0;
  uint32_t m_nVShift = 0;
};

}  // namespace ulvo
