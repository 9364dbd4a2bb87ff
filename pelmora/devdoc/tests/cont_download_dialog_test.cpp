// The Auto Download dialog idle: what it shows, which controls it enables, and the edits of the
// plan in its scene list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "common/RangeCheckValues.h"
#include "common/ui/ColorRef.h"
#include "pelmora/camparam/DeviceTypeLimit.h"
#include "pelmora/convdlg/FCRangeDlg.h"
#include "pelmora/devdoc/tests/cont_download_fixture.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

TEST(ContDownloadDialog, InitialStateAndEnablingRules) {
  CdlFixture f;
  CContDownloadDlg& d = f.Open();
  EXPECT_EQ(f.dialog->windowTitle().toStdString(), "Download");
  EXPECT_EQ(f.dialog->List()->rowCount(), 4);  // the collective row and three scenes
  EXPECT_EQ(f.Cell(1, 10), "CamA.pkv");
  EXPECT_EQ(f.Cell(0, 11), f.folder);
  // Three scenes, two at once: no current progress.
  EXPECT_FALSE(f.Shown(CContDownloadDlg::kCurrentProgress));
  EXPECT_FALSE(f.Shown(CContDownloadDlg::kPrefixField));  // no wave add-in
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kDownload));
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kClose));
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kCancel));
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kCancelNow));
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kAutoConversion));  // recorded files are checked
  EXPECT_TRUE(d.ListEditingAllowed());

  d.SetIdle(false);
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kDownload));
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kClose));
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kCancel));
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kCancelNow));
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kAutoConversion));
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kChangePrefix));
  EXPECT_FALSE(d.ListEditingAllowed());
  EXPECT_FALSE(d.IsSystemCloseEnabled());
  // Escape does not close a running download.
  f.dialog->show();
  d.OnCancel();
  EXPECT_TRUE(f.dialog->isVisible());
}

TEST(ContDownloadDialog, OneSceneSettingsModeWaveAddinsAndNoMainFrame) {
  {
    // One scene shows the current progress although several cameras download at once.
    CdlFixture f;
    f.plan.scenes.resize(1);
    f.plan.downloadCount = 3;
    f.bar.addins = true;
    f.dialog = std::make_unique<CContDownloadDlg>(&f.plan, &f.bar, &f.frame);
    f.dialog->SetPrefixAndExtension("P", "vwf");
    f.dialog->SetSettingsMode(true);
    f.dialog->SetSettingsCaption(true);
    EXPECT_TRUE(f.dialog->OnInitDialog());
    EXPECT_TRUE(f.Shown(CContDownloadDlg::kCurrentProgress));
    EXPECT_TRUE(f.Shown(CContDownloadDlg::kDownloadTimeLabel));
    EXPECT_EQ(f.dialog->windowTitle().toStdString(), "Auto Download Settings");
    EXPECT_EQ(ControlText(f.dialog.get(), CContDownloadDlg::kDownload), "OK");
    EXPECT_EQ(ControlText(f.dialog.get(), CContDownloadDlg::kClose), "Cancel");
    EXPECT_TRUE(f.Shown(CContDownloadDlg::kPrefixField));
    EXPECT_EQ(ControlText(f.dialog.get(), CContDownloadDlg::kPrefixField), "P");
    EXPECT_FALSE(f.Enabled(CContDownloadDlg::kSaveWaveAll));  // settings mode
  }
  {
    CdlFixture f;
    f.dialog = std::make_unique<CContDownloadDlg>(&f.plan, nullptr);
    EXPECT_FALSE(f.dialog->OnInitDialog());
    EXPECT_EQ(f.dialog->List()->rowCount(), 0);
  }
}

