// The recorded-file frame's commands on an open recording: look-up-table files, the bar edits,
// rotation with a flip, the white-balance window and the time-zero dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/pkvdfiles/LutTableFile.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "pelmora/pkvddoc/doc/CustomWBDlg.h"
#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"
#include "pelmora/pkvddoc/doc/T0SettingDlg.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
// The dialog kit last: its namespace pelmora::testing would hide the test framework's in the
// headers above.
#include "pelmora/convdlg/tests/TestKit.h"

namespace pelmora {
namespace {

const auto* const kServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

CPkvdChildFrame* FrameOf(CPkvdDoc* doc) {
  for (CView* view : doc->Views())
    for (QWidget* w = view->GetWidget(); w; w = w->parentWidget())
      if (auto* frame = qobject_cast<CPkvdChildFrame*>(w)) return frame;
  return nullptr;
}

class FrameCommandsTest : public testkit::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    const std::string path = testkit::WriteJdRecording(File("take.pkv"), {.blocks = {{-5, 4}}, .originalPlay = true});
    doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
    ASSERT_NE(doc, nullptr);
    frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
  }
  std::string LutFile(const std::string& name, const std::string& count, int lines, const std::string& last = "") {
    const std::string path = File(name);
    std::ofstream out(path);
    out << count << "\n";
    for (int i = 0; i < lines; ++i) out << (i == lines - 1 && !last.empty() ? last : std::to_string(i * 10)) << "\n";
    return path;
  }
  CPkvdDoc* doc = nullptr;
  CPkvdChildFrame* frame = nullptr;
};

TEST_F(FrameCommandsTest, LookUpTableFilesGoToTheServerOnlyWhenWhole) {
  // A table the server takes comes back through a saved file.
  ASSERT_EQ(frame->LoadLutTable(LutFile("whole.txt", "4096", 4096)), "");
  ASSERT_EQ(frame->SaveLutTable(File("saved.txt")), "");
  std::vector<uint16_t> saved;
  ASSERT_EQ(ReadLutTableFile(File("saved.txt"), saved), "");
  EXPECT_EQ(saved[1], 10);
  EXPECT_EQ(saved[4095], 40950);

  const struct {
    const char* name;
    const char* count;
    int lines;
    const char* last;
    bool taken;
  } cases[] = {{"short.txt", "4096", 4095, "", false},
               {"long.txt", "4096", 4097, "", true},
               {"count4095.txt", "4095", 4096, "", false},
               {"negative.txt", "4096", 4096, "-5", false},
               {"too-large.txt", "4096", 4096, "70000", false}};
  for (const auto& c : cases) {
    const std::string error = frame->LoadLutTable(LutFile(c.name, c.count, c.lines, c.last));
    EXPECT_EQ(error.empty(), c.taken) << c.name << ": " << error;
  }
  // The refused files left the server's table as the last whole one set it.
  ASSERT_EQ(frame->SaveLutTable(File("again.txt")), "");
  std::vector<uint16_t> again;
  ASSERT_EQ(ReadLutTableFile(File("again.txt"), again), "");
  EXPECT_EQ(again, saved);
}

TEST_F(FrameCommandsTest, MenuCommandsReachEveryFileAndShowTheServersState) {
  QApplication::processEvents();
  CPkvdFcClient* c = doc->GetClient();
  const auto update = [&](int id) {
    CCmdUI ui(id);
    EXPECT_TRUE(M().UpdateCommand(id, ui)) << id;
    return ui;
  };
  // Gain items keep their decibel labels for this family; the chosen one is ticked.
  EXPECT_TRUE(M().RouteCommand(32792));
  EXPECT_EQ(c->GetGain(), 6);
  EXPECT_EQ(update(32792).GetCheck(), 1);
  EXPECT_EQ(update(32791).GetCheck(), 0);
  EXPECT_EQ(update(32793).GetText(), "+12db");
  // Chroma steps, gamma and knee.
  EXPECT_TRUE(M().RouteCommand(32879));
  EXPECT_EQ(c->GetChroma(), 150);
  EXPECT_TRUE(M().RouteCommand(32803));
  EXPECT_EQ(c->GetGamma(), 2);
  EXPECT_TRUE(M().RouteCommand(32895));
  EXPECT_EQ(c->GetKnee(), 0);
  EXPECT_EQ(update(32895).GetCheck(), 1);
  // The knee items rest during the custom white-balance set-up.
  EXPECT_TRUE(M().RouteCommand(30005));
  EXPECT_TRUE(doc->customWbSetup);
  EXPECT_FALSE(update(32894).IsEnabled());
  EXPECT_EQ(update(30005).GetCheck(), 1);
  EXPECT_TRUE(M().RouteCommand(30001));  // 3100 K ends it
  EXPECT_FALSE(doc->customWbSetup);
  EXPECT_EQ(c->GetWhiteBalance(), 1);
  EXPECT_TRUE(update(32894).IsEnabled());
  // While playing the white balance cannot change.
  doc->playing.store(1);
  EXPECT_FALSE(update(30002).IsEnabled());
  M().RouteCommand(30002);
  doc->playing.store(0);
  EXPECT_EQ(c->GetWhiteBalance(), 1);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, PkvdText(kIdsWbPlaying));
}

