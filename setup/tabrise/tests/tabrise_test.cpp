#include <QPixmap>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/services/tests/FakeSystemctl.h"
#include "platform/setupapi/tests/SetupTestSupport.h"
#include "platform/window/MessageBox.h"
#include "setup/tabrise/Conversion.h"
#include "setup/tabrise/ConvertProgressDlg.h"
#include "setup/tabrise/ProjectStore.h"
#include "setup/tabrise/Tabrise.h"

namespace tabrise {
namespace {

namespace fs = std::filesystem;
using setup_test::ReadFile;
using setup_test::WriteFile;

const std::string kJob =
    "NAME=alpha\n"
    "AI_PROJECT_SEQ_01=3,ABC DEF\n"
    "C_KEYPREFIX=1, X\n" +
    std::string("COMMENT=") + std::string(200, 'c') + "\n" +  // a long line before more records
    "AI_PROJECT_SEQ_02=9,\r\n"
    "AI_PROJECT_SEQ_03=1," + std::string(140, 'v') + "\n"
    "OTHER=1\n";
const std::string kTemplate = "TEMPLATE=0.5\nAI_PROJECT_SEQ_00=0,\n";

class Store {
 public:
  Store() {
    fs::create_directories(store());
    WriteFile(root.path() / "lib/job", kTemplate);
  }
  std::string store() const { return root / "store"; }
  std::string templateJob() const { return root / "lib/job"; }
  void Version(int16_t major, int16_t minor) {
    const char bytes[6] = {static_cast<char>(major & 0xff), static_cast<char>(major >> 8),
                           static_cast<char>(minor & 0xff), static_cast<char>(minor >> 8), 'x', 'y'};
    WriteFile(VersionFilePath(store()), std::string(bytes, 6));
  }
  void Project(const std::string& p, const std::string& job, const std::string& frames) {
    WriteFile(JobFilePath(store(), "PERM", p), job);
    WriteFile(JobFilePath(store(), "TEMP", p), job);
    WriteFile(FrmFilePath(store(), p), frames);
  }
  setup_test::TempFolder root;
};

struct RecordingView : ProgressView {
  void SetPosition(int percent) override { positions.push_back(percent); }
  std::vector<int> positions;
};

std::string Frames(char fill) { return std::string(5000, fill); }

int32_t Convert(Store& s, std::function<uint64_t(const std::string&)> space = {}) {
  RecordingView view;
  ConversionRun run(s.store(), s.templateJob(), view);
  run.freeSpace = std::move(space);
  return run.RunConversion();
}

TEST(TabriseSinfo, LineTransformation) {
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"AI_PROJECT_SEQ_01=3,ABC DEF", "AI_PROJECT_SEQ_01=3:ABC"},
      {"C_KEYPREFIX=1, X", "C_KEYPREFIX=1:0"},
      {"AI_PROJECT_SEQ_02=9,", "AI_PROJECT_SEQ_02=0:"},
      {"AI_PROJECT_SEQ_04=a b,cd", "AI_PROJECT_SEQ_04=2:cd"},  // the space before the comma
      {"AI_PROJECT_SEQ_05 x", "17:AI_PROJECT_SEQ_05"},          // no '=', no comma
      {"AI_PROJECT_SEQ_06=1,abc", "AI_PROJECT_SEQ_06=3:abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeSinfoLine(c.line), c.text) << c.line;
}

TEST(TabriseStore, VersionChecksOfBothCalls) {
  platform::window::MessageBoxScript boxes;
  const struct {
    int16_t major, minor;  // -1: no version file
    bool readOnly;
    int32_t isConvert, dbConvert;
    int message;  // 0 none
  } cases[] = {
      {0, 5, false, 1, 1, 0},  {0, 6, false, -1, -1, kCannotConvert}, {1, 0, false, -1, -1, kCannotConvert},
      {0, 4, false, 0, 0, 0},  {-1, 0, false, 1, -1, kReadOnly},      {0, 4, true, -1, -1, kReadOnly},
  };
  for (const auto& c : cases) {
    Store s;
    if (c.major >= 0) s.Version(c.major, c.minor);
    if (c.readOnly) ::chmod(VersionFilePath(s.store()).c_str(), 0444);
    boxes.clear();
    EXPECT_EQ(is_convert(nullptr, s.store().c_str()), c.isConvert) << c.major << "." << c.minor;
    EXPECT_EQ(DbConvert(nullptr, s.store(), s.templateJob()), c.dbConvert) << c.major << "." << c.minor;
    const auto calls = boxes.calls();
    if (c.message == 0) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.back().text, Text(c.message));
      EXPECT_EQ(calls.back().caption, "プロジェクトのデータ変換");
      EXPECT_EQ(calls.back().style, platform::window::MB_ICONERROR);
    }
    if (c.major >= 0 && c.dbConvert != 0) {  // a refused store keeps its version and extra bytes
      EXPECT_EQ(ReadFile(VersionFilePath(s.store())).substr(4), "xy");
    }
  }
}

