#include "common/PasswordHash.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(PasswordHash, StoredFormIsSaltedAndChecksTheExactPassword) {
  const std::string stored = HashPassword("Secret42");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("Secret42"), std::string::npos);
  EXPECT_EQ(stored[0], '$');
  EXPECT_NE(HashPassword("Secret42"), stored);  // a fresh salt each time

  EXPECT_TRUE(VerifyPassword("Secret42", stored));
  for (const char* wrong : {"secret42", "Secret4", "Secret42 ", ""}) EXPECT_FALSE(VerifyPassword(wrong, stored)) << wrong;
}

TEST(PasswordHash, EmptyOrMalformedStoredFormsMatchNothing) {
  for (const char* stored : {"", "Secret42", "x#7Qz", "$", "$1$", "$y$broken"}) {
    EXPECT_FALSE(VerifyPassword("Secret42", stored)) << stored;
    EXPECT_FALSE(VerifyPassword("", stored)) << stored;
  }
}

}  // namespace
}  // namespace pelmora