TEST_F(FrameCommandsTest, BarEditsAreLimitedAndScaled) {
  CPkvdFcClient* c = doc->GetClient();
  const struct {
    int id;
    const char* text;
    int16_t (CPkvdFcClient::*read)();
    int16_t expected;
  } cases[] = {{1020, "150", &CPkvdFcClient::GetBrightness, 1024}, {1020, "-20", &CPkvdFcClient::GetBrightness, -204},
               {1026, "250", &CPkvdFcClient::GetChroma, 200},       {1026, "-3", &CPkvdFcClient::GetChroma, 0},
               {1021, "7000", &CPkvdFcClient::GetContrast, 6400},   {1021, "250", &CPkvdFcClient::GetContrast, 250}};
  for (const auto& e : cases) {
    frame->ApplyBarEdit(e.id, e.text);
    EXPECT_EQ((c->*e.read)(), e.expected) << e.id << " " << e.text;
  }
}

TEST_F(FrameCommandsTest, ImageQualityZoomNeedsAValidBlock) {
  auto* bar = dynamic_cast<CToolBarjd*>(world->frame->ToolBar());
  ASSERT_NE(bar, nullptr);
  frame->UpdateImageQualityMenu();
  EXPECT_TRUE(bar->IsControlEnabled(CToolBarjd::IDC_ZOOM));
  doc->GetBlockList().blocks.front().recEnd = doc->GetBlockList().blocks.front().recStart - 1;
  frame->UpdateImageQualityMenu();
  EXPECT_FALSE(bar->IsControlEnabled(CToolBarjd::IDC_ZOOM)) << "no valid block to zoom into";
}

// The white-balance combo (1012) and the chroma edit (1026) follow this rule; the test world has
// no camera list bar to hold them.
TEST_F(FrameCommandsTest, ColourControlsAreUnavailableForAMonochromeRecording) {
  doc->sensorType = "COLOR";
  EXPECT_FALSE(frame->ColourControlsUnavailable());
  doc->sensorType = "BW";
  EXPECT_TRUE(frame->ColourControlsUnavailable());
}

// The Image Quality submenus when the menu shows: White Balance and Chroma follow the colour rule;
// Luminance encoding needs only a readable encoding, while its items also need a conversion class
// other than 1.
TEST_F(FrameCommandsTest, ImageQualitySubmenusFollowTheColourAndEncodingRules) {
  const auto shown = [&](int firstItem, bool popup) {
    CCmdUI ui(firstItem, popup);
    EXPECT_TRUE(M().UpdateCommand(firstItem, ui)) << firstItem;
    return ui.IsEnabled();
  };
  constexpr int kWhiteBalance = 30000, kChroma = 32817, kLuminance = 33083;
  ASSERT_TRUE(frame->LuminanceEncodingReadable());
  doc->sensorType = "COLOR";
  EXPECT_TRUE(shown(kWhiteBalance, true));
  EXPECT_TRUE(shown(kChroma, true));
  EXPECT_TRUE(shown(kLuminance, true));
  doc->sensorType = "BW";
  EXPECT_FALSE(shown(kWhiteBalance, true));
  EXPECT_FALSE(shown(kChroma, true));
  EXPECT_TRUE(shown(kLuminance, true));

  std::string failure;
  ASSERT_TRUE(doc->SetConversionClass(1, failure)) << failure;
  EXPECT_FALSE(shown(kLuminance, false));
  EXPECT_TRUE(shown(kLuminance, true));
}

