#pragma once
// A device-independent-bitmap picture: rows of a width rounded up to a multiple of 4 pixels
// are allocated, the real width is kept, and the pixel rows are DIB rows (padded to 4 bytes),
// with a colour table for the palette depths.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "ulvolib/image/IMGObject.h"

namespace platform::gdi {
class DC;
}

namespace ulvo {

class BmpImgObject : public IMGObject {
 public:
  BmpImgObject() = default;
  // SetBits; a one-channel 8-bit picture gets the grey colour table. Throws std::bad_alloc
  // when the memory cannot be had.
  BmpImgObject(int32_t width, int32_t height, int channels, int bitsPerPixel, const void* data);
  BmpImgObject(const BmpImgObject& image) = default;
  ~BmpImgObject() override = default;

  const char* GetRuntimeClassName() const override { return "BmpImgObject"; }

  // Colour-table entries for a depth: 1 → 2, 4 → 16, 8 → 256, 16 → 65536, otherwise none.
  static uint32_t GetPaletteSize(int bitsPerPixel);
  static uint32_t GetPaletteEntries(int bitsPerPixel) { return GetPaletteSize(bitsPerPixel); }

  // Channels 3 for 24 and 32 bits, else 1; allocates rows of the width rounded up to a
  // multiple of 4 pixels and keeps the real width. False when the memory cannot be had.
  bool SetSize(int32_t width, int32_t height, int bitsPerPixel);
  bool Allocate(int32_t width, int32_t height, int bitsPerPixel) {
    return SetSize(width, height, bitsPerPixel);
  }

  // Sizes the picture and copies the data: 32-bit data (4 bytes a pixel, red first) becomes
  // 24-bit blue, green, red rows; other data is copied as the block's size unchanged (the
  // source must hold padded rows). Null data only sizes the picture.
  bool SetBits(int32_t width, int32_t height, int channels, int bitsPerPixel, const void* data);
  bool Create(int32_t width, int32_t height, int channels, int bitsPerPixel, const void* data) {
    return SetBits(width, height, channels, bitsPerPixel, data);
  }
  bool Import(int32_t width, int32_t height, int channels, int bitsPerPixel, const void* data) {
    return SetBits(width, height, channels, bitsPerPixel, data);
  }

  // Bottom-up BGR rows to top-down RGB rows (as a TIFF strip wants) and back: 3-channel data
  // of 24 bits or more has its row order reversed and its first and third samples exchanged;
  // samples above 8 bits (16- or 32-bit words) are shifted down to 8 bits. Output rows are
  // width × 3 bytes, unpadded. Other data is copied unchanged (width × height × bits / 8).
  bool SetBitsFlipped(int32_t width, int32_t height, int channels, int bitsPerPixel,
                      const void* data);
  bool SetPixelsFlipped(int32_t width, int32_t height, int channels, int bitsPerPixel,
                        const void* data) {
    return SetBitsFlipped(width, height, channels, bitsPerPixel, data);
  }
  bool ImportFlipped(int32_t width, int32_t height, int channels, int bitsPerPixel, const void* data) {
    return SetBitsFlipped(width, height, channels, bitsPerPixel, data);
  }
  bool SetImage(int32_t width, int32_t height, int channels, int bitsPerPixel, const void* data) {
    return SetBitsFlipped(width, height, channels, bitsPerPixel, data);
  }
  bool SetFromDib(int32_t width, int32_t height, int channels, int bitsPerPixel, const void* data) {
    return SetBitsFlipped(width, height, channels, bitsPerPixel, data);
  }

  // From 8-bit 3-channel data (24 bits) a picture of `newBits`: each sample shifted left by
  // newBits / 3 − 8 into 16-bit (9 to 16 bits a channel) or 32-bit words. WidenSwapped also
  // exchanges the first and third samples. False for other sources and for 8 bits a channel
  // or less.
  bool Widen(int32_t width, int32_t height, int channels, int bitsPerPixel, const void* data,
             int newBits);
  bool WidenSwapped(int32_t width, int32_t height, int channels, int bitsPerPixel,
                    const void* data, int newBits);

  // Takes the size and pixels of a live bitmap as a 24-bit picture; false when the handle is
  // no bitmap.
  bool SetFromBitmap(const void* bitmap);

  // Replaces the colour table by the entries (the table size follows `bitsPerPixel`; null
  // entries leave it zeroed) and sets the bits per pixel.
  bool SetColorTable(int bitsPerPixel, const platform::gdi::RGBQUAD* entries);
  bool SetPalette(int bitsPerPixel, const platform::gdi::RGBQUAD* entries) {
    return SetColorTable(bitsPerPixel, entries);
  }
  const std::vector<platform::gdi::RGBQUAD>& GetColorTable() const { return m_Palette; }
  // 256 grey entries (i, i, i, 0).
  const std::vector<platform::gdi::RGBQUAD>& MakeGrayTable();
  const std::vector<platform::gdi::RGBQUAD>& MakeGrayPalette() { return MakeGrayTable(); }
  const std::vector<platform::gdi::RGBQUAD>& SetGreyPalette() { return MakeGrayTable(); }

  // The 40-byte header: width, orientation × height, 1 plane, the bit count, no compression,
  // image size = block size, the rest 0.
  platform::gdi::BITMAPINFOHEADER GetHeader() const;
  platform::gdi::BITMAPINFOHEADER GetInfoHeader() const { return GetHeader(); }
  void FillInfoHeader(platform::gdi::BITMAPINFOHEADER& out) const { out = GetHeader(); }
  // Header, colour table (for depths of 8 bits or less) and pixels in one buffer.
  std::vector<uint8_t> ToPackedDib() const;

  // A DIB section with this picture (the caller owns it). Null when the depth is no DIB
  // depth or the block is shorter than the DIB rows. The device context is not needed.
  platform::gdi::BitmapPtr MakeBitmap(platform::gdi::DC* dc = nullptr) const;
  platform::gdi::BitmapPtr CreateBitmap(platform::gdi::DC* dc = nullptr) const {
    return MakeBitmap(dc);
  }
  // The same for a window: no window's device context is needed either.
  platform::gdi::BitmapPtr CreateBitmapForWindow(const void* /*window*/ = nullptr) const { return MakeBitmap(); }

  // The value at a point counted from the top-left (the column mirrored for a negative
  // width): the colour-table entry (as 0x00RRGGBB) for 8 bits, the 4-byte pixel for 32 bits,
  // the 3-byte pixel for 24 bits. 1 when a value was stored; 0 outside the picture (value 0).
  int GetPixel(int32_t x, int32_t y, uint32_t& value) const;

  // 8 bits: indexes become the grey of their entries; 24 and 32 bits: an 8-bit grey picture;
  // then the grey colour table. False for other depths, with nothing changed.
  virtual bool ToGray();
  bool ToGrey() { return ToGray(); }

  // Bytes of one DIB row of this picture.
  uint64_t DibStride() const;

 protected:
  std::vector<platform::gdi::RGBQUAD> m_Palette;
};

}  // namespace ulvo
