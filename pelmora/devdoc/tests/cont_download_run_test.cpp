// The Auto Download dialog's Download (its checks and the hand-over to the control bar), the
// settings use, the progress reports and the interruption of a running download.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QProgressBar>
#include <QTreeWidget>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <fstream>
#include <functional>

#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/devdoc/tests/cont_download_fixture.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

namespace pw = platform::window;

bool CdlStartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// Free space and file systems of the size checks for one test.
class CdlVolumes {
 public:
  CdlVolumes(uint64_t free, const std::string& fileSystem) : saved_(SizeCheckVolumes()) {
    SizeCheckVolumes().freeSpace = [free](const std::string&) { return std::optional<uint64_t>(free); };
    SizeCheckVolumes().fileSystemName = [fileSystem](const std::string&) { return std::optional<std::string>(fileSystem); };
  }
  ~CdlVolumes() { SizeCheckVolumes() = saved_; }

 private:
  VolumeQueries saved_;
};

// The program's open documents: one recorded file "camb.pkv".
class CdlOpenDocuments : public ConvDlgEnvironment {
 public:
  CdlOpenDocuments() { SetConvDlgEnvironment(this); }
  ~CdlOpenDocuments() override { SetConvDlgEnvironment(nullptr); }
  bool HasDocument(const std::string& name, const std::string& extension) override {
    return name == "CamB" && extension == "pkv";
  }
};

TEST(ContDownloadRun, EachCheckOfDownloadRefusesWithItsMessage) {
  CdlVolumes volumes(uint64_t{1} << 42, "ext4");
  CdlOpenDocuments documents;
  struct Case {
    const char* name;
    std::function<void(CdlFixture&)> setup;
    std::vector<int> answers;
    std::function<std::string(CdlFixture&)> message;
  } cases[] = {
      {"nothing ticked", [](CdlFixture& f) { for (auto& s : f.plan.scenes) s.checked = 0; }, {},
       [](CdlFixture&) { return LoadString(823); }},
      {"missing folder", [](CdlFixture& f) { f.plan.GetScene(1).SetSaveFolder(f.folder + "/gone"); }, {},
       [](CdlFixture& f) { return FormatText(LoadString(509).c_str(), (f.folder + "/gone").c_str()); }},
      {"open file", [](CdlFixture& f) { f.frame.openPaths.insert(f.folder + "/CamB.pkv"); }, {},
       [](CdlFixture&) { return FormatText(LoadString(66).c_str(), "CamB", "pkv") + LoadString(638); }},
      {"file open in the program", [](CdlFixture& f) { f.frame.programDocuments = true; }, {},
       [](CdlFixture&) { return FormatText(LoadString(66).c_str(), "CamB", "pkv") + LoadString(638); }},
      // Letter case does not tell two targets apart.
      {"duplicate", [](CdlFixture& f) { f.plan.GetScene(0).SetFileName("A.pkv"); f.plan.GetScene(2).SetFileName("a.pkv"); },
       {}, [](CdlFixture&) { return FormatText(LoadString(640).c_str(), "a.pkv"); }},
      {"range beside the recording",
       [](CdlFixture& f) {
         SceneParam& s = f.plan.GetScene(2);
         s.saveRange = {5.0, 6.0};
         s.saveFrames = {5000, 6000};
       },
       {}, [](CdlFixture&) { return LoadString(641); }},
      {"clipped range, Cancel", [](CdlFixture& f) { f.plan.GetScene(0).endMark = 1; }, {pw::IDCANCEL},
       [](CdlFixture&) { return LoadString(692); }},
      {"existing file, No", [](CdlFixture& f) { std::ofstream(f.folder + "/CamA2.pkv") << "x"; }, {pw::IDNO},
       [](CdlFixture& f) { return LoadString(643) + f.folder + "/CamA2.pkv\n" + LoadString(644); }},
  };
  for (const Case& c : cases) {
    CdlFixture f;
    c.setup(f);
    CContDownloadDlg& d = f.Open();
    for (int answer : c.answers) f.boxes.answer(answer);
    d.OnOK();
    const std::vector<std::string> texts = f.BoxTexts();
    ASSERT_EQ(texts.size(), 1u) << c.name;
    EXPECT_TRUE(CdlStartsWith(texts[0], c.message(f))) << c.name << ": " << texts[0];
    EXPECT_TRUE(d.IsIdle()) << c.name;
    EXPECT_TRUE(f.bar.calls.empty()) << c.name;
  }
}

