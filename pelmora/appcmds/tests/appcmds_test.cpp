#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>

#include <filesystem>

#include "pelmora/appcmds/AboutDlg.h"
#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/ParamFiles.h"
#include "pelmora/appcmds/PeripheryModule.h"
#include "pelmora/appcmds/SpiCustomDlg.h"
#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/timezero/TimeZeroSetting.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;

class AppCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("appcmds_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    world_ = std::make_unique<testkit::DocViewWorld>(dir_.string());
    commands_ = AttachPeripheryToMainFrame(*world_->manager, *world_->frame);
    AppParamFiles() = CAppParamFiles();
    AppParamFiles().SetOptions(&world_->options);
  }
  void TearDown() override {
    SetFileDialogRunner(nullptr);
    AppParamFiles().SetOptions(nullptr);
    world_.reset();
    fs::remove_all(dir_);
  }
  // The next file dialog answers `path` (empty: Cancel); the request is kept.
  void Answer(const std::string& path) {
    SetFileDialogRunner([this, path](const FileDialogRequest& r, std::string& chosen) {
      request_ = r;
      chosen = path;
      return !path.empty();
    });
  }
  CCmdUI Update(int id) {
    CCmdUI ui(id);
    EXPECT_TRUE(world_->manager->UpdateCommand(id, ui)) << id;
    return ui;
  }
  fs::path dir_;
  std::unique_ptr<testkit::DocViewWorld> world_;
  CApplicationCommands* commands_ = nullptr;
  FileDialogRequest request_;
};

TEST(AboutBox, TheVersionLineHasTheFirstThreeNumbers) {
  EXPECT_EQ(AboutVersionText("2.0.5.1"), "TORMAVEX Pelmora Version 2.05");
  EXPECT_EQ(AboutVersionText("3.1.2"), "TORMAVEX Pelmora Version 3.12");
  EXPECT_EQ(AboutVersionText("not a version"), "");
  CAboutDlg about(nullptr, "2.0.5.1");
  EXPECT_EQ(about.findChild<QLabel*>("id1232")->text(), "TORMAVEX Pelmora Version 2.05");
  CAboutDlg unknown(nullptr, "");
  EXPECT_EQ(unknown.findChild<QLabel*>("id1232")->text(), "TORMAVEX Pelmora Version");
  EXPECT_EQ(unknown.windowTitle(), "About Pelmora");
}

TEST_F(AppCommandsTest, TheConnectionTypeMovesTheRadioMark) {
  ASSERT_TRUE(world_->manager->RouteCommand(CApplicationCommands::kConnectGbit));
  EXPECT_EQ(world_->options.option.connectJdType, 2);
  EXPECT_EQ(Update(32875).GetCheck(), 1);
  EXPECT_EQ(Update(32873).GetCheck(), 0);
  EXPECT_TRUE(Update(32873).IsEnabled());
  ASSERT_TRUE(world_->manager->RouteCommand(CApplicationCommands::kConnectTcp));
  EXPECT_EQ(world_->options.option.connectJdType, 0);
}

TEST_F(AppCommandsTest, ExitIsRefusedWhileADocumentPlays) {
  EXPECT_TRUE(Update(CApplicationCommands::kExit).IsEnabled());
  testkit::SyntheticDoc* doc = world_->Open("a.pkv", 10);
  ASSERT_NE(doc, nullptr);
  world_->frame->MdiArea()->setActiveSubWindow(doc->GetViewFrame());
  doc->playing.store(1);
  EXPECT_FALSE(Update(CApplicationCommands::kExit).IsEnabled());
  EXPECT_FALSE(world_->frame->IsSystemCloseEnabled());
  doc->playing.store(0);
  EXPECT_TRUE(Update(CApplicationCommands::kExit).IsEnabled());
  EXPECT_TRUE(world_->frame->IsSystemCloseEnabled());
  // The T=0 commands come through the same table.
  EXPECT_TRUE(Update(32971).IsEnabled());
  // Commands whose parts are not in this program stay disabled.
  EXPECT_FALSE(Update(CApplicationCommands::kOption).IsEnabled());
  EXPECT_FALSE(Update(CApplicationCommands::kWkNewFunctions).IsEnabled());
}

