#pragma once
// WK play records and whole WK recordings for tests, built from chosen values.

#include <cstdint>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc::testing {

class WkPlayRecord {
 public:
  explicit WkPlayRecord(bool v2 = false)
      : m_v2(v2), m_rec(v2 ? 7424 : 3328), m_blocks(v2 ? 872 : 1384), m_cond(v2 ? 7024 : 2928) {
    m_rec.CommonHeader("PLAY", v2 ? 7424 : 3328, "WKCM");
  }
  RecordBuilder& Rec() { return m_rec; }
  size_t Cond() const { return m_cond; }
  size_t BlockOffset(int i) const { return m_blocks + 72 * static_cast<size_t>(i); }
  WkPlayRecord& Blocks(uint8_t inUse, uint8_t reported = 0) {
    m_rec.U8(169, inUse).U8(168, reported ? reported : inUse);
    return *this;
  }
  WkPlayRecord& Type(uint8_t code) {
    m_rec.U8(167, code);
    return *this;
  }
  // Recorded, current and play ranges all set to {first, last}.
  WkPlayRecord& Block(int i, int32_t first, int32_t last, uint16_t stamps = 1) {
    return BlockRanges(i, first, last, first, last, first, last, stamps);
  }
  WkPlayRecord& BlockRanges(int i, int32_t rf, int32_t rl, int32_t cf, int32_t cl, int32_t pf,
                            int32_t pl, uint16_t stamps = 1) {
    const size_t o = BlockOffset(i);
    m_rec.BE16(o + 2, stamps).S32(o + 4, rf).S32(o + 8, rl).S32(o + 12, cf).S32(o + 16, cl);
    m_rec.S32(o + 20, pf).S32(o + 24, pl);
    return *this;
  }
  WkPlayRecord& BlockFlags(int i, uint16_t flags) {
    m_rec.BE16(BlockOffset(i) + 36, flags);
    return *this;
  }
  WkPlayRecord& Stamp(int i, uint16_t y, uint8_t mo, uint8_t d, uint8_t h, uint8_t mi, uint8_t s,
                      uint16_t ms, uint16_t us, uint16_t ns) {
    const size_t o = BlockOffset(i) + 40;
    m_rec.BE16(o, y).U8(o + 2, mo).U8(o + 3, d).U8(o + 5, h).U8(o + 6, mi).U8(o + 7, s);
    m_rec.BE16(o + 8, ms).BE16(o + 10, us).BE16(o + 12, ns);
    return *this;
  }
  // Frame-size record fields: rate, width, height, bytes per frame, recorded frames, pixel bits.
  WkPlayRecord& Frame(uint32_t rate, uint16_t w, uint16_t h, uint32_t bytes, uint32_t frames,
                      uint16_t bits = 8) {
    m_rec.BE32(m_cond + 4, rate).BE16(m_cond + 8, w).BE16(m_cond + 10, h).BE16(m_cond + 16, w);
    m_rec.BE16(m_cond + 18, h).BE32(m_cond + 52, bytes).BE32(m_cond + 56, frames);
    m_rec.BE16(m_cond + 60, bits);
    return *this;
  }
  std::vector<uint8_t> Build() const { return m_rec.Build(); }
  bool IsV2() const { return m_v2; }

 private:
  bool m_v2;
  RecordBuilder m_rec;
  size_t m_blocks;
  size_t m_cond;
};

// A general-information record of the WK family (768 bytes) with a device type.
inline std::vector<uint8_t> WkGenRecord(const char* type = "wkx1", uint32_t firmware = 0x00020000) {
  RecordBuilder r(768);
  r.CommonHeader("GENP", 768, "WKGN").BE32(64, firmware).Chars(80, type).U8(346, 8);
  return r.Build();
}

// A 128-byte fixed-pattern head with no tables.
inline std::vector<uint8_t> EmptyFpnRecord() {
  RecordBuilder r(128);
  r.CommonHeader("FPNP", 128, "FPN4");
  return r.Build();
}

// Frames whose every byte tells its position: byte i of frame k is (k × 7 + i) & 0xFF.
inline std::vector<uint8_t> NumberedFrames(int count, size_t bytes, int firstIndex = 0) {
  std::vector<uint8_t> d(static_cast<size_t>(count) * bytes);
  for (int k = 0; k < count; ++k)
    for (size_t i = 0; i < bytes; ++i)
      d[static_cast<size_t>(k) * bytes + i] = static_cast<uint8_t>((firstIndex + k) * 7 + i);
  return d;
}

}  // namespace jd_pkvd_fc::testing