TEST(ContDownloadRun, RangeWarningRowsAndItsCancel) {
  CdlFixture f;
  f.frame.options.option.pkvdDownloadRange = 1;
  f.frame.options.zelo.dloadRangeBeg = "0.1";
  SceneParam& wide = f.plan.GetScene(0);
  wide.saveRange.start = -0.5;  // before the recording
  f.plan.GetScene(1).checked = 0;
  f.plan.GetScene(1).saveRange.start = -0.5;  // unticked: not listed
  CContDownloadDlg& d = f.Open();
  std::vector<std::string> row;
  UiHooks modal;
  modal.runModal = [&](QDialog& dialog) {
    auto& warning = dynamic_cast<CContDownLoadWarningDlg&>(dialog);
    warning.OnInitDialog();
    for (int c = 0; c < CContDownLoadWarningDlg::kColumnCount; ++c)
      row.push_back(warning.List()->topLevelItem(0)->text(c).toStdString());
    EXPECT_EQ(warning.List()->topLevelItemCount(), 1);
    return static_cast<int>(QDialog::Rejected);
  };
  ScopedUiHooks hooks(modal);
  d.OnOK();
  // In frames: the first block starts at the option's DLOADRANGE_BEG.
  EXPECT_EQ(row, (std::vector<std::string>{"CamA", "1", "1", "1", "0", "999", "100", "999"}));
  EXPECT_TRUE(f.BoxTexts().empty());
  EXPECT_TRUE(f.bar.calls.empty());
  EXPECT_TRUE(d.IsIdle());
}

TEST(ContDownloadRun, SizeWarningListsTheFilesThatCannotBeMade) {
  CdlVolumes volumes(1024, "FAT32");
  CdlFixture f;
  f.plan.GetScene(0).checked = 0;
  f.plan.GetScene(1).checked = 0;
  f.plan.GetScene(2).blocks.blocks[0].recEnd = 99999;  // 100000 frames: over 4 GB
  f.plan.GetScene(2).recordedFrames.end = f.plan.GetScene(2).saveFrames.end = 99999;
  f.plan.GetScene(2).recordedRange.end = f.plan.GetScene(2).saveRange.end = 99.999;
  f.plan.GetScene(2).recordedRanges = {f.plan.GetScene(2).recordedRange};
  CContDownloadDlg& d = f.Open();
  f.boxes.answer(pw::IDNO);
  d.OnOK();
  ASSERT_EQ(f.boxes.calls().size(), 1u);
  const auto call = f.boxes.calls()[0];
  EXPECT_EQ(call.style, pw::MB_YESNO | pw::MB_ICONEXCLAMATION);
  const std::string path = f.folder + "/CamB.pkv";
  EXPECT_TRUE(CdlStartsWith(call.text, ConvDlgText(4350) + "\t" + path + "\n\n" + ConvDlgText(4351)));
  EXPECT_NE(call.text.find("\t" + path + "\n\n\n" + LoadString(4359)), std::string::npos);
  EXPECT_TRUE(f.bar.calls.empty());
}