// The three T=0 commands open the recorded-file documents' windows (T=0 Setting, T=0 Reset,
// Frame Number Setting), made once and then shown and hidden.
TEST_F(AppCommandsTest, TheTimeZeroCommandsShowTheRecordingWindows) {
  testkit::SyntheticDoc* doc = world_->Open("a.pkv", 10);
  ASSERT_NE(doc, nullptr);
  world_->frame->MdiArea()->setActiveSubWindow(doc->GetViewFrame());
  CTimeZeroSetting& setting = commands_->TimeZero();
  struct Case {
    int kind;
    const char* objectName;
    const char* title;
  } cases[] = {{kTimeZeroSetting, "id402", "T=0 Setting"},
               {kTimeZeroReset, "id402", "T=0 Reset"},
               {kFrameNumberSetting, "id467", "Frame Number Setting"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    setting.ToggleTimeZeroWindow(c.kind);
    ITimeZeroWindow* window = setting.Window(c.kind);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Widget()->objectName().toStdString(), c.objectName);
    EXPECT_EQ(window->Widget()->windowTitle().toStdString(), c.title);
    EXPECT_TRUE(setting.IsWindowShown(c.kind));
    setting.ToggleTimeZeroWindow(c.kind);
    EXPECT_FALSE(setting.IsWindowShown(c.kind));
    setting.ToggleTimeZeroWindow(c.kind);
    EXPECT_EQ(setting.Window(c.kind), window);
  }
  setting.Window(kFrameNumberSetting)->SetFrameText(42);
  auto* edit = setting.Window(kFrameNumberSetting)->Widget()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "42");
}

TEST_F(AppCommandsTest, TheConversionParameterFileIsStoredAndAppliedOnlyWithAutoConv) {
  CConvParam file;
  file.siRecComment = 1;
  file.siFrameType = 2;  // SI_TYPE stays unset
  const std::string path = (dir_ / "settings.fcv").string();
  ASSERT_TRUE(file.Write(path));
  world_->options.option.workingFolders[3] = dir_.string() + "/";
  world_->options.conversion.siType = 5;
  world_->options.conversion.siRecComment = 0;

  // AUTO_CONV off: the path is kept, nothing is applied.
  world_->options.option.autoConv = 0;
  Answer(path);
  world_->manager->RouteCommand(CApplicationCommands::kReadConvParamFile);
  EXPECT_EQ(world_->options.option.defAutoConvFile, path);
  EXPECT_EQ(request_.fileName, "*.fcv");
  EXPECT_EQ(request_.defaultExt, "fcv");
  EXPECT_EQ(request_.initialFolder, dir_.string() + "/");
  EXPECT_FALSE(AppParamFiles().convParam.loaded);
  EXPECT_FALSE(Update(CApplicationCommands::kApplyConvParamFile).IsEnabled());
  EXPECT_EQ(world_->options.conversion.siRecComment, 0);

  // AUTO_CONV on: what the file sets is taken, the unset SI_TYPE is not.
  world_->options.option.autoConv = 1;
  world_->manager->RouteCommand(CApplicationCommands::kReadConvParamFile);
  EXPECT_EQ(request_.fileName, path);
  EXPECT_TRUE(AppParamFiles().convParam.loaded);
  EXPECT_EQ(world_->options.conversion.siType, 5);
  EXPECT_EQ(world_->options.conversion.siRecComment, 1);
  EXPECT_EQ(world_->options.conversion.siFrameType, 2);
  ASSERT_TRUE(Update(CApplicationCommands::kApplyConvParamFile).IsEnabled());

  // Applying resets the parameters to the options' output type and compression settings.
  world_->options.conversion.defConvType = 2;
  world_->options.conversion.quality = 8100;
  world_->manager->RouteCommand(CApplicationCommands::kApplyConvParamFile);
  EXPECT_EQ(AppParamFiles().convParam.fileType, "tif");
  EXPECT_EQ(AppParamFiles().convParam.quality, 8100);
  EXPECT_EQ(AppParamFiles().convParam.siRecComment, -1);
  EXPECT_TRUE(AppParamFiles().convParam.loaded);

  // Cancel changes nothing.
  Answer("");
  world_->manager->RouteCommand(CApplicationCommands::kReadConvParamFile);
  EXPECT_EQ(world_->options.option.defAutoConvFile, path);
}

