// The program link's socket: private to the user (mode 0600) in the private runtime folder, no
// socket for a caption whose path would not fit a socket address, and a window that outlives a
// sender giving up while its message is handled.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <chrono>
#include <thread>
#include <filesystem>
#include <string>

#include "platform/window/ProgramLink.h"

namespace platform::window {
namespace {

namespace fs = std::filesystem;

class ProgramLinkSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tvx-plink-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    oldRuntime_ = old ? old : "";
    hadRuntime_ = old != nullptr;
    ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  }
  void TearDown() override {
    if (hadRuntime_) ::setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string root_, oldRuntime_;
  bool hadRuntime_ = false;
};

TEST_F(ProgramLinkSocket, SocketIsPrivateAndFoundByCaptionPrefix) {
  int argc = 1;
  char name[] = "program_link_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  LinkWindow window("TVX link test", [](const LinkMessage&) -> int64_t { return 1; });
  ASSERT_TRUE(window.Listen()) << window.error();
  const std::string path = LinkSocketPath("TVX link test");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(FindLinkWindows("TVX link"), std::vector<std::string>{"TVX link test"});

  // The longest caption allowed must still give a socket that can be made here, or none.
  const std::string longest(kMaxLinkCaption, 'x');
  const std::string longPath = LinkSocketPath(longest);
  if (longPath.empty()) {
    LinkWindow refused(longest, nullptr);
    EXPECT_FALSE(refused.Listen());
    EXPECT_FALSE(refused.error().empty());
  } else {
    EXPECT_LT(longPath.size(), 108u);
    LinkWindow taken(longest, nullptr);
    EXPECT_TRUE(taken.Listen()) << taken.error();
  }
}

// A message whose handler runs the event loop longer than its sender waits: the sender gives up
// and its connection goes while the handler runs; the window answers nobody and goes on serving.
TEST_F(ProgramLinkSocket, ASenderThatGivesUpDuringALongHandlerLeavesTheWindowServing) {
  int argc = 1;
  char name[] = "program_link_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  std::atomic<bool> senderDone{false};
  LinkWindow window("TVX slow link", [&](const LinkMessage& m) -> int64_t {
    if (m.data != "slow") return 7;
    QElapsedTimer timer;
    timer.start();
    while (!senderDone || timer.elapsed() < 300) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 1;
  });
  ASSERT_TRUE(window.Listen()) << window.error();
  const auto send = [](const char* text, int timeoutMs) {
    LinkMessage m;
    m.message = kWmCopyData;
    m.data = QByteArray(text);
    return SendLinkMessage("TVX slow link", m, timeoutMs);
  };
  std::optional<int64_t> slow = 0;
  std::thread sender([&] {
    slow = send("slow", 100);
    senderDone = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!senderDone && timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sender.join();
  EXPECT_FALSE(slow.has_value()) << "the sender stopped waiting";
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  std::optional<int64_t> quick;
  std::thread again([&] { quick = send("quick", 5000); });
  timer.restart();
  while (!quick && timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  again.join();
  EXPECT_EQ(quick, std::optional<int64_t>(7));
}

TEST_F(ProgramLinkSocket, PathsThatWouldNotFitASocketAddressAreRefused) {
  // A deep runtime folder: a caption of the allowed length no longer fits.
  const std::string deep = root_ + "/" + std::string(10, 'd');
  fs::create_directories(deep);
  ::chmod(deep.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
  EXPECT_EQ(LinkSocketPath(std::string(kMaxLinkCaption, 'x')), "");
  EXPECT_FALSE(LinkSocketPath("short").empty());
}

}  // namespace
}  // namespace platform::window