TEST(ContDownloadRun, DownloadHandsThePlanToTheBar) {
  CdlVolumes volumes(uint64_t{1} << 42, "ext4");
  CdlFixture f;
  std::ofstream(f.folder + "/CamA2.pkv") << "x";
  FCTypeParam bmp;
  bmp.type = 2;  // an image sequence
  f.plan.GetScene(2).SetConvType(bmp);
  f.plan.GetScene(2).SetFileName("CamB");
  CContDownloadDlg& d = f.Open();
  f.dialog->findChild<QCheckBox*>("id1336")->setChecked(true);
  f.boxes.answer(pw::IDYES);  // overwrite CamA2.pkv
  d.OnOK();
  ASSERT_EQ(f.BoxTexts().size(), 1u);
  EXPECT_EQ(f.bar.calls, (std::vector<std::string>{"planned:3"}));
  EXPECT_FALSE(d.IsIdle());
  EXPECT_EQ(d.CurrentRow(), -1);
  // Only the scene whose file exists is marked for overwriting.
  EXPECT_EQ(f.plan.GetScene(0).overwrite, 0);
  EXPECT_EQ(f.plan.GetScene(1).overwrite, 1);
  EXPECT_EQ(f.bar.started.GetScene(1).overwrite, 1);
  // Paths finished: an image sequence gets a folder of its own name.
  EXPECT_EQ(f.bar.started.GetScene(2).filePath, f.folder + "/CamB/CamB");
  EXPECT_EQ(f.bar.started.GetScene(0).filePath, f.folder + "/CamA.pkv");
  EXPECT_EQ(f.camA.GetSavePath(), f.folder + "/CamA2.pkv");
  EXPECT_EQ(f.bar.started.GetScene(0).saveRangeSet, 1);
  // Remembered: the automatic conversion of the two recorded files, and the ratio the options
  // held (no scene is compressed, so the field only showed 1).
  EXPECT_EQ(f.frame.options.conversion.compRatio, 10);
  EXPECT_EQ(f.frame.GetAutoConvChoice(), 1);
  EXPECT_EQ(f.frame.calls, (std::vector<std::string>{"closeAutoConv", "autoConvDialog:2:", "autoConvPlan:2"}));
  // The conversion's size checks count the space the downloads take in their folder.
  ASSERT_EQ(f.frame.plannedFolders.size(), 1u);
  EXPECT_EQ(f.frame.plannedFolders.begin()->first, f.folder + "/");
  EXPECT_GT(f.frame.plannedFolders.begin()->second, 0);
}

