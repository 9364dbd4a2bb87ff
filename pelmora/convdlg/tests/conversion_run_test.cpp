// A conversion run through the job window: jobs one after another through the owner, the
// writers' notifications, progress, job states and ticks, the two ways of stopping, failures,
// the open-file-limit message, and a real run that writes its outputs through the writers.
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <map>
#include <thread>

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/FormatConvOwner.h"
#include "pelmora/convdlg/tests/JobDocs.h"
#include "pelmora/convdlg/tests/TestKit.h"
#include "pelmora/writers/CreateConvertingDlg.h"
#include "pelmora/writers/testing/JdSourceDoc.h"

namespace pelmora::testing {
namespace {

using platform::window::MessageBoxScript;

// Runs the event loop until the run has ended (a generous limit against a hang).
void WaitForRunEnd(CFormatConvDlg& d) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  QApplication::processEvents();
  while (d.IsRunning() && std::chrono::steady_clock::now() < until) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(d.IsRunning());
}

class Run : public ::testing::Test {
 protected:
  void Open(int count, int type = 3) {
    for (int i = 0; i < count; ++i)
      docs_.push_back(std::make_unique<JobDoc>(folder_.Path("rec" + std::to_string(i) + ".pkv"), 10));
    std::vector<JobDoc*> docs;
    for (auto& d : docs_) docs.push_back(d.get());
    MakeJobs(jobs_, docs, type, folder_.Path());
    owner_ = std::make_unique<CFormatConvOwner>(jobs_, [this](FCParam& job) { Convert(job); });
    dialog_ = std::make_unique<CFormatConvDlg>(&jobs_, owner_->Target());
    dialog_->InitDialog();
  }
  // A writer as far as the window sees it: 2 with the count, 11 per frame, then the end code.
  void Convert(FCParam& job) {
    const int index = static_cast<int>(&job - &jobs_.jobs[0]);
    converted_.push_back(index);
    if (hook_) hook_(index);
    auto it = endCodes_.find(index);
    const int end = it == endCodes_.end() ? 13 : it->second;
    if (end == 15 || end == 16) {
      owner_->NotifyJobList(end, 0);
      return;
    }
    owner_->NotifyJobList(2, 10);
    fileMaximum_ = Control<QProgressBar>(dialog_.get(), 1109)->maximum();
    for (int f = 0; f < 10; ++f) {
      if (owner_->AbortNow()) {
        owner_->NotifyJobList(12, 0);
        return;
      }
      owner_->NotifyJobList(11, 9 - f);
      if (f == 4 && fileMaximum_ > 1) {
        EXPECT_EQ(Control<QProgressBar>(dialog_.get(), 1109)->value(), 6);
      }
      if (f == 4) overallMidway_ = Overall();
    }
    owner_->NotifyJobList(end, 0);
  }
  int Overall() const { return Control<QProgressBar>(dialog_.get(), 1378)->value(); }

