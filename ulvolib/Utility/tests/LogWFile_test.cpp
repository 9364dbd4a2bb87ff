// The text log of the camera servers and controllers: file names, the tick prefix of every
// write, line ends added once, a file emptied when it is opened again, and the folders refused.
#include "ulvolib/Utility/LogWFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace ulvo {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tvx-logwfile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string folder;
};

TEST_F(LogFile, NamesLinesAndRawWrites) {
  ulvoLogWFile log("Error", 3, "log");
  EXPECT_TRUE(log.WriteLine("dropped: not open"));
  ASSERT_TRUE(log.Open(folder));
  EXPECT_TRUE(log.IsOpen());
  EXPECT_EQ(log.Path(), folder + "/Error3.log");
  log.WriteLine("abc");
  log.WriteLine("ends\n");
  log.WriteLine("");
  log.Write(std::string("raw\0x", 5));  // written by length
  log.Close();
  EXPECT_FALSE(log.IsOpen());
  const std::string text = ReadAll(folder + "/Error3.log");
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), std::string("\0x", 2));
  EXPECT_TRUE(std::regex_match(text.substr(0, text.size() - 2),
                               std::regex("[0-9]+ : abc\n[0-9]+ : ends\n[0-9]+ : \n[0-9]+ : raw")))
      << text;

  ulvoLogWFile unnumbered("ZeloAxIf", ulvoLogWFile::kNoNumber, "log");
  ASSERT_TRUE(unnumbered.Open(folder + "/"));
  EXPECT_EQ(unnumbered.Path(), folder + "/ZeloAxIf.log");
}

TEST_F(LogFile, OpeningAgainEmptiesTheFileAndAnEmptyFolderIsRefused) {
  ulvoLogWFile log("ActNode", 1, "log");
  ASSERT_TRUE(log.Open(folder));
  log.WriteLine("first run");
  ASSERT_TRUE(log.Open(folder));
  log.WriteLine("second run");
  log.Close();
  const std::string text = ReadAll(folder + "/ActNode1.log");
  EXPECT_EQ(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);

  EXPECT_FALSE(log.Open(""));
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.Open(folder + "/missing"));
  EXPECT_FALSE(log.IsOpen());
}

}  // namespace
}  // namespace ulvo