// Without a host of its own the program's automatic conversion dialog takes the settings: OK
// lets the download start, Cancel leaves the dialog idle with nothing started.
TEST(ContDownloadRun, AutomaticConversionThroughTheProgramsDialog) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    CdlVolumes volumes(uint64_t{1} << 42, "ext4");
    CdlFixture f;
    f.frame.realAutoConvDialog = true;
    CContDownloadDlg& d = f.Open();
    f.dialog->findChild<QCheckBox*>("id1336")->setChecked(true);
    int settingsOnly = -1, jobs = -1;
    QTimer::singleShot(0, [&] {
      auto* conv = dynamic_cast<CAutoFormatConvDlg*>(QApplication::activeModalWidget());
      if (conv == nullptr) return;
      settingsOnly = conv->settingsOnly;
      jobs = conv->Jobs()->GetCount();
      conv->done(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    d.OnOK();
    EXPECT_EQ(settingsOnly, 1);
    EXPECT_EQ(jobs, 3);
    if (accept) {
      EXPECT_EQ(f.bar.calls, (std::vector<std::string>{"planned:3"}));
      EXPECT_EQ(f.frame.calls, (std::vector<std::string>{"closeAutoConv", "autoConvPlan:3"}));
      EXPECT_FALSE(d.IsIdle());
    } else {
      EXPECT_TRUE(f.bar.calls.empty());
      EXPECT_TRUE(d.IsIdle());
    }
  }
}

TEST(ContDownloadRun, SettingsModeStoresTheRangeAndCloses) {
  CdlVolumes volumes(uint64_t{1} << 42, "ext4");
  for (bool autoView : {false, true}) {
    CdlFixture f;
    std::ofstream(f.folder + "/CamA.pkv") << "x";  // asked nothing in settings mode
    f.frame.autoView = autoView;
    f.dialog = std::make_unique<CContDownloadDlg>(&f.plan, &f.bar, &f.frame);
    f.dialog->SetSettingsMode(true);
    f.dialog->OnInitDialog();
    f.frame.rangeAnswer = std::make_unique<ContDownloadRangeRequest>();
    f.frame.rangeAnswer->start = kOpenStartTime;
    f.frame.rangeAnswer->end = 500;
    f.frame.rangeAnswer->referenceRate = 1000;
    f.dialog->OnEditRange(0, 7);
    if (autoView) f.boxes.answer(pw::IDCANCEL);
    f.dialog->OnOK();
    EXPECT_EQ(f.frame.options.zelo.autoDloadRangeBeg, "---");
    EXPECT_EQ(f.frame.options.zelo.autoDloadRangeEnd, "0.500000");
    EXPECT_TRUE(f.bar.calls.empty());
    EXPECT_EQ(f.dialog->result(), autoView ? QDialog::Rejected : QDialog::Accepted);
    EXPECT_EQ(f.BoxTexts(), autoView ? std::vector<std::string>{LoadString(4370)} : std::vector<std::string>{});
  }
}

// The ratio stored is the one the field shows while a checked scene is compressed (JPEG), and
// the one the options held while none is.
TEST(ContDownloadRun, TheCompressionRatioStoredIsTheOneInUse) {
  CdlVolumes volumes(uint64_t{1} << 42, "ext4");
  for (const bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "JPEG scene" : "recorded files");
    CdlFixture f;
    f.dialog = std::make_unique<CContDownloadDlg>(&f.plan, &f.bar, &f.frame);
    f.dialog->SetSettingsMode(true);
    f.dialog->OnInitDialog();
    if (compressed) {
      FCTypeParam jpeg;
      jpeg.type = 4;
      f.plan.GetScene(2).SetConvType(jpeg);
      f.dialog->UpdateCompressionRatioField();
    }
    EXPECT_EQ(f.Enabled(CContDownloadDlg::kCompRatio), compressed);
    f.dialog->OnCompRatioStep(+5);
    f.dialog->OnOK();
    EXPECT_EQ(f.dialog->result(), QDialog::Accepted) << ::testing::PrintToString(f.BoxTexts());
    EXPECT_EQ(f.frame.options.conversion.compRatio, compressed ? 15 : 10);
  }
}