TEST(TabriseStore, ConvertsProjectsWithGoldenSequenceInformation) {
  platform::window::MessageBoxScript boxes;
  Store s;
  s.Version(0, 4);
  s.Project("alpha", kJob, Frames('a'));
  s.Project("plain", "NAME=plain\n", Frames('p'));  // no sequence lines: left alone
  ::chmod(JobFilePath(s.store(), "PERM", "plain").c_str(), 0444);
  fs::create_directories(s.store() + "/empty");
  RecordingView view;
  ConversionRun run(s.store(), s.templateJob(), view);
  ASSERT_EQ(run.RunConversion(), 0);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_EQ(run.List(), (std::vector<std::string>{"alpha", "alpha"}));
  // Each pass shows the position before it advances: the space pass, then the conversion pass.
  EXPECT_EQ(view.positions, (std::vector<int>{0, 50, 0, 50}));

  auto record = [](std::string text) {
    text.resize(kSinfoTextLength, ' ');
    return text + "\n";
  };
  const std::string golden = record("AI_PROJECT_SEQ_01=3:ABC") + record("C_KEYPREFIX=1:0") +
                             record("AI_PROJECT_SEQ_02=0:") +
                             record("AI_PROJECT_SEQ_03=140:" + std::string(108, 'v'));
  const std::string sinfo = ReadFile(SinfoFilePath(s.store(), "alpha"));
  EXPECT_EQ(sinfo.size(), 4 * kSinfoRecordLength);
  EXPECT_EQ(sinfo, golden);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(SinfoFilePath(s.store(), "alpha"), fs::path(out) / "tabrise-alpha.sinfo",
                  fs::copy_options::overwrite_existing);
  }
  EXPECT_EQ(ReadFile(SeqFilePath(s.store(), "alpha")), Frames('a'));
  EXPECT_EQ(ReadFile(FrmFilePath(s.store(), "alpha")), "");
  EXPECT_EQ(ReadFile(JobFilePath(s.store(), "PERM", "alpha")), kTemplate);
  EXPECT_EQ(ReadFile(JobFilePath(s.store(), "TEMP", "alpha")), kTemplate);
  EXPECT_EQ(ReadFile(FrmFilePath(s.store(), "plain")), Frames('p'));
  EXPECT_EQ(ReadFile(VersionFilePath(s.store())), std::string("\0\0\5\0xy", 6));
  EXPECT_EQ(is_convert(nullptr, s.store().c_str()), 1);

  // Converting the project again (it still qualifies through the template) changes nothing.
  EXPECT_EQ(ConvertProject(s.store(), "alpha", s.templateJob()), 0);
  EXPECT_EQ(ReadFile(SinfoFilePath(s.store(), "alpha")), golden);
  EXPECT_EQ(ReadFile(SeqFilePath(s.store(), "alpha")), Frames('a'));
}

TEST(TabriseStore, ReadOnlyProjectFilesStopTheCollection) {
  platform::window::MessageBoxScript boxes;
  for (const bool frameOnly : {false, true}) {
    Store s;
    s.Version(0, 4);
    s.Project("alpha", kJob, Frames('a'));
    ::chmod((frameOnly ? FrmFilePath(s.store(), "alpha") : JobFilePath(s.store(), "PERM", "alpha")).c_str(), 0444);
    boxes.clear();
    EXPECT_EQ(Convert(s), -1);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, Text(kReadOnlyProjects));
    EXPECT_FALSE(fs::exists(SinfoFilePath(s.store(), "alpha")));
  }
}

TEST(TabriseStore, SpaceOfEveryProjectOnceAndExactlyEqualIsRefused) {
  platform::window::MessageBoxScript boxes;
  Store s;
  s.Version(0, 4);
  s.Project("alpha", kJob, Frames('a'));
  s.Project("beta", kJob, std::string(1, 'b'));
  const uint64_t need = ProjectSpaceNeeded(s.store(), "alpha") + ProjectSpaceNeeded(s.store(), "beta");
  const uint64_t cluster = ClusterSize(s.store());
  EXPECT_EQ(AllocatedFileSize(FrmFilePath(s.store(), "beta")), cluster);  // one byte: one cluster
  EXPECT_EQ(AllocatedFileSize(s.store() + "/nothing"), 0u);
  EXPECT_EQ(Convert(s, [&](const std::string&) { return need; }), -2);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "データベースを変換するには、" + std::to_string(need / 1024) +
                                       "KBの空き容量が必要です。\n空き容量を作って再度実行して下さい。");
  EXPECT_EQ(ReadFile(FrmFilePath(s.store(), "alpha")), Frames('a'));
  EXPECT_EQ(Convert(s, [&](const std::string&) { return need + 1; }), 0);
  EXPECT_GT(FreeSpaceAvailable(s.store()), 0u);
  EXPECT_EQ(VolumeRootPath(s.store() + "/not/yet/there"), VolumeRootPath("/" + fs::path(s.store()).relative_path().begin()->string()));
}

