#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {
namespace {

TEST(PkvdFormat, HeadLengthGrowsBy256EveryThirteenSections) {
  const struct { uint64_t n, H; } cases[] = {
      {0, 256}, {8, 256}, {9, 512}, {21, 512}, {22, 768}, {34, 768}, {35, 1024}};
  for (const auto& c : cases) EXPECT_EQ(HeadLengthFor(c.n), c.H) << c.n << " sections";
}

TEST(PkvdFormat, FixedHeaderBigEndianBytes) {
  PKVDHeadder h;
  h.m_CRC = SwapBytes32(0x11223344u);  // the register 0x11223344, reversed as stored
  h.m_Length = 0x0000000123456700ull;
  h.m_HeadLength = 256;
  h.m_Version = 0x10001;
  const uint8_t carried[4] = {0xA1, 0xA2, 0xA3, 0xA4};
  std::copy(carried, carried + 4, h.m_Reserved28);
  h.m_CarriedWord[0] = 0xB1;
  h.m_CarriedWord[1] = 0xB2;
  h.SetHeadWord(0x0C0D);
  h.m_FrameInfoFlags = 0x0115;
  h.m_InterleaveUnit = 0x0226;
  h.m_FrameInfoWord = 0x0337;
  h.m_ReservedWord = 0x0448;
  h.m_nSections = 3;

  uint8_t b[48];
  StoreFixedHeader(h, b);
  const std::vector<uint8_t> expected = {
      'P', 'K', 'V', 'D', 0x44, 0x33, 0x22, 0x11,              // checksum: register LSB first
      0x00, 0x00, 0x00, 0x01, 0x23, 0x45, 0x67, 0x00,          // m_Length
      0x00, 0x00, 0x01, 0x00, 'M', 'M', 'M', 'M',              // H = 256, byte order
      0x00, 0x01, 0x00, 0x01, 0xA1, 0xA2, 0xA3, 0xA4,          // version, word at 28
      0xB1, 0xB2, 0x0C, 0x0D, 0x01, 0x15, 0x02, 0x26,          // 32, 34, 36, 38
      0x03, 0x37, 0x04, 0x48, 0x00, 0x00, 0x00, 0x03};         // 40, 42, n
  EXPECT_EQ(std::vector<uint8_t>(b, b + 48), expected);

  const PKVDHeadder back = ParseFixedHeader(b);
  EXPECT_EQ(back.m_CRC, h.m_CRC);
  EXPECT_EQ(back.m_Length, h.m_Length);
  EXPECT_EQ(back.m_FrameInfoWord, 0x0337);
  EXPECT_EQ(back.GetHeadWord(), 0x0C0D);
  EXPECT_EQ(back.m_nSections, 3u);
}

TEST(PkvdFormat, OtherByteOrderIsLeastSignificantFirst) {
  uint8_t b[48] = {'P', 'K', 'V', 'D'};
  b[16] = 0x00;
  b[17] = 0x02;  // H = 512 least significant first
  b[20] = 'I';
  b[21] = 'I';
  b[22] = 'I';
  b[23] = 'I';
  b[44] = 9;
  const PKVDHeadder h = ParseFixedHeader(b);
  EXPECT_FALSE(h.IsBigEndian());
  EXPECT_EQ(h.m_HeadLength, 512u);
  EXPECT_EQ(h.m_nSections, 9u);
}

}  // namespace
}  // namespace jd_pkvd_fc