TEST(ContDownloadDialog, ToolTipsAndColours) {
  CdlFixture f;
  f.plan.GetScene(0).startMark = 1;
  f.plan.GetScene(0).saveRange.start = 0.1;
  f.plan.GetScene(0).saveFrames.start = 100;
  f.plan.GetScene(1).saveRange.end = kOpenEndTime;
  f.plan.GetScene(2).checked = 0;
  f.plan.GetScene(2).endMark = 1;
  CContDownloadDlg& d = f.Open();
  EXPECT_EQ(d.CellTip(1, 0), "CamA");
  EXPECT_EQ(d.CellTip(1, 2), "1");
  EXPECT_EQ(d.CellTip(1, 3), "1");
  EXPECT_EQ(d.CellTip(1, 5), FormatText("%s ( +999 )", UiFormatSeconds(0.999).c_str()));
  EXPECT_EQ(d.CellTip(1, 7), FormatText("%s ( +100 )", FormatTimeOrDash(0.1).c_str()) + "\r\n" + LoadString(697));
  EXPECT_EQ(d.CellTip(2, 8), "---");  // open end, no mark
  EXPECT_EQ(d.CellTip(1, 11), f.folder + "/CamA.pkv");
  EXPECT_EQ(d.CellTip(0, 11), f.folder);
  EXPECT_EQ(d.CellTip(0, 3), "");
  EXPECT_EQ(d.CellTip(1, 13), "");

  COLORREF colour = 0;
  ASSERT_TRUE(d.CellTextColour(1, 7, colour));
  EXPECT_EQ(colour, Rgb(255, 100, 34));
  ASSERT_TRUE(d.CellTextColour(1, 9, colour));
  EXPECT_EQ(colour, GetSysColor(SysColor::WindowText));
  EXPECT_FALSE(d.CellTextColour(3, 8, colour));  // unchecked: the list's own colour
  EXPECT_FALSE(d.CellTextColour(0, 7, colour));

  // Settings mode explains "---" instead of the mark.
  CdlFixture g;
  g.dialog = std::make_unique<CContDownloadDlg>(&g.plan, &g.bar, &g.frame);
  g.dialog->SetSettingsMode(true);
  g.dialog->OnInitDialog();
  EXPECT_NE(g.dialog->CellTip(1, 7).find(LoadString(690)), std::string::npos);
  EXPECT_NE(g.dialog->CellTip(1, 8).find(LoadString(694)), std::string::npos);
}

TEST(ContDownloadDialog, CompressionRatioTotalSizeAndAutoConversion) {
  CdlFixture f;
  FCTypeParam avi;
  avi.type = kTypeAvi;
  avi.codecName = LoadString(30);  // uncompressed
  f.plan.GetScene(2).SetConvType(avi);
  CContDownloadDlg& d = f.Open();
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kCompRatio));
  EXPECT_EQ(d.CompressionRatio(), 1);
  const std::string all = d.TotalSizeText();
  EXPECT_NE(all, "0.0");

  // JPEG needs the ratio: the kept value (COMP_RATIO) comes back and the size falls with it.
  FCTypeParam jpeg;
  jpeg.type = 4;
  f.plan.GetScene(0).checked = 0;
  f.plan.GetScene(1).checked = 0;
  f.plan.GetScene(2).SetConvType(jpeg);
  d.UpdateCompressionRatioField();
  d.UpdateTotalSize();
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kCompRatio));
  EXPECT_EQ(d.CompressionRatio(), 10);
  const double at10 = std::stod(d.TotalSizeText());
  d.OnCompRatioStep(+1);
  EXPECT_EQ(d.CompressionRatio(), 11);
  EXPECT_LE(std::stod(d.TotalSizeText()), at10);
  d.OnCompRatioStep(+500);
  EXPECT_EQ(d.CompressionRatio(), 100);

  // Unticking every scene through the collective row.
  d.OnCheckClick(0, 0);
  for (const SceneParam& s : f.plan.scenes) EXPECT_EQ(s.checked, 0);
  EXPECT_FALSE(f.dialog->List()->GetCheck(2));
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kAutoConversion));
  EXPECT_FALSE(f.Enabled(CContDownloadDlg::kCompRatio));
  EXPECT_EQ(d.TotalSizeText(), "0.0");
  d.OnCheckClick(1, 1);
  EXPECT_EQ(f.plan.GetScene(0).checked, 1);
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kAutoConversion));
  d.OnCheckClick(9, 1);  // no such scene: nothing
  // Ticking the conversion while downloaded files are not opened afterwards explains why.
  f.frame.options.zelo.dloadedOpen = 0;
  f.dialog->findChild<QCheckBox*>("id1336")->click();
  EXPECT_EQ(d.AutoConversion(), 1);
  EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{LoadString(244)}));
}

