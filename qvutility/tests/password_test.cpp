// The utility's password: the stored code is a salted hash that verifies and never holds the
// password, the old reversible form is refused, the alphanumeric rule, and the pause after wrong
// tries.

#include <gtest/gtest.h>

#include "qvutility/core/AdminCheck.h"
#include "qvutility/core/Password.h"

namespace qvutility {
namespace {

TEST(UtilityPassword, StoredCodeIsASaltedHashThatVerifies) {
  bool ok = false;
  const std::string code = MakeStoredCode("Secret42", ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(IsStoredCodeForm(code));
  EXPECT_EQ(code.find("Secret42"), std::string::npos);
  EXPECT_TRUE(CheckPassword("Secret42", code));
  EXPECT_FALSE(CheckPassword("secret42", code));
  EXPECT_FALSE(CheckPassword("", code));
  const std::string again = MakeStoredCode("Secret42", ok);
  EXPECT_NE(again, code);  // a fresh salt each time

  // An empty password stores as no password.
  EXPECT_EQ(MakeStoredCode("", ok), "");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(CheckPassword("", ""));
  EXPECT_FALSE(CheckPassword("x", ""));
}

TEST(UtilityPassword, AReversibleCodeIsNotAStoredCode) {
  // Bytes of a password XORed with one mask byte, as an older file may hold.
  std::string xored = "Secret42";
  for (char& c : xored) c = static_cast<char>(c ^ 0x5A);
  EXPECT_FALSE(IsStoredCodeForm(xored));
  EXPECT_FALSE(CheckPassword("Secret42", xored));
  EXPECT_FALSE(IsStoredCodeForm("$1$abc$def"));
  EXPECT_FALSE(IsStoredCodeForm("plain"));
}

TEST(UtilityPassword, AlphanumericRuleAndBackoff) {
  EXPECT_TRUE(IsAlphanumericText("abcXYZ019"));
  EXPECT_TRUE(IsAlphanumericText(""));
  for (const char* bad : {"a b", "a-b", "pässword", "a_b"}) EXPECT_FALSE(IsAlphanumericText(bad)) << bad;

  CPasswordBackoff backoff;
  EXPECT_EQ(backoff.Delay().count(), 0);
  const long expected[] = {1000, 2000, 4000, 8000, 8000};
  for (long ms : expected) {
    backoff.Failed();
    EXPECT_EQ(backoff.Delay().count(), ms);
  }
  backoff.Succeeded();
  EXPECT_EQ(backoff.Delay().count(), 0);
}

}  // namespace
}  // namespace qvutility

namespace qvutility {
namespace {

TEST(UtilityAdministrator, RootOrAMemberOfTheAdministratorsGroup) {
  struct Case {
    unsigned euid;
    std::vector<std::string> groups;
    bool known;
    int result;
  } cases[] = {{0, {}, false, 1},           {1000, {"users", "sudo"}, true, 1}, {1000, {"users"}, true, 0},
               {1000, {"SUDO"}, true, 0},   {1000, {}, false, -1}};
  for (const Case& c : cases) EXPECT_EQ(AdministratorRule(c.euid, c.groups, c.known, "sudo"), c.result) << c.euid;
  EXPECT_EQ(AdministratorRule(1000, {"wheel"}, true, "wheel"), 1);
}

}  // namespace
}  // namespace qvutility
