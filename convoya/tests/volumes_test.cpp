// Convoya with bad outputs and bad recordings, through the real batch library and Conversion
// Start clicked: the test program runs in a mount namespace it makes before anything else, so
// that a job's output folder can be a volume that fills (a small tmpfs) or one mounted
// read-only. A batch of seven jobs (one good, a full volume, a read-only and a missing output
// folder, a damaged and a cut recording, and a recording whose frame bytes no longer match
// their checksum) ends with a box and a run-log line that count what converted and name each
// job that did not with its reason, and each that converted a recording which failed its check;
// no output is left under its final name unless whole. Without the right to make a namespace
// the tests are skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "convoya/ConvoyaDlg.h"
#include "convoya/tests/ConvoyaTestKit.h"
#include "convoya/Strings.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "platform/com/activation.h"
#include "platform/testing/PrivateNamespaces.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "testpeers/shared/FrameDamage.h"
#include "ulvolib/avi/AVI2.h"

namespace convoya {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
using testkit::BinDir;
using testkit::ReadAll;
using testkit::WaitUntil;

constexpr int kRunTimeoutMs = 120000;

// Why the namespace could not be made; empty when the program runs in one of its own.
std::string& NamespaceRefusal() {
  static std::string refusal;
  return refusal;
}




// Every file a folder holds, hidden ones included.
std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  return names;
}

