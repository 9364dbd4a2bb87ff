// The start checks of the job window, each on a prepared case, and the batch registration.
#include <QDir>

#include <fstream>
#include <sys/stat.h>

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/tests/JobDocs.h"
#include "pelmora/convdlg/tests/TestKit.h"

namespace pelmora::testing {
namespace {

using platform::window::IDCANCEL;
using platform::window::IDNO;
using platform::window::IDOK;
using platform::window::IDYES;
using platform::window::MessageBoxScript;

class StartChecks : public ::testing::Test {
 protected:
  std::unique_ptr<CFormatConvDlg> Open(int count, int type = 3) {
    for (int i = 0; i < count; ++i)
      docs_.push_back(std::make_unique<JobDoc>(folder_.Path("rec" + std::to_string(i) + ".pkv")));
    std::vector<JobDoc*> docs;
    for (auto& d : docs_) docs.push_back(d.get());
    MakeJobs(jobs_, docs, type, folder_.Path());
    auto dialog = std::make_unique<CFormatConvDlg>(&jobs_, platform::window::TargetRef());
    dialog->InitDialog();
    return dialog;
  }
  // Runs the checks with scripted answers; the texts shown.
  std::vector<std::string> Run(CFormatConvDlg& d, bool& passed, std::vector<int> answers = {}) {
    MessageBoxScript script;
    for (int a : answers) script.answer(a);
    passed = d.RunStartChecks();
    return Texts(script);
  }

