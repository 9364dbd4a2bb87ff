// The shared layouts: graph records land on their byte offsets little-endian and read back,
// fixed texts are cut at a character boundary, and table words are read as the contract says.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "addin/common/AddinContract.h"
#include "addin/common/FixedText.h"
#include "addin/common/GraphRecords.h"
#include "addin/common/LittleEndian.h"

namespace addin {
namespace {

TEST(GraphRecords, FieldsSitAtTheirOffsetsAndReadBack) {
  GscSettings gsc;
  gsc.insideBackground = 0x00112233;
  gsc.gridFlags = 3;
  gsc.gridColour = 0x00ABCDEF;
  gsc.xGridSpacing = 0.5f;
  gsc.yGridSpacing = 2.0f;
  gsc.SetTitle("Title");
  gsc.SetSubtitle("Sub");
  std::array<std::uint8_t, GscSettings::kSize> g{};
  gsc.Write(g.data());
  EXPECT_EQ(LoadU32(&g[0]), 160u);
  EXPECT_EQ((std::vector<std::uint8_t>(&g[4], &g[8])), (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0}));
  EXPECT_EQ(g[13], 3);
  EXPECT_EQ(LoadU32(&g[16]), 0x00ABCDEFu);
  EXPECT_EQ(LoadU32(&g[20]), 0x3F000000u);
  EXPECT_EQ(LoadU32(&g[24]), 0x40000000u);
  EXPECT_EQ(g[32], 'T');
  EXPECT_EQ(g[37], 0);
  EXPECT_EQ(g[96], 'S');
  GscSettings back;
  back.Read(g.data());
  EXPECT_EQ(back, gsc);

  GchcEntry ch;
  ch.blockIndex = 1, ch.channelIndex = 2, ch.yAxisIndex = 3, ch.lineStyle = 4, ch.shown = 1;
  ch.applyEquation = 1, ch.colour = 0x000000FF;
  std::array<std::uint8_t, 16> c{};
  ch.Write(c.data());
  EXPECT_EQ(c, (std::array<std::uint8_t, 16>{16, 1, 2, 3, 4, 1, 1, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0}));
  EXPECT_EQ(ch.Key(), 1002);

  SgcEntry axis;
  axis.scaleType = 2;
  axis.minimum = -1.0;
  axis.maximum = 1.0;
  axis.SetName("0123456789abcdefXYZ");  // longer than the field: fills it without terminator
  std::array<std::uint8_t, 40> a{};
  axis.Write(a.data());
  EXPECT_EQ(a[0], 40);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(LoadF64(&a[8]), -1.0);
  EXPECT_EQ(LoadF64(&a[16]), 1.0);
  EXPECT_EQ(a[39], 'f');
  SgcEntry axisBack;
  axisBack.Read(a.data());
  EXPECT_EQ(axisBack.Name(), "0123456789abcdef");
}

TEST(FixedText, CutsAtACharacterBoundaryAndPadsWithZeros) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* kept;
  };
  // "電圧" is two 3-byte characters.
  const Case cases[] = {{"Volt", 16, "Volt"},
                        {"\xE9\x9B\xBB\xE5\x9C\xA7", 5, "\xE9\x9B\xBB"},
                        {"\xE9\x9B\xBB\xE5\x9C\xA7", 6, "\xE9\x9B\xBB\xE5\x9C\xA7"},
                        {"ab\xC3\xA9", 3, "ab"},
                        {"", 4, ""}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> field(c.width, 0xEE);
    WriteFixedText(field.data(), field.size(), c.text);
    EXPECT_EQ(ReadFixedText(field.data(), field.size()), c.kept) << c.text << " " << c.width;
    for (std::size_t i = std::string(c.kept).size(); i < field.size(); ++i) EXPECT_EQ(field[i], 0);
  }
}

TEST(FunctionTable, WordsAreReadAsTheContractSays) {
  // A table of 22 entries is 28 words: n, entries, n, tag, kind, version, 0.
  std::vector<AIWord> t(22 + kHftExtraWords, 0);
  t[0] = 22;
  t[5] = 0x1234;
  t[23] = 22;
  t[24] = kTagWaveFile;
  t[25] = kKindWaveFile;
  t[26] = kInterfaceVersion;
  EXPECT_EQ(HftCount(t.data()), 22);
  EXPECT_EQ(HftEntry(t.data(), 5), 0x1234u);
  EXPECT_EQ(HftEntry(t.data(), 0), 0u);
  EXPECT_EQ(HftEntry(t.data(), 23), 0u);
  EXPECT_EQ(HftTag(t.data()), kTagWaveFile);
  EXPECT_EQ(HftKind(t.data()), kKindWaveFile);
  EXPECT_EQ(HftVersion(t.data()), kInterfaceVersion);
  EXPECT_EQ(HftCount(nullptr), 0);
  const char tag[4] = {'W', 'F', 'I', 'O'};
  EXPECT_EQ(LoadU32(reinterpret_cast<const std::uint8_t*>(tag)), kTagWaveFile);
}

}  // namespace
}  // namespace addin
