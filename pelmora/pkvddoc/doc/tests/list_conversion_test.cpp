// The conversion of all open recordings as the camera list bar drives it: jobs in the order of
// the bar's rows, a recording without blocks left out, each job's row selected while it runs,
// sequence folders made, and with CLOSE_CONV_PKVD the converted recordings closed with their
// rows (with the source to be deleted, those not converted into a recorded file); a job that
// does not convert ends without output, its recording stays, and the run goes on; a run empties
// the frame's conversion list first and ends with the multi-camera bar's error report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/FormatConvOwner.h"
#include "pelmora/pkvddoc/doc/ListConversion.h"
#include "pelmora/pkvddoc/doc/PkvdJobDocument.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
// After the document world: its helpers name the test framework as "testing" inside pelmora.
#include "pelmora/convdlg/tests/TestKit.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/shell/ControlBars.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using pelmora::testing::WhenModal;

const auto* const kServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

constexpr int kBmpType = 3;
constexpr int kFrames = 10;
constexpr int kUnknownOutputType = 99;
constexpr int kRecordedFileOutputType = 5;
constexpr int kConversionAbortedString = 4349;

int CountFilesWith(const fs::path& folder, const std::string& extension) {
  if (!fs::is_directory(folder)) return 0;
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) ++n;
  return n;
}