  TestEnv env_;
  FakeVolumes volumes_;
  TempFolder folder_;
  std::vector<std::unique_ptr<JobDoc>> docs_;
  ContFCParams jobs_;
  std::unique_ptr<CFormatConvOwner> owner_;
  std::unique_ptr<CFormatConvDlg> dialog_;
  std::vector<int> converted_;
  std::map<int, int> endCodes_;
  std::function<void(int)> hook_;
  int fileMaximum_ = -1;
  int overallMidway_ = -1;
};

TEST_F(Run, EveryTickedJobInOrder) {
  Open(3);
  jobs_.JobAt(1).ticked = 0;
  MessageBoxScript script;
  dialog_->OnOK();
  EXPECT_FALSE(IsControlEnabled(dialog_.get(), 1));  // running
  EXPECT_TRUE(IsControlEnabled(dialog_.get(), 1383));
  WaitForRunEnd(*dialog_);
  EXPECT_EQ(converted_, (std::vector<int>{0, 2}));
  EXPECT_TRUE(script.calls().empty());  // a normal end shows nothing
  EXPECT_EQ(Overall(), 200);
  EXPECT_EQ(jobs_.JobAt(0).state, kJobFinished);
  EXPECT_EQ(jobs_.JobAt(0).ticked, 0);  // a finished job is unticked
  EXPECT_EQ(jobs_.JobAt(1).state, kJobNotConverting);
  EXPECT_EQ(dialog_->List()->CellText(3, 8), "Convert finished");
  EXPECT_EQ(ControlText(dialog_.get(), 1381), "0min 0sec remaining");
  EXPECT_TRUE(IsControlEnabled(dialog_.get(), 1));
  EXPECT_GE(env_.refreshed, 1);
  EXPECT_FALSE(jobs_.notify.isAlive());
}

TEST_F(Run, FailuresAndInvalidRanges) {
  Open(3);
  endCodes_ = {{0, 15}, {1, 16}};
  dialog_->openLimitWanted = 1;
  MessageBoxScript script;
  dialog_->OnOK();
  WaitForRunEnd(*dialog_);
  EXPECT_EQ(jobs_.JobAt(0).state, kJobFailed);
  EXPECT_EQ(jobs_.JobAt(0).ticked, 1);  // a failed job stays ticked
  EXPECT_EQ(jobs_.JobAt(1).state, kJobInvalidRange);
  EXPECT_EQ(jobs_.JobAt(1).ticked, 0);
  EXPECT_EQ(jobs_.JobAt(2).state, kJobFinished);
  EXPECT_EQ(Overall(), 100);  // only the finished job's share
  ASSERT_NE(dialog_->OpenLimitWindow(), nullptr);
  QMessageBox* window = dialog_->OpenLimitWindow();
  dialog_->MaybeShowOpenLimitMessage();  // no second window
  EXPECT_EQ(dialog_->OpenLimitWindow(), window);
}

TEST_F(Run, AbortAfterTheLastFile) {
  Open(2);
  hook_ = [this](int index) {
    if (index != 1) return;
    WhenModal([](QWidget* w) { Control<QPushButton>(w, 1500)->click(); });
    dialog_->OnStopQuestion();
  };
  MessageBoxScript script;
  dialog_->OnOK();
  WaitForRunEnd(*dialog_);
  EXPECT_EQ(Texts(script), std::vector<std::string>{ConvDlgText(606)});
  EXPECT_EQ(jobs_.JobAt(1).state, kJobFinished);
}

TEST_F(Run, AbortNowStopsTheFile) {
  Open(2);
  hook_ = [this](int index) {
    WhenModal([](QWidget* w) { Control<QPushButton>(w, 1501)->click(); });
    dialog_->OnStopQuestion();
  };
  MessageBoxScript script;
  dialog_->OnOK();
  WaitForRunEnd(*dialog_);
  EXPECT_EQ(Texts(script), std::vector<std::string>{ConvDlgText(605)});
  EXPECT_EQ(converted_, std::vector<int>{0});
  EXPECT_EQ(jobs_.JobAt(0).state, kJobStopped);
  EXPECT_EQ(jobs_.JobAt(0).ticked, 1);  // a stopped job stays ticked
  EXPECT_EQ(Control<QProgressBar>(dialog_.get(), 1109)->value(), 1);
  EXPECT_FALSE(owner_->AbortNow());  // the run's end cleared it
}

TEST_F(Run, RecordedFileProgressAndStrayNotifications) {
  Open(1, 5);
  jobs_.JobAt(0).SetSaveName("out.pkv");
  // Outside a run every notification is dropped.
  dialog_->Target().send(kWmConvNotification, 13, 0);
  EXPECT_EQ(jobs_.JobAt(0).state, kJobNotConverting);
  dialog_->BeginRun();
  WaitForRunEnd(*dialog_);
  // The file bar spans 0..1 for a recorded file, the overall bar still counts the frames.
  EXPECT_EQ(fileMaximum_, 1);
  EXPECT_EQ(overallMidway_, 10);
  EXPECT_EQ(Overall(), 100);
}

// --- a real run through the writers ---------------------------------------------------------------

// The job's view of a generated recording.
class RecordingJob : public JobDoc {
 public:
  explicit RecordingJob(const std::string& path) : JobDoc(path, 6, 500), source({64, 48, 1, 6, 500}) {
    width = 64;
    height = 48;
  }
  JdSourceDoc source;
};

// The writers' host of the owner: notifications to the job window, the owner's abort flag.
class OwnerHost : public ConvertingHost {
 public:
  explicit OwnerHost(CFormatConvOwner*& owner) : owner_(owner) {}
  bool HasNotifyWindow() override { return true; }
  void NotifyConversion(int code, int64_t value) override { owner_->NotifyJobList(code, value); }
  bool IsStopRequested() override { return owner_->AbortNow(); }
  void PumpMessages() override { QApplication::processEvents(); }
  bool CheckFileSystemLimits(const std::map<std::string, uint64_t>&) override { return true; }

 private:
  CFormatConvOwner*& owner_;
};

TEST(RealRun, JobsWriteTheirOutputs) {
  TestEnv env;
  TempFolder folder;
  std::vector<std::unique_ptr<RecordingJob>> docs;
  for (int i = 0; i < 2; ++i) docs.push_back(std::make_unique<RecordingJob>(folder.Path("shot" + std::to_string(i) + ".pkv")));
  ContFCParams jobs;
  MakeJobs(jobs, {docs[0].get(), docs[1].get()}, 3, folder.Path());
  jobs.JobAt(1).type.type = 1;  // the second as an AVI file
  jobs.JobAt(1).MakeOutputName();
  CFormatConvOwner* ownerPointer = nullptr;
  OwnerHost host(ownerPointer);
  CFormatConvOwner owner(jobs, [&](FCParam& job) {
    auto* doc = dynamic_cast<RecordingJob*>(job.sourceDocument);
    std::string output = job.GetOutputPath();
    if (job.IsSequenceType()) {
      fs::create_directories(output);
      output += "/" + job.GetSaveName() + "." + job.GetExtension();
    }
    doc->source.Settings().outputPath = output;
    auto writer = CreateConvertingDlg(doc->source, host, output, job.GetExtension());
    ASSERT_NE(writer, nullptr);
    writer->Write();
  });
  ownerPointer = &owner;
  CFormatConvDlg dialog(&jobs, owner.Target());
  dialog.InitDialog();
  MessageBoxScript script;
  dialog.OnOK();
  WaitForRunEnd(dialog);
  EXPECT_TRUE(script.calls().empty()) << (script.calls().empty() ? "" : script.calls()[0].text);
  EXPECT_EQ(jobs.JobAt(0).state, kJobFinished);
  EXPECT_EQ(jobs.JobAt(1).state, kJobFinished);
  for (int n = 0; n < 6; ++n) EXPECT_TRUE(fs::exists(jobs.JobAt(0).GetFrameFileName(n))) << n;
  EXPECT_FALSE(fs::exists(jobs.JobAt(0).GetFrameFileName(6)));
  EXPECT_GT(fs::file_size(jobs.JobAt(1).GetOutputPath()), 6u * 64 * 48 * 3);
  EXPECT_EQ(ControlText(&dialog, 1379), "shot1");
}

}  // namespace
}  // namespace pelmora::testing