TEST(ContDownloadDialog, FramesThatCanBeDownloaded) {
  CdlFixture f;
  const auto reserve = static_cast<uint64_t>(DeviceTypeLimit("wk1"));
  f.frame.freeSpace[f.folder] = reserve + 10 * 307200 + 5;
  f.plan.GetScene(2).SetSaveFolder(f.folder + "/other");  // its drive cannot be read
  f.plan.GetScene(1).frameSizeValue = 0;
  CContDownloadDlg& d = f.Open();
  EXPECT_EQ(f.Cell(1, 13), "10");
  EXPECT_EQ(f.Cell(2, 13), "---");  // no frame size
  EXPECT_EQ(f.Cell(3, 13), "---");
  f.frame.freeSpace[f.folder] = reserve > 0 ? reserve - 1 : 0;  // below the camera type's reserve
  d.ShowAllDownloadableFrames();
  EXPECT_EQ(f.Cell(1, 13), "---");
}

TEST(ContDownloadDialog, RangeEdits) {
  CdlFixture f;
  f.plan.GetScene(1).recordRate = 500;
  CContDownloadDlg& d = f.Open();
  // A scene row in frames: the frames turn into seconds through its blocks.
  f.frame.rangeAnswer = std::make_unique<ContDownloadRangeRequest>();
  f.frame.rangeAnswer->start = 100.7;
  f.frame.rangeAnswer->end = 200;
  d.OnEditRange(1, 7);
  EXPECT_DOUBLE_EQ(f.frame.rangeAsked.upper, 999);
  // The editor starts from the row's own range.
  EXPECT_TRUE(f.frame.rangeAsked.fill);
  EXPECT_NEAR(f.plan.GetScene(0).saveRange.start, 0.1, 1e-9);
  EXPECT_NEAR(f.plan.GetScene(0).saveRange.end, 0.2, 1e-9);
  EXPECT_EQ(f.plan.GetScene(0).startMark, 0);
  EXPECT_EQ(f.Cell(1, 7), "100");

  // Row 0: each record rate once, in plan order; an open start stays open.
  f.frame.rangeAnswer->start = kOpenStartTime;
  f.frame.rangeAnswer->end = 50;
  f.frame.rangeAnswer->referenceRate = 500;
  d.OnEditRange(0, 8);
  EXPECT_EQ(f.frame.rangeAsked.referenceRates, (std::vector<int>{1000, 500}));
  EXPECT_FALSE(f.frame.rangeAsked.fill);
  EXPECT_TRUE(d.CollectiveRangeSet());
  EXPECT_EQ(d.ReferenceRate(), 500);
  for (const SceneParam& s : f.plan.scenes) EXPECT_DOUBLE_EQ(s.saveRange.start, kOpenStartTime);
  EXPECT_EQ(f.Cell(1, 7), "---");

  // Cancel changes nothing.
  f.frame.rangeAnswer.reset();
  const double before = f.plan.GetScene(0).saveRange.end;
  d.OnEditRange(1, 8);
  EXPECT_DOUBLE_EQ(f.plan.GetScene(0).saveRange.end, before);
}

