// The single-instance guard: lock, private folder, hand-over and its checks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/window/SingleInstance.h"

namespace platform::window {
namespace {

namespace fs = std::filesystem;

class SingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Short: a local socket's path holds at most 107 characters.
    static int counter = 0;
    runtime_ = fs::path("/tmp") /
               ("tvx-si-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(runtime_);
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(runtime_); }

  // Runs the event loop until the spy has a signal or the time is up.
  static bool WaitFor(QSignalSpy& spy, int ms) {
    if (!spy.isEmpty()) return true;
    return spy.wait(ms);
  }

  fs::path runtime_;
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST_F(SingleInstanceTest, FirstHoldsTheLockAndLaterOnesHandOverTheirFiles) {
  SingleInstance first("PelmoraPelmoramulti");
  ASSERT_TRUE(first.Acquire()) << first.error();
  ASSERT_TRUE(first.Listen()) << first.error();
  EXPECT_EQ(ModeOf(SingleInstance::RuntimeFolder()), 0700u);
  EXPECT_EQ(ModeOf(first.SocketPath()), 0600u);
  EXPECT_EQ(ModeOf(first.LockPath()), 0600u);

  SingleInstance second("PelmoraPelmoramulti");
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(second.error().empty()) << "a held lock is no error";

  QSignalSpy spy(&first, &SingleInstance::activationRequested);
  bool activated = false;
  std::thread client([&] { activated = second.Activate({"/data/a.pkv", "/data/b c.avi"}, 3000); });
  EXPECT_TRUE(WaitFor(spy, 3000));
  client.join();
  EXPECT_TRUE(activated) << second.error();
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy[0][0].toStringList(), (QStringList{"/data/a.pkv", "/data/b c.avi"}));
}

TEST_F(SingleInstanceTest, ASocketPathTooLongIsReportedNotTruncated) {
  SingleInstance guard(std::string(120, 'P'));
  ASSERT_TRUE(guard.Acquire()) << guard.error();
  EXPECT_FALSE(guard.Listen());
  EXPECT_NE(guard.error().find("too long"), std::string::npos) << guard.error();
}

TEST_F(SingleInstanceTest, AFreedLockAndAStaleSocketDoNotKeepANewInstanceOut) {
  {
    SingleInstance crashed("Pelmora_stale");
    ASSERT_TRUE(crashed.Acquire());
    ASSERT_TRUE(crashed.Listen());
  }
  // The socket file of the old run may be left behind; the new holder replaces it.
  SingleInstance next("Pelmora_stale");
  ASSERT_TRUE(next.Acquire()) << next.error();
  EXPECT_TRUE(next.Listen()) << next.error();
}

TEST_F(SingleInstanceTest, NoRunningInstanceMeansActivationFailsInTime) {
  SingleInstance lone("Pelmora_lone");
  EXPECT_FALSE(lone.Activate({}, 200));
  EXPECT_NE(lone.error().find("no running instance"), std::string::npos) << lone.error();
}

TEST_F(SingleInstanceTest, AnOpenFolderOfOthersIsRefused) {
  fs::create_directories(runtime_ / "tormavex");
  fs::permissions(runtime_ / "tormavex", fs::perms::all, fs::perm_options::replace);
  std::string error;
  EXPECT_EQ(SingleInstance::RuntimeFolder(&error), "");
  EXPECT_NE(error.find("not a folder private"), std::string::npos) << error;
  SingleInstance guard("Pelmora_open");
  EXPECT_FALSE(guard.Acquire());
  EXPECT_FALSE(guard.error().empty());
}

TEST_F(SingleInstanceTest, AMalformedHandOverIsDroppedWithoutActivation) {
  SingleInstance first("Pelmora_bad");
  ASSERT_TRUE(first.Acquire());
  ASSERT_TRUE(first.Listen());
  QSignalSpy spy(&first, &SingleInstance::activationRequested);
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(first.SocketPath()));
  ASSERT_TRUE(socket.waitForConnected(2000));
  QByteArray junk("TVXA");
  junk.append("\xff\xff\xff\x7f", 4);  // a count far beyond the limit
  QSignalSpy closed(&socket, &QLocalSocket::disconnected);
  socket.write(junk);
  socket.flush();
  // The server closes the connection (its side runs in this thread's event loop).
  EXPECT_TRUE(WaitFor(closed, 2000));
  EXPECT_FALSE(spy.wait(200));
}

TEST(HandOverFormat, RoundTripsAndRefusesWhatIsOutOfBounds) {
  const std::vector<std::string> files{"/a", "", "/ü/ß.pkv"};
  const QByteArray data = SingleInstance::EncodeHandOver(files);
  std::vector<std::string> out;
  bool complete = false;
  ASSERT_TRUE(SingleInstance::DecodeHandOver(data, out, complete));
  EXPECT_TRUE(complete);
  EXPECT_EQ(out, files);

  // Every proper prefix is incomplete but not wrong.
  for (qsizetype n = 0; n < data.size(); ++n) {
    ASSERT_TRUE(SingleInstance::DecodeHandOver(data.left(n), out, complete)) << n;
    EXPECT_FALSE(complete) << n;
  }

  auto u32 = [](quint32 v) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
  };
  struct Case {
    const char* name;
    QByteArray data;
  } bad[] = {
      {"wrong magic", QByteArray("XVXA") + u32(0)},
      {"too many files", QByteArray("TVXA") + u32(SingleInstance::kMaxFiles + 1)},
      {"path too long", QByteArray("TVXA") + u32(1) + u32(SingleInstance::kMaxPathBytes + 1)},
      {"bytes beyond the message", QByteArray("TVXA") + u32(0) + "x"},
      {"zero byte in a path", QByteArray("TVXA") + u32(1) + u32(2) + QByteArray("a\0", 2)},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(SingleInstance::DecodeHandOver(c.data, out, complete)) << c.name;
  }
  EXPECT_TRUE(SingleInstance::EncodeHandOver(
                  std::vector<std::string>(SingleInstance::kMaxFiles + 1, "/a"))
                  .isEmpty());
  EXPECT_TRUE(SingleInstance::EncodeHandOver({std::string(SingleInstance::kMaxPathBytes + 1, 'a')})
                  .isEmpty());
}

}  // namespace
}  // namespace platform::window

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
