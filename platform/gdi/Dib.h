#pragma once
// Device-independent bitmaps: the BMP header records, colours and an owning pixel buffer laid
// out exactly as a DIB is in memory (rows bottom-up unless the height is negative, each row
// padded to a multiple of 4 bytes; 24-bit pixels blue, green, red; 32-bit pixels blue, green,
// red, unused). The header records have the sizes they have in files; encode/decode convert
// them to and from file bytes (little-endian) whatever the host's byte order.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gdi {

// 0x00BBGGRR.
using COLORREF = uint32_t;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;

// Colour tables hold RGB values (the only kind there is here).
inline constexpr uint32_t DIB_RGB_COLORS = 0;

inline constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
inline constexpr size_t kFileHeaderSize = 14;
inline constexpr size_t kInfoHeaderSize = 40;

struct BITMAPFILEHEADER {
  uint16_t bfType = kBmpSignature;
  uint32_t bfSize = 0;
  uint16_t bfReserved1 = 0;
  uint16_t bfReserved2 = 0;
  uint32_t bfOffBits = 0;
};

struct BITMAPINFOHEADER {
  uint32_t biSize = kInfoHeaderSize;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // positive: bottom-up rows; negative: top-down
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = BI_RGB;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == kInfoHeaderSize);

struct RGBQUAD {
  uint8_t rgbBlue = 0;
  uint8_t rgbGreen = 0;
  uint8_t rgbRed = 0;
  uint8_t rgbReserved = 0;
  friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};
static_assert(sizeof(RGBQUAD) == 4);

// A header followed in memory by its colour table (the table may be longer than one entry).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

void encodeFileHeader(const BITMAPFILEHEADER& header, uint8_t out[kFileHeaderSize]);
BITMAPFILEHEADER decodeFileHeader(const uint8_t in[kFileHeaderSize]);
void encodeInfoHeader(const BITMAPINFOHEADER& header, uint8_t out[kInfoHeaderSize]);
BITMAPINFOHEADER decodeInfoHeader(const uint8_t in[kInfoHeaderSize]);

// Bytes of one row of `width` pixels of `bitCount` bits, padded to 4 bytes.
constexpr uint64_t dibStride(int64_t width, int bitCount) {
  return width <= 0 || bitCount <= 0 ? 0
                                     : ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
}
// Rows of a bitmap of the height `biHeight`: the height without its sign (a negative height has
// its rows top-down). The top-down height -2^31, whose rows no int32_t holds, gives INT32_MAX,
// more rows than any bitmap that can be read has.
constexpr int32_t dibRows(int32_t biHeight) {
  return biHeight >= 0 ? biHeight : biHeight == INT32_MIN ? INT32_MAX : -biHeight;
}
// Colour-table entries that follow a header: biClrUsed, or 2 to the bit count when biClrUsed is
// 0 and the bit count is 8 or less.
uint32_t colorTableEntries(const BITMAPINFOHEADER& header);
// True for the bit counts a Dib holds: 1, 4, 8, 16, 24, 32.
bool isSupportedBitCount(int bitCount);

// The largest image the suite accepts: the pixel bytes of one decoded frame or picture (256 MiB).
// Every reader of images and frames refuses a header that declares more before it allocates,
// so that a size from a file cannot exhaust memory; it is far above any camera frame (2624 x
// 1928 at three 16-bit colours is about 30 MB). A Dib holds no more either.
inline constexpr uint64_t kMaxDibBytes = uint64_t{256} << 20;

class Dib {
 public:
  Dib() = default;
  // Zero-filled pixels. A bit count of 8 or less gets a grey ramp as its colour table.
  // Throws std::invalid_argument for an unsupported bit count, a width below 1, a height of 0,
  // or a size above kMaxDibBytes.
  Dib(int32_t width, int32_t height, int bitCount);

  bool empty() const { return pixels_.empty(); }
  int32_t width() const { return header_.biWidth; }
  int32_t height() const { return dibRows(header_.biHeight); }
  bool isBottomUp() const { return header_.biHeight > 0; }
  int bitCount() const { return header_.biBitCount; }
  size_t stride() const { return stride_; }

  // The header, with biSizeImage = stride × height and biClrUsed matching the colour table.
  const BITMAPINFOHEADER& header() const { return header_; }
  void setResolution(int32_t xPelsPerMeter, int32_t yPelsPerMeter);

  const std::vector<RGBQUAD>& palette() const { return palette_; }
  // At most 256 entries, and no more than the bit count can index when it is 8 or less.
  // Returns false (and changes nothing) otherwise.
  bool setPalette(std::vector<RGBQUAD> colors);

  uint8_t* bits() { return pixels_.data(); }
  const uint8_t* bits() const { return pixels_.data(); }
  size_t sizeImage() const { return pixels_.size(); }
  // Row `y` of the picture counted from its top, whatever the row order in memory.
  uint8_t* scanLine(int y) { return pixels_.data() + rowOffset(y); }
  const uint8_t* scanLine(int y) const { return pixels_.data() + rowOffset(y); }

  // Colour of a pixel (x, y from the top-left); CLR_INVALID outside the picture. An index
  // beyond the colour table reads as black.
  COLORREF pixel(int x, int y) const;
  // 8 bits or less: stores the index of the nearest colour-table entry.
  bool setPixel(int x, int y, COLORREF color);

  // The same picture at 24 or 32 bits (bottom-up); throws std::invalid_argument for other
  // targets. 16-bit sources are read as 5-5-5.
  Dib convertTo(int bitCount) const;

  // A packed DIB: the 40-byte header, the colour table and the pixels in one buffer.
  std::vector<uint8_t> toPacked() const;
  // Reads a packed DIB, checking every size against `size`. False (out untouched) for a
  // header it cannot take (compressed, unsupported bit count, table or pixels past the end).
  static bool fromPacked(const uint8_t* data, size_t size, Dib& out);

  // Builds a Dib from a header (its size, bit count and row order; other fields kept) with a
  // colour table and pixel rows as laid out by that header. The caller vouches for the sizes
  // (colorTableEntries entries, stride × height bytes). Throws std::invalid_argument for a
  // header it cannot take.
  static Dib fromHeader(const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* pixels);

 private:
  size_t rowOffset(int y) const {
    int memoryRow = isBottomUp() ? height() - 1 - y : y;
    return static_cast<size_t>(memoryRow) * stride_;
  }

  BITMAPINFOHEADER header_{};
  std::vector<RGBQUAD> palette_;
  std::vector<uint8_t> pixels_;
  size_t stride_ = 0;
};

// Checks a header as it comes from outside: positive width, non-zero height, one plane,
// uncompressed, supported bit count, colour table no larger than the bit count allows (at
// most 256), and a pixel size within kMaxDibBytes. The check fails on the first rule broken.
bool isUsableHeader(const BITMAPINFOHEADER& header);

}  // namespace platform::gdi
