// The server's model-name tables (first hit wins, contains and equals rows, the two tables'
// differences), hexadecimal text to bytes, the hexadecimal text test and the folder test.

#include <gtest/gtest.h>

#include <fstream>

#include "zelov56/Util/ModelNames.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

TEST(ZeloModelNames, BothTables) {
  struct Case {
    const char* code;
    const char* dash;
    const char* blank;
  } cases[] = {
      {"jd3r", "jd-T3R", "jd T3R"}, {"jd3 ", "jd-T3", "jd T3"},     {"jdu5", "jd-ZR5", "jd ZR5(QSunit)"},
      {"jhq5", "jd-ZR5G", "jd ZR5G(QN3unit)"}, {"jd4 ", "jd-4000", "jd-4000"},
      {"voka", "voka", "VOKA Eye"},   {"vi  ", "vi  ", "vi"},        {"qv1x", "qv1x", "qv1x"},
      {"qv1 ", "QV-1", "QV-1"},       {"qv1", "QV-1", "QV-1"},       {"qv8f", "DA-8F", "DA-8F"},
      {"wk10", "WK-1", "WK-1"},       {"wk6 ", "WK-6", "WK-6"},      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string dash, blank;
    GetCameraModelDashText(c.code, dash);
    GetCameraModelText(c.code, blank);
    EXPECT_EQ(dash, c.dash) << c.code;
    EXPECT_EQ(blank, c.blank) << c.code;
  }
  // A build without tables prints the codes.
  ServerConfig bare = ServerConfig::V6();
  bare.modelTextRows = bare.modelDashRows = nullptr;
  std::string name;
  GetCameraModelText("wk3 ", name, bare);
  EXPECT_EQ(name, "wk3 ");
}

TEST(ZeloModelNames, HexTextToBytes) {
  uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  HexTextToBytes(out, "0A1bFF", 6);
  EXPECT_EQ(out[0], 0x0A);
  EXPECT_EQ(out[1], 0x1B);
  EXPECT_EQ(out[2], 0xFF);
  EXPECT_EQ(out[3], 0xEE);
  uint8_t two[3] = {0xEE, 0xEE, 0xEE};
  HexTextToBytes(two, "12345", 5);  // a trailing single digit is ignored
  EXPECT_EQ(two[0], 0x12);
  EXPECT_EQ(two[1], 0x34);
  EXPECT_EQ(two[2], 0xEE);
}

TEST(ZeloModelNames, IsHexTextWantsPairsOfHexDigits) {
  struct Case {
    const char* text;
    bool hex;
  } cases[] = {{"00FF", true}, {"0a1B", true}, {"0A1", false}, {"0G", false}, {"0 ", false}, {"-1", false}};
  for (const Case& c : cases) EXPECT_EQ(IsHexText(c.text), c.hex) << c.text;
}

TEST(ZeloModelNames, IsDirectory) {
  const std::string folder = testing::ZeloTestEnv::Get().Folder("isdir");
  std::ofstream(folder + "/file.txt") << "x";
  EXPECT_TRUE(IsDirectory(folder));
  EXPECT_FALSE(IsDirectory(folder + "/file.txt"));
  EXPECT_FALSE(IsDirectory(folder + "/missing"));
  EXPECT_FALSE(IsDirectory(""));
}

}  // namespace
}  // namespace zelov56