  TestEnv env_;
  FakeVolumes volumes_;
  TempFolder folder_;
  std::vector<std::unique_ptr<JobDoc>> docs_;
  ContFCParams jobs_;
};

TEST_F(StartChecks, AllPassOnGoodJobs) {
  auto d = Open(2);
  bool passed = false;
  EXPECT_TRUE(Run(*d, passed).empty());
  EXPECT_TRUE(passed);
}

TEST_F(StartChecks, HighDepthTypes) {
  auto d = Open(2, 10);  // TIFF48
  docs_[1]->older = true;
  bool passed = true;
  const std::vector<std::string> shown = Run(*d, passed);
  EXPECT_FALSE(passed);
  EXPECT_EQ(shown, std::vector<std::string>{ConvDlgText(4110) + "\n\t" + folder_.Path("rec0.pkv") + "\n" +
                                            ConvDlgText(4111) + "\n\t" + folder_.Path("rec1.pkv")});
  // Not in settings-only mode.
  d->settingsOnly = 1;
  Run(*d, passed);
  EXPECT_TRUE(passed);
}

TEST_F(StartChecks, AppliedRangeThatDiffers) {
  auto d = Open(2);
  jobs_.rangeApplied = 1;
  jobs_.JobAt(1).endStatus = 1;
  bool passed = true;
  EXPECT_EQ(Run(*d, passed, {IDCANCEL}), std::vector<std::string>{ConvDlgText(691)});
  EXPECT_FALSE(passed);
  Run(*d, passed, {IDOK});
  EXPECT_TRUE(passed);
}

TEST_F(StartChecks, RangeOutsideTheBlocks) {
  auto d = Open(1);
  FCParam& job = jobs_.JobAt(0);
  job.blockList.kind = SBILIST::kBurst;
  job.blockList.declaredCount = 2;
  SBIITEM a, b;
  a.blockNo = 0, a.recStart = 0, a.recEnd = 9;
  b.blockNo = 1, b.recStart = 20, b.recEnd = 29;
  job.blockList.blocks = {a, b};
  job.SetRangeBeginFrame(12);
  job.SetRangeEndFrame(25);
  bool passed = true;
  const std::vector<std::string> shown = Run(*d, passed);
  EXPECT_FALSE(passed);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("SaveFileName\n\nrec0\n"), std::string::npos);
}

TEST_F(StartChecks, OutputTargets) {
  auto d = Open(2);
  bool passed = true;
  // A missing folder.
  jobs_.JobAt(0).SetOutputFolder(folder_.Path("missing"));
  EXPECT_EQ(Run(*d, passed), std::vector<std::string>{ConvDlgFormat(509, folder_.Path("missing").c_str())});
  jobs_.JobAt(0).SetOutputFolder(folder_.Path());
  // Nothing ticked.
  for (FCParam& j : jobs_.jobs) j.ticked = 0;
  EXPECT_EQ(Run(*d, passed), std::vector<std::string>{ConvDlgText(608)});
  for (FCParam& j : jobs_.jobs) j.ticked = 1;
  // Two jobs with the same name in the same folder; in different folders they pass.
  jobs_.JobAt(1).SetSaveName("REC0");
  const std::string duplicated = jobs_.JobAt(0).GetOutputPath();
  EXPECT_EQ(Run(*d, passed), std::vector<std::string>{ConvDlgFormat(609, (duplicated + "\n").c_str())});
  fs::create_directories(folder_.Path("other"));
  jobs_.JobAt(1).SetOutputFolder(folder_.Path("other"));
  EXPECT_TRUE(Run(*d, passed).empty());
  // A recorded file written onto its own source (compared without case).
  jobs_.JobAt(1).type.type = 5;
  jobs_.JobAt(1).SetOutputFolder(folder_.Path());
  jobs_.JobAt(1).SetSaveName("REC1.PKV");
  EXPECT_EQ(Run(*d, passed), std::vector<std::string>{ConvDlgFormat(610, folder_.Path("REC1.PKV").c_str())});
}

TEST_F(StartChecks, OpenFileLimit) {
  auto d = Open(7, 5);
  for (int i = 0; i < 7; ++i) jobs_.JobAt(i).SetSaveName("out" + std::to_string(i) + ".pkv");
  env_.options.program.cnvedFopen = 1;
  env_.options.option.closeConvPkvd = 0;
  env_.options.maxOpenCount = 16;
  env_.openRecordings = 10;
  bool passed = true;
  EXPECT_EQ(Run(*d, passed), std::vector<std::string>{ConvDlgFormat(514, 16)});
  jobs_.JobAt(6).ticked = 0;
  EXPECT_TRUE(Run(*d, passed).empty());
  EXPECT_TRUE(passed);
  // Closing the sources first: no limit.
  jobs_.JobAt(6).ticked = 1;
  env_.options.option.closeConvPkvd = 1;
  EXPECT_TRUE(Run(*d, passed).empty());
}

TEST_F(StartChecks, DiskSpaceWarning) {
  auto d = Open(2);
  volumes_.defaultFree = 1000;
  bool passed = true;
  std::vector<std::string> shown = Run(*d, passed, {IDNO});
  EXPECT_FALSE(passed);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(ConvDlgText(4350), 0), 0u);
  EXPECT_NE(shown[0].find("\t" + jobs_.JobAt(1).GetOutputPath() + "\n"), std::string::npos);
  EXPECT_NE(shown[0].find(ConvDlgText(4360)), std::string::npos);
  Run(*d, passed, {IDYES});
  EXPECT_TRUE(passed);
  // An AVI 1.0 file beyond 2 GB.
  volumes_.defaultFree = uint64_t{1} << 45;
  for (FCParam& j : jobs_.jobs) {
    j.type.type = 1;
    j.type.secondAviFormat = 0;
  }
  docs_[0]->width = docs_[0]->height = 4096;
  shown = Run(*d, passed, {IDNO});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(ConvDlgText(4361)), std::string::npos);
}

TEST_F(StartChecks, ExistingOutputsAreClosedAfterYes) {
  auto d = Open(2, 1);
  std::ofstream(jobs_.JobAt(0).GetOutputPath()) << "old";
  env_.openDocuments["rec0.avi"] = 1;
  bool passed = true;
  std::vector<std::string> shown = Run(*d, passed, {IDNO});
  EXPECT_EQ(shown, std::vector<std::string>{ConvDlgFormat(614, (jobs_.JobAt(0).GetOutputPath() + "\n").c_str())});
  EXPECT_FALSE(passed);
  EXPECT_EQ(env_.closed, 0);
  Run(*d, passed, {IDYES});
  EXPECT_TRUE(passed);
  EXPECT_EQ(env_.closed, 1);
}