// The program's range editor of a row: titled for what it edits, the recording's range beside it
// and the row's range in its fields.
TEST(ContDownloadDialog, TheRangeEditorShowsTheRowsRangeUnderItsOwnTitle) {
  IContDownloadFrame program;
  ContDownloadRangeRequest request;
  request.start = 100;
  request.end = 200;
  request.lower = 0;
  request.upper = 999;
  request.fill = true;
  std::string title, label, begin, end;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<CFCRangeDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    title = editor->windowTitle().toStdString();
    label = editor->findChild<QLabel*>("id1439")->text().toStdString();
    begin = editor->findChild<QLineEdit*>("id1385")->text().toStdString();
    end = editor->findChild<QLineEdit*>("id1386")->text().toStdString();
    editor->reject();
  });
  EXPECT_FALSE(program.EditRange(request, nullptr));
  EXPECT_EQ(title, "Save Range");
  EXPECT_EQ(label, "Recorded Range");
  EXPECT_FALSE(begin.empty());
  EXPECT_FALSE(end.empty());
}

// A row this dialog saved, ticked again: it is offered a fresh name in its folder (its file of
// the last download is there, and open), which the next Download takes; an unsaved row keeps its
// name.
TEST(ContDownloadDialog, ASavedRowTickedAgainIsOfferedAFreshName) {
  CdlFixture f;
  CContDownloadDlg& d = f.Open();
  SceneParam& saved = f.plan.GetScene(0);
  std::ofstream(saved.filePath) << "written by the last download";
  saved.status = kSceneSaved;
  d.OnCheckClick(1, 0);
  d.OnCheckClick(3, 0);
  const std::string written = saved.filePath, unsaved = f.plan.GetScene(2).fileName;
  d.OnCheckClick(1, 1);
  d.OnCheckClick(3, 1);
  EXPECT_NE(saved.filePath, written);
  EXPECT_FALSE(std::filesystem::exists(saved.filePath)) << saved.filePath;
  EXPECT_EQ(f.Cell(1, 10), saved.fileName);
  EXPECT_EQ(f.plan.GetScene(2).fileName, unsaved);
}

TEST(ContDownloadDialog, TypeAndFolderEdits) {
  CdlFixture f;
  f.frame.freeSpace[f.folder + "/new"] = uint64_t{1} << 40;
  CContDownloadDlg& d = f.Open();
  // Only camera B converts: row 0 starts from its scene's type and changes only its scene.
  f.plan.GetScene(2).convType.quality = 33;
  f.frame.typeAnswer = std::make_unique<FCTypeParam>();
  f.frame.typeAnswer->type = kTypeAvi;
  f.frame.typeAnswer->codecName = "MJPG";
  d.OnEditConversionType(0, 9);
  EXPECT_EQ(f.frame.typeOffered.quality, 33);
  EXPECT_EQ(f.plan.GetScene(0).convType.type, kTypeRecordedFile);
  EXPECT_EQ(f.plan.GetScene(2).convType.type, kTypeAvi);
  EXPECT_EQ(f.Cell(3, 9), "avi");
  EXPECT_EQ(f.Cell(0, 9), "avi");
  EXPECT_EQ(f.Cell(3, 10), f.plan.GetScene(2).fileName);
  EXPECT_NE(f.plan.GetScene(2).fileName.find(".avi"), std::string::npos);
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kCompRatio));  // compressed AVI
  // A scene row of a camera that cannot convert offers nothing.
  f.frame.typeRate = -1;
  d.OnEditConversionType(1, 9);
  EXPECT_EQ(f.frame.typeRate, -1);

  // Folder of one scene, then of every scene.
  std::filesystem::create_directories(f.folder + "/new");
  f.frame.folderAnswer = f.folder + "/new";
  d.OnChangeFolder(2, 11);
  EXPECT_EQ(f.frame.browseStart, f.folder);
  EXPECT_EQ(f.plan.GetScene(1).targetFolder, f.folder + "/new");
  EXPECT_EQ(f.Cell(2, 11), f.folder + "/new");
  EXPECT_NE(f.Cell(2, 13), "---");
  EXPECT_EQ(f.plan.GetScene(0).targetFolder, f.folder);
  d.OnChangeFolder(0, 11);
  EXPECT_EQ(f.plan.downloadFolder, f.folder + "/new");
  EXPECT_EQ(f.plan.folderName, "new");
  for (const SceneParam& s : f.plan.scenes) {
    EXPECT_EQ(s.targetFolder, f.folder + "/new");
    EXPECT_EQ(s.filePath, f.folder + "/new/" + s.fileName);
  }
  EXPECT_EQ(f.Cell(0, 11), "new");
}

