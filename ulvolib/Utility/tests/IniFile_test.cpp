#include "ulvolib/Utility/IniFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using ulvo::RIniFile;
using ulvo::WIniFile;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/inifile-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "Pelmora.ini").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string contents() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string file_;
};

TEST(IniFileDefaultPath, NullOrEmptyTakesProgramPathWithIni) {
  char exe[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string expected = fs::path(std::string(exe, static_cast<std::size_t>(n)))
                             .replace_extension(".ini")
                             .string();
  EXPECT_EQ(RIniFile(static_cast<const char*>(nullptr)).path(), expected);
  EXPECT_EQ(RIniFile(std::string()).path(), expected);
  EXPECT_EQ(RIniFile("").path(), "");  // a text is taken as it stands
  EXPECT_EQ(RIniFile("x/y.ini").path(), "x/y.ini");
  EXPECT_EQ(WIniFile(std::string()).path(), "");  // writers have no default
}

TEST_F(IniFileTest, WrittenValuesReadBack) {
  WIniFile w(file_);
  EXPECT_FALSE(w.quote);
  EXPECT_TRUE(w.WriteInt("Options", "Count", -5));
  EXPECT_TRUE(w.WriteInt(std::string("Options"), std::string("Max"), INT_MAX));
  EXPECT_TRUE(w.WriteString("Options", "Name", "  padded  "));
  w.quote = true;
  EXPECT_TRUE(w.WriteString("Camera", "DEV_TYPE", "  V6 "));
  w.quote = false;
  EXPECT_TRUE(w.WriteString(std::string("Camera"), std::string("Text"), std::string("no digits")));
  EXPECT_EQ(contents(),
            "[Options]\nCount=-5\nMax=2147483647\nName=  padded  \n"
            "[Camera]\nDEV_TYPE=\"  V6 \"\nText=no digits\n");

  RIniFile r(file_);
  EXPECT_EQ(r.GetInt("options", "count", 0), -5);
  EXPECT_EQ(r.GetInt(std::string("OPTIONS"), std::string("MAX"), 0), INT_MAX);
  EXPECT_EQ(r.GetString("Options", "Name", ""), "padded");
  EXPECT_EQ(r.GetString("Camera", "DEV_TYPE", ""), "  V6 ");  // quotes removed, inside kept
  EXPECT_EQ(r.GetInt("Camera", "Text", 9), 0);
  EXPECT_EQ(r.GetInt("Camera", "Missing", 9), 9);
  EXPECT_EQ(r.GetString(std::string("Camera"), std::string("Missing"), std::string("def")), "def");
  EXPECT_EQ(r.GetSectionNames(), (std::vector<std::string>{"Options", "Camera"}));
  EXPECT_EQ(r.GetSection("camera"),
            (std::vector<std::string>{"DEV_TYPE=\"  V6 \"", "Text=no digits"}));
  EXPECT_TRUE(r.GetSection("nosuch").empty());
}

TEST_F(IniFileTest, NullValueDeletesKeyUnlessQuoted) {
  WIniFile w(file_);
  ASSERT_TRUE(w.WriteString("S", "EVTFRM_ENB", "1"));
  EXPECT_TRUE(w.WriteString("S", "EVTFRM_ENB", nullptr));
  EXPECT_EQ(RIniFile(file_).GetString("S", "EVTFRM_ENB", "gone"), "gone");
  w.quote = true;
  EXPECT_TRUE(w.WriteString("S", "EVTFRM_ENB", nullptr));
  EXPECT_EQ(RIniFile(file_).GetString("S", "EVTFRM_ENB", "gone"), "");
}

TEST_F(IniFileTest, LimitsOfTheReadBuffer) {
  std::string longValue(5000, 'x');
  std::string section = "[Big]\n";
  for (int i = 0; i < 600; ++i) section += "key" + std::to_string(i) + "=1\n";
  std::ofstream(file_) << "[S]\nlong=" << longValue << "\n" << section;
  RIniFile r(file_);
  EXPECT_EQ(r.GetString("S", "long", ""), longValue.substr(0, 4095));
  // Each "keyN=1" line packs with its terminating zero; only what fits in 4096 bytes returns.
  std::vector<std::string> lines = r.GetSection("Big");
  std::size_t used = 1;
  for (const std::string& line : lines) used += line.size() + 1;
  ASSERT_LT(lines.size(), 600u);
  EXPECT_LE(used, 4096u);
  const std::string next = "key" + std::to_string(lines.size()) + "=1";
  EXPECT_GT(used + next.size() + 1, 4096u);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], "key" + std::to_string(i) + "=1");
}

TEST_F(IniFileTest, MissingFileAndFailedWrites) {
  RIniFile r((dir_ / "none.ini").string());
  EXPECT_EQ(r.GetInt("S", "k", 4), 4);
  EXPECT_EQ(r.GetString("S", "k", "d"), "d");
  EXPECT_TRUE(r.GetSectionNames().empty());
  WIniFile w((dir_ / "no-folder" / "x.ini").string());
  EXPECT_FALSE(w.WriteInt("S", "k", 1));  // folders are never created
  EXPECT_FALSE(w.WriteString("S", "k", "v"));
  EXPECT_FALSE(fs::exists(dir_ / "no-folder"));
}

}  // namespace
