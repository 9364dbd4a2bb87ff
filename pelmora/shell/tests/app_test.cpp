// The application object end to end, offscreen: start-up, exit writing the options, the
// language option, the automatic-sequence prerequisites and a second instance's hand-over.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDockWidget>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "common/camctl/CamCtlTexts.h"
#include "common/datetime.h"
#include "common/ui/UiHooks.h"
#include "pelmora/camparam/PropertyDebug.h"
#include "pelmora/shell/CommonUiHooks.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StateTexts.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// The folders of this run, made by main() before the application object exists.
fs::path g_root;
fs::path ProgramFolder() { return g_root / "prog"; }
fs::path OptionsFile() { return ProgramFolder() / "Pelmora.ini"; }

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    app_ = CQuorvelApp::Get();
    ASSERT_NE(app_, nullptr);
    app_->options = AppOptions{};
    fs::remove(OptionsFile());
    fs::remove(ProgramFolder() / "PelmoraError.log");
  }
  void TearDown() override {
    app_->ExitInstance();
    shellServices().documents.reset();
  }
  static void WriteOptions(const std::string& text) { std::ofstream(OptionsFile()) << text; }

  CQuorvelApp* app_ = nullptr;
};

TEST_F(AppTest, StartsTheFrameOffscreenAndWritesTheOptionsAtExit) {
  WriteOptions("[OPTION]\nFRAME_DISP=1\nBASIC_MODE=0\n");
  ASSERT_TRUE(app_->InitInstance());
  CMainFrame* frame = app_->MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), "TORMAVEX Pelmora");
  EXPECT_TRUE(frame->statusBar()->isVisible());
  EXPECT_TRUE(frame->BarDock(kBarPlayback)->isVisible());
  EXPECT_TRUE(frame->BarDock(kBarCameraList)->isVisible());
  EXPECT_EQ(frame->ToolBar()->findChild<QLabel*>("id1529")->text(), "[sec]");
  EXPECT_EQ(SaveStateTexts().front(), "Unsaved");
  EXPECT_EQ(ConvStateTexts().size(), 6u);

  app_->options.option.frameDisp = 0;  // changed while running
  EXPECT_EQ(app_->ExitInstance(), 0);
  ulvo::RIniFile ini(OptionsFile().string());
  EXPECT_EQ(ini.GetInt("OPTION", "FRAME_DISP", -1), 0);
  EXPECT_EQ(ini.GetInt("OPTION", "BASIC_MODE", -1), 0);
  EXPECT_EQ(ini.GetInt("COTROLBAR-Summary", "Bars", 0), 8);
}

// The time texts of the range messages follow the fine time display: six decimals, seven with
// the flag, the dashes for an unset time either way; the shared controls get the same text.
TEST_F(AppTest, TimeTextsFollowTheFineTimeDisplay) {
  const UiHooks before = GetUiHooks();
  InstallCommonUiHooks();
  struct Case {
    int fine;
    double seconds;
    const char* text;
  };
  for (const Case& c : {Case{0, 1.5, "+1.500000"}, Case{1, 1.5, "+1.5000000"}, Case{0, kUnsetBeginTime, "---"},
                        Case{1, kUnsetEndTime, "---"}}) {
    app_->fineTimeDisplay = c.fine;
    std::string text;
    app_->FormatTime(c.seconds, text);
    EXPECT_EQ(text, c.text) << c.fine << " " << c.seconds;
    EXPECT_EQ(UiFormatSeconds(c.seconds), c.text) << c.fine << " " << c.seconds;
  }
  app_->fineTimeDisplay = 0;
  SetUiHooks(before);
}

TEST_F(AppTest, MainFrameStepsRunOnTheNewFrameInTheOrderTheyWereAdded) {
  ShellServices& services = shellServices();
  const auto saved = services.mainFrameCreated;
  std::vector<std::pair<std::string, CMainFrame*>> ran;
  services.mainFrameCreated = [&ran](CMainFrame& frame) { ran.emplace_back("set", &frame); };
  services.WhenMainFrameCreated([&ran](CMainFrame& frame) { ran.emplace_back("first", &frame); });
  services.WhenMainFrameCreated([&ran](CMainFrame& frame) { ran.emplace_back("second", &frame); });
  const bool started = app_->InitInstance();
  services.mainFrameCreated = saved;
  ASSERT_TRUE(started);
  CMainFrame* frame = app_->MainFrame();
  ASSERT_NE(frame, nullptr);
  const std::vector<std::pair<std::string, CMainFrame*>> expected = {
      {"set", frame}, {"first", frame}, {"second", frame}};
  EXPECT_EQ(ran, expected);
}