TEST(ContDownloadDialog, FileNameInPlaceAndPrefix) {
  CdlFixture f;
  CContDownloadDlg& d = f.Open();
  // Names that differ from another row's only in letter case or a -N ending are refused.
  struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {{"cama.pkv", false}, {"CamA2-N012.pkv", false}, {"Fresh", true}, {"bad?name", false}};
  for (const Case& c : cases) {
    f.boxes.clear();
    EXPECT_EQ(d.OnEndLabelEdit(3, c.typed), c.accepted) << c.typed;
  }
  EXPECT_EQ(f.plan.GetScene(2).fileName, "Fresh.pkv");
  EXPECT_EQ(f.plan.GetScene(2).filePath, f.folder + "/Fresh.pkv");
  EXPECT_EQ(f.Cell(3, 10), "Fresh.pkv");
  // "Fresh" took camera B's name away: row 1 may have it now, completed with its extension.
  EXPECT_TRUE(d.OnEndLabelEdit(1, "CamB"));
  EXPECT_EQ(f.plan.GetScene(0).fileName, "CamB.pkv");
  f.boxes.clear();
  EXPECT_FALSE(d.OnEndLabelEdit(1, "Fresh-N001.pkv"));
  EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{LoadString(4300)}));
  EXPECT_FALSE(d.OnEndLabelEdit(0, "X"));  // the collective row has no name

  // Prefix rules, then a valid prefix renames every scene, unchecked ones too.
  std::ofstream(f.folder + "/Taken.vwf") << "x";
  struct PrefixCase {
    const char* text;
    int message;
  } prefixes[] = {{"", 917}, {"a_b", 918}, {"a.b", 918}, {"CON", 25}, {"Taken", 919}};
  for (const PrefixCase& c : prefixes) {
    std::string message;
    EXPECT_FALSE(d.ValidatePrefix(c.text, message)) << c.text;
    const std::string expected = c.message == 919
                                     ? FormatText(LoadString(919).c_str(), (f.folder + "/Taken.vwf").c_str())
                                     : LoadString(c.message);
    EXPECT_EQ(message, expected) << c.text;
  }
  f.plan.GetScene(1).checked = 0;
  f.frame.prefixAnswer = "Run7";
  d.OnChangePrefix();
  EXPECT_EQ(d.WavePrefix(), "Run7");
  EXPECT_EQ(f.plan.GetScene(1).fileName, "Run7_CamA2.pkv");
  EXPECT_EQ(f.Cell(2, 10), "Run7_CamA2.pkv");
}

TEST(ContDownloadDialog, SaveAllWaveData) {
  CdlFixture f;
  f.bar.addins = f.bar.acqInUse = f.bar.waveform = true;
  CContDownloadDlg& d = f.Open();
  EXPECT_TRUE(f.Enabled(CContDownloadDlg::kSaveWaveAll));
  d.SetPrefixAndExtension("", "vwf");
  d.OnSaveAllWaveData();
  EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{LoadString(959)}));
}

TEST(ContDownloadDialog, ParseNumberText) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    int message;
  } cases[] = {{"+5", true, 5, 0},      {"-2.5", true, -2.5, 0}, {"---", true, kOpenEndTime, 0},
               {"5+", false, 0, 596},   {"1-2", false, 0, 597},  {"1.2.3", false, 0, 598},
               {"12a", false, 0, 595}};
  for (const Case& c : cases) {
    double value = 0;
    std::string message;
    EXPECT_EQ(ParseNumberText(c.text, value, message), c.ok) << c.text;
    if (c.ok) EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    else EXPECT_EQ(message, LoadString(c.message)) << c.text;
  }
}

}  // namespace
}  // namespace pelmora
