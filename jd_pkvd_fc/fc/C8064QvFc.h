#pragma once
// Frame decompressors of the QV and WK series: codes of 8, 10 or 12 bits packed most
// significant bit first, placed in raster order (C8064Qv2Fc, C8064Qv5P1V1Fc, C8064Wk1Fc) or in
// 2 × 8 blocks read from the frame centre outwards (C8064Qv1Fc, C8064Qv5B1S4Fc), and taken
// through a companding table. CreateQvDecompressor picks the class for a recording.
//
// Buffers are checked against the frame size; a depth without a table, a geometry the block
// order cannot address, or a frame with more blocks than the block counter holds is refused.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "jd_pkvd_fc/fc/C8064Fc.h"

namespace jd_pkvd_fc {

class C8064QvFc : public C8064Fc {
 public:
  static constexpr size_t kMaxBlocksPerQuadrant = 79048;

  C8064QvFc(int16_t bits, uint16_t width, uint16_t height, uint32_t depth, uint16_t order);
  ~C8064QvFc() override;

  int GetPackedSize() const override;  // bits × width × height / 8
  // Geometry is fixed at construction: the tables are not rebuilt.
  void SetWidth(uint16_t w) override { width = w; }
  void SetHeight(uint16_t h) override { height = h; }
  bool Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) override = 0;
  // Single pixels of these codings are not addressed: nothing written, 0 read.
  bool SetPixel(std::span<uint8_t>, int, int, uint16_t) override { return false; }
  int16_t GetPixel(int, int, std::span<const uint8_t>) const override { return 0; }
  bool CopyRect(const FrameRect&, std::span<uint8_t>, std::span<const uint8_t>) override {
    return false;
  }

  virtual void BuildOffsetTables();
  virtual void BuildLut();
  // Unpack width × height codes; false when a buffer is too small.
  virtual bool Unpack8(std::span<uint16_t> codes, std::span<const uint8_t> stored);
  virtual bool Unpack10(std::span<uint16_t> codes, std::span<const uint8_t> stored);
  virtual bool Unpack12(std::span<uint16_t> codes, std::span<const uint8_t> stored);
  virtual void FreeLut() { lut.clear(); }

  int16_t GetBits() const { return bits; }
  uint32_t GetDepth() const { return depth; }
  uint16_t GetOrder() const { return order; }
  std::span<const uint16_t> GetLut() const { return lut; }
  // True when the block tables cover the frame (the block order can address it).
  bool HasBlockTables() const { return !blockOrigin[0].empty(); }
  int32_t GetBlockOrigin(int quadrant, size_t block) const;
  int32_t GetBlockPattern(int quadrant, int k) const { return blockPattern[quadrant & 3][k & 15]; }

 protected:
  // Unpacks by `bits` into the object's code buffer; false on a depth without unpacking.
  bool UnpackCodes(std::span<const uint8_t> stored);
  // Writes the codes through the table in raster order.
  bool WriteRaster(std::span<int16_t> samples) const;

  int16_t bits;
  std::array<std::vector<int32_t>, 4> blockOrigin;
  int32_t blockPattern[4][16] = {};
  std::vector<uint16_t> lut;
  uint32_t depth;
  uint16_t order;
  std::vector<uint16_t> codes;  // per-frame work buffer, allocated once
};

// Centre-out 2 × 8 blocks, one block of every quadrant per block index.
class C8064Qv1Fc : public C8064QvFc {
 public:
  static constexpr size_t kMaxBlocks = 65535;
  using C8064QvFc::C8064QvFc;
  bool Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) override;

 private:
  template <int Bits>
  void Scatter(int16_t* out, const uint8_t* stored) const;
};

// Raster order.
class C8064Qv2Fc : public C8064Qv1Fc {
 public:
  using C8064Qv1Fc::C8064Qv1Fc;
  bool Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) override;
};

// Raster order, 8 and 10 bits only.
class C8064Qv5P1V1Fc : public C8064QvFc {
 public:
  using C8064QvFc::C8064QvFc;
  bool Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) override;
  bool Unpack12(std::span<uint16_t>, std::span<const uint8_t>) override { return false; }
};

// Four quadrant passes in the order the order word names, blocks written straight into the
// image; needs an order word whose low four bits are all set.
class C8064Qv5B1S4Fc : public C8064QvFc {
 public:
  using C8064QvFc::C8064QvFc;
  bool Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) override;
  // Write into the image (`samples`), not into a code array.
  bool UnpackBlocks8(std::span<int16_t> samples, std::span<const uint8_t> stored) const;
  bool UnpackBlocks10(std::span<int16_t> samples, std::span<const uint8_t> stored) const;

 private:
  template <int Bits>
  bool UnpackBlocks(std::span<int16_t> samples, std::span<const uint8_t> stored) const;
};

// WK coding: raster order; 8-bit codes become code × 4.
class C8064Wk1Fc : public C8064Qv1Fc {
 public:
  C8064Wk1Fc(int16_t bits, uint16_t width, uint16_t height, uint32_t depth, uint16_t order);
  void BuildLut() override;
  bool Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) override;
};

// The decompressor of a QV recording by its device type (first four characters) and read-out
// type; null when none applies ("qv5 " and "qv5f" with a read-out type other than 1 and 2).
// The colour flag and the two display values are not used.
std::unique_ptr<C8064QvFc> CreateQvDecompressor(std::string_view deviceType, int readoutType,
                                                bool colour, int display1, int display2,
                                                int16_t bits, uint16_t width, uint16_t height,
                                                uint32_t depth, uint16_t order);

}  // namespace jd_pkvd_fc
