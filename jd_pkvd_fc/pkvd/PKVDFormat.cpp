#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"

namespace jd_pkvd_fc {

int16_t PKVDHeadder::GetHeadWord() const { return static_cast<int16_t>(LoadBE16(m_HeadWord)); }

void PKVDHeadder::SetHeadWord(int16_t value) { StoreBE16(m_HeadWord, static_cast<uint16_t>(value)); }

PKVDHeadder ParseFixedHeader(const uint8_t* b) {
  PKVDHeadder h;
  h.m_fccTag = FccFromBytes(b);
  h.m_fccByteOrder = FccFromBytes(b + 20);
  const bool be = h.IsBigEndian();
  h.m_CRC = Load32(b + 4, be);
  h.m_Length = Load64(b + 8, be);
  h.m_HeadLength = Load32(b + 16, be);
  h.m_Version = Load32(b + 24, be);
  std::memcpy(h.m_Reserved28, b + 28, 4);
  std::memcpy(h.m_CarriedWord, b + 32, 2);
  std::memcpy(h.m_HeadWord, b + 34, 2);
  h.m_FrameInfoFlags = Load16(b + 36, be);
  h.m_InterleaveUnit = Load16(b + 38, be);
  h.m_FrameInfoWord = Load16(b + 40, be);
  h.m_ReservedWord = Load16(b + 42, be);
  h.m_nSections = Load32(b + 44, be);
  return h;
}

void StoreFixedHeader(const PKVDHeadder& h, uint8_t* b) {
  const bool be = h.IsBigEndian();
  FccToBytes(h.m_fccTag, b);
  Store32(b + 4, h.m_CRC, be);
  Store64(b + 8, h.m_Length, be);
  Store32(b + 16, h.m_HeadLength, be);
  FccToBytes(h.m_fccByteOrder, b + 20);
  Store32(b + 24, h.m_Version, be);
  std::memcpy(b + 28, h.m_Reserved28, 4);
  std::memcpy(b + 32, h.m_CarriedWord, 2);
  std::memcpy(b + 34, h.m_HeadWord, 2);
  Store16(b + 36, h.m_FrameInfoFlags, be);
  Store16(b + 38, h.m_InterleaveUnit, be);
  Store16(b + 40, h.m_FrameInfoWord, be);
  Store16(b + 42, h.m_ReservedWord, be);
  Store32(b + 44, h.m_nSections, be);
}

}  // namespace jd_pkvd_fc
