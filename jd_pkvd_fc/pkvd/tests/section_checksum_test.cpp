#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/IPKVDW.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

// A checksum asked for after the section table is on the disk may not change it: the trailer
// would then disagree with the header written before the sections.
TEST(IPKVDW, ChecksumAfterTheTableIsWrittenCannotChangeIt) {
  testing::TempDir dir;
  const std::vector<uint8_t> play(64, 7), other(64, 8);
  struct Case {
    bool addWithChecksum;
    const std::vector<uint8_t>* data;
    bool written;
  } cases[] = {
      {true, &play, true},     // the data the checksum was taken from
      {true, &other, false},   // other data: refused, nothing written
      {false, &play, false},   // table says no checksum: a new one is refused
  };
  for (const auto& c : cases) {
    IPKVDW w(dir.File("c.pkv"));
    w.AddSection({kTagPLAY, 0, 64, 0}, 0x10000, play, c.addWithChecksum);
    const uint32_t before = w.GetEntries()[0].m_CRC;
    const uint32_t h = w.WriteNewHeader(0, 0, true);
    EXPECT_EQ(w.WriteSectionData(kTagPLAY, *c.data, true), c.written ? 64u : 0u);
    EXPECT_EQ(w.GetEntries()[0].m_CRC, before);
    EXPECT_EQ(w.SeekFile(0, kFromCurrent), c.written ? h + 64 : h);
  }
  // Before any table is written the checksum follows the data.
  IPKVDW w(dir.File("d.pkv"));
  w.AddSection({kTagPLAY, 0, 64, 0}, 0x10000, play, false);
  EXPECT_EQ(w.WriteSectionData(kTagPLAY, other, true), 64u);
  EXPECT_EQ(w.GetEntries()[0].m_CRC, Crc32Mpeg2(other.data(), other.size()));
}

}  // namespace
}  // namespace jd_pkvd_fc
