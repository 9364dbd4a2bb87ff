#pragma once
// A raster picture in one owned block: width, height, channels and bits per pixel. Rows are
// stored bottom-up, colour pixels blue, green, red. The operations here address rows of exactly
// width pixels of channels × bytes-per-channel bytes.

#include <cstdint>
#include <memory>

#include "ulvolib/image/MemoryObject.h"

namespace ulvo {

class IMGObject : public MemoryObject {
 public:
  IMGObject() = default;
  // A picture-less block of that size; throws std::bad_alloc when it cannot be had.
  explicit IMGObject(uint64_t bytes) : MemoryObject(bytes) {}
  // A block of width × bits × height / 8 bytes with that geometry; throws std::bad_alloc.
  IMGObject(int32_t width, int32_t height, int channels, int bitsPerPixel, int orientation,
            int attribute);
  IMGObject(const IMGObject& image) = default;

  const char* GetRuntimeClassName() const override { return "IMGObject"; }

  // Frees the block and allocates width × |height| × channels × ceil((bits / channels) / 8)
  // bytes; stores width, |height|, channels, bits and the orientation (−1 for a negative
  // height). False, with no block and the geometry cleared, when the memory cannot be had.
  bool Allocate(int32_t width, int32_t height, int channels, int bitsPerPixel);
  bool AllocateRaw(int32_t paddedWidth, int32_t height, int channels, int bitsPerPixel) {
    return Allocate(paddedWidth, height, channels, bitsPerPixel);
  }

  // One byte per pixel: the third byte of each pixel (red) when `red` is set, else the first
  // (blue). A one-channel picture gives a copy of its bytes. The caller owns the result; null
  // when the memory cannot be had or the block is shorter than the picture.
  virtual std::unique_ptr<MemoryObject> ExtractChannel(bool red) const;
  std::unique_ptr<MemoryObject> ExtractPlane(bool thirdByte) const { return ExtractChannel(thirdByte); }

  // A copy with the rows in reverse order; null when the block is shorter than the picture.
  std::unique_ptr<MemoryObject> FlipCopy() const;
  // Reverses the rows in place and negates the orientation; false for a short block.
  bool FlipInPlace();
  // A picture of the given size copied from (x, y); a width that is no multiple of 4 is
  // rounded up and x moved left so that the crop stays within the picture. Null when the
  // crop does not fit the picture.
  std::unique_ptr<IMGObject> Crop(int32_t x, int32_t y, int32_t width, int32_t height) const;

  // Turns the picture in place by a multiple of 90 degrees (0 does nothing and reports
  // failure); false, with the picture unchanged, for any other angle.
  bool Rotate(int angle);
  // Turns from the stored rotation to `angle` (0, 90, 180 or 270) and stores it.
  bool SetRotation(int angle);

  // Vertical resampling of 24-bit pictures into a new block of the new height (the caller
  // owns it): twice the height, 16/10 of it, to/from of it, and 16/10 through an 8-tap filter.
  // Null for other depths, a short block, or a size that cannot be had.
  std::unique_ptr<MemoryObject> HalfToFull() const;
  std::unique_ptr<MemoryObject> Stretch16To10() const;
  std::unique_ptr<MemoryObject> Resize(int from, int to) const;
  std::unique_ptr<MemoryObject> Stretch16To10Filtered() const;

  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetHeight() const { return m_nHeight; }
  int GetChannels() const { return m_nChannels; }
  int GetBitsPerPixel() const { return m_nBitsPerPixel; }
  int GetOrientation() const { return m_nOrientation; }
  int GetAttribute() const { return m_nAttribute; }
  int GetRotation() const { return m_nRotation; }

  // Bytes of one channel sample: ceil((bits / channels) / 8).
  int BytesPerChannel() const;
  // Bytes of a row of exactly width pixels.
  uint64_t RowBytes() const;

 protected:
  std::unique_ptr<MemoryObject> Resample(int32_t newHeight, double factor) const;

  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int16_t m_nChannels = 0;
  int16_t m_nBitsPerPixel = 0;
  int16_t m_nOrientation = 1;
  int16_t m_nAttribute = 0;
  int16_t m_nRotation = 0;
};

}  // namespace ulvo
