// The Pelmora program itself, run from a copy in a temporary folder (its options file lives
// beside it): it starts offscreen, and a termination request ends it through its normal exit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ulvolib/Utility/IniFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program starts in under a second, but an instrumented build (address and leak checks,
// every allocation's stack unwound in full) takes about half a minute on a loaded machine.
constexpr auto kStartLimit = std::chrono::seconds(120);
constexpr auto kEndLimit = std::chrono::seconds(60);
constexpr int kPollMs = 50;

TEST(PelmoraProgram, StartsOffscreenAndEndsCleanlyOnTerminateWritingItsOptions) {
  const char* binDir = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(binDir, nullptr);
  const fs::path root = fs::path("/tmp") / ("tvx-prog-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  fs::create_directories(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
  const fs::path program = root / "bin" / "Pelmora";
  fs::copy_file(fs::path(binDir) / "Pelmora", program);
  // The camera servers and libraries the program registers from its own folder at start (their
  // absence is told in a modal message), linked beside the copy.
  for (const fs::directory_entry& entry : fs::directory_iterator(binDir)) {
    const fs::path name = entry.path().filename();
    if (name != "Pelmora" && name.extension() != ".ini" && !fs::exists(root / "bin" / name))
      fs::create_symlink(entry.path(), root / "bin" / name);
  }

  // An installed machine's registry: the VOKA Eye controller's command layer needs the V5 server's
  // key, or the controller cannot be created and start-up tells so in a modal message.
  fs::create_directories(root / "registry");
  {
    std::FILE* f = std::fopen((root / "registry" / "HKEY_LOCAL_MACHINE.reg").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("TORMAVEX registry 1\nkey \"\"\nkey \"SOFTWARE\"\nkey \"SOFTWARE\\VEY\"\n"
               "key \"SOFTWARE\\VEY\\ZELO_V5\"\nend\n", f);
    std::fclose(f);
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "run").string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
  env.insert("XDG_STATE_HOME", QString::fromStdString((root / "state").string()));
  env.insert("TORMAVEX_REGISTRY_DIR", QString::fromStdString((root / "registry").string()));
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(QString::fromStdString(program.string()), {});
  ASSERT_TRUE(process.waitForStarted(5000));
  // Up once the instance socket exists (the last thing start-up makes before the checks).
  const fs::path socket = root / "run" / "tormavex" / "PelmoraPelmoramulti.sock";
  const auto deadline = Clock::now() + kStartLimit;
  while (!fs::exists(socket) && Clock::now() < deadline) {
    ASSERT_FALSE(process.waitForFinished(kPollMs)) << process.readAllStandardError().toStdString();
  }
  ASSERT_TRUE(fs::exists(socket));
  process.terminate();
  ASSERT_TRUE(process.waitForFinished(
      static_cast<int>(std::chrono::milliseconds(kEndLimit).count())));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

  const std::string options = (root / "bin" / "Pelmora.ini").string();
  ASSERT_TRUE(fs::exists(options));
  EXPECT_EQ(ulvo::RIniFile(options).GetInt("COTROLBAR-Summary", "Bars", 0), 8);
  EXPECT_GT(ulvo::RIniFile(options).GetSectionNames().size(), 5u);
  fs::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
