#include "ulvolib/Utility/winregs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace reg = platform::registry;

namespace {

class WinRegs : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tvx-winregs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ::setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
    reg::Key k;
    ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\Test", k), reg::kSuccess);
    ASSERT_EQ(k.setString("Text", "hello"), reg::kSuccess);
    ASSERT_EQ(k.setDword("Number", 0x01020304), reg::kSuccess);
    ASSERT_EQ(k.setQword("Wide", 1), reg::kSuccess);
    const uint8_t two[2] = {0xaa, 0xbb};
    ASSERT_EQ(k.setValue("Short", reg::ValueType::Binary, two, 2), reg::kSuccess);
    const std::string big(20000, 'x');
    ASSERT_EQ(k.setString("Big", big), reg::kSuccess);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(WinRegs, AKeyThatCannotBeOpenedThrowsRegError) {
  try {
    ulvo::CRreg r("SOFTWARE\\vey\\Missing", ulvo::HKEY_LOCAL_MACHINE);
    FAIL() << "no exception";
  } catch (const ulvo::RegError& e) {
    EXPECT_STREQ(e.file, "ulvoLib/Utility/winregs");
    EXPECT_EQ(e.line, 32);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.osError, 2);
    EXPECT_EQ(e.message, "RegError");
  }
  // A handler for the base record catches it too.
  EXPECT_THROW(ulvo::CRWReg w("SOFTWARE\\vey\\Test", ulvo::HKEY_CURRENT_USER),
               ulvo::ulvoException);
  EXPECT_NO_THROW(ulvo::CRreg r("software\\VEY\\test"));
}

TEST_F(WinRegs, ReadOnlyKeyReadsWithoutTypeChecks) {
  ulvo::CRreg r("SOFTWARE\\vey\\Test");
  std::string text = "unchanged";
  EXPECT_EQ(r.QueryString("Text", text), 0);
  EXPECT_EQ(text, std::string("hello\0", 6));  // the terminating zero is the last byte
  EXPECT_EQ(r.QueryString("Number", text), 0);
  EXPECT_EQ(text, std::string("\x04\x03\x02\x01", 4));
  text = "unchanged";
  EXPECT_EQ(r.QueryString("Missing", text), 2);
  EXPECT_EQ(text, "unchanged");

  uint32_t v = 0;
  EXPECT_EQ(r.QueryDword("Number", v), 0);
  EXPECT_EQ(v, 0x01020304u);
  v = 0x11223344;
  EXPECT_EQ(r.QueryDword("Short", v), 0);
  EXPECT_EQ(v, 0x1122bbaau);  // only the two bytes the value has
  EXPECT_EQ(r.QueryDword("Wide", v), 234);
  EXPECT_EQ(r.QueryDword("Missing", v), 2);

  // Reached through the base class as well.
  ulvo::CReg& base = r;
  EXPECT_EQ(base.ReadNumber("Number", v), 0);
  EXPECT_EQ(v, 0x01020304u);
}

TEST_F(WinRegs, ReadWriteKeyChecksTypesAndSizes) {
  ulvo::CRWReg w("SOFTWARE\\vey\\Test");
  std::string text = "unchanged";
  EXPECT_EQ(w.ReadString("Text", text), 0);
  EXPECT_EQ(text, "hello");

  text = "unchanged";
  EXPECT_EQ(w.ReadString("Big", text), 234);  // 20000 bytes do not fit the 16384-byte buffer
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(w.ReadString("Number", text), 0);  // read, but not a string value
  EXPECT_EQ(text, "unchanged");

  uint32_t v = 7;
  EXPECT_EQ(w.ReadDword("Short", v), 0);  // not a number value
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(w.ReadDword("Number", v), 0);
  EXPECT_EQ(v, 0x01020304u);

  EXPECT_EQ(w.WriteString("Path", "/opt/tormavex/JD_PKVD_FC.so"), 0);
  EXPECT_EQ(w.WriteDword("MaxOpenCount", 4), 0);
  ulvo::CRreg r("SOFTWARE\\vey\\Test");
  EXPECT_EQ(r.QueryString("path", text), 0);
  EXPECT_EQ(text, std::string("/opt/tormavex/JD_PKVD_FC.so\0", 28));
  EXPECT_EQ(r.QueryDword("maxopencount", v), 0);
  EXPECT_EQ(v, 4u);

  ulvo::CRWReg readOnly("SOFTWARE\\vey\\Test", ulvo::HKEY_LOCAL_MACHINE, ulvo::KEY_READ);
  EXPECT_EQ(readOnly.WriteDword("MaxOpenCount", 5), 5);
}

}  // namespace
