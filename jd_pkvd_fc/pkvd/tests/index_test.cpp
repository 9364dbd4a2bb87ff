#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "jd_pkvd_fc/pkvd/BlkFrm.h"
#include "jd_pkvd_fc/pkvd/BlockIndex.h"
#include "jd_pkvd_fc/pkvd/Range.h"

namespace jd_pkvd_fc {
namespace {

TEST(BlkFrm, OrdersByBlockThenFrame) {
  EXPECT_TRUE(BlkFrm(1, 500) < BlkFrm(2, 0));
  EXPECT_FALSE(BlkFrm(2, 0) < BlkFrm(1, 500));
  EXPECT_TRUE(BlkFrm(2, 3) < BlkFrm(2, 4));
  EXPECT_FALSE(BlkFrm(2, 4) < BlkFrm(2, 4));
  EXPECT_TRUE(BlkFrm(-1, 0) < BlkFrm(0, -5));
  std::map<BlkFrm, int> byFrame{{BlkFrm(2, 0), 3}, {BlkFrm(1, 9), 2}, {BlkFrm(1, -3), 1}};
  int expected = 1;
  for (const auto& [key, value] : byFrame) EXPECT_EQ(value, expected++);
}

TEST(Range, ValidityCountAndOutside) {
  EXPECT_EQ(Range<long>().Count(), 0u);
  EXPECT_EQ(Range<long>(0, -1).Count(), 0u);
  EXPECT_EQ(Range<long>(5, 5).Count(), 1u);
  EXPECT_EQ(Range<long>(-3, 4).Count(), 8u);
  EXPECT_EQ(Range<unsigned short>().Count(), 0u);
  EXPECT_EQ(Range<unsigned short>(1, 65535).Count(), 65535u);
  EXPECT_TRUE(Range<unsigned short>(0, 65535).IsEmpty());  // {0, -1} of this type
  EXPECT_EQ(Range<uint64_t>(10, 19).Count(), 10u);
  EXPECT_THROW(Range<long>(10, 9), Range<long>::illegal);
  EXPECT_THROW(Range<short>(1, -1), Range<short>::illegal);
  EXPECT_THROW(Range<uint64_t>(2, 1), Range<uint64_t>::illegal);
  const Range<short> r(2, 6);
  EXPECT_TRUE(r.IsOutside(1));
  EXPECT_FALSE(r.IsOutside(2));
  EXPECT_FALSE(r.IsOutside(6));
  EXPECT_TRUE(r.IsOutside(7));
}

TEST(BlockIndex, RangesAreCheckedAndPositionsAre64Bit) {
  EXPECT_NO_THROW(BlockIndex(0, Range<long>(0, -1), Range<long>(0, 99)));
  EXPECT_THROW(BlockIndex(0, Range<long>(10, 9), Range<long>(0, 99)), Range<long>::illegal);
  const BlockIndex b(0x100000000ull, Range<long>(900, 1999), Range<long>(0, 1999));
  EXPECT_EQ(b.FramePosition(1000, 1310720), 0x100000000ull + 100ull * 1310720);
  EXPECT_EQ(b.FramePosition(1999, 1310720), 0x100000000ull + 1099ull * 1310720);
  const BlockIndex copy(b);
  EXPECT_EQ(copy.storedFrames.first, 900);
  EXPECT_EQ(copy.position, 0x100000000ull);
}

}  // namespace
}  // namespace jd_pkvd_fc