TEST_F(AppTest, TheLanguageOptionChoosesTheTexts) {
  struct Case {
    int option;
    const char* ready;
    const char* viewMenu;
  } cases[] = {{1, "Ready", "&View"}, {2, "準備完了", "表示(&V)"}};
  for (const auto& c : cases) {
    app_->options = AppOptions{};
    WriteOptions("[PROGRAM]\nLocalizationUS=" + std::to_string(c.option) + "\n");
    ASSERT_TRUE(app_->InitInstance()) << c.option;
    EXPECT_EQ(app_->MainFrame()->findChild<QLabel*>("id0")->text(), c.ready);
    EXPECT_NE(app_->MainFrame()->FindPopup(c.viewMenu), nullptr) << c.option;
    EXPECT_EQ(app_->ExitInstance(), 0);
  }
  SetCurrentLanguage(kLangEnglish);
}

// The download conversion's codec name defaults to string 30 in the language the program
// speaks, which the downloads take for "uncompressed"; the form of the other language (an
// options file written in the other language) names the same codec.
TEST_F(AppTest, TheDefaultCodecNameOfTheDownloadConversionIsStringThirtyOfTheProgramsLanguage) {
  struct Case {
    const char* options;
    LangId language;
  } cases[] = {{"[PROGRAM]\nLocalizationUS=2\n", kLangJapanese},
               {"[PROGRAM]\nLocalizationUS=1\n", kLangEnglish},
               {"[PROGRAM]\nLocalizationUS=2\n[CONVERSION]\nFCSAVE_COMPSTR=(uncompress)\n", kLangJapanese},
               {"[PROGRAM]\nLocalizationUS=1\n[CONVERSION]\nFCSAVE_COMPSTR=全フレーム(未圧縮)\n", kLangEnglish}};
  for (const auto& c : cases) {
    app_->options = AppOptions{};
    WriteOptions(c.options);
    ASSERT_TRUE(app_->InitInstance()) << c.options;
    EXPECT_EQ(app_->options.conversion.fcSave.codecName, LoadString(30, c.language)) << c.options;
    EXPECT_EQ(LoadString(30), LoadString(30, c.language)) << c.options;
    EXPECT_EQ(app_->ExitInstance(), 0);
  }
  SetCurrentLanguage(kLangEnglish);
}

// Start-up hands the string table to the camera controllers' texts and the options' DEBUG
// switch to the camera property texts; applying changed options passes the switch on again.
TEST_F(AppTest, StartUpInstallsTheControllerTextsAndFollowsTheDebugOption) {
  struct Case {
    int option;
    int expected;
  } cases[] = {{1, 1}, {0, 0}};
  for (const auto& c : cases) {
    app_->options = AppOptions{};
    SetCamPropertyDebug(1 - c.expected);
    WriteOptions("[PROGRAM]\nLocalizationUS=2\n[DEBUG]\nDEBUG=" + std::to_string(c.option) +
                 "\n");
    ASSERT_TRUE(app_->InitInstance()) << c.option;
    EXPECT_EQ(GetCamPropertyDebug(), c.expected);
    EXPECT_EQ(CamCtlText(kStrCommandEndTimeOut), LoadString(kStrCommandEndTimeOut, kLangJapanese));
    // An id that only the string table knows, in the current language.
    EXPECT_EQ(CamCtlText(120), LoadString(120, kLangJapanese));
    EXPECT_FALSE(CamCtlText(120).empty());

    app_->options.debug.debug = 1 - c.option;
    app_->ApplyOptions();
    EXPECT_EQ(GetCamPropertyDebug(), 1 - c.expected);
    EXPECT_EQ(app_->ExitInstance(), 0);
  }
  SetCurrentLanguage(kLangEnglish);
  SetCamPropertyDebug(0);
}