bool ClickDialogButton(QWidget* dialog, int id) {
  auto* button = dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
  if (!button || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// The multi-camera bar as far as a run uses it: the error reports it was asked for, with the
// number of BMP files written by then.
class ReportingMultiCameraBar : public MultiCameraBar {
 public:
  void ReportFailedDocs(int stringId) override {
    reports.push_back(stringId);
    filesAtReport = countFiles ? countFiles() : -1;
  }
  std::vector<int> reports;
  int filesAtReport = -1;
  std::function<int()> countFiles;
};

class ListConversionTest : public testkit::DocumentTest {
 protected:
  void SetUp() override {
    RegisterCameraListBar();
    controlBarFactories().multiCamera = [this](CMainFrame&) {
      auto made = std::make_unique<ReportingMultiCameraBar>();
      zeloBar = made.get();
      return made;
    };
    DocumentTest::SetUp();
    AttachCameraListBar(*world->frame);
    bar = dynamic_cast<CCamCtrl*>(world->frame->CamCtrl());
    ASSERT_NE(bar, nullptr) << "the main frame made the camera list bar";
    out = folder / "out";
    fs::create_directories(out);
    AppOptions& env = ConvDlgEnv().Options();
    keptRoot = env.option.rootFolder;
    env.option.rootFolder = out.string();
    AppOptions& o = world->options;
    o.conversion.defConvType = kBmpType;
    o.option.closeConvPkvd = 1;
    o.program.cnvedFopen = 0;  // converted outputs are not opened as windows
    // The bar's selected document, every time the selection moves.
    QObject::connect(bar->List(), &QTableWidget::currentCellChanged, [this](int row) {
      if (CLuvexDoc* doc = bar->GetItemDocument(row)) selected.push_back(doc);
    });
  }
  void TearDown() override {
    ConvDlgEnv().Options().option.rootFolder = keptRoot;
    ConvDlgEnv().SetDeleteSourceAfterConversion(false);
    DocumentTest::TearDown();
    controlBarFactories().cameraList = nullptr;
    controlBarFactories().multiCamera = nullptr;
  }
  CPkvdDoc* Open(const std::string& name, const testkit::JdRecordingSpec& spec = {}) {
    auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(testkit::WriteJdRecording(File(name), spec)));
    EXPECT_NE(doc, nullptr) << name;
    return doc;
  }
  // Runs the conversion; the job window is started and closed once it has run. The sources of
  // the jobs it showed, in order.
  // `prepare` may change the jobs before the run starts.
  std::vector<std::string> Run(CListConversion& conversion, std::function<void(ContFCParams&)> prepare = {}) {
    std::vector<std::string> sources;
    WhenModal([&sources, prepare](QWidget* w) {
      auto* dialog = qobject_cast<CFormatConvDlg*>(w);
      ASSERT_NE(dialog, nullptr) << w->windowTitle().toStdString();
      if (prepare) prepare(*dialog->Jobs());
      for (int i = 0; i < dialog->Jobs()->GetCount(); ++i) {
        const FcSourceDocument* source = dialog->Jobs()->JobAt(i).sourceDocument;
        sources.push_back(source ? fs::path(source->GetPathName()).filename().string() : "-");
      }
      ASSERT_TRUE(ClickDialogButton(dialog, 1));
      ASSERT_TRUE(testkit::WaitFor([dialog] { return !dialog->IsRunning(); }));
      testing::SaveScreenshot(*dialog, "list-conversion-jobs.png");
      ASSERT_TRUE(ClickDialogButton(dialog, 2));
    });
    conversion.OnConvertImageFormat(world->frame.get());
    QApplication::processEvents();
    return sources;
  }
  std::vector<CLuvexDoc*> OpenRecordings() const {
    std::vector<CLuvexDoc*> open;
    M().GetDocumentsOfType(kTmplPkvd, open);
    return open;
  }
  bool IsOpen(CLuvexDoc* doc) const {
    const auto open = OpenRecordings();
    return std::find(open.begin(), open.end(), doc) != open.end();
  }

  CCamCtrl* bar = nullptr;
  ReportingMultiCameraBar* zeloBar = nullptr;
  fs::path out;
  std::string keptRoot;
  std::vector<CLuvexDoc*> selected;
};

TEST_F(ListConversionTest, JobsFollowTheRowsLeaveOutARecordingWithoutBlocksAndCloseTheConvertedOnes) {
  // Opened out of name order: the list sorts its file rows by name, the template keeps the order
  // of opening.
  CPkvdDoc* c = Open("c.pkv");
  CPkvdDoc* a = Open("a.pkv");
  CPkvdDoc* empty = Open("b.pkv");
  ASSERT_TRUE(a && c && empty);
  empty->blockList = SBILIST();  // a recording whose block list holds no block
  ASSERT_EQ(bar->RowCount(), 3);
  ASSERT_EQ(bar->FindDocumentRow(a, 0), 0);

  CListConversion conversion(M());
  EXPECT_TRUE(CListConversion::RefusesBatchConversion(*empty));
  EXPECT_FALSE(CListConversion::RefusesBatchConversion(*a));
  // A list in which no block was selected is left out too.
  const SBILIST kept = c->blockList;
  c->blockList.firstRangeBlock = 15;
  c->blockList.lastRangeBlock = 0;
  EXPECT_TRUE(CListConversion::RefusesBatchConversion(*c));
  c->blockList = kept;
  EXPECT_EQ(conversion.CountConvertibleDocuments(), 2);
  EXPECT_TRUE(conversion.IsConversionAllowed());

  selected.clear();
  EXPECT_EQ(Run(conversion), (std::vector<std::string>{"a.pkv", "c.pkv"}));
  // Each job's row was selected before its recording converted (and closed).
  const auto firstA = std::find(selected.begin(), selected.end(), static_cast<CLuvexDoc*>(a));
  ASSERT_NE(firstA, selected.end());
  EXPECT_NE(std::find(firstA, selected.end(), static_cast<CLuvexDoc*>(c)), selected.end());

  // Every sequence went into a folder of its name.
  EXPECT_EQ(CountFilesWith(out / "a", ".bmp"), kFrames);
  EXPECT_EQ(CountFilesWith(out / "c", ".bmp"), kFrames);
  EXPECT_FALSE(fs::exists(out / "b"));
  // Both converted recordings closed with their rows; the left-out one stays.
  EXPECT_EQ(OpenRecordings(), std::vector<CLuvexDoc*>{empty});
  EXPECT_EQ(bar->RowCount(), 1);
  EXPECT_EQ(bar->GetItemDocument(0), empty);
  EXPECT_FALSE(conversion.IsConversionAllowed()) << "nothing left to convert";
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

TEST_F(ListConversionTest, AJobThatDoesNotConvertKeepsItsRecordingAndTheRunGoesOn) {
  CPkvdDoc* a = Open("a.pkv");
  CPkvdDoc* b = Open("b.pkv");
  ASSERT_TRUE(a && b);
  CListConversion conversion(M());
  // The first job asks for an output type no writer knows: the recording refuses to convert.
  const auto unknownFirstType = [](ContFCParams& jobs) { jobs.JobAt(0).type.type = kUnknownOutputType; };
  EXPECT_EQ(Run(conversion, unknownFirstType), (std::vector<std::string>{"a.pkv", "b.pkv"}));
  EXPECT_EQ(CountFilesWith(out / "b", ".bmp"), kFrames) << "the second job ran";
  EXPECT_TRUE(IsOpen(a));
  EXPECT_FALSE(IsOpen(b));
  EXPECT_EQ(bar->RowCount(), 1);
  EXPECT_EQ(bar->FindDocumentRow(a, 0), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "not support conversiontype ");
}

// A job of the window of a conversion after download selects its row in the camera list and
// converts, as the list conversion's jobs do.
TEST_F(ListConversionTest, AJobOfAnyJobWindowSelectsItsRowWhileItConverts) {
  CPkvdDoc* a = Open("a.pkv");
  CPkvdDoc* b = Open("b.pkv");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(bar->ActivateDocumentRow(*a));
  ContFCParams jobs;
  PkvdJobDocument source(*b);
  FcJobSettings settings;
  settings.conversion.defConvType = kBmpType;
  jobs.jobs.emplace_back(&source, 1, settings);
  jobs.jobs[0].SetOutputFolder(out.string());
  jobs.jobs[0].MakeOutputName();
  CFormatConvOwner owner(jobs, [](FCParam&) {});
  selected.clear();
  ConvertWindowJob(jobs.jobs[0], &source, owner, nullptr, world->frame.get());
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(selected.front(), static_cast<CLuvexDoc*>(b));
  EXPECT_EQ(CountFilesWith(out / "b", ".bmp"), kFrames);
  EXPECT_FALSE(IsOpen(b)) << "CLOSE_CONV_PKVD";
}

// A range applied to the jobs in frames is every block's range of a recording of blocks that
// count their own frames; a recording of one block converts it as its one range.
TEST_F(ListConversionTest, ARangeAppliedToTheJobsIsEveryBlocksRangeOfAMultiBlockRecording) {
  world->options.option.frameDisp = 0;
  CPkvdDoc* multi = Open("m.pkv", {.blocks = {{-5, 4}, {-3, 6}}});
  CPkvdDoc* single = Open("s.pkv");  // frames 0..9
  ASSERT_TRUE(multi && single);
  ASSERT_EQ(multi->blockList.kind, SBILIST::kMultiTrigger);
  CListConversion conversion(M());
  EXPECT_EQ(Run(conversion, [](ContFCParams& jobs) { jobs.ApplyRange(1, 3); }),
            (std::vector<std::string>{"m.pkv", "s.pkv"}));
  EXPECT_EQ(CountFilesWith(out / "m", ".bmp"), 3 + 3) << "frames 1..3 of each block";
  EXPECT_EQ(CountFilesWith(out / "s", ".bmp"), 3) << "frames 1..3";
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST_F(ListConversionTest, WithTheSourceToBeDeletedARecordingClosesUnlessConvertedIntoARecordedFile) {
  world->options.option.closeConvPkvd = 0;
  ConvDlgEnv().SetDeleteSourceAfterConversion(true);
  CPkvdDoc* a = Open("a.pkv");
  CPkvdDoc* b = Open("b.pkv");
  ASSERT_TRUE(a && b);
  CListConversion conversion(M());
  const auto firstIntoRecording = [](ContFCParams& jobs) {
    jobs.JobAt(0).type.type = kRecordedFileOutputType;
    jobs.JobAt(0).MakeOutputName();
  };
  EXPECT_EQ(Run(conversion, firstIntoRecording), (std::vector<std::string>{"a.pkv", "b.pkv"}));
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
  EXPECT_GE(CountFilesWith(out, ".pkv"), 1) << "the first job wrote a recorded file";
  EXPECT_EQ(CountFilesWith(out / "b", ".bmp"), kFrames);
  EXPECT_TRUE(IsOpen(a)) << "converted into a recorded file: its source stays";
  EXPECT_FALSE(IsOpen(b)) << "converted into images with the source to be deleted: it closes";
  EXPECT_EQ(bar->RowCount(), 1);
  EXPECT_EQ(bar->FindDocumentRow(a, 0), 0);
}

TEST_F(ListConversionTest, ARunEndsWithTheBarsErrorReport) {
  ASSERT_NE(zeloBar, nullptr);
  const auto written = [this] { return CountFilesWith(out / "a", ".bmp") + CountFilesWith(out / "b", ".bmp"); };
  zeloBar->countFiles = written;
  ASSERT_TRUE(Open("a.pkv") && Open("b.pkv"));
  CListConversion conversion(M());
  Run(conversion);
  EXPECT_EQ(zeloBar->reports, std::vector<int>{kConversionAbortedString}) << "reported once";
  EXPECT_EQ(zeloBar->filesAtReport, 2 * kFrames) << "after the last job";
}

}  // namespace
}  // namespace pelmora