TEST(ContDownloadRun, ProgressReportsDriveRowsAndBars) {
  CdlFixture f;
  f.plan.GetScene(1).overwrite = 1;
  f.plan.downloadCount = 1;  // one camera at a time: the current scene's progress shows
  CContDownloadDlg& d = f.Open();
  d.ResetProgress();
  d.SetIdle(false);
  auto bar = [&](int id) { return f.dialog->findChild<QProgressBar*>(QStringLiteral("id%1").arg(id))->value(); };
  d.OnDownloadProgress({ContDownloadReport::kStarted, 0, 0, ""});
  EXPECT_EQ(f.Cell(1, 12), "Saving");
  EXPECT_FALSE(f.Shown(CContDownloadDlg::kOverwriteLabel));
  d.OnDownloadProgress({ContDownloadReport::kProgress, 0, 40, "1min 0sec remaining"});
  EXPECT_EQ(f.Cell(1, 12), "40%");
  EXPECT_EQ(bar(CContDownloadDlg::kCurrentProgress), 40);
  EXPECT_EQ(bar(CContDownloadDlg::kOverallProgress), 40);
  EXPECT_EQ(ControlText(f.dialog.get(), CContDownloadDlg::kCurrentText), "1min 0sec remaining");
  CdlScreenshot(*f.dialog, "cont-download-dialog.png");
  // A report of no scene moves only the bars and the text.
  d.OnDownloadProgress({ContDownloadReport::kProgress, -1, 70, "x"});
  EXPECT_EQ(bar(CContDownloadDlg::kCurrentProgress), 70);
  EXPECT_EQ(f.Cell(1, 12), "40%");
  d.OnDownloadProgress({ContDownloadReport::kCurrent, 0, 0, ""});
  EXPECT_EQ(d.CurrentRow(), 1);
  d.OnDownloadProgress({ContDownloadReport::kSaved, 0, 0, ""});
  EXPECT_EQ(f.Cell(1, 12), "Saved");
  EXPECT_EQ(f.plan.GetScene(0).checked, 0);
  EXPECT_FALSE(f.dialog->List()->GetCheck(1));
  EXPECT_EQ(bar(CContDownloadDlg::kOverallProgress), 100);
  EXPECT_EQ(d.SavedCount(), 1);
  // An overwriting save shows the label while it runs and "Overwrite" when saved.
  d.OnDownloadProgress({ContDownloadReport::kStarted, 1, 0, ""});
  EXPECT_TRUE(f.Shown(CContDownloadDlg::kOverwriteLabel));
  d.OnDownloadProgress({ContDownloadReport::kSaved, 1, 0, ""});
  EXPECT_EQ(f.Cell(2, 12), "Overwrite");
  EXPECT_FALSE(f.Shown(CContDownloadDlg::kOverwriteLabel));
  d.OnDownloadProgress({ContDownloadReport::kFailed, 2, 0, ""});
  EXPECT_EQ(f.Cell(3, 12), "Failed");
  EXPECT_EQ(f.plan.GetScene(2).status, kSceneFailed);
  EXPECT_EQ(bar(CContDownloadDlg::kOverallProgress), 200);
  EXPECT_EQ(bar(CContDownloadDlg::kCurrentProgress), 0);
  d.ResetProgress();
  f.plan.GetScene(2).checked = 1;
  d.OnDownloadProgress({ContDownloadReport::kCancelled, 2, 0, ""});
  EXPECT_EQ(f.Cell(3, 12), "Save Cancel");
  EXPECT_EQ(f.plan.GetScene(2).status, kSceneCancelled);
  d.OnDownloadProgress({ContDownloadReport::kSaved, 7, 0, ""});  // no such scene: nothing
  EXPECT_EQ(d.LastReportKind(), ContDownloadReport::kSaved);
}

TEST(ContDownloadRun, InterruptionReachesWindowsThatRegisterLater) {
  CdlFixture f;
  CContDownloadDlg& d = f.Open();
  d.ResetProgress();
  d.SetIdle(false);
  d.OnCancelButton();  // no transfer: nothing
  EXPECT_EQ(d.StopDialog(), nullptr);

  CPkvdDloadDlg first(&f.plan.GetScene(0));
  first.AttachToOwner(&d);
  EXPECT_EQ(d.SceneIndexOf(&f.plan.GetScene(2)), 2);
  d.OnCancelButton();
  CContDownLoadStopDlg* asked = d.StopDialog();
  ASSERT_NE(asked, nullptr);
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kCancel));
  d.OnCancelButton();  // again: a new question replaces the first
  ASSERT_NE(d.StopDialog(), nullptr);
  d.StopDialog()->OnInterruption();  // stop after the current scenes
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kDownload));
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kCancelNow));
  EXPECT_FALSE(d.ListEditingAllowed());

  CPkvdDloadDlg second(&f.plan.GetScene(2));
  second.AttachToOwner(&d);
  d.OnDownloadProgress({ContDownloadReport::kProgress, 0, 10, ""});
  EXPECT_EQ(first.cancelRequested, 1);
  EXPECT_EQ(second.cancelRequested, 1);
  EXPECT_EQ(d.StopDialog(), nullptr);
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kCancel));
  EXPECT_TRUE(d.InterruptAfterSceneRequested());
  CPkvdDloadDlg third(&f.plan.GetScene(1));
  third.AttachToOwner(&d);
  d.OnDownloadProgress({ContDownloadReport::kProgress, 1, 10, ""});
  EXPECT_EQ(third.cancelRequested, 1);
  EXPECT_EQ(third.stopNowRequested, 0);

  // Cancel Now: every window stops at once; the dialog keeps no request of its own.
  d.OnCancelNow();
  EXPECT_EQ(first.stopNowRequested, 1);
  EXPECT_EQ(third.stopNowRequested, 1);
  EXPECT_FALSE(d.InterruptNowRequested());
  d.UnregisterProgressWindow(&third);
  EXPECT_EQ(d.ProgressWindowCount(), 2);
}

