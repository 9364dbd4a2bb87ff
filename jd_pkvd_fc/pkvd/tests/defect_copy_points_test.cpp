// The defect points copied out in host order, beside their big-endian form.

#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

TEST(DefectCopyPoints, HostOrderPairsOfTheList) {
  testing::RecordBuilder section(64 + 8);
  section.BE16(56, 2).BE16(62, 64).BE16(64, 0x0102).BE16(66, 7).BE16(68, 300).BE16(70, 0x8001);
  const JdDefect defects(section.Get());
  std::vector<uint16_t> points(4, 0xFFFF);
  EXPECT_EQ(defects.CopyPoints(points.data()), 2u);
  EXPECT_EQ(points, (std::vector<uint16_t>{0x0102, 7, 300, 0x8001}));
  EXPECT_EQ(JdDefect().CopyPoints(points.data()), 0u);
}

}  // namespace
}  // namespace jd_pkvd_fc
