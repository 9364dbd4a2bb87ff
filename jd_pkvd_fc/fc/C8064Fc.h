#pragma once
// Frame decompressors of the packed 10-bit "8064" coding (32 pixels in 40 bytes) in raster
// order (C8064Fc), in the centre-out four-quadrant order of the T4 sensor (C8064T4Fc), and of the
// one-byte F2 coding (C8064F2Fc). They turn a stored frame into 16-bit samples in raster order,
// read and write single pixels of a stored frame, and copy rectangles of stored frames.
//
// Every operation checks the buffers it is given against the frame size: a stored frame or a
// sample buffer that is too small, a position outside the frame or a geometry the coding cannot
// address is refused (false, or -1 from GetPixel) and nothing is written.

#include <cstdint>
#include <span>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

// A failure inside a decompressor (code 225).
class C8064FcException : public ulvo::ulvoException {
 public:
  using ulvo::ulvoException::ulvoException;
};

// Inclusive rectangle of a frame.
struct FrameRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class C8064Fc {
 public:
  C8064Fc() = default;
  C8064Fc(uint16_t width, uint16_t height) : width(width), height(height) {}
  virtual ~C8064Fc();

  virtual int GetPackedSize() const;    // width × height × 10 / 8
  virtual int GetUnpackedSize() const;  // width × height × 2
  virtual void SetWidth(uint16_t w) { width = w; }
  virtual void SetHeight(uint16_t h) { height = h; }

  // Packs width × height samples given as big-endian words (high byte first in memory); only
  // their low 10 bits are kept. False when a buffer is too small or the frame is empty.
  virtual bool Pack(std::span<uint8_t> stored, std::span<const uint16_t> samples);
  // Unpacks a stored frame into width × height samples (10 significant bits). A width that is
  // not a multiple of 32 loses the pixels after its last whole group of every row, and the
  // following rows move up accordingly. False when nothing can be decoded.
  virtual bool Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored);
  // This class's Decompress of the rows first .. last - 1 alone, on the calling thread, for a
  // pass that takes the frame a band of rows at a time: the same samples there, in the form
  // `vector` names (VectorForm, asked of the processor once for the frame as Decompress asks it
  // at every call). RowsFit tells whether it takes the frame (Decompress would, and each row
  // starts a group of its own: the width is a multiple of 32); DecompressRows does nothing where
  // RowsFit is false.
  static bool VectorForm();
  bool RowsFit(std::span<const int16_t> samples, std::span<const uint8_t> stored) const;
  void DecompressRows(std::span<int16_t> samples, std::span<const uint8_t> stored, long long first,
                      long long last, bool vector) const;
  // Writes the low 10 bits of `value`, a big-endian word, at (x, y), touching no other pixel.
  virtual bool SetPixel(std::span<uint8_t> stored, int x, int y, uint16_t value);
  // The sample at (x, y); -1 outside the frame or outside the stored bytes.
  virtual int16_t GetPixel(int x, int y, std::span<const uint8_t> stored) const;
  // Copies a rectangle of a stored frame into `target` as a stored frame of the rectangle's
  // size (whole groups when left and right + 1 are multiples of 32). False when the rectangle
  // leaves the frame or a buffer is too small.
  virtual bool CopyRect(const FrameRect& rect, std::span<uint8_t> target,
                        std::span<const uint8_t> stored);
  // The scalar and the vector forms of Decompress; both give identical samples.
  virtual bool DecompressPlain(std::span<int16_t> samples, std::span<const uint8_t> stored);
  virtual bool DecompressMmx(std::span<int16_t> samples, std::span<const uint8_t> stored);

  // The names the camera control uses for the same operations.
  int PackedSize() const { return GetPackedSize(); }
  int UnpackedSize() const { return GetUnpackedSize(); }
  bool CopyPackedRect(const FrameRect& rect, std::span<uint8_t> target,
                      std::span<const uint8_t> stored) {
    return CopyRect(rect, target, stored);
  }

  uint16_t GetWidth() const { return width; }
  uint16_t GetHeight() const { return height; }

 protected:
  size_t PixelCount() const { return size_t{width} * height; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  uint16_t width = 0;
  uint16_t height = 0;
};

// The T4 coding: the frame is read from its centre outwards in four quadrants; each quadrant in
// column pairs, each pair in bands of four rows. Sixteen tables (quadrant × row phase) give the
// output offset of the left pixel of every pair. Frames need a height divisible by 8, a width
// divisible by 4, width × height divisible by 512 and fewer than 65536 groups; other sizes are
// refused.
class C8064T4Fc : public C8064Fc {
 public:
  static constexpr int kTables = 16;
  static constexpr size_t kMaxGroups = 65535;

  C8064T4Fc() = default;
  C8064T4Fc(uint16_t width, uint16_t height);
  ~C8064T4Fc() override;

  void SetWidth(uint16_t w) override;
  void SetHeight(uint16_t h) override;
  bool Pack(std::span<uint8_t> stored, std::span<const uint16_t> samples) override;
  bool SetPixel(std::span<uint8_t> stored, int x, int y, uint16_t value) override;
  int16_t GetPixel(int x, int y, std::span<const uint8_t> stored) const override;
  bool CopyRect(const FrameRect& rect, std::span<uint8_t> target,
                std::span<const uint8_t> stored) override;
  bool DecompressPlain(std::span<int16_t> samples, std::span<const uint8_t> stored) override;
  bool DecompressMmx(std::span<int16_t> samples, std::span<const uint8_t> stored) override;

  // True when the geometry is one the coding serves (the tables are built).
  bool HasTables() const { return !offsetTable[0].empty(); }
  // Entry j of table t (quadrant t / 4, row phase t % 4); -1 outside.
  int32_t GetTableEntry(int t, size_t j) const;

 private:
  void BuildTables();
  // Byte offset of the group holding (x, y) and the pixel's index in it; false outside.
  bool Locate(int x, int y, size_t& groupByte, int& index) const;
  template <bool Vector>
  bool Scatter(std::span<int16_t> samples, std::span<const uint8_t> stored);

  std::vector<int32_t> offsetTable[kTables];
  std::vector<int16_t> strips;  // decoding work area, allocated by the first frame
};

// The F2 coding: one byte per pixel holding the sample's upper eight bits.
class C8064F2Fc : public C8064Fc {
 public:
  explicit C8064F2Fc(int16_t bits) : bits(bits) {}

  int GetPackedSize() const override;  // bits × width × height / 8
  // Decodes only 8-bit frames: every byte × 4. Any other depth decodes nothing (false).
  bool Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) override;
  // Stores value >> 2 at the pixel's byte (8-bit frames; other depths write nothing and answer
  // true for a position inside the frame).
  bool SetPixel(std::span<uint8_t> stored, int x, int y, uint16_t value) override;
  int16_t GetPixel(int x, int y, std::span<const uint8_t> stored) const override;
  bool CopyRect(const FrameRect& rect, std::span<uint8_t> target,
                std::span<const uint8_t> stored) override;
  bool DecompressPlain(std::span<int16_t> samples, std::span<const uint8_t> stored) override {
    return Decompress(samples, stored);
  }
  bool DecompressMmx(std::span<int16_t> samples, std::span<const uint8_t> stored) override {
    return Decompress(samples, stored);
  }

  int16_t GetBits() const { return bits; }

 private:
  int16_t bits;
};

}  // namespace jd_pkvd_fc
