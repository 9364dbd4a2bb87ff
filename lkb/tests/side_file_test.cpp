// Side files next to a medium: names per kind, line patterns and what they set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "lkb/core/SideFile.h"

namespace lkb {
namespace {

TEST(SideFile, Names) {
  struct Case {
    const char* medium;
    const char* side;
  } cases[] = {{"d/rec.avi", "d/rec_avi.txt"},     {"d/rec.PKV", "d/rec_pkv.txt"},
               {"d/a-0002.tif", "d/a_tif.txt"},    {"d/b_10.jpg", "d/b_jpg.txt"},
               {"d/c+7.bmp", "d/c_bmp.txt"},       {"d/plain.bmp", "d/plain_bmp.txt"}};
  for (const Case& c : cases) EXPECT_EQ(sideFileName(c.medium), std::filesystem::path(c.side));
  EXPECT_THROW(sideFileName("d/x.png"), SideFileError);
}

TEST(SideFile, RangeRateAndTimeZero) {
  MediumTiming t{1000, 0, 0, 0, 0};
  applySideFile(parseSideFile("File T0 : 5\r\nConversion Range : -100 -> 899\r\nFrame_Rate:500\r\n"
                              "Frame_Rate:250\r\n"),
                t);
  EXPECT_EQ(t.frameRate, 250);  // the last matching line counts
  EXPECT_EQ(t.tZeroFrame, 5);
  EXPECT_EQ(t.recordedBegin, -100);
  EXPECT_EQ(t.recordedEnd, 899);
  EXPECT_EQ(t.frameOffset, -105);

  MediumTiming only{30, 0, 7, 1, 2};
  applySideFile(parseSideFile("File T0: -3\n"), only);
  EXPECT_EQ(only.tZeroFrame, -3);
  EXPECT_EQ(only.frameOffset, 7);

  // A range wholly before time zero keeps the sign of its end.
  for (const char* line : {"Conversion Range : -1000 -> -1\n", "Conversion Range:-1000->-1\n",
                           "Conversion Range : -1000 - -1\n"}) {
    MediumTiming before{1000, 0, 0, 0, 0};
    applySideFile(parseSideFile(line), before);
    EXPECT_EQ(before.recordedBegin, -1000) << line;
    EXPECT_EQ(before.recordedEnd, -1) << line;
  }

  MediumTiming zeroRate{30, 0, 0, 0, 0};
  applySideFile(parseSideFile("Conversion Range: 0 - 10\nFrame_Rate:0\n"), zeroRate);
  EXPECT_EQ(zeroRate.frameRate, 30);
  EXPECT_EQ(zeroRate.recordedEnd, 10);

  for (const char* bad : {"File T0 : abc\n", "Conversion Range : 1 -> x2\n", "Frame_Rate:99999999999\n"})
    EXPECT_THROW(parseSideFile(bad), SideFileError) << bad;
}

TEST(SideFile, LongLinesAndFarRangesChangeNothing) {
  // Lines far longer than any setting are no setting (they overflowed the matcher's stack).
  const std::string longLines = "Frame_Rate:" + std::string(30000, '7') + "\nConversion Range : 1" +
                                std::string(32000, ' ') + "-> 2\nFile T0 : " + std::string(300000, 'a') +
                                "\nFile T0 : 4\n";
  const SideFileValues values = parseSideFile(longLines);
  EXPECT_FALSE(values.frameRate);
  EXPECT_FALSE(values.range);
  EXPECT_EQ(values.timeZeroFrame, 4);

  // An offset beyond an int is refused and the timing stays as it was.
  MediumTiming t{1000, 3, 0, 0, 0};
  EXPECT_THROW(applySideFile(parseSideFile("File T0 : -1\nConversion Range : 2147483647 -> 0\n"), t),
               SideFileError);
  EXPECT_EQ(t.tZeroFrame, 3);
  EXPECT_EQ(t.recordedBegin, 0);
  applySideFile(parseSideFile("File T0 : 1\nConversion Range : 2147483647 -> 0\n"), t);
  EXPECT_EQ(t.frameOffset, 2147483646);
}

TEST(SideFile, ReadNextToTheMedium) {
  const auto dir = std::filesystem::temp_directory_path() / ("lkb-side-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  MediumTiming t{1000, 0, 0, 0, 0};
  EXPECT_FALSE(readSideFile(dir / "shot_0001.tif", t));
  std::ofstream(dir / "shot_tif.txt") << "Conversion Range : 10 -> 20\n";
  EXPECT_TRUE(readSideFile(dir / "shot_0001.tif", t));
  EXPECT_EQ(t.recordedBegin, 10);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lkb