TEST_F(AppTest, AutoSequenceWithoutSaveFolderIsSwitchedOffWithOneMessageAndLogLine) {
  WriteOptions("[ZELO]\nAUTOSEQ=1\n[OPTION]\nROOT_FOLDER=" + (g_root / "no-such-folder").string() +
               "\n[PROGRAM]\nLocalizationUS=1\n");
  platform::window::MessageBoxScript boxes;
  ASSERT_TRUE(app_->InitInstance());
  EXPECT_EQ(app_->options.zelo.autoSeq, 0);
  EXPECT_TRUE(app_->autoConnect.entries.empty());
  const auto calls = boxes.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text,
            "The folder for saving data doesn't exist.\nAuto Record / download function becomes "
            "invalid.");
  const std::string log = ReadFile(ProgramFolder() / "PelmoraError.log");
  EXPECT_NE(log.find(",Auto Sequence, Pelmora, The folder for saving data doesn't exist. Auto "
                     "Record / download function becomes invalid.\n"),
            std::string::npos)
      << log;
  // Its box is not written a second time.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(AppTest, EveryFailureNoticeOfABoxReachesTheErrorLog) {
  WriteOptions("[PROGRAM]\nLocalizationUS=1\n");
  ASSERT_TRUE(app_->InitInstance());
  namespace pw = platform::window;
  platform::window::MessageBoxScript boxes;
  pw::messageBox("The camera did not answer.\r\nCheck its cable.", "Connection", pw::MB_OK | pw::MB_ICONERROR);
  pw::messageBox("The disk is nearly full.", {}, pw::MB_OK | pw::MB_ICONWARNING);
  pw::messageBox("The conversion has finished.", {}, pw::MB_OK | pw::MB_ICONINFORMATION);
  pw::messageBox("Overwrite the file?", {}, pw::MB_YESNO | pw::MB_ICONWARNING);
  const std::string log = ReadFile(ProgramFolder() / "PelmoraError.log");
  EXPECT_NE(log.find(",Error, Connection, The camera did not answer. Check its cable.\n"), std::string::npos) << log;
  EXPECT_NE(log.find(",Warning, Pelmora, The disk is nearly full.\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("finished"), std::string::npos) << log;
  EXPECT_EQ(log.find("Overwrite"), std::string::npos) << log;
  // After the program ends, nobody writes its log.
  EXPECT_EQ(app_->ExitInstance(), 0);
  pw::messageBox("After the end.", {}, pw::MB_OK | pw::MB_ICONERROR);
  EXPECT_EQ(ReadFile(ProgramFolder() / "PelmoraError.log").find("After the end"), std::string::npos);
}

class RecordingOpener : public IDocumentOpener {
 public:
  bool OpenDocumentFile(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  CLuvexDoc* DocumentOf(QMdiSubWindow*) const override { return nullptr; }
  std::vector<std::string> opened;
};

TEST_F(AppTest, ASecondInstanceHandsOverItsFilesAndEndsWithoutTouchingItsOptions) {
  auto opener = std::make_shared<RecordingOpener>();
  shellServices().documents = opener;
  ASSERT_TRUE(app_->InitInstance());

  const char* binDir = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(binDir, nullptr);
  const fs::path program = fs::path(binDir) / "Pelmora";
  ASSERT_TRUE(fs::exists(program)) << program;
  // The second process's own options file, beside it: it must stay as it is.
  const fs::path itsOptions = fs::path(binDir) / "Pelmora.ini";
  const bool existed = fs::exists(itsOptions);
  const auto stamp = existed ? fs::last_write_time(itsOptions) : fs::file_time_type{};

  QSignalSpy handed(app_, &CQuorvelApp::handedOver);
  QProcess second;
  second.setWorkingDirectory(QString::fromStdString(g_root.string()));
  second.start(QString::fromStdString(program.string()), {"relative/take.pkv", "/abs/b.avi"});
  ASSERT_TRUE(second.waitForStarted(5000));
  // Keep this instance's event loop running while the second one talks to it.
  ASSERT_TRUE(handed.wait(15000)) << second.readAllStandardError().toStdString();
  QSignalSpy finished(&second, &QProcess::finished);
  if (second.state() != QProcess::NotRunning) {
    ASSERT_TRUE(finished.wait(15000));
  }
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

  const std::vector<std::string> expected{(g_root / "relative/take.pkv").string(), "/abs/b.avi"};
  EXPECT_EQ(opener->opened, expected);
  EXPECT_EQ(fs::exists(itsOptions), existed);
  if (existed) {
    EXPECT_EQ(fs::last_write_time(itsOptions), stamp);
  }
}

// Records what start-up and exit ask of the subsystems.
struct Trace {
  std::vector<std::string> calls;
};

class FakeAddinHost : public IAddinHost {
 public:
  FakeAddinHost(Trace& t, bool starts) : t_(t), starts_(starts) {}
  void BuildHostTable() override { t_.calls.push_back("BuildHostTable"); }
  bool StartAddins(const std::string& folder) override {
    t_.calls.push_back("StartAddins " + folder);
    loaded_ = starts_;
    return starts_;
  }
  bool AddinsLoaded() const override { return loaded_; }
  std::vector<void*> GetAddinTables(int kind) const override {
    t_.calls.push_back("GetAddinTables " + std::to_string(kind));
    return {};
  }
  void ReadGraphSettings(const std::string&) override { t_.calls.push_back("ReadGraph"); }
  void WriteGraphSettings(const std::string&) override { t_.calls.push_back("WriteGraph"); }
  void ExitAll() override { t_.calls.push_back("ExitAll"); }
  void DeleteHostTable() override { t_.calls.push_back("DeleteHostTable"); }

 private:
  Trace& t_;
  bool starts_;
  bool loaded_ = false;
};

class FakeCameraServers : public ICameraServers {
 public:
  explicit FakeCameraServers(bool present) : present_(present) {}
  bool RequireV5Registry() override { return present_; }
  bool RequireV3Registry() override { return present_; }

 private:
  bool present_;
};

class FakeGpu : public IGpuProbe {
 public:
  explicit FakeGpu(GpuProbeResult r) : r_(std::move(r)) {}
  GpuProbeResult Check() override { return r_; }

 private:
  GpuProbeResult r_;
};

class VersionedBar : public MultiCameraBar {
 public:
  explicit VersionedBar(std::string v) : v_(std::move(v)) {}
  std::string GetV5VersionText() const override { return v_; }

 private:
  std::string v_;
};

class AppServicesTest : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    shellServices() = ShellServices{};
    controlBarFactories().multiCamera = nullptr;
  }
};