TEST_F(AppCommandsTest, TheRecordingFilesFolderFollowsASuccessfulLoadOnly) {
  world_->options.option.workingFolders[2] = "/start/";
  Answer("");
  EXPECT_FALSE(AppParamFiles().SelectRecParamFile());
  EXPECT_EQ(request_.fileName, "*.rec");
  EXPECT_EQ(world_->options.option.workingFolders[2], "/start/");

  pw::MessageBoxScript script;
  Answer((dir_ / "missing.rec").string());
  EXPECT_FALSE(AppParamFiles().SelectRecParamFile());
  EXPECT_EQ(world_->options.option.workingFolders[2], "/start/");
  EXPECT_EQ(script.calls().size(), 1u);

  fs::create_directories(dir_ / "rec");
  CRecParam rec;
  rec.SetItem(0, "camera A");
  const std::string path = (dir_ / "rec" / "take.rec").string();
  ASSERT_TRUE(rec.Save(path));
  Answer(path);
  EXPECT_TRUE(AppParamFiles().SelectRecParamFile());
  EXPECT_EQ(world_->options.option.workingFolders[2], (dir_ / "rec").string() + "/");
  std::string nickname;
  EXPECT_TRUE(AppParamFiles().recParam.GetItem(0, nickname));
  EXPECT_EQ(nickname, "camera A");
  // The next dialog starts with the loaded file's name.
  Answer("");
  AppParamFiles().SelectRecParamFile();
  EXPECT_EQ(request_.fileName, path);
}

TEST_F(AppCommandsTest, AutoViewAsksOnlyWhenAutoDownloadIsOn) {
  std::vector<std::string> handed;
  testkit::SyntheticDoc* camera = world_->Open("cam.pkv", 10);
  commands_->barCameraDocs1 = [camera] { return std::vector<CLuvexDoc*>{camera}; };
  commands_->setDocumentAutoView = [&](CLuvexDoc*, const std::string& text) {
    handed.push_back(text);
    return text != "REFUSE";
  };
  bool frameSwitch = true;
  commands_->frameAutoDownloadOn = [&] { return frameSwitch; };
  commands_->switchAutoDownloadOff = [&] { frameSwitch = false; };
  world_->options.zelo.autoDload = 1;
  pw::MessageBoxScript script;
  EXPECT_TRUE(commands_->SetAutoView("OFF"));
  EXPECT_TRUE(script.calls().empty());
  EXPECT_EQ(world_->options.zelo.autoDload, 1);

  script.answer(pw::IDCANCEL);
  EXPECT_FALSE(commands_->SetAutoView("ON"));
  EXPECT_EQ(handed.size(), 1u);
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text.rfind("\"Auto View\" and \"Auto Download\"", 0), 0u);

  script.answer(pw::IDOK);
  EXPECT_TRUE(commands_->SetAutoView("ON"));
  EXPECT_FALSE(frameSwitch);
  EXPECT_EQ(world_->options.zelo.autoDload, 0);
  EXPECT_FALSE(commands_->SetAutoView("REFUSE"));
  EXPECT_TRUE(commands_->HasBarCameraDocs1());
  EXPECT_FALSE(commands_->HasBarCameraDocs2());
}

TEST(PeripheryRegistration, TheShellsSlotsAreFilled) {
  ShellServices saved = shellServices();
  RegisterPeriphery();
  EXPECT_TRUE(shellServices().gpuProbe);
  EXPECT_TRUE(shellServices().probeBoard);
  EXPECT_TRUE(shellServices().autoConvParam);
  EXPECT_TRUE(shellServices().createSuperimposeImage);
  EXPECT_TRUE(shellServices().mainFrameCreated);
  shellServices() = saved;
}

TEST(SpiCustomDlg, EveryTickIsAppliedAtOnceAndCancelPutsTheSettingsBack) {
  CSpiParam settings;
  CSpiParam edited = settings;
  int redraws = 0;
  CSpiCustomDlg dialog(edited, settings, [&] { ++redraws; });
  dialog.EnsureInitialised();
  ASSERT_EQ(dialog.List()->count(), CSpiParam::kCount);
  EXPECT_EQ(redraws, 0) << "filling the list applies nothing";
  dialog.List()->item(8)->setCheckState(Qt::Unchecked);  // Shutter
  EXPECT_EQ(settings.GetValue(8), 0) << "applied at once";
  EXPECT_EQ(redraws, 1);
  dialog.List()->item(0)->setCheckState(Qt::Unchecked);  // ID
  EXPECT_EQ(settings.GetValue(0), 0);
  dialog.OnCancel();
  EXPECT_EQ(settings, CSpiParam()) << "Cancel puts the settings as they were back";
  EXPECT_EQ(redraws, 3);
  EXPECT_EQ(dialog.result(), 2);
}

}  // namespace
}  // namespace pelmora
