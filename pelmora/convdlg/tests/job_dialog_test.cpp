// The job window: its list (headers, cells, colours, ticks), the row requests with the range,
// type and folder dialogs, file-name editing, tool tips, the compression ratio, the total size
// and the settings-only mode, and a screenshot.
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/tests/JobDocs.h"
#include "pelmora/convdlg/tests/TestKit.h"

namespace pelmora::testing {
namespace {

using platform::window::MessageBoxScript;

class JobDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) docs_.push_back(std::make_unique<JobDoc>(folder_.Path("rec" + std::to_string(i) + ".pkv")));
  }
  std::unique_ptr<CFormatConvDlg> Open(int type = 3) {
    std::vector<JobDoc*> docs;
    for (auto& d : docs_) docs.push_back(d.get());
    MakeJobs(jobs_, docs, type, folder_.Path());
    auto dialog = std::make_unique<CFormatConvDlg>(&jobs_, platform::window::TargetRef());
    dialog->InitDialog();
    return dialog;
  }
  // Runs the messages the dialog posted to itself.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  TestEnv env_;
  FakeVolumes volumes_;
  TempFolder folder_;
  std::vector<std::unique_ptr<JobDoc>> docs_;
  ContFCParams jobs_;
};

TEST_F(JobDialog, HeadersAndCells) {
  {
    auto d = Open();
    CFormatConvList* list = d->List();
    EXPECT_EQ(list->horizontalHeaderItem(1)->text().toStdString(), "Pkvd Top[F]");
    EXPECT_EQ(list->rowCount(), 4);
    EXPECT_EQ(list->CellText(0, 0), "Collective");
    EXPECT_TRUE(list->IsTicked(0));
    EXPECT_EQ(list->CellText(1, 0), "rec0");
    EXPECT_EQ(list->CellText(1, 2), "99");
    EXPECT_EQ(list->CellText(1, 5), "bmp");
    EXPECT_EQ(list->CellText(1, 6), "rec0");
    EXPECT_EQ(list->CellText(1, 8), "Not Converting");
    jobs_.JobAt(0).SetRangeEndTime(kUnsetEndTime, 0);
    list->SetRangeFrames(1, jobs_.JobAt(0));
    EXPECT_EQ(list->CellText(1, 4), "---");
  }
  jobs_.ClearList();
  env_.options.option.frameDisp = 1;
  auto d = Open();
  EXPECT_EQ(d->List()->horizontalHeaderItem(3)->text().toStdString(), "Conv. Start[sec]");
  EXPECT_EQ(d->List()->CellText(1, 2), "+0.198000");
}

TEST_F(JobDialog, DoubleClickWithoutTicksRefuses) {
  auto d = Open();
  for (FCParam& j : jobs_.jobs) j.ticked = 0;
  MessageBoxScript script;
  d->OnRowDoubleClick(0, 3);
  d->OnRowDoubleClick(2, 5);
  EXPECT_EQ(Texts(script), (std::vector<std::string>{ConvDlgText(877), ConvDlgText(877)}));
}

TEST_F(JobDialog, RangeOfAJobRow) {
  auto d = Open();
  WhenModal([](QWidget* w) {
    Control<QLineEdit>(w, 1385)->setText("10");
    Control<QLineEdit>(w, 1386)->setText("20");
    static_cast<QDialog*>(w)->accept();
  });
  d->List()->DoubleClickCell(1, 3);
  Settle();
  const FCParam& job = jobs_.JobAt(0);
  EXPECT_EQ(job.rangeBeginFrame, 10);
  EXPECT_EQ(job.rangeEndFrame, 20);
  EXPECT_EQ(job.rangeApplied, 1);
  EXPECT_EQ(d->List()->CellText(1, 3), "10");
  // The common range goes to every ticked job.
  jobs_.JobAt(2).ticked = 0;
  WhenModal([](QWidget* w) {
    Control<QLineEdit>(w, 1385)->setText("5");
    Control<QLineEdit>(w, 1386)->setText("50");
    static_cast<QDialog*>(w)->accept();
  });
  d->List()->DoubleClickCell(0, 4);
  Settle();
  EXPECT_EQ(jobs_.JobAt(1).rangeEndFrame, 50);
  EXPECT_EQ(jobs_.JobAt(2).rangeEndFrame, 99);
  EXPECT_EQ(d->List()->CellText(0, 3), "5");
}