class ConvoyaVolumes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!NamespaceRefusal().empty()) GTEST_SKIP() << NamespaceRefusal();
    char tmpl[] = "/tmp/tvx-convoya-volumes-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    for (const char* sub : {"program", "jobs", "out", "full", "readonly", "registry"})
      fs::create_directories(root_ + "/" + sub);
    ::chmod((root_ + "/jobs").c_str(), 0700);
    ::setenv("TORMAVEX_CONVOYA_CLOCK", "20240102030405", 1);
    ::setenv("TORMAVEX_REGISTRY_DIR", (root_ + "/registry").c_str(), 1);
    // A volume that holds the AVI file's headers and one frame, and one no file can be made on.
    ASSERT_EQ(::mount("tmpfs", (root_ + "/full").c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    ASSERT_EQ(::mount("tmpfs", (root_ + "/readonly").c_str(), "tmpfs", MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    for (const char* server : {"JD_PKVD_FC.so", "Reelscope.so"})
      ASSERT_EQ(platform::com::registerServerLibrary(fs::canonical(BinDir() + "/" + server).string()),
                platform::com::S_OK);
  }
  void TearDown() override {
    if (root_.empty()) return;
    ::umount2((root_ + "/full").c_str(), MNT_DETACH);
    ::umount2((root_ + "/readonly").c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(root_, ec);
    ::unsetenv("TORMAVEX_REGISTRY_DIR");
  }
  // A job of a recording into an AVI file.
  std::string Job(const std::string& name, const std::string& source, const std::string& destination) {
    const std::string fcv = root_ + "/" + name + ".fcv";
    std::ofstream(fcv) << "[CONV_PARAM]\nFILE_TYPE=avi\nBPC=8\nCH_COUNT=3\n";
    CConvoyaData job;
    job.source = source;
    job.destination = destination;
    job.sourceType = 11;
    job.destinationType = 12;
    job.fcvPath = fcv;
    const std::string path = root_ + "/jobs/Convoya_" + name + ".ini";
    EXPECT_TRUE(job.Write(path));
    return path;
  }
  std::string root_;
};

TEST_F(ConvoyaVolumes, ABatchOfBadOutputsAndRecordingsEndsWithWhatItDidAndLeavesNoCutFile) {
  SetLanguage(kLanguageEnglish);
  pelmora::testkit::JdRecordingSpec recording;
  recording.blocks = {{0, 9}};
  const std::string good = pelmora::testkit::WriteJdRecording(root_ + "/good.pkv", recording);
  // A recording whose file ends inside its frames (they make most of it).
  const std::string cut = pelmora::testkit::WriteJdRecording(root_ + "/cut.pkv", recording);
  fs::resize_file(cut, fs::file_size(cut) * 6 / 10);
  // A file of random bytes under a recording's name.
  std::string noise(65536, '\0');
  std::mt19937 random(155);
  for (char& c : noise) c = static_cast<char>(random());
  const std::string damaged = root_ + "/damaged.pkv";
  std::ofstream(damaged, std::ios::binary) << noise;
  // A recording with one byte of its frames flipped after they were recorded: the library
  // converts it with its checksum check off.
  const std::string badCheck = pelmora::testkit::WriteJdRecording(root_ + "/badcheck.pkv", recording);
  {
    std::string bytes = ReadAll(badCheck);
    const std::vector<uint64_t> at =
        standin::FrameDamagePositions(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1);
    ASSERT_EQ(at.size(), 1u);
    bytes[at[0]] = static_cast<char>(bytes[at[0]] ^ 0xFF);
    std::ofstream(badCheck, std::ios::binary | std::ios::trunc) << bytes;
  }

  Job("1good", good, root_ + "/out/good.avi");
  Job("2full", good, root_ + "/full/full.avi");
  Job("3readonly", good, root_ + "/readonly/ro.avi");
  Job("4missing", good, root_ + "/nowhere/missing.avi");
  Job("5damaged", damaged, root_ + "/out/damaged.avi");
  Job("6cut", cut, root_ + "/out/cut.avi");
  Job("7badcheck", badCheck, root_ + "/out/badcheck.avi");

  pw::MessageBoxScript boxes;
  CConvoyaDlg dlg(root_ + "/program");
  dlg.SetLibraryPath(BinDir() + "/PkvdConv.so");
  ASSERT_TRUE(dlg.QueueFolder(root_ + "/jobs", true));
  dlg.OnInitDialog();
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  ASSERT_EQ(dlg.grid()->GetItemCount(), 7);
  QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return dlg.running; }, 5000));
  ASSERT_TRUE(WaitUntil([&] { return !dlg.running && !dlg.busy; }, kRunTimeoutMs));

  // The good job's file is whole, and so is the one converted from the recording that failed its
  // check (its flipped byte converted as it is).
  for (const char* name : {"good", "badcheck"}) {
    ulvo::AVI2 avi(root_ + "/out/" + name + ".avi", 1);
    ASSERT_NE(avi.Parse(), 0) << name;
    EXPECT_EQ(avi.GetFrameCount(0), 10) << name;
    EXPECT_TRUE(fs::exists(root_ + "/out/" + name + "_avi.txt")) << name;
  }
  // No output of a failed job under its name, no temporary file left behind.
  EXPECT_EQ(FilesOf(root_ + "/full"), std::vector<std::string>{});
  EXPECT_EQ(FilesOf(root_ + "/readonly"), std::vector<std::string>{});
  EXPECT_EQ(FilesOf(root_ + "/nowhere"), std::vector<std::string>{});
  std::vector<std::string> outputs = FilesOf(root_ + "/out");
  std::sort(outputs.begin(), outputs.end());
  EXPECT_EQ(outputs, (std::vector<std::string>{"badcheck.avi", "badcheck_avi.txt", "good.avi", "good_avi.txt"}));

  // Each failure is told once, by the library's code, message, system error number and detail:
  // the full volume as no space left (ENOSPC), the read-only one as such (EROFS).
  const std::string full = root_ + "/full/full.avi", readonly = root_ + "/readonly/ro.avi";
  // The recording that failed its check converts, and its row, its log line and the box say so
  // with the library's text: the frame section's checksum error (the section named by its tag's
  // number) and that the file was opened with the check off.
  const std::string failedCheck = "Pkvd open error: 4d415246 Section data CRC Error. " + badCheck +
                                  " was opened with the section checksum check off.";
  const std::string checkReason = "Converted, but the recording failed its check: " + failedCheck;
  const struct {
    const char* caption;
    std::string cell;    // the error column: the library's text
    std::string reason;  // the box and the run log
    bool converted;
    std::string failedCheck;
  } expected[] = {
      {"1:good.pkv To good.avi", "", "", true, ""},
      {"2:good.pkv To full.avi", "202,Image file write error," + std::to_string(ENOSPC) + "," + full + ": " + std::strerror(ENOSPC) + ",",
       "Image file write error: " + full + ": " + std::strerror(ENOSPC), false, ""},
      {"3:good.pkv To ro.avi", "202,Image file write error," + std::to_string(EROFS) + "," + readonly + ": " + std::strerror(EROFS) + ",",
       "Image file write error: " + readonly + ": " + std::strerror(EROFS), false, ""},
      {"4:good.pkv To missing.avi", "201,Save directory error,0," + root_ + "/nowhere/missing.avi,",
       "Save directory error: " + root_ + "/nowhere/missing.avi", false, ""},
      {"5:damaged.pkv To damaged.avi", "100,Pkvd open error,0,Can't open " + damaged + " ,",
       "Pkvd open error: Can't open " + damaged, false, ""},
      {"6:cut.pkv To cut.avi",
       "104,Pkvd file size error,0," + cut + ": " + std::to_string(fs::file_size(good)) + " bytes stated, " +
           std::to_string(fs::file_size(cut)) + " on disk,",
       "Pkvd file size error: " + cut + ": " + std::to_string(fs::file_size(good)) + " bytes stated, " +
           std::to_string(fs::file_size(cut)) + " on disk", false, ""},
      {"7:badcheck.pkv To badcheck.avi", checkReason, checkReason, true, failedCheck},
  };
  const std::vector<CConvoyaDlg::JobOutcome>& outcomes = dlg.RunOutcomes();
  ASSERT_EQ(outcomes.size(), 7u);
  std::string named = Text(135);
  for (size_t i = 0; i < outcomes.size(); ++i) {
    SCOPED_TRACE(expected[i].caption);
    const bool converted = expected[i].converted;
    EXPECT_EQ(outcomes[i].caption, expected[i].caption);
    EXPECT_EQ(outcomes[i].converted, converted) << outcomes[i].reason;
    EXPECT_EQ(outcomes[i].reason, expected[i].reason);
    EXPECT_EQ(outcomes[i].failedCheck, expected[i].failedCheck);
    EXPECT_EQ(dlg.grid()->GetItemText(static_cast<int>(i), kColError), expected[i].cell);
    EXPECT_EQ(dlg.grid()->GetItemText(static_cast<int>(i), kColStatus), Text(converted ? 117 : 114));
    if (!converted) named += "\n" + Format(136, expected[i].caption, expected[i].reason.c_str());
  }
  // The end box: "Convert finished", then what the run did; each failure named with its reason,
  // then the job converted from a recording that failed its check, with the library's text.
  const std::string checked = Text(155) + "\n" + Format(136, expected[6].caption, failedCheck.c_str());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(119) + "\n" + Format(134, 2, 7) + "\n" + named + "\n" + checked);
  EXPECT_NE(boxes.calls()[0].style & pw::MB_ICONEXCLAMATION, 0u);
  // The error column is as wide as the longest text of a failure, so each is read whole.
  const int column = dlg.grid()->columnWidth(kColError);
  for (int row = 1; row < 7; ++row)
    EXPECT_GE(column, dlg.grid()->fontMetrics().horizontalAdvance(
                          QString::fromStdString(dlg.grid()->GetItemText(row, kColError))))
        << row;
  // The run log: every job's line with its status and reason, and what the run did at its end.
  const std::string log = ReadAll(root_ + "/program/log/20240102030405.log");
  const char* names[] = {"1good", "2full", "3readonly", "4missing", "5damaged", "6cut", "7badcheck"};
  const std::string sources[] = {good, good, good, good, damaged, cut, badCheck};
  const std::string destinations[] = {root_ + "/out/good.avi",          full, readonly, root_ + "/nowhere/missing.avi",
                                      root_ + "/out/damaged.avi", root_ + "/out/cut.avi", root_ + "/out/badcheck.avi"};
  std::string lines;
  std::string summary = Format(134, 2, 7) + " " + Text(135);
  for (size_t i = 0; i < 7; ++i) {
    const bool converted = expected[i].converted;
    lines += "20240102030405," + Text(converted ? 117 : 114) + ",---,---,[" + root_ + "/jobs/Convoya_" + names[i] +
             ".ini],[" + sources[i] + "],[11] -> [" + destinations[i] + "],[12],[" + root_ + "/" + names[i] +
             ".fcv],[" + expected[i].reason + "]\n";
    if (!converted) summary += " " + std::string(expected[i].caption) + ": " + expected[i].reason;
  }
  summary += " " + Text(155) + " " + expected[6].caption + ": " + failedCheck;
  EXPECT_NE(log.find(lines), std::string::npos) << log;
  EXPECT_NE(log.find("\n20240102030405," + Text(119) + "," + summary + "\n"), std::string::npos) << log;
  // The failed jobs' files went to error/, the converted ones' to complete/.
  for (const char* name : {"1good", "7badcheck"})
    EXPECT_TRUE(fs::exists(root_ + "/jobs/complete/Convoya_" + std::string(name) + ".ini")) << name;
  for (const char* name : {"2full", "3readonly", "4missing", "5damaged", "6cut"})
    EXPECT_TRUE(fs::exists(root_ + "/jobs/error/Convoya_" + std::string(name) + ".ini")) << name;
  dlg.grab().save(QString::fromStdString(std::string(std::getenv("TORMAVEX_TEST_OUTPUT") ? std::getenv("TORMAVEX_TEST_OUTPUT") : "/tmp") +
                                         "/batch_of_bad_jobs.png"));
  SetLanguage(0);
}

}  // namespace
}  // namespace convoya

int main(int argc, char** argv) {
  convoya::NamespaceRefusal() = platform::testing::EnterPrivateNamespaces(CLONE_NEWNS);  // before the first thread
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
