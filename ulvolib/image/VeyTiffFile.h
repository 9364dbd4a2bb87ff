#pragma once
// VeyTiffFile: the TIFF files the suite writes. WriteImage sets the fixed tag set (the image
// at offset 640 in one uncompressed strip, 96 dpi, the maker's name, copyright line and time,
// and the private tag 30976 with the bits per pixel as passed), and TiffFile::Save writes it:
//
//   kind (samples, bits)   BitsPerSample   Photometric   bytes/pixel   samples   tag 30976
//   8-bit grey   (1, 8)    8               1             1             as given  8
//   16-bit grey  (1, 16)   16              1             2             as given  16
//   8-bit RGB    (3, 24)   8, 8, 8         2             3             as given  24
//   10-bit RGB   (3, 32)   16, 16, 16      2             6             << 6      32
//   16-bit RGB   (3, 48)   16, 16, 16      2             6             as given  48
//
// Rows top first, samples interleaved (red first), 16-bit samples little-endian.

#include <cstdint>
#include <string>

#include "platform/gdi/Dib.h"
#include "ulvolib/image/TiffFile.h"

namespace ulvo {

class VeyTiffFile : public TiffFile {
 public:
  // What the directory and values may take before the image at 640.
  static constexpr uint32_t kImageOffset = 640;

  VeyTiffFile() = default;
  ~VeyTiffFile() override = default;

  // TiffFile::Read and the final check.
  int Read(const std::string& path, int bgr) override;

  // Replaces the entries by the suite's tag set and copies the image: width × height ×
  // samplesPerPixel samples of ceil((bitsPerPixel / samplesPerPixel) / 8) bytes from `data`.
  // False for a size or kind the file cannot hold.
  virtual bool WriteImage(uint32_t width, uint32_t height, int samplesPerPixel, int bitsPerPixel,
                          const void* data);
  // A 24-bit DIB (bottom-up blue-green-red rows, padded to 4 bytes) as an 8-bit RGB image;
  // false for any other bit count.
  virtual bool WriteDib(const platform::gdi::BITMAPINFOHEADER& header, const void* bits);
  // A bitmap handle of a DIB section; false for anything else.
  virtual bool WriteBitmap(const void* bitmap);
  // A one-channel 8-bit image of a bitmap: from 24 bits the first byte of each pixel, from 8
  // bits the bytes as they are; rows read at the bitmap's padded stride and stored top first.
  // False for other depths or sizes.
  virtual bool SetImageFromDib(const platform::gdi::BITMAPINFOHEADER& header, const void* bits);
  // The image at a requested depth: a request below the stored bits per sample shifts the
  // samples down in place (ShiftSamplesDown) and keeps the requested bits per pixel; any other
  // request hands the image out as stored and reports its bits per pixel. Width, height and
  // samples per pixel are 0 and the result false when there is no image; else FinalCheck().
  bool GetFrameAtDepth(uint32_t& width, uint32_t& height, uint32_t& samplesPerPixel,
                       uint32_t& bitsPerPixel, uint8_t*& data);
  // Parse with BGR and copying on.
  virtual int ParseMemory(uint8_t* data, size_t size);
  virtual bool FinalCheck() const { return true; }

  // ---- the download conversion's files (VeyTiffForms.cpp) ----
  // The tag set of the files a download conversion writes, set in this order (the file holds
  // them in ascending tag order, as TIFF readers expect): NewSubfileType 0, ImageWidth, ImageLength, BitsPerSample (one SHORT: bits per pixel /
  // samples rounded up to whole bytes, also for three samples), Compression 1, Photometric (2
  // for three samples, else 1), StripOffsets 640, SamplesPerPixel, RowsPerStrip, Planar 1,
  // ResolutionUnit 2, DateTime ("YYYY:MM:DD:hh:mm:ss"), Software, Copyright, 30976 (bits per
  // pixel), XResolution and YResolution 96/1; then the pixels (width × height × samples ×
  // bytes per sample) are copied. Answers FinalCheck(), so a form whose check the
  // composition contradicts reports failure although the tags were set. False with nothing
  // set for an empty size, no pixels or fewer bits than samples.
  bool SetImage(uint32_t width, uint32_t height, int samplesPerPixel, int bitsPerPixel,
                const void* pixels);
  // A converted frame: packed rows of width × 3 bytes (blue, green, red), the last picture
  // row first when the height is positive. Only 24 bits are taken: the rows are put top first
  // and red first and composed with SetImage(width, height, 3, 24). False for other depths.
  virtual bool WriteBits(const platform::gdi::BITMAPINFOHEADER& header, const void* pixels);

  // The names the download conversion uses for the same operations.
  bool IsValidFormat() const { return FinalCheck(); }
  bool Validate() const { return FinalCheck(); }
  int LoadChecked(const std::string& path, int bgr) { return Read(path, bgr); }
  int ParseTagged(uint8_t* data, size_t size) { return ParseMemory(data, size); }
  int ParseVey(uint8_t* data, size_t size) { return ParseMemory(data, size); }
  bool SetFromDib(const platform::gdi::BITMAPINFOHEADER& header, const void* bits) { return WriteDib(header, bits); }
  bool SetFromBitmap(const void* bitmap) { return WriteBitmap(bitmap); }

  // The texts of tags 305 and 33432 (settings of the writer; defaults are the maker's). Both
  // together are cut to fit the 640-byte header block.
  static void SetMakerTexts(std::string software, std::string copyright);
  static std::string Software();
  static std::string Copyright();
};

// Bottom-up blue-green-red rows of `stride` bytes to top-down red-green-blue rows of
// width × 3 bytes (the order of a TIFF strip), in the vector unit (src/RgbRows.cpp).
void DibToTopDownRgb(const uint8_t* bits, uint32_t width, uint32_t height, size_t stride,
                     uint8_t* out);

}  // namespace ulvo