TEST_F(JobDialog, TypeWizardAndFolder) {
  auto d = Open();
  WhenModal([](QWidget* w) {
    Control<QComboBox>(w, 1388)->setCurrentIndex(0);  // AVI
    Control<QPushButton>(w, 12325)->click();
  });
  d->List()->DoubleClickCell(2, 5);
  Settle();
  EXPECT_EQ(jobs_.JobAt(1).type.type, 1);
  EXPECT_EQ(jobs_.JobAt(1).GetSaveName(), "rec1.avi");
  EXPECT_EQ(d->List()->CellText(2, 5), "avi");
  // A folder for every ticked job.
  const std::string other = folder_.Path("out");
  fs::create_directories(other);
  WhenModal([&](QWidget* w) {
    auto* browser = static_cast<QFileDialog*>(w);
    browser->setDirectory(QString::fromStdString(other));
    QMetaObject::invokeMethod(browser, "accept");
  });
  d->List()->DoubleClickCell(0, 7);
  Settle();
  EXPECT_EQ(jobs_.JobAt(0).GetOutputFolder(), other);
  EXPECT_EQ(d->List()->CellText(3, 7), "out");
}

TEST_F(JobDialog, FileNameEditing) {
  auto d = Open(1);  // AVI jobs
  struct Case {
    const char* typed;
    std::string message;
    std::string stored;
  };
  const Case cases[] = {
      {"SHOT.AVI", ConvDlgFormat(648, "", "AVI", "avi"), "rec0.avi"},
      {"shot", "", "shot.avi"},
      {"take.avi", "", "take.avi"},
      {"a?b", ConvDlgText(646), "take.avi"},
      {"rec1", ConvDlgText(4300), "take.avi"},
      {"", "", "take.avi"},
  };
  for (const Case& c : cases) {
    MessageBoxScript script;
    d->OnFileNameEdited(1, c.typed);
    EXPECT_EQ(Texts(script), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.typed;
    EXPECT_EQ(jobs_.JobAt(0).GetSaveName(), c.stored) << c.typed;
  }
  // TIFF: the extension typed twice is refused.
  jobs_.ClearList();
  auto tiff = Open(2);
  MessageBoxScript script;
  tiff->OnFileNameEdited(1, "a.tif.tif");
  EXPECT_EQ(Texts(script), std::vector<std::string>{ConvDlgFormat(648, "", "tif.tif", "tif")});
  // The in-place edit over the cell: Enter ends it.
  tiff->List()->ClickCell(2, 6);
  tiff->List()->ClickCell(2, 6);
  ASSERT_NE(tiff->List()->Editor(), nullptr);
  EXPECT_EQ(tiff->List()->Editor()->objectName().toStdString(), "id51432");
  tiff->List()->Editor()->setText("seq");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(tiff->List()->Editor(), &enter);
  EXPECT_EQ(jobs_.JobAt(1).GetSaveName(), "seq");
}

TEST_F(JobDialog, RatioAndTotalSize) {
  env_.options.conversion.compRatio = 8;
  auto d = Open(3);  // BMP: nothing compressed
  EXPECT_EQ(ControlText(d.get(), 1057), "1");
  EXPECT_FALSE(IsControlEnabled(d.get(), 1057));
  // 3 jobs x 100 frames of 640 x 480 x 3 + 14 bytes.
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1lf", 3.0 * 100 * (921600 + 14) / 1048576.0 - 0.05);
  EXPECT_EQ(d->TotalSizeText(), expected);
  // An AVI job with a codec brings the previous ratio back.
  jobs_.JobAt(0).type.type = 1;
  jobs_.JobAt(0).type.codecName = "Motion JPEG";
  d->UpdateCompRatioState();
  EXPECT_EQ(ControlText(d.get(), 1057), "8");
  EXPECT_TRUE(IsControlEnabled(d.get(), 1057));
  // A total below 0.05 MB shows 0.0.
  for (auto& doc : docs_) doc->width = doc->height = 1;
  for (FCParam& j : jobs_.jobs) j.type.type = 3;
  d->UpdateTotalSize();
  EXPECT_EQ(d->TotalSizeText(), "0.0");
}

TEST_F(JobDialog, TicksAndClosedDocuments) {
  auto d = Open();
  jobs_.JobAt(1).sourceDocument = nullptr;  // its document was closed
  jobs_.JobAt(1).ticked = 0;
  d->OnTickRequest(0, 0);
  for (const FCParam& j : jobs_.jobs) EXPECT_EQ(j.ticked, 0);
  MessageBoxScript script;
  d->OnTickRequest(0, 1);
  EXPECT_EQ(Texts(script), std::vector<std::string>{ConvDlgFormat(4012, ("\n\t" + folder_.Path("rec1.pkv")).c_str())});
  EXPECT_EQ(jobs_.JobAt(0).ticked, 1);
  EXPECT_EQ(jobs_.JobAt(1).ticked, 0);
  EXPECT_FALSE(d->List()->IsTicked(2));
  // Through the list's check box.
  d->List()->ClickCheckBox(1);
  Settle();
  EXPECT_EQ(jobs_.JobAt(0).ticked, 0);
  // In settings-only mode anything may be ticked.
  d->settingsOnly = 1;
  d->OnTickRequest(2, 1);
  EXPECT_EQ(jobs_.JobAt(1).ticked, 1);
}

TEST_F(JobDialog, ToolTips) {
  auto d = Open(1);
  FCParam& job = jobs_.JobAt(0);
  job.type.quality = 7500;
  job.type.aviRateScale = 100;
  job.type.aviRate = 2997;
  EXPECT_EQ(d->OnToolTipRequest(1, 5), "AVI,  <Codec>(uncompress),  <Quality>75,  <PlayRate>29.97");
  EXPECT_EQ(d->OnToolTipRequest(1, 0), "rec0  :  " + folder_.Path("rec0.pkv"));
  job.SetRangeBeginTime(0.02, 1);
  EXPECT_EQ(d->OnToolTipRequest(1, 3), "+0.020000 ( +10 )\r\n" + ConvDlgText(699));
  job.SetRangeEndTime(kUnsetEndTime, 0);
  EXPECT_EQ(d->OnToolTipRequest(1, 4), "---");
  d->settingsOnly = 1;
  EXPECT_EQ(d->OnToolTipRequest(1, 4), "---\r\n" + ConvDlgText(695));
  FCTypeParam t;
  t.type = 9;
  EXPECT_EQ(d->TypeDescription(t), "TIFF16 (Monochrome 16bit)");
  EXPECT_EQ(d->OnToolTipRequest(0, 5), "");  // no common type applied yet
}

TEST_F(JobDialog, SettingsOnlyOkReturnsWithoutRunning) {
  std::vector<JobDoc*> docs;
  for (auto& doc : docs_) docs.push_back(doc.get());
  MakeJobs(jobs_, docs, 3, folder_.Path());
  CAutoFormatConvDlg d(&jobs_, {}, {}, {});
  d.settingsOnly = 1;
  d.InitDialog();
  EXPECT_EQ(ControlText(&d, 1), "OK");
  EXPECT_EQ(ControlText(&d, 2), "Cancel");
  EXPECT_FALSE(ControlWidget(&d, 1384)->isVisible());
  MessageBoxScript script;
  d.OnOK();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.IsRunning());
  EXPECT_TRUE(script.calls().empty());
}

TEST_F(JobDialog, Screenshot) {
  auto d = Open(1);
  jobs_.JobAt(1).SetRangeBeginTime(0.02, 1);
  jobs_.JobAt(2).SetRangeEndTime(0.1, 2);
  d->List()->UpdateColours(jobs_);
  d->showRegistration = 1;
  d->show();
  d->resize(860, 360);
  SaveScreenshot(*d, "format_conversion_dialog.png");
}

}  // namespace
}  // namespace pelmora::testing
