// Where the options file lives, and a write at exit that fails.

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

#include "common/ErrorLog.h"
#include "pelmora/settings/AppOptions.h"
#include "settings_test_util.h"

namespace {

using pelmora::AppOptions;

class OptionsFile : public settings_test::TempDirTest {};

TEST_F(OptionsFile, BesideTheProgramWhenWritableElseInTheUserFolder) {
  ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
  EXPECT_EQ(pelmora::OptionsFilePathFor(Path("Pelmora.ini")), Path("Pelmora.ini"));
  WriteFile(Path("Pelmora.ini"), "[OPTION]\n");
  EXPECT_EQ(pelmora::OptionsFilePathFor(Path("Pelmora.ini")), Path("Pelmora.ini"));
  EXPECT_EQ(pelmora::OptionsFilePathFor(Path("missing/Pelmora.ini")),
            Path("config/tormavex/Pelmora.ini"));
  // A folder in place of the file cannot be replaced by the writer.
  std::filesystem::create_directories(Path("dir/Pelmora.ini"));
  EXPECT_NE(pelmora::OptionsFilePathFor(Path("dir/Pelmora.ini")), Path("dir/Pelmora.ini"));
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(OptionsFile, DefaultIsTheProgramPathWithIni) {
  // The test program's own folder is writable, so its options file sits beside it.
  const std::string path = pelmora::OptionsFilePath();
  const std::string name = std::string(program_invocation_short_name) + ".ini";
  ASSERT_GE(path.size(), name.size());
  EXPECT_EQ(path.substr(path.size() - name.size()), name);
  EXPECT_EQ(path[path.size() - name.size() - 1], '/');
}

TEST_F(OptionsFile, UserFolderIsCreatedOnTheFirstWrite) {
  AppOptions o;
  pelmora::OptionsReadHooks hooks;
  hooks.programFolder = ProgramFolder();
  o.ReadOptions(Path("config/tormavex/Pelmora.ini"), hooks);
  std::string error;
  ASSERT_TRUE(o.WriteOptions({}, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(Path("config/tormavex/Pelmora.ini")));
}

// One program folder, two users: the folders that were the first user's own data folder are not
// written as if the options named them, so the second user's recordings go to the second user's
// data folder; a folder the first user chose stays chosen.
TEST_F(OptionsFile, TheDataFolderOfOneUserIsNotWrittenForTheNext) {
  pelmora::OptionsReadHooks hooks;
  hooks.programFolder = ProgramFolder();
  const std::string file = Path("app/bin/Pelmora.ini");
  ::setenv("XDG_DATA_HOME", Path("first").c_str(), 1);
  {
    AppOptions first;
    first.ReadOptions(file, hooks);
    ASSERT_EQ(first.option.rootFolder, Path("first/tormavex/qvData"));
    first.option.snapRootFolder = Path("pictures");
    std::string error;
    ASSERT_TRUE(first.WriteOptions({}, &error)) << error;
  }
  ::setenv("XDG_DATA_HOME", Path("second").c_str(), 1);
  AppOptions second;
  second.ReadOptions(file, hooks);
  const std::string own = Path("second/tormavex/qvData");
  EXPECT_EQ(second.dataFolder, own);
  for (const std::string* folder : {&second.option.rootFolder, &second.option.batchConvFolder,
                                    &second.option.inputFolder, &second.tumbleVox.saveFolder})
    EXPECT_EQ(*folder, own);
  for (const std::string& folder : second.option.workingFolders) EXPECT_EQ(folder, own);
  EXPECT_EQ(second.option.snapRootFolder, Path("pictures"));
}

TEST_F(OptionsFile, FailedWriteAtExitIsReportedAndLogged) {
  std::filesystem::create_directories(Path("blocked.ini"));
  AppOptions o;
  pelmora::OptionsReadHooks hooks;
  hooks.programFolder = ProgramFolder();
  o.ReadOptions(Path("blocked.ini"), hooks);
  pelmora::CPelmoraErrLog log;
  log.Open(dir_ + "/");
  std::string error;
  EXPECT_FALSE(pelmora::WriteOptionsAtExit(o, &log, &error));
  EXPECT_NE(error.find(Path("blocked.ini")), std::string::npos) << error;
  const std::string logged = ReadFile(Path("PelmoraError.log"));
  EXPECT_NE(logged.find("Error, Pelmora, cannot write the options file"), std::string::npos)
      << logged;
  // Without a log the failure is still answered.
  EXPECT_FALSE(pelmora::WriteOptionsAtExit(o, nullptr));
}

// Reading the options takes one open of the file, not one per key.
TEST_F(OptionsFile, ReadingOpensTheFileOnce) {
  WriteFile(Path("Pelmora.ini"), "[OPTION]\nSHORTCUTKEY=1\n[PROGRAM]\nLocalizationUS=1\n");
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, Path("Pelmora.ini").c_str(), IN_OPEN), 0);
  AppOptions o;
  pelmora::OptionsReadHooks hooks;
  hooks.programFolder = ProgramFolder();
  o.ReadOptions(Path("Pelmora.ini"), hooks);
  int opens = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + at);
      if (e->mask & IN_OPEN) ++opens;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  ::close(watch);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(o.option.shortcutKey, 1);
  EXPECT_EQ(o.program.localizationUs, 1);
}

}  // namespace
