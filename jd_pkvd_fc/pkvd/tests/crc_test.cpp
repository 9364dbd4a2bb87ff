#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

TEST(Crc32Mpeg2, KnownValuesAreTheReversedRegister) {
  const std::string check = "123456789";
  // The CRC-32/MPEG-2 check value of "123456789" is 0x0376E6E7; the function reverses it.
  EXPECT_EQ(Crc32Mpeg2(check.data(), check.size()), 0xE7E67603u);
  EXPECT_EQ(Crc32Mpeg2(nullptr, 0), 0xFFFFFFFFu);
  const uint8_t zero = 0;
  EXPECT_EQ(Crc32Mpeg2(&zero, 1), SwapBytes32(testing::ReferenceCrcRegister({&zero, 1})));
}

TEST(Crc32Mpeg2, MatchesBitwiseReferenceAtEveryLengthAndAlignment) {
  std::mt19937 rng(7);
  std::vector<uint8_t> data(300);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  for (size_t start = 0; start < 9; ++start) {
    for (size_t len = 0; len + start <= data.size(); len += (len < 40 ? 1 : 37)) {
      std::span<const uint8_t> s(data.data() + start, len);
      ASSERT_EQ(Crc32Mpeg2(s), SwapBytes32(testing::ReferenceCrcRegister(s)))
          << "start " << start << " length " << len;
    }
  }
}

// Long buffers take the folding form where the processor has it: every length around the
// 16- and 64-byte steps, and frame-sized buffers, against the bitwise reference and the
// table form.
TEST(Crc32Mpeg2, FoldingFormMatchesTheReferenceOnLongBuffers) {
  std::mt19937 rng(11);
  std::vector<uint8_t> data(1 << 20);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  for (size_t len = 56; len <= 400; ++len) {
    std::span<const uint8_t> s(data.data() + len % 13, len);
    ASSERT_EQ(Crc32Mpeg2(s), SwapBytes32(testing::ReferenceCrcRegister(s))) << "length " << len;
  }
  for (size_t len : {size_t{4096}, size_t{65535}, data.size() - 3}) {
    std::span<const uint8_t> s(data.data() + 3, len);
    const uint32_t expected = SwapBytes32(testing::ReferenceCrcRegister(s));
    EXPECT_EQ(Crc32Mpeg2(s), expected) << "length " << len;
    EXPECT_EQ(Crc32Mpeg2Table(s.data(), s.size()), expected) << "length " << len;
  }
  const std::vector<uint8_t> zeros(1000, 0), ones(1000, 0xFF);
  for (const auto* v : {&zeros, &ones})
    EXPECT_EQ(Crc32Mpeg2(*v), SwapBytes32(testing::ReferenceCrcRegister(*v)));
}

// The running form continued over pieces (short ones through the tables, long ones folded)
// gives the value of the whole.
TEST(Crc32Mpeg2, PiecesContinueTheRegisterToTheValueOfTheWhole) {
  std::mt19937 rng(5);
  std::vector<uint8_t> data(200000);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  const uint32_t whole = Crc32Mpeg2(data);
  for (size_t most : {size_t{1}, size_t{63}, size_t{64}, size_t{700}, size_t{70000}}) {
    uint32_t crc = kCrc32Mpeg2Preset;
    for (size_t at = 0; at < data.size();) {
      const size_t n = std::min<size_t>(data.size() - at, 1 + rng() % most);
      crc = Crc32Mpeg2Update(crc, data.data() + at, n);
      at += n;
    }
    EXPECT_EQ(Crc32Mpeg2Value(crc), whole) << "pieces of up to " << most;
  }
}

}  // namespace
}  // namespace jd_pkvd_fc