TEST_F(AppServicesTest, AddinsAreStartedFromTheAddinFolderAndEndedAtExit) {
  for (bool starts : {true, false}) {
    Trace trace;
    shellServices().addinHost = std::make_shared<FakeAddinHost>(trace, starts);
    app_->options = AppOptions{};
    ASSERT_TRUE(app_->InitInstance());
    EXPECT_EQ(app_->ExitInstance(), 0);
    std::vector<std::string> expected{"BuildHostTable",
                                      "StartAddins " + ProgramFolder().string() + "/addins/"};
    if (starts) {
      expected.insert(expected.end(), {"ReadGraph", "GetAddinTables 109", "WriteGraph",
                                       "ExitAll", "DeleteHostTable"});
    } else {
      expected.push_back("DeleteHostTable");
    }
    EXPECT_EQ(trace.calls, expected) << starts;
  }
}

TEST_F(AppServicesTest, MissingCameraServerKeysEndStartUpButExitStillWritesTheOptions) {
  shellServices().cameraServers = std::make_shared<FakeCameraServers>(false);
  EXPECT_FALSE(app_->InitInstance());
  EXPECT_EQ(app_->ExitInstance(), 0);
  EXPECT_TRUE(fs::exists(OptionsFile()));
  EXPECT_GT(ulvo::RIniFile(OptionsFile().string()).GetSectionNames().size(), 1u);
}