TEST_F(StartChecks, WaveformFiles) {
  auto d = Open(1, 1);
  docs_[0]->wavePath = folder_.Path("elsewhere/rec0.vwf");
  bool passed = true;
  std::vector<std::string> shown = Run(*d, passed, {IDNO});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(ConvDlgText(906) + ConvDlgText(908), 0), 0u);
  EXPECT_FALSE(passed);
  docs_[0]->wavePath = folder_.Path("take.vwf");
  shown = Run(*d, passed, {IDYES});
  EXPECT_EQ(shown.at(0).rfind(ConvDlgText(907), 0), 0u);
  EXPECT_TRUE(passed);
  docs_[0]->wavePath = folder_.Path("rec0.vwf");  // the name the converted file gets
  EXPECT_TRUE(Run(*d, passed).empty());
  // A job that draws the waveform into its images: no warning.
  docs_[0]->wavePath = folder_.Path("elsewhere/rec0.vwf");
  jobs_.JobAt(0).type.waveformOverlay = 1;
  EXPECT_TRUE(Run(*d, passed).empty());
}

TEST_F(StartChecks, BurstAndSplitRecordings) {
  auto d = Open(2, 5);
  for (int i = 0; i < 2; ++i) jobs_.JobAt(i).SetSaveName("out" + std::to_string(i) + ".pkv");
  jobs_.JobAt(0).triggerText = "BURST(L)";
  env_.options.conversion.burstWritePkv = 0;
  bool passed = true;
  EXPECT_EQ(Run(*d, passed), std::vector<std::string>{ConvDlgFormat(284, (folder_.Path("rec0.pkv") + "\n").c_str())});
  d->downloadJobs = 1;
  EXPECT_TRUE(Run(*d, passed).empty());
  docs_[1]->files = 2;
  EXPECT_EQ(Run(*d, passed), std::vector<std::string>{ConvDlgText(4011) + "\n\n\tout1.pkv\n"});
  EXPECT_FALSE(passed);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(StartChecks, RegistrationWritesNumberedJobFiles) {
  auto d = Open(2, 1);
  const std::string batch = folder_.Path("batch");
  fs::create_directories(batch);
  ::chmod(batch.c_str(), 0700);
  {
    MessageBoxScript script;
    env_.options.option.batchConvFolder = folder_.Path("nobatch");
    d->OnRegister();
    EXPECT_EQ(Texts(script), std::vector<std::string>{ConvDlgText(4098)});
  }
  env_.options.option.batchConvFolder = batch;
  {
    // An output folder that does not exist: refused as by the start, nothing registered.
    MessageBoxScript script;
    jobs_.JobAt(0).SetOutputFolder(folder_.Path("missing"));
    d->OnRegister();
    EXPECT_EQ(Texts(script), std::vector<std::string>{ConvDlgFormat(509, folder_.Path("missing").c_str())});
    EXPECT_TRUE(fs::is_empty(batch));
    jobs_.JobAt(0).SetOutputFolder(folder_.Path());
  }
  docs_[1]->trigger = "BURST(L)";
  MessageBoxScript script;
  d->OnRegister();
  jobs_.JobAt(0).type.type = 4;  // the same recording as JPEG files: a parameter file of its own
  jobs_.JobAt(0).MakeOutputName();
  d->OnRegister();  // within the same second: other numbers
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(batch)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0], files[1]);
  CConvoyaData job;
  ASSERT_TRUE(job.Read((fs::path(batch) / files[0]).string()));
  EXPECT_EQ(job.source, folder_.Path("rec0.pkv"));
  EXPECT_EQ(job.destinationType, 12);
  EXPECT_EQ(job.fcvPath, folder_.Path("rec0.fcv"));
  CConvoyaData second;
  ASSERT_TRUE(second.Read((fs::path(batch) / files[1]).string()));
  EXPECT_EQ(second.fcvPath, folder_.Path("rec0-N001.fcv"));
  EXPECT_EQ(second.destinationType, 16);
  EXPECT_NE(ReadText(job.fcvPath).find("FILE_TYPE=avi"), std::string::npos) << ReadText(job.fcvPath);
  EXPECT_NE(ReadText(second.fcvPath).find("FILE_TYPE=jpg"), std::string::npos) << ReadText(second.fcvPath);
  EXPECT_EQ(docs_[0]->saved.size(), 2u);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(fs::path(batch) / files[0], fs::path(out) / "batch_job.ini", fs::copy_options::overwrite_existing);
  }
  const std::vector<std::string> shown = Texts(script);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find(ConvDlgText(4099)), std::string::npos);
  EXPECT_NE(shown[0].find(ConvDlgText(4100) + "\n" + folder_.Path("rec1.pkv")), std::string::npos);
}

}  // namespace
}  // namespace pelmora::testing
