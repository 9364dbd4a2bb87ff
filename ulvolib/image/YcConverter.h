#pragma once
// Packed luminance/colour-difference words (two pixels a 32-bit word) to a 24-bit top-down
// bitmap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace ulvo {

class YcConverter {
 public:
  // Layout 0: Y0 bits 0-7, Y1 8-15, U 16-23, V 24-31; layout 1: Y0 8-15, Y1 24-31, U 0-7,
  // V 16-23. Any other layout leaves the positions as they were.
  explicit YcConverter(int layout);
  // A converter of width × height pixels (a field of an interlaced frame with `field`), its
  // words in component order `order`; no buffers yet, position, rotation and header flag 0.
  YcConverter(int32_t width, int32_t height, bool field, int order);
  YcConverter(const YcConverter&) = delete;
  YcConverter& operator=(const YcConverter&) = delete;
  ~YcConverter() = default;

  void Init(int layout);
  // Init; 0 for the orders 0 and 1, order − 1 (positions unchanged) for any other.
  int SetComponentOrder(int order);

  // Work buffer of width × height × 3 bytes and the output buffer (DIB rows, after a 40-byte
  // header when `withHeader`). False, with no buffers, for a size below 1 or no memory.
  bool AllocBuffers(bool withHeader);
  bool Allocate(bool withHeader) { return AllocBuffers(withHeader); }
  bool AllocateBuffers(bool withHeader) { return AllocBuffers(withHeader); }
  bool Prepare(bool withHeader) { return AllocBuffers(withHeader); }
  void FreeBuffers();

  // Converts ceil(width / 2) words a row into the work buffer and makes the bitmap (owned by
  // the caller). Null when fewer words are given than the picture needs, when there are no
  // buffers, or when the bitmap cannot be made.
  platform::gdi::BitmapPtr Convert(const uint32_t* words, size_t count);
  // The bitmap of the complete frame as a live view shows it: stretched to 8/5 of its height
  // when the stretch flag is on (rows read at 0.625 steps around the centre, blended with the
  // row below, black beyond the frame), then turned by the rotation; rows top-down, its image
  // size the padded row stride times the height. Null while the frame is incomplete or the
  // bitmap cannot be made.
  platform::gdi::BitmapPtr MakeViewBitmap();
  platform::gdi::BitmapPtr Render() { return MakeViewBitmap(); }
  // The next words of a frame (ConvertPart's run) as the live view takes them: with
  // `makeBitmap` the view bitmap once the frame is complete (null before); without it,
  // ConvertPart's answer in `complete` and no bitmap.
  struct AddDataResult {
    int complete = 0;
    platform::gdi::BitmapPtr bitmap;
  };
  AddDataResult AddData(const void* words, size_t byteCount, bool makeBitmap);
  void SetStretch(bool on) { m_bStretch = on ? 1 : 0; }
  // The frame stretched as MakeViewBitmap does, packed top-down (width x (8 x height / 5) x 3).
  std::vector<uint8_t> StretchField() const;
  std::vector<uint8_t> Stretch() const { return StretchField(); }
  // Packed top-down rows of width × height pixels turned by the rotation (for 90 and 270
  // degrees height pixels wide); a copy for other angles.
  std::vector<uint8_t> Rotate(const std::vector<uint8_t>& rows, int32_t width, int32_t height) const;
  // Rows turned by the rotation in place: width × height pixels of 3 bytes, bottom-up; other
  // angles leave them as they are.
  void RotateOutput(uint8_t* area, int32_t width, int32_t height) const;

  // The conversion of Convert without the bitmap: false when fewer words are given than the
  // picture needs or there are no buffers. The pixels are then in WorkBuffer().
  bool ConvertWords(const uint32_t* words, size_t count);
  // Width × height pixels of 3 bytes (blue, green, red), rows from the top, unpadded.
  const uint8_t* WorkBuffer() const { return m_pWork.get(); }
  // The bitmap of the work buffer; null when fewer pixels were converted than the picture has.
  platform::gdi::BitmapPtr MakeBitmap();

  // ---- run-by-run conversion (YcConverterPart.cpp) ----
  void SetWidth(int32_t width) { m_nWidth = width; }
  void SetHeight(int32_t height) { m_nHeight = height; }
  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetHeight() const { return m_nHeight; }
  int64_t GetPixelCount() const { return int64_t{m_nWidth} * m_nHeight; }
  bool GetFieldFlag() const { return m_bStretch != 0; }
  int16_t GetRotation() const { return m_nRotation; }
  // 0, 90, 180 or 270 degrees clockwise; other angles turn nothing.
  void SetRotation(int16_t degrees) { m_nRotation = degrees; }
  // The height, or 8/5 of it (fraction dropped) for a field.
  int32_t GetOutputHeight() const;
  // (width, plus 1 when not a multiple of 4) × (output height, plus 1 when not a multiple of 4).
  int64_t GetPaddedPixelCount() const;
  // The components of one word: luma 0..255, colour differences −128..127.
  int GetY0(uint32_t word) const { return static_cast<int>((word >> m_nY0Shift) & 0xFF); }
  int GetY1(uint32_t word) const { return static_cast<int>((word >> m_nY1Shift) & 0xFF); }
  int GetCb(uint32_t word) const { return static_cast<int>((word >> m_nUShift) & 0xFF) - 128; }
  int GetCr(uint32_t word) const { return static_cast<int>((word >> m_nVShift) & 0xFF) - 128; }
  // Converts the next words of a frame (little-endian 32-bit words, byteCount / 4 of them) from
  // where the previous call stopped; a frame already complete starts over. A row the words do
  // not reach to its end is black from there on, and so is the row after a run that ends at a
  // row's end. Once the frame is complete its rows go into the output buffer last row first
  // (3 × width bytes each, after a 40-byte header describing them when the buffers were
  // allocated with the header), turned by the rotation: 1. Before that 0, and 0 with nothing
  // converted for an odd width or without buffers.
  int ConvertPart(const void* words, size_t byteCount);
  // The same conversion; the bitmap of the frame (MakeBitmap) once it is complete, else null.
  platform::gdi::BitmapPtr ConvertPartBitmap(const void* words, size_t byteCount);

  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;

  bool HasHeader() const { return m_bHeader; }
  uint32_t ConvertedPixels() const { return m_nConverted; }
  const uint8_t* OutputBuffer() const { return m_pOutput.get(); }

 private:
  // The words of ConvertPart into the work buffer; false when none can be taken.
  bool ConvertRun(const uint8_t* words, size_t byteCount);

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
