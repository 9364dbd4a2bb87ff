// The AVI writers on a volume that fills: the test program runs in a mount namespace it makes
// before anything else, and its output folder is a small tmpfs. Each AVI back end stops the
// conversion with the disk-full report once (a limit: what was written is kept when it can be
// closed whole), and leaves under the output's name a whole shorter file or nothing, never a
// cut or a temporary one. Without the right to make a namespace the test is skipped.
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "movie/Avi.h"
#include "pelmora/writers/tests/WriterTestUtil.h"
#include "platform/testing/PrivateNamespaces.h"
#include "platform/vfw/vfw.h"

namespace pelmora::testing {
namespace {

namespace vfw = platform::vfw;

std::string& NamespaceRefusal() {
  static std::string refusal;
  return refusal;
}

class WriterOnAFullVolume : public WriterTest {
 protected:
  void SetUp() override {
    if (!NamespaceRefusal().empty()) GTEST_SKIP() << NamespaceRefusal();
    WriterTest::SetUp();
    // Room for the file's headers and a few coded frames, less than one uncoded frame.
    ASSERT_EQ(::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=16k"), 0) << std::strerror(errno);
  }
  void TearDown() override {
    if (!NamespaceRefusal().empty()) return;
    ::umount2(dir_.c_str(), MNT_DETACH);
    WriterTest::TearDown();
  }
};

TEST_F(WriterOnAFullVolume, EveryAviBackEndStopsWithTheDiskFullReportAndLeavesNoCutFile) {
  const struct {
    const char* name;
    bool avi2, softwareMjpeg;
    uint32_t fourcc;
  } cases[] = {
      {"codec_dib", false, false, vfw::kFccDIB},
      {"odml_dib", true, false, vfw::kFccDIB},
      {"mjpeg", false, true, vfw::kFccMJPG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JdSourceDoc doc;
    RecordingHost host;
    ConversionDocSettings& s = doc.Settings();
    s.avi2 = c.avi2;
    s.softwareMjpeg = c.softwareMjpeg;
    s.fourcc = c.fourcc;
    s.quality = 10000;
    const std::string path = Path(std::string(c.name) + ".avi");
    const int result = Convert(doc, host, path);
    ASSERT_FALSE(host.aborts.empty()) << ::testing::PrintToString(host.codes);
    EXPECT_EQ(host.aborts.back(), path + " Cause : Disk Full.");
    EXPECT_EQ(host.aborts.size(), 1u) << ::testing::PrintToString(host.aborts);
    // What stays is what the limit kept, a whole shorter file with its information file, or
    // nothing (a file that could not be finished); never a cut or a temporary one.
    const std::vector<std::string> kept{std::string(c.name) + ".avi", std::string(c.name) + "_avi.txt"};
    if (result == 1) {
      EXPECT_EQ(Files(), kept);
      EXPECT_TRUE(movie::IsFinishedAviFile(path));
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Files(), std::vector<std::string>{});
    }
    for (const std::string& name : Files()) std::filesystem::remove(Path(name));
  }
}

}  // namespace
}  // namespace pelmora::testing

int main(int argc, char** argv) {
  pelmora::testing::NamespaceRefusal() = platform::testing::EnterPrivateNamespaces(CLONE_NEWNS);  // one thread yet
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