TEST(ContDownloadRun, StopQuestionChoicesAndTheLastScene) {
  {
    // "Interruption soon": the next report stops every window at once.
    CdlFixture f;
    CContDownloadDlg& d = f.Open();
    d.ResetProgress();
    d.SetIdle(false);
    CPkvdDloadDlg window(&f.plan.GetScene(0));
    window.AttachToOwner(&d);
    d.OnCancelButton();
    d.StopDialog()->OnInterruptionSoon();
    d.OnDownloadProgress({ContDownloadReport::kProgress, 0, 5, ""});
    EXPECT_EQ(window.stopNowRequested, 1);
    EXPECT_TRUE(d.InterruptNowRequested());
  }
  {
    // The question's own Cancel: Cancel comes back, nothing is requested, the closed question
    // goes at the next report.
    CdlFixture f;
    CContDownloadDlg& d = f.Open();
    d.ResetProgress();
    d.SetIdle(false);
    CPkvdDloadDlg window(&f.plan.GetScene(0));
    window.AttachToOwner(&d);
    d.OnCancelButton();
    d.StopDialog()->OnCancel();
    EXPECT_TRUE(f.Enabled(CContDownloadDlg::kCancel));
    d.OnDownloadProgress({ContDownloadReport::kProgress, 0, 5, ""});
    EXPECT_EQ(d.StopDialog(), nullptr);
    EXPECT_EQ(window.cancelRequested + window.stopNowRequested, 0);
  }
  {
    // The last scene saved while the question is open closes it; Cancel stays disabled.
    CdlFixture f;
    f.plan.GetScene(1).checked = 0;
    f.plan.GetScene(2).checked = 0;
    CContDownloadDlg& d = f.Open();
    d.ResetProgress();
    d.SetIdle(false);
    CPkvdDloadDlg window(&f.plan.GetScene(0));
    window.AttachToOwner(&d);
    d.OnCancelButton();
    d.StopDialog()->show();
    d.OnDownloadProgress({ContDownloadReport::kSaved, 0, 0, ""});
    EXPECT_EQ(d.StopDialog(), nullptr);
    EXPECT_FALSE(f.Enabled(CContDownloadDlg::kCancel));
  }
}

// A running download with one registered progress window and its interruption question up.
struct AskedDownload {
  AskedDownload() : dialog(f.Open()), window(&f.plan.GetScene(0)) {
    dialog.ResetProgress();
    dialog.SetIdle(false);
    window.AttachToOwner(&dialog);
    dialog.OnCancelButton();
  }
  CdlFixture f;
  CContDownloadDlg& dialog;
  CPkvdDloadDlg window;
  int Stops() const { return static_cast<int>(std::count(f.bar.calls.begin(), f.bar.calls.end(), "stop")); }
  void ExpectIdleAndUsable() {
    EXPECT_EQ(dialog.StopDialog(), nullptr);
    EXPECT_TRUE(f.Enabled(CContDownloadDlg::kDownload));
    EXPECT_TRUE(f.Enabled(CContDownloadDlg::kClose));
    EXPECT_FALSE(f.Enabled(CContDownloadDlg::kCancel));
    EXPECT_TRUE(dialog.IsSystemCloseEnabled());
  }
};

