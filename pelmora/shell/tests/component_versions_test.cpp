// The component version check: dotted versions compared field by field, library versions read
// from the library itself, and the start-up message with the fallback of the conversion method.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>

#include "pelmora/shell/ComponentVersions.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

// A library of the build that carries a version: the frame slider control, 1.4.4.1.
std::string VersionedLibrary() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  return bin ? std::filesystem::absolute(std::string(bin) + "/Sliveron.so").string() : std::string();
}

TEST(ComponentVersions, TextsCompareFieldByField) {
  struct Case {
    const char* version;
    const char* minimum;
    bool atLeast;
  } cases[] = {{"1.4.0.6", "1.3.2.0", true}, {"1.3.1.9", "1.3.2.0", false}, {"1.3.2.0", "1.3.2.0", true},
               {"4.0.7.81", "4.0.7.63", true}, {"4.0.7.62", "4.0.7.63", false}, {"5.0.0.0", "4.0.7.63", true},
               // Missing fields count as 0.
               {"1.0", "1.0.1.1", false}, {"1.1", "1.0.1.1", true}, {"1.0.1.1.0", "1.0.1.1", true}};
  for (const auto& c : cases) EXPECT_EQ(IsVersionAtLeast(c.version, c.minimum), c.atLeast) << c.version;
}

TEST(ComponentVersions, LibraryVersions) {
  const std::string library = VersionedLibrary();
  ASSERT_TRUE(std::filesystem::exists(library)) << library;
  EXPECT_TRUE(CompareFileVersion("1.3.2.0", library));
  EXPECT_TRUE(CompareFileVersion("1.4.4.1", library));
  EXPECT_FALSE(CompareFileVersion("1.4.4.2", library));
  EXPECT_FALSE(CompareFileVersion("1.4.4", library)) << "a version text needs four fields";
  EXPECT_FALSE(CompareFileVersion("1.0.0.0", "/no/such/library.so"));
  EXPECT_FALSE(CompareFileVersion("1.0.0.0", ""));
}

TEST(ComponentVersions, OldComponentsChangeTheMethodAndSaySo) {
  SetCurrentLanguage(kLangEnglish);
  const std::string library = VersionedLibrary();
  ComponentVersions check;
  struct Case {
    int convertType;
    std::string develix, server;
    const char* message;
    int after;
  } cases[] = {
      // 1.4.4.1 is new enough as the development library, too old as the conversion server.
      {8, library, library, "Could not use Method D(D2).\nchanges into D(D1).", 4},
      {3, library, library, "Could not use Method D(D2).", 3},
      {3, "", library, "Could not use Method B(B2).\nCould not use Method D(D2).", 3},
      {6, "", "", "Could not use Method B(B2).\nchanges into B(B1).\nCould not use Method D(D2).", 2},
      {8, "", "", "Could not use Method B(B2).\nCould not use Method D(D2).\nchanges into D(D1).", 4},
  };
  for (const auto& c : cases) {
    int type = c.convertType;
    EXPECT_EQ(check.Check(type, c.develix, c.server), c.message) << c.convertType;
    EXPECT_EQ(type, c.after);
  }
  EXPECT_FALSE(check.serverNewEnough);
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