TEST_F(FrameCommandsTest, RotationWithOneFlipSendsTheOppositeQuarter) {
  CPkvdFcClient* c = doc->GetClient();
  frame->OnFlip(32974);
  EXPECT_NE(doc->flipTopBottom, 0);
  frame->OnRotate(32964);  // 90
  EXPECT_EQ(c->GetConvertAngle(), 270);
  EXPECT_EQ(doc->Geometry().rotation, 90);
  frame->OnFlip(32975);  // both flips: no exchange
  EXPECT_EQ(c->GetConvertAngle(), 90);
  frame->OnRotate(32963);
  EXPECT_EQ(c->GetConvertAngle(), 0);

  // The measurement program's request carries the document's orientation.
  frame->OnRotate(32965);  // 180
  std::string path;
  int32_t number = 99;
  CConvParam param;
  ASSERT_TRUE(frame->OnMeasurementRequest(path, number, param));
  EXPECT_EQ(path, doc->GetFullPath());
  EXPECT_EQ(number, doc->GetCurrentPos().frame);
  EXPECT_EQ(param.convertAngle, 180);
  EXPECT_EQ(param.tbRevers, 1);
}

TEST_F(FrameCommandsTest, WhiteBalanceWindowPutsOnlyGainsWithinRange) {
  CCustomWBDlg dialog(doc);
  CPkvdFcClient* c = doc->GetClient();
  EXPECT_EQ(dialog.Edit(1284)->maxLength(), 8);
  const struct {
    double r, g, b;
    bool valid;
  } ranges[] = {{8.0, 0.0, 1.0, true}, {8.000001, 1.0, 1.0, false}, {1.0, -0.1, 1.0, false}, {0.0, 0.0, 0.0, true}};
  for (const auto& v : ranges) EXPECT_EQ(CCustomWBDlg::IsValidGains(v.r, v.g, v.b), v.valid) << v.r << v.g;
  for (int ch : {int{'0'}, int{'9'}, int{'.'}, 3, 8, 22}) EXPECT_TRUE(CCheckRGBEdit::AcceptsChar(ch)) << ch;
  for (int ch : {'-', 'a', '+', ' ', 'e'}) EXPECT_FALSE(CCheckRGBEdit::AcceptsChar(ch)) << ch;

  // Out of range: the message, nothing put.
  const double before = c->GetWBGainR2();
  dialog.Edit(1284)->setText("9");
  dialog.Edit(1285)->setText("1");
  dialog.Edit(1286)->setText("1");
  dialog.OnApply();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, PkvdText(kIdsGainRange));
  EXPECT_EQ(boxes.calls()[0].caption, "Input range error");
  EXPECT_EQ(c->GetWBGainR2(), before);

  // Within range (a pasted tail is ignored; empty reads as 0): the three-gain set is put.
  dialog.Edit(1284)->setText("1.5xyz");
  dialog.Edit(1285)->setText("");
  dialog.Edit(1286)->setText("2.25");
  dialog.OnApply();
  EXPECT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(c->GetWhiteBalance(), 0);
  if (c->GetWBGainR2() >= 0) {
    EXPECT_DOUBLE_EQ(c->GetWBGainR2(), 1.5);
    EXPECT_DOUBLE_EQ(c->GetWBGainB2(), 2.25);
    EXPECT_EQ(dialog.Edit(1284)->text().toStdString(), "1.500000");
  }

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    dialog.grab().save(QString::fromStdString(std::string(out) + "/white-balance-window.png"));
  }
  // While playing: refused.
  doc->playing.store(1);
  dialog.OnApply();
  doc->playing.store(0);
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[1].text, PkvdText(kIdsWbPlaying));
}

class Owner : public T0SettingOwner {
 public:
  CLuvexDoc* ActiveDocument() override { return active; }
  std::vector<CLuvexDoc*> OpenRecordedDocuments() override { return open; }
  std::vector<CLuvexDoc*> CameraListDocuments(bool) override { return open; }
  void ApplyTimeZero(int mode, int action, bool burst, bool locked, int64_t value) override {
    calls.push_back({mode, action, burst, locked, value});
  }
  struct Call {
    int mode, action;
    bool burst, locked;
    int64_t value;
  };
  CLuvexDoc* active = nullptr;
  std::vector<CLuvexDoc*> open;
  std::vector<Call> calls;
};

