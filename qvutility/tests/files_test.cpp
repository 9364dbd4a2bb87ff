// The utility's files: the remote control data file reader (a table of S-record cases, sorting,
// version text), the settings file (defaults, INI_Path elsewhere, DEVICE_TABLE), the camera
// table and the network setting texts.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "qvutility/core/CameraTable.h"
#include "qvutility/core/EthSettings.h"
#include "qvutility/core/SFormat.h"
#include "qvutility/core/Settings.h"
#include "qvutility/tests/SRecords.h"
#include "ulvolib/Utility/IniFile.h"

namespace qvutility {
namespace {

namespace fs = std::filesystem;

using testing::Record;

std::string LowerHex(std::string line) {
  for (size_t i = 2; i < line.size(); ++i) line[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
  return line;
}

class QvFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qvutility-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string dir;
};

TEST(SFormatLine, CasesOfOneLine) {
  struct Case {
    const char* what;
    std::string line;
    uint8_t status, type, length;
    uint32_t address;
  } cases[] = {
      {"S1 with data", Record(1, 0x1234, {1, 2, 3}), 0, 2, 3, 0x1234},
      {"S2", Record(2, 0x123456, {9}), 0, 3, 1, 0x123456},
      {"S3", Record(3, 0x00400200, {'1', '.', '1', '0'}), 0, 4, 4, 0x00400200},
      {"S0 header", Record(0, 0, {'h', 'd'}), 0, 1, 2, 0},
      {"S9 start", Record(9, 0x0100, {}), 0, 10, 0, 0x0100},
      {"S7 start", Record(7, 0x00400000, {}), 0, 8, 0, 0x00400000},
      {"lower-case hex", LowerHex(Record(1, 0, {0xAB, 0xCD})), 0, 2, 2, 0},
      {"wrong checksum", Record(1, 0x10, {1}, 1), 11, 2, 0, 0},
      {"odd length", Record(1, 0x10, {1}) + "0", 12, 0, 0, 0},
      {"not an S-record", "; comment", 12, 0, 0, 0},
      {"S and no digit", "SX0100", 12, 0, 0, 0},
      {"bad hex pair", "S1040010G1AA", 12, 2, 0, 0},
      {"count disagrees", "S1050010" "01" "E9", 12, 2, 0, 0},
      {"S1 too short", Record(1, 0x10, {}), 12, 2, 0, 0},
      {"S0 with an address", Record(0, 5, {1}), 12, 1, 0, 0},
      {"hex part too long", "S3" + std::string(514, '0'), 12, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSFormatDt r;
    r.Parse(c.line);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.type, c.type);
    if (c.status == 0) {
      EXPECT_EQ(r.dataLength, c.length);
      EXPECT_EQ(r.address, c.address);
    }
  }
}

TEST_F(QvFiles, SFormatFileSortsSkipsTextAndFindsTheVersion) {
  const std::string text = Record(9, 0, {}) + "\r\n" + "# a note of odd length\n" + "\n" +
                           Record(2, 0x020000, {1, 2}) + "\n  " + Record(0, 0, {'x'}) + "  \n" +
                           Record(2, 0x010000, {3}) + "\n" + Record(3, kVersionAddress, {'1', '.', '1', '0', 0, 'z'}) + "\n";
  const SFormatFile f = ReadSFormatFile(Write("fw.s", text));
  ASSERT_TRUE(f.success);
  ASSERT_EQ(f.records.size(), 5u);
  EXPECT_EQ(f.records.front().type, 1);  // S0 first
  EXPECT_EQ(f.records.back().type, 10);  // S9 last
  EXPECT_EQ(f.records[1].address, 0x010000u);
  EXPECT_EQ(f.records[2].address, 0x020000u);
  EXPECT_EQ(f.smallestAddress, 0x010000u);
  EXPECT_EQ(SFormatVersion(f.records), "1.10");

  const SFormatFile broken = ReadSFormatText(Record(1, 0, {1}) + "\n" + Record(1, 2, {1}, 3) + "\n");
  EXPECT_FALSE(broken.success);
  const SFormatFile headerOnly = ReadSFormatText(Record(0, 0, {}) + "\n" + Record(9, 0, {}) + "\n");
  EXPECT_TRUE(headerOnly.success);
  EXPECT_EQ(headerOnly.records.size(), 2u);
  EXPECT_EQ(SFormatVersion(headerOnly.records), "");
  EXPECT_EQ(headerOnly.smallestAddress, 0xFFFFFFFFu);
  const SFormatFile missing = ReadSFormatFile(dir + "/none.s");
  EXPECT_TRUE(missing.success);
  EXPECT_TRUE(missing.records.empty());
}

TEST_F(QvFiles, SettingsDefaultsAndTheFileWrittenAtExit) {
  const std::string path = dir + "/QVUtility.ini";
  CQvSettings s(path);
  s.Read();
  EXPECT_EQ(s.verCheck, 1);
  EXPECT_EQ(s.timeOut, 0);
  EXPECT_EQ(s.need, 1);
  EXPECT_EQ(s.passCheck, 1);
  EXPECT_EQ(s.code, "");
  EXPECT_TRUE(s.deviceNames.empty());
  EXPECT_EQ(s.PasswordPath(), path);
  // Written under a umask that lets the group write: the new file must still be trusted.
  const mode_t mask = ::umask(002);
  EXPECT_TRUE(s.WriteAll());
  ::umask(mask);
  CQvSettings reread(path);
  reread.Read();
  EXPECT_TRUE(reread.PasswordFileTrusted());
  const ulvo::RIniFile ini(path);
  EXPECT_EQ(ini.GetString("INI_Path", "Path", "x"), "");
  EXPECT_EQ(ini.GetInt("RF_Write", "VerCheck", -1), 1);
  EXPECT_EQ(ini.GetInt("Password", "Need", -1), 1);

  // The default firmware file beside the settings becomes the setting.
  Write(kDefaultFirmwareFile, Record(0, 0, {}) + "\n");
  CQvSettings again(path);
  again.Read();
  EXPECT_EQ(again.firmwarePath, dir + "/" + kDefaultFirmwareFile);

  // A firmware file chosen before the settings file exists creates it; as it is also the
  // password file, it must not come out writable by the group.
  std::filesystem::remove(path);
  CQvSettings fresh(path);
  fresh.Read();
  const mode_t mask2 = ::umask(002);
  EXPECT_TRUE(fresh.WriteFirmwarePath(dir + "/other.s"));
  ::umask(mask2);
  EXPECT_TRUE(PasswordFileIsTrusted(path));
  CQvSettings after(path);
  after.Read();
  EXPECT_TRUE(after.PasswordFileTrusted());
  EXPECT_EQ(after.firmwarePath, dir + "/other.s");
}

TEST_F(QvFiles, SettingsPasswordElsewhereAndDeviceNames) {
  const std::string other = Write("pw.ini", "[Password]\nNeed=0\nPassCheck=0\nCode=\n");
  chmod(other.c_str(), 0600);
  const std::string path = Write("QVUtility.ini", "[INI_Path]\nPath=" + other +
                                                      "\n[RF_Write]\nVerCheck=\nTimeOut=250\n"
                                                      "[DEVICE_TABLE]\nCOUNT=3\n1=qv5 ,DE-5\n2=\n3=,,qva0,,TX893\n");
  CQvSettings s(path);
  s.Read();
  EXPECT_EQ(s.PasswordPath(), other);
  EXPECT_EQ(s.need, 0);
  EXPECT_EQ(s.passCheck, 0);
  EXPECT_EQ(s.verCheck, 1);  // empty means the default
  EXPECT_EQ(s.timeOut, 250);
  ASSERT_EQ(s.deviceNames.size(), 2u);
  EXPECT_EQ(s.DisplayName("qv5"), "DE-5");
  EXPECT_EQ(s.DisplayName("qva0"), "TX893");
  EXPECT_EQ(s.DisplayName("qv1 "), "qv1 ");
  EXPECT_EQ(s.CodeOfDisplayName("TX893"), "qva0");
  s.need = 1;
  EXPECT_TRUE(s.WriteAll());
  EXPECT_EQ(ulvo::RIniFile(other).GetInt("Password", "Need", -1), 1);
  EXPECT_EQ(ulvo::RIniFile(path).GetString("INI_Path", "Path", ""), other);
  EXPECT_EQ(ulvo::RIniFile(path).GetString("Password", "Need", "none"), "none");

  // A password set while the password file does not exist yet creates it shut to others.
  std::filesystem::remove(other);
  const mode_t mask = ::umask(002);
  EXPECT_TRUE(s.WritePasswordCode("$6$abc$def"));
  ::umask(mask);
  EXPECT_TRUE(PasswordFileIsTrusted(other));
  EXPECT_EQ(s.code, "$6$abc$def");
}

TEST_F(QvFiles, APasswordFileThatCannotBeWrittenFailsOnlyWhenAValueChanged) {
  // The password file lies under a path that cannot be made (as a folder only the
  // administrator may write): the values as stored lose nothing, a changed one is reported.
  const std::string path = Write("QVUtility.ini", "[INI_Path]\nPath=/proc/self/none/pw.ini\n");
  CQvSettings s(path);
  s.Read();
  EXPECT_TRUE(s.PasswordFileTrusted());
  EXPECT_TRUE(s.WriteAll());
  s.need = 0;
  EXPECT_FALSE(s.WriteAll());
}

TEST_F(QvFiles, APasswordFileOthersMayWriteIsRefused) {
  const std::string other = Write("pw.ini", "[Password]\nNeed=1\nCode=\n");
  chmod(other.c_str(), 0666);
  const std::string path = Write("QVUtility.ini", "[INI_Path]\nPath=" + other + "\n");
  CQvSettings s(path);
  s.Read();
  EXPECT_FALSE(s.PasswordFileTrusted());
  EXPECT_FALSE(s.WritePasswordCode("$6$abc$def"));
  EXPECT_EQ(s.code, "");
  EXPECT_FALSE(s.WriteAll());
  chmod(other.c_str(), 0600);
  EXPECT_TRUE(PasswordFileIsTrusted(other));
}

TEST_F(QvFiles, CameraTableKeepsOnlyFourFieldLines) {
  const std::string path = Write("TORMAVEX.tbl",
                                 "# comment\n; other\n\n"
                                 " Left , 10.0.0.1 , qv5 , 12 \n"
                                 "Head,10.0.0.2,jdu5,7,1\n"
                                 "Gap,,10.0.0.3,qv1 ,3\n"
                                 "Lost,,qv1,4\n"
                                 "Blank, ,qva0,9\n"
                                 ",,NoName\n");
  CTormavexJdTbl table;
  ASSERT_TRUE(table.Load(path));
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(table.entries[0].name, "Left");
  EXPECT_EQ(table.entries[0].address, " 10.0.0.1 ");  // the address is not trimmed
  EXPECT_EQ(table.entries[0].code, "qv5");
  EXPECT_EQ(table.entries[1].name, "Gap");  // two commas count as one
  EXPECT_EQ(table.entries[1].code, "qv1");
  EXPECT_EQ(table.entries[2].address, " ");
  EXPECT_TRUE(table.entries[2].IsQv());
  EXPECT_EQ(table.entries[2].GetLineText(), "Blank, ,qva0,9");
  CTormavexJdTbl none;
  EXPECT_FALSE(none.Load(dir + "/missing.tbl"));
  EXPECT_TRUE(none.entries.empty());
}

TEST(EthSettings, CutParseAndMask) {
  auto f = CutEthConfig("0011223344AA 192.168.0.10/255.255.255.0 -");
  EXPECT_EQ(f[0], "0011223344AA");
  EXPECT_EQ(f[1], "192.168.0.10");
  EXPECT_EQ(f[2], "255.255.255.0");
  EXPECT_EQ(f[3], "0.0.0.0");
  f = CutEthConfig("");
  for (const auto& field : f) EXPECT_EQ(field, kMissingField);
  f = CutEthConfig("AA 1.2.3.4/255.0.0.0 1.2.3.1 trailing words");
  EXPECT_EQ(f[3], "1.2.3.1");
  EXPECT_EQ(EthConfigText("1.2.3.4", "255.0.0.0", "0.0.0.0"), "1.2.3.4/255.0.0.0 0.0.0.0");

  struct Case {
    const char* text;
    bool valid;
    uint32_t value;
  } cases[] = {{"0.0.0.0", true, 0},          {"192.168.1.2", true, 0xC0A80102},
               {"1.2.3.256", false, 0},       {"1.2.3", false, 0},
               {"1.2.3.4.5", false, 0},       {"1.2.3.4x", false, 0},
               {"a.2.3.4", true, 0x00020304}, {"-1.-1.-1.-1", false, 0}};
  for (const Case& c : cases) {
    uint32_t v = 1;
    EXPECT_EQ(ParseDottedAddress(c.text, v), c.valid) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  EXPECT_TRUE(IsContiguousMask(0xFFFFFF00));
  EXPECT_TRUE(IsContiguousMask(0xFFFFFFFF));
  EXPECT_FALSE(IsContiguousMask(0xFFFF00FF));
  EXPECT_FALSE(IsContiguousMask(0));
}

}  // namespace
}  // namespace qvutility
