// The merge of an AVI's information text with the information file beside it.
#include <gtest/gtest.h>

#include "pelmora/imagedocs/AviInformation.h"

namespace pelmora {
namespace {

using Lines = std::vector<std::string>;

TEST(AviInformationTest, KeyTableHoldsEveryKeyWithItsPreferredSource) {
  const auto& keys = AviInfoKeyTable();
  ASSERT_EQ(keys.size(), 73u);
  EXPECT_EQ(keys.front().key, "File Type");
  EXPECT_EQ(keys[3].key, "Conversion Range2");
  EXPECT_EQ(keys[19].key, "File T0");
  EXPECT_EQ(keys[19].preference, 1);
  EXPECT_EQ(keys.back().key, "Event(16)");
}

TEST(AviInformationTest, EachKeyComesFromTheSourceThatKnowsItBest) {
  const Lines avi = {"; Recording ----", "Camera : JD", kFileInformationHeader, "File Type : AVI", "Trigger Frame : 5",
                     "File T0 : 1", "Video codec : MJPG", "Quality : 75"};
  const Lines file = {kFileInformationHeader, "File Type : PKV", "Trigger Frame : 9", "File T0 2 : 4",
                      "File T0 : 3", "Block(1) : x"};
  const Lines merged = MergeAviInformation(avi, file);
  const Lines expected = {"; Recording ----", "Camera : JD", kFileInformationHeader,
                          "File Type : AVI",     // the AVI's text first
                          "File T0 2 : 4",       // the information file first; "File T0" is a prefix
                          "File T0 2 : 4",       // of the second T0's line, and the first line wins
                          "Trigger Frame : 9",   "Block(1) : x", "Video codec : MJPG", "Quality : 75"};
  EXPECT_EQ(merged, expected);
}

TEST(AviInformationTest, OneSourceAloneOrNoHeader) {
  const Lines file = {"File Type : PKV"};
  EXPECT_EQ(MergeAviInformation({}, file), file);
  EXPECT_EQ(MergeAviInformation(file, {}), file);
  // An AVI text without a header line and without "File Type": the information file alone.
  EXPECT_EQ(MergeAviInformation({"Camera : JD"}, file), file);
  // A "File Type" line gets the header put in front of it.
  Lines avi = {"Camera : JD", "File Type : AVI"};
  EXPECT_EQ(FindInformationHeader(avi), 1);
  EXPECT_EQ(avi, (Lines{"Camera : JD", kFileInformationHeader, "File Type : AVI"}));
}

}  // namespace
}  // namespace pelmora