TEST_F(FrameCommandsTest, TimeZeroDialogHandsTheChoiceToTheMainFrame) {
  Owner owner;
  owner.active = doc;
  owner.open = {doc};
  {
    T0SettingDlg reset(T0SettingDlg::kReset, &owner);
    EXPECT_EQ(reset.windowTitle().toStdString(), "T=0 Reset");
    EXPECT_EQ(reset.findChild<QPushButton*>("id1533")->text().toStdString(), "All Block T=0 Reset");
    reset.UpdateAllFilesButton(doc, 0);
    EXPECT_EQ(reset.action(), -1);
    EXPECT_FALSE(reset.findChild<QPushButton*>("id1534")->isEnabled());  // one document only
    reset.OnScopeButton(1533);
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0].action, 4);
    EXPECT_FALSE(owner.calls[0].locked);
  }
  T0SettingDlg number(T0SettingDlg::kFrameNumber, &owner);
  number.SetFrameNumberText(-12);
  number.OnSpinDelta(-1);
  EXPECT_EQ(number.FrameNumberEdit()->text().toStdString(), "-11");
  number.FrameNumberEdit()->setText("2147483647");
  number.OnSpinDelta(-1);
  EXPECT_EQ(number.FrameNumberEdit()->text().toStdString(), "2147483647");
  number.FrameNumberEdit()->setText("4000000000x");
  number.OnScopeButton(1532);
  number.OnScopeButton(1533);
  ASSERT_EQ(owner.calls.size(), 3u);
  EXPECT_EQ(owner.calls[1].mode, 2);
  EXPECT_EQ(owner.calls[1].value, 4000000000LL);
  EXPECT_EQ(owner.calls[2].action, 1);
  EXPECT_EQ(owner.calls[2].value, static_cast<int32_t>(4000000000LL));
  // Return in the number edit does not end the dialog.
  number.show();
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    number.grab().save(QString::fromStdString(std::string(out) + "/frame-number-setting.png"));
  }
  number.FrameNumberEdit()->setFocus();
  QApplication::processEvents();
  if (number.FrameNumberEdit()->hasFocus()) {
    number.OnOK();
    EXPECT_TRUE(number.isVisible());
  }
  number.UpdateScopeButtons(doc, 0);
  EXPECT_TRUE(number.findChild<QPushButton*>("id1532")->isEnabled());
  EXPECT_FALSE(number.findChild<QPushButton*>("id1533")->isEnabled());  // not a multi-block recording
  number.UpdateScopeButtons(doc, 1);
  EXPECT_FALSE(number.findChild<QPushButton*>("id1532")->isEnabled());
}

