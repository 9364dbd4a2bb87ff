// The WK dialog's text files: golden bytes with CR LF, the loaders' cases, and counts that the
// lines present do not back refused.
#include <gtest/gtest.h>

#include "pelmora/wkdlg/WkFiles.h"

namespace pelmora::wkfiles {
namespace {

CDualRecParam WkFilesTestList(const char* text) {
  CDualRecParam list;
  EXPECT_TRUE(list.Parse(text)) << text;
  return list;
}

TEST(WkFiles, GoldenBytes) {
  EXPECT_EQ(FormatRecTrig(WkFilesTestList("4,2,1 2 3 7 8 9 "), WkFilesTestList("0,0,")), "4,2,1 2 3,7 8 9\r\n0,0");
  EXPECT_EQ(FormatPlayRecTrig(WkFilesTestList("0,2,1 2 3 4 5 6 ")), "2\r\n1,2,3\r\n4,5,6\r\n");
  CSegDivParam sizes;
  ASSERT_TRUE(sizes.Parse("3,100 200 300"));
  EXPECT_EQ(FormatSegments(sizes), "3\r\n100\r\n200\r\n300\r\n");
  CWindowingParam windowing;
  ASSERT_TRUE(windowing.Parse("500,ON,2,0 0 1024 256 0 512 1024 256 "));
  EXPECT_EQ(FormatWindowing(windowing), "500\r\nON\r\n2\r\n0,0,1024,256\r\n0,512,1024,256\r\n");
  windowing.on = 0;
  windowing.windows.clear();
  EXPECT_EQ(FormatWindowing(windowing), "500\r\nOFF\r\n0\r\n");
  EXPECT_EQ(FormatLut({"0", "16", "4095"}), "3\r\n0\r\n16\r\n4095\r\n");
}

TEST(WkFiles, RecordTriggerLoads) {
  CDualRecParam pri, sec;
  // Commas between the entries become the camera's blanks; LF alone reads too.
  ASSERT_TRUE(ParseRecTrig("4,2,1 2 3,7 8 9\r\n0,1,5 6 7", pri, sec));
  EXPECT_EQ(pri.Format(), "4,2,1 2 3 7 8 9 ");
  EXPECT_EQ(sec.Format(), "0,1,5 6 7 ");
  ASSERT_TRUE(ParseRecTrig("1,0\n2,1,1 1 1\n", pri, sec));
  EXPECT_EQ(pri.Format(), "1,0,");
  // Refused, lists unchanged: one line, a count beyond the entries, an entry of two values.
  for (const char* bad : {"4,2,1 2 3,7 8 9", "4,3,1 2 3,7 8 9\r\n0,0", "4,1,1 2\r\n0,0", "4\r\n0,0", "x,1,1 2 3\r\n0,0"}) {
    EXPECT_FALSE(ParseRecTrig(bad, pri, sec)) << bad;
    EXPECT_EQ(pri.Format(), "1,0,") << bad;
  }
}

TEST(WkFiles, SegmentAndWindowingLoads) {
  CSegDivParam sizes;
  ASSERT_TRUE(ParseSegments("3\r\n100\r\n200\r\n300\r\n", sizes));
  EXPECT_EQ(sizes.Format(), "3,100 200 300");
  CSegDivParam none;
  ASSERT_TRUE(ParseSegments("0\r\n", none));
  EXPECT_EQ(none.Format(), "0,");
  for (const char* bad : {"4\r\n100\r\n200\r\n300\r\n", "2\r\n100\r\n2,0\r\n", "2\r\n100\r\n-5\r\n", "4294967295\r\n1\r\n", "-1\r\n", "", "x\r\n1\r\n"}) {
    EXPECT_FALSE(ParseSegments(bad, sizes)) << bad;
    EXPECT_EQ(sizes.Format(), "3,100 200 300") << bad;
  }

  CWindowingParam windowing;
  ASSERT_TRUE(ParseWindowing("500\r\nON\r\n2\r\n0,0,1024,256\r\n0,512,1024,256\r\n", windowing));
  EXPECT_EQ(windowing.Format(), "500,ON,2,0 0 1024 256 0 512 1024 256 ");
  // A list of no areas reads back as written.
  CWindowingParam noAreas;
  ASSERT_TRUE(ParseWindowing("481\r\nOFF\r\n0\r\n", noAreas));
  EXPECT_EQ(noAreas.Format(), "481,OFF,0,");
  for (const char* bad : {"500\r\nON\r\n3\r\n0,0,1024,256\r\n0,512,1024,256\r\n", "500\r\nON\r\n1\r\n0,0,1024\r\n",
                          "500\r\nON\r\n99999999999\r\n", "500\r\nON\r\n"}) {
    EXPECT_FALSE(ParseWindowing(bad, windowing)) << bad;
    EXPECT_EQ(windowing.windows.size(), 2u) << bad;
  }
}

TEST(WkFiles, LutLoads) {
  std::string text = "200\r\n";
  for (int i = 0; i < 200; ++i) text += std::to_string(i) + "\r\n";
  std::vector<CLutDataTable> chunks;
  ASSERT_TRUE(ParseLut(text, chunks));
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[1].offset, 128);
  EXPECT_EQ(chunks[0].values.size() + chunks[1].values.size(), 256u);
  EXPECT_EQ(chunks[1].values[71], "199");
  EXPECT_EQ(chunks[1].values[72], "");  // lines missing at the end
  // The full table, and a total of 0.
  std::string full = "4096\n";
  for (int i = 0; i < 4096; ++i) full += "7\n";
  ASSERT_TRUE(ParseLut(full, chunks));
  EXPECT_EQ(chunks.size(), 32u);
  EXPECT_EQ(chunks[31].offset, 3968);
  ASSERT_TRUE(ParseLut("0\r\n", chunks));
  EXPECT_TRUE(chunks.empty());
  // A total beyond the table, entries that would split the camera's text, no total.
  chunks = EmptyLutChunks();
  for (const char* bad : {"4097\r\n1\r\n", "4294967296\r\n", "2\r\n1,2\r\n3\r\n", "2\r\n1 2\r\n", "2\r\n1\r2\r\n", "\r\n1\r\n", ""}) {
    EXPECT_FALSE(ParseLut(bad, chunks)) << bad;
    EXPECT_EQ(chunks.size(), 32u) << bad;
  }
  // A file larger than the bound is not read at all.
  EXPECT_FALSE(ParseLut(std::string(kMaxFileBytes + 1, '1'), chunks));
}

}  // namespace
}  // namespace pelmora::wkfiles