// The answer holds at once, without waiting for the next report of a save (a held or silent
// camera reports nothing): every registered window gets its request and the bar starts no
// further scene. The question is closed when the download ends, and a question answered after
// that end stops and locks nothing.
TEST(ContDownloadRun, TheAnswerHoldsAtOnceAndTheQuestionEndsWithItsDownload) {
  struct Case {
    const char* button;
    int cancelRequested, stopNowRequested;
  };
  for (const Case& c : {Case{"1500", 1, 0}, Case{"1501", 0, 1}}) {
    SCOPED_TRACE(c.button);
    AskedDownload asked;
    ASSERT_NE(asked.dialog.StopDialog(), nullptr);
    asked.dialog.StopDialog()->findChild<QPushButton*>(c.button)->click();
    EXPECT_EQ(asked.window.cancelRequested, c.cancelRequested);
    EXPECT_EQ(asked.window.stopNowRequested, c.stopNowRequested);
    EXPECT_EQ(asked.Stops(), 1);
  }
  {
    // The download ends with the question open: the question goes and nothing stays locked.
    AskedDownload asked;
    QPointer<CContDownLoadStopDlg> question = asked.dialog.StopDialog();
    ASSERT_TRUE(question && question->isVisible());
    asked.dialog.SetIdleAndUpdateSize();
    EXPECT_TRUE(question.isNull() || !question->isVisible());
    asked.ExpectIdleAndUsable();
  }
  {
    // A question answered once its download has ended: nothing is stopped or greyed.
    AskedDownload asked;
    CContDownLoadStopDlg late(&asked.dialog, &asked.dialog);
    asked.dialog.SetIdle(true);
    late.OnInterruption();
    late.OnCancel();
    EXPECT_EQ(asked.window.cancelRequested, 0);
    EXPECT_EQ(asked.Stops(), 0);
    asked.ExpectIdleAndUsable();
  }
}

TEST(ContDownloadRun, StartAtOnceAndCameraChange) {
  CdlFixture f;
  std::unique_ptr<ScopedUiHooks> hooks;
  UiHooks modal;
  modal.runModal = [&](QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    dialog.hide();
    return static_cast<int>(QDialog::Rejected);
  };
  hooks = std::make_unique<ScopedUiHooks>(modal);
  f.dialog = std::make_unique<CContDownloadDlg>(&f.plan, &f.bar, &f.frame);
  f.dialog->SetPrefixAndExtension("P", "vwf");
  f.dialog->RunAndStart();
  EXPECT_EQ(f.bar.calls, (std::vector<std::string>{"multi"}));
  EXPECT_FALSE(f.dialog->IsIdle());

  // Without a dialog bar nothing runs.
  CContDownloadDlg alone(&f.plan, &f.frame);
  EXPECT_EQ(alone.RunAndStart(), 0);

  // A start that begins nothing leaves the dialog usable.
  CdlFixture g;
  g.bar.startResult = 0;
  g.dialog = std::make_unique<CContDownloadDlg>(&g.plan, &g.bar, &g.frame);
  g.dialog->RunAndStart();
  EXPECT_EQ(g.bar.calls, (std::vector<std::string>{"multi"}));
  EXPECT_TRUE(g.dialog->IsIdle());

  // A camera that recorded again: its scenes are taken again from the bar's fresh list.
  for (SceneParam& s : f.plan.scenes) {
    s.checked = 0;
    s.status = kSceneSaved;
  }
  f.bar.sceneList = f.plan.scenes;
  f.bar.sceneList[2].SetFileName("CamB-N001.pkv");
  f.bar.calls.clear();
  f.dialog->OnCameraStateChanged(&f.camB);
  EXPECT_EQ(f.plan.GetScene(0).checked, 0);
  EXPECT_EQ(f.plan.GetScene(2).checked, 1);
  EXPECT_EQ(f.plan.GetScene(2).status, kSceneUnsaved);
  EXPECT_EQ(f.plan.GetScene(2).fileName, f.dialog->WavePrefix() + "_CamB-N001.pkv");
  EXPECT_TRUE(f.dialog->List()->GetCheck(3));
  ASSERT_EQ(f.bar.calls.size(), 3u);
  EXPECT_EQ(f.bar.calls[0], "renew");
  EXPECT_EQ(f.bar.calls[2], "multi");
  EXPECT_FALSE(f.dialog->IsIdle());
}

}  // namespace
}  // namespace pelmora
