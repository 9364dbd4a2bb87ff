#include "platform/dynlib/dynlib.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace dl = platform::dynlib;

namespace {

std::string testDir() { return TVX_DYNLIB_TEST_DIR; }

TEST(DynlibLoad, RefusesNamesThatAreNotAbsolutePaths) {
  for (const char* name : {"", "libm.so.6", "DynlibTestVersioned.so", "./DynlibTestVersioned.so",
                           "tests/dynlib/DynlibTestVersioned.so"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(dl::Library::load(name), dl::LoadError);
    std::string why;
    EXPECT_FALSE(dl::Library::tryLoad(name, &why).isLoaded());
    EXPECT_FALSE(why.empty());
  }
}

TEST(DynlibLoad, MissingLibraryNamesItsPath) {
  const std::string path = testDir() + "/NoSuchLibrary.so";
  try {
    dl::Library::load(path);
    FAIL() << "loaded a missing library";
  } catch (const dl::LoadError& e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_NE(std::string(e.what()).find("NoSuchLibrary.so"), std::string::npos);
  }
}

TEST(DynlibLoad, BindsExportsAndNamesAMissingOne) {
  dl::Library lib = dl::loadFromFolder(testDir(), "DynlibTestVersioned.so");
  ASSERT_TRUE(lib.isLoaded());
  auto add = lib.function<int (*)(int, int)>("tvx_test_add");
  EXPECT_EQ(add(2, 40), 42);
  EXPECT_EQ(lib.symbol("tvx_test_missing"), nullptr);
  try {
    lib.function<int (*)()>("tvx_test_missing");
    FAIL() << "bound a missing export";
  } catch (const dl::SymbolError& e) {
    EXPECT_EQ(e.symbol(), "tvx_test_missing");
    EXPECT_NE(std::string(e.what()).find("DynlibTestVersioned.so"), std::string::npos);
  }
  dl::Library moved = std::move(lib);
  EXPECT_FALSE(lib.isLoaded());
  EXPECT_TRUE(moved.isLoaded());
  moved.unload();
  EXPECT_FALSE(moved.isLoaded());
  EXPECT_EQ(moved.symbol("tvx_test_add"), nullptr);
}

TEST(DynlibLoad, ReadsTheBuiltInVersion) {
  EXPECT_EQ(dl::readLibraryVersion(testDir() + "/DynlibTestVersioned.so"), "1.3.2.0");
  EXPECT_EQ(dl::readLibraryVersion(testDir() + "/DynlibTestPlain.so"), std::nullopt);
  EXPECT_THROW(dl::readLibraryVersion(testDir() + "/NoSuchLibrary.so"), dl::LoadError);
}

TEST(DynlibPaths, JoinsOnlyPlainFileNamesToAbsoluteFolders) {
  EXPECT_EQ(dl::libraryPath("/opt/tvx", "Develix.so"), "/opt/tvx/Develix.so");
  EXPECT_EQ(dl::libraryPath("/opt/tvx/", "Develix.so"), "/opt/tvx/Develix.so");
  for (const char* bad : {"", ".", "..", "../Develix.so", "sub/Develix.so", "/Develix.so"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(dl::libraryPath("/opt/tvx", bad), dl::LoadError);
  }
  EXPECT_THROW(dl::libraryPath("opt/tvx", "Develix.so"), dl::LoadError);
  EXPECT_THROW(dl::libraryPath("", "Develix.so"), dl::LoadError);
  EXPECT_EQ(dl::folderOf("/opt/tvx/JD_PKVD_FC.so"), "/opt/tvx");
  EXPECT_EQ(dl::folderOf("/JD_PKVD_FC.so"), "/");
}

TEST(DynlibPaths, ProgramFolderHoldsThisProgram) {
  const std::string folder = dl::programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(access((folder + "/" + program_invocation_short_name).c_str(), X_OK), 0) << folder;
  EXPECT_THROW(dl::loadFromProgramFolder("NoSuchLibrary.so"), dl::LoadError);
}

TEST(DynlibVersion, ComparesDottedVersions) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"1.3.2.0", "1.3.2.0", 0},   {"1.3.2.1", "1.3.2.0", 1},  {"1.3.1.9", "1.3.2.0", -1},
      {"1.10.0.0", "1.9.0.0", 1},  {"1.3", "1.3.0.0", 0},      {"4.0.7.63", "4.0.7.100", -1},
      {"2", "1.99.99.99", 1},      {"1.x", "1.0", std::nullopt}, {"", "1.0", std::nullopt},
      {"1..2", "1.0", std::nullopt}, {"1.2.3.4.5", "1.0", std::nullopt},
      {"-1", "1.0", std::nullopt}, {"1.2.", "1.0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(dl::compareVersions(c.a, c.b), c.expected);
  }
  EXPECT_TRUE(dl::versionAtLeast("1.3.2.0", "1.3.2.0"));
  EXPECT_TRUE(dl::versionAtLeast("4.0.8.0", "4.0.7.63"));
  EXPECT_FALSE(dl::versionAtLeast("4.0.7.62", "4.0.7.63"));
  EXPECT_FALSE(dl::versionAtLeast("bad", "1.0"));
  EXPECT_EQ(dl::Version::parse("1.03.2")->toString(), "1.3.2");
}

}  // namespace