TEST_F(AppServicesTest, StartUpChecksShowTheirMessagesOnlyWhenDue) {
  struct Case {
    const char* name;
    std::string v5Version;
    GpuProbeResult gpu;
    std::string gpuDebugKey;
    std::vector<std::string> messages;
    int gpuFlag;
  } cases[] = {
      {"all fine", "1.0.1.1", {true, 0, "", 0, ""}, "", {}, 1},
      {"no V5 version text", "", {false, 0, "", 0, ""}, "", {}, 0},
      {"old V5 server", "1.0.1.0", {false, 0, "", 0, ""}, "", {"ZeloV5.dll of an old version"}, 0},
      {"card unusable with codes",
       "",
       {false, 2, "No such file", 35, "driver too old"},
       "",
       {"Method D of Conversion Algorithm cannot be used. 2.No such file,CUDA Runtime Error,35,"
        "driver too old"},
       0},
      {"forced by DEBUG GPU", "", {false, 0, "", 0, ""}, "[DEBUG]\nGPU=1\n", {}, 1},
  };
  for (const auto& c : cases) {
    app_->options = AppOptions{};
    std::string ini = "[PROGRAM]\nLocalizationUS=1\n" + c.gpuDebugKey;
    WriteOptions(ini);
    shellServices().gpuProbe = std::make_shared<FakeGpu>(c.gpu);
    const std::string version = c.v5Version;
    controlBarFactories().multiCamera = [version](CMainFrame&) {
      return std::make_unique<VersionedBar>(version);
    };
    platform::window::MessageBoxScript boxes;
    ASSERT_TRUE(app_->InitInstance()) << c.name;
    const auto calls = boxes.calls();
    ASSERT_EQ(calls.size(), c.messages.size()) << c.name;
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].text.rfind(c.messages[i], 0), 0u) << c.name << ": " << calls[i].text;
    }
    EXPECT_EQ(app_->gpuConversion, c.gpuFlag) << c.name;
    app_->ExitInstance();
  }
}

TEST(AppRules, InstanceNameJoinsTheNameParts) {
  EXPECT_EQ(CQuorvelApp::MakeInstanceName("Pelmora"), "PelmoraPelmoramulti");
  EXPECT_EQ(CQuorvelApp::MakeInstanceName("/opt/tvx/Pelmora.bin"), "Pelmora.binPelmoramultibin");
}

TEST(AppRules, OnlyAPlainFileArgumentOpensAFile) {
  const QString cwd = QDir::currentPath();
  struct Case {
    QStringList args;
    bool open;
    std::string file;
  } cases[] = {
      {{"Pelmora"}, false, ""},
      {{"Pelmora", "/data/a.pkv"}, true, "/data/a.pkv"},
      {{"Pelmora", "a.pkv"}, true, (cwd + "/a.pkv").toStdString()},
      {{"Pelmora", "-p", "/data/a.pkv"}, false, ""},
      {{"Pelmora", "-pt", "/data/a.pkv", "printer", "driver", "port"}, false, ""},
      {{"Pelmora", "-dde"}, false, ""},
      {{"Pelmora", "-unregserver"}, false, ""},
  };
  for (const auto& c : cases) {
    const CommandLineRequest r = CQuorvelApp::ParseCommandLine(c.args);
    EXPECT_EQ(r.openFile, c.open) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.file, c.file) << c.args.join(' ').toStdString();
  }
}

TEST(AppRules, OnlyBmpAndJpgEndingsInOneCaseLoadTheSuperimposeImageAtStart) {
  struct Case {
    const char* name;
    bool loads;
  } cases[] = {{"/a/b.bmp", true}, {"/a/b.BMP", true}, {"/a/b.JPG", true}, {"/a/b.jpg", true},
               {"/a/b.png", false}, {"/a/b.Bmp", false}, {"mp", false}, {"/a/b.jpeg", false}};
  for (const auto& c : cases) EXPECT_EQ(IsStartupSuperimposeImageName(c.name), c.loads) << c.name;
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // A private, short runtime folder (local socket paths are short) and a registry of our own.
  pelmora::g_root = fs::path("/tmp") / ("tvx-app-" + std::to_string(::getpid()));
  fs::remove_all(pelmora::g_root);
  fs::create_directories(pelmora::ProgramFolder());
  fs::create_directories(pelmora::g_root / "run");
  fs::permissions(pelmora::g_root / "run", fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("XDG_RUNTIME_DIR", (pelmora::g_root / "run").c_str(), 1);
  ::setenv("TORMAVEX_REGISTRY_DIR", (pelmora::g_root / "registry").c_str(), 1);

  pelmora::StartupConfig config;
  config.programFolder = pelmora::ProgramFolder().string() + "/";
  config.programName = "Pelmora";
  config.optionsPath = pelmora::OptionsFile().string();
  pelmora::CQuorvelApp app(argc, argv, config);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  fs::remove_all(pelmora::g_root);
  return result;
}