TEST_F(FrameCommandsTest, SplitRecordingsRefuseTimeZeroChanges) {
  const auto paths = testkit::WriteSplitRecording(folder.string(), "rec", {{0, 9}, {10, 19}});
  auto* split = dynamic_cast<CPkvdDoc*>(M().OpenDocument(paths[0]));
  ASSERT_NE(split, nullptr);
  ASSERT_TRUE(split->IsSplitRecording());
  Owner owner;
  owner.active = split;
  owner.open = {doc, split};
  T0SettingDlg dialog(T0SettingDlg::kSet, &owner);
  dialog.OnScopeButton(1532);
  dialog.OnScopeButton(1534);
  EXPECT_TRUE(owner.calls.empty());
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "The T0 frame of the connected PKVD cannot be changed.");
  EXPECT_EQ(boxes.calls()[1].text,
            "The T0 frame of the connected PKVD cannot be changed.\n\t" + split->GetFullPath());
  dialog.UpdateAllFilesButton(split, 0);
  EXPECT_TRUE(dialog.findChild<QPushButton*>("id1534")->isEnabled());
  EXPECT_EQ(dialog.lockedCount(), 1);  // the split recording keeps no original play section
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST_F(FrameCommandsTest, LoadedSettingsChangeTheDevelopmentButNotTheTable) {
  ASSERT_EQ(frame->LoadLutTable(LutFile("whole.txt", "4096", 4096)), "");
  std::vector<uint16_t> table;
  ASSERT_EQ(frame->SaveLutTable(File("table.txt")), "");
  ASSERT_EQ(ReadLutTableFile(File("table.txt"), table), "");

  CPkvdFcClient* c = doc->GetClient();
  c->SetBrightness(256);
  c->SetContrast(400);
  ASSERT_EQ(doc->SaveConversionSettings(File("look.fcv"), false), 1);
  c->SetBrightness(0);
  c->SetContrast(100);
  ASSERT_EQ(doc->LoadConversionSettingsFrom(File("look.fcv")), 1);
  EXPECT_EQ(c->GetBrightness(), 256);
  EXPECT_EQ(c->GetContrast(), 400);
  // The server's table is the one loaded from the file, not an empty buffer.
  ASSERT_EQ(frame->SaveLutTable(File("after.txt")), "");
  std::vector<uint16_t> after;
  ASSERT_EQ(ReadLutTableFile(File("after.txt"), after), "");
  EXPECT_EQ(after, table);
  EXPECT_EQ(doc->LoadConversionSettingsFrom(File("absent.fcv")), 0);
  // A re-open puts the table back as it was.
  ASSERT_EQ(doc->SetT0Frame(0, 2, true), 2);
  ASSERT_EQ(frame->SaveLutTable(File("reopened.txt")), "");
  ASSERT_EQ(ReadLutTableFile(File("reopened.txt"), after), "");
  EXPECT_EQ(after, table);
  EXPECT_EQ(c->GetBrightness(), 256);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST_F(FrameCommandsTest, DraggedAreaBecomesTheWhiteBalanceSample) {
  CPkvdView* view = nullptr;
  for (CView* v : doc->Views())
    if ((view = dynamic_cast<CPkvdView*>(v))) break;
  ASSERT_NE(view, nullptr);
  CPkvdFcClient* c = doc->GetClient();
  frame->OnWhiteBalanceCommand(30005);  // custom set-up
  ASSERT_TRUE(doc->customWbSetup);
  ASSERT_NE(frame->WhiteBalanceWindow(), nullptr);
  // A drag over the red bar (the bars are 32 columns wide) puts the custom white balance in
  // force; the window shows the gains the server then holds.
  view->SampleArea({36, 10}, {59, 80});
  EXPECT_EQ(c->GetWhiteBalance(), 0);
  EXPECT_NEAR(frame->WhiteBalanceWindow()->Edit(1284)->text().toDouble(), c->GetWBGainR2(), 1e-5);
  EXPECT_NEAR(frame->WhiteBalanceWindow()->Edit(1286)->text().toDouble(), c->GetWBGainB2(), 1e-5);
  // A click outside the image samples nothing and leaves the set-up on.
  c->SetWhiteBalance(2);
  view->SampleArea({500, 500}, {500, 500});
  EXPECT_EQ(c->GetWhiteBalance(), 2);
  EXPECT_TRUE(doc->customWbSetup);
  // Any other white-balance command ends the set-up.
  frame->OnWhiteBalanceCommand(30000);
  EXPECT_FALSE(doc->customWbSetup);
  EXPECT_EQ(c->GetWhiteBalance(), 4);
}

// Loading and saving settings start in the application's folder of parameter files, which then
// follows the file loaded or saved.
TEST_F(FrameCommandsTest, ParameterFilesStartInAndRememberTheParameterFolder) {
  AppOptions& o = *M().Options();
  const std::string start = File("start") + "/", params = File("params") + "/", saved = File("saved") + "/";
  for (const std::string& f : {start, params, saved}) std::filesystem::create_directories(f);
  o.option.workingFolders[3] = start;
  ASSERT_EQ(doc->SaveConversionSettings(params + "look.fcv", false), 1);
  EXPECT_EQ(o.option.workingFolders[3], start);  // a save without the dialog remembers nothing

  FileDialogRequest seen;
  bool answer = true;
  const FileDialogRunner before = SetFileDialogRunner([&](const FileDialogRequest& r, std::string& chosen) {
    seen = r;
    chosen = params + "look.fcv";
    return answer;
  });
  answer = false;
  EXPECT_EQ(doc->LoadConversionSettings(), 0);
  EXPECT_EQ(o.option.workingFolders[3], start);
  answer = true;
  EXPECT_EQ(doc->LoadConversionSettings(), 1);
  SetFileDialogRunner(before);
  EXPECT_TRUE(seen.open);
  EXPECT_EQ(seen.initialFolder, start);
  EXPECT_EQ(seen.filter, "Conversion Parameter File (*.fcv)|*.fcv||");
  EXPECT_EQ(seen.fileName, "*.fcv");
  EXPECT_EQ(o.option.workingFolders[3], params);

  // The save dialog opens in the remembered folder; the folder of the file chosen is kept.
  testing::WhenModal([&](QWidget* w) {
    auto* d = static_cast<CPkvdParamSave*>(w);
    EXPECT_EQ(d->directory().absolutePath().toStdString() + "/", params);
    d->setDirectory(QString::fromStdString(saved));
    d->accept();
  });
  ASSERT_EQ(doc->SaveConversionSettings("", false), 1);
  EXPECT_EQ(o.option.workingFolders[3], saved);
  EXPECT_TRUE(std::filesystem::exists(saved + "take.fcv"));
}

}  // namespace
}  // namespace pelmora