TEST(TabriseStore, AFailedConversionLosesNoFramesAndCompletesOnTheNextRun) {
  platform::window::MessageBoxScript boxes;
  Store s;
  s.Version(0, 4);
  s.Project("alpha", kJob, Frames('a'));
  s.Project("beta", kJob, Frames('b'));
  s.Project("gamma", kJob, Frames('g'));
  // beta's working job file cannot be replaced (a folder stands in its place); a leftover of an
  // earlier attempt lies beside its sequence information.
  fs::remove(JobFilePath(s.store(), "TEMP", "beta"));
  fs::create_directories(JobFilePath(s.store(), "TEMP", "beta"));
  WriteFile(SinfoFilePath(s.store(), "beta") + ".converting", "half");
  EXPECT_EQ(Convert(s), -3);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "ファイル変換中に何らかのエラーが発生しました。[beta|0x00000005]");
  EXPECT_EQ(ReadFile(FrmFilePath(s.store(), "alpha")), "");
  EXPECT_EQ(ReadFile(FrmFilePath(s.store(), "beta")), Frames('b'));  // not emptied
  EXPECT_EQ(ReadFile(SeqFilePath(s.store(), "beta")), Frames('b'));
  EXPECT_EQ(ReadFile(FrmFilePath(s.store(), "gamma")), Frames('g'));  // not reached
  EXPECT_EQ(ReadFile(VersionFilePath(s.store())).substr(0, 4), std::string("\0\0\4\0", 4));

  // A sequence file that is not this frame file's copy keeps the frame file as it is.
  WriteFile(SeqFilePath(s.store(), "gamma"), "another recording");
  fs::remove(JobFilePath(s.store(), "TEMP", "beta"));
  boxes.clear();
  EXPECT_EQ(Convert(s), -3);
  EXPECT_EQ(boxes.calls().at(0).text, "ファイル変換中に何らかのエラーが発生しました。[gamma|0x00000050]");
  EXPECT_EQ(ReadFile(FrmFilePath(s.store(), "gamma")), Frames('g'));
  EXPECT_EQ(ReadFile(FrmFilePath(s.store(), "beta")), "");
  EXPECT_EQ(ReadFile(SeqFilePath(s.store(), "beta")), Frames('b'));
  EXPECT_EQ(ReadFile(SinfoFilePath(s.store(), "beta")), ReadFile(SinfoFilePath(s.store(), "alpha")));

  fs::remove(SeqFilePath(s.store(), "gamma"));
  boxes.clear();
  EXPECT_EQ(Convert(s), 0);
  EXPECT_TRUE(boxes.calls().empty());
  for (const char* p : {"alpha", "beta", "gamma"}) {
    EXPECT_EQ(ReadFile(SeqFilePath(s.store(), p)), Frames(p[0])) << p;
    EXPECT_EQ(ReadFile(FrmFilePath(s.store(), p)), "") << p;
  }
  EXPECT_EQ(ReadFile(VersionFilePath(s.store())).substr(0, 4), std::string("\0\0\5\0", 4));
}

TEST(TabriseServices, QueryAndStopThroughSystemctl) {
  services_test::FakeSystemctl fake;
  fake.Service("camsrv.service", "active");
  EXPECT_EQ(is_srv_running("camsrv.service"), 1);
  EXPECT_EQ(stop_srv("camsrv.service"), 0);
  EXPECT_EQ(is_srv_running("camsrv.service"), 0);
  EXPECT_EQ(is_srv_running("nosuch.service"), -1);
  EXPECT_EQ(stop_srv("--force"), -1);
  EXPECT_EQ(stop_srv(nullptr), -1);
  EXPECT_EQ(fake.Calls().find("force"), std::string::npos);
}

}  // namespace
}  // namespace tabrise

namespace tabrise {
namespace {

TEST(TabriseProgress, WindowSample) {
  CConvertProgressDlg dlg(nullptr);
  dlg.ShowBar();
  dlg.SetPosition(50);
  EXPECT_EQ(dlg.Bar()->value(), 50);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "プロジェクトのデータ変換");
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    dlg.grab().save(QString::fromStdString((fs::path(out) / "tabrise-progress.png").string()));
  }
}

}  // namespace
}  // namespace tabrise
