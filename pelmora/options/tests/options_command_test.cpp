// The Options command: OK copies the pages into the settings (the options file written at exit
// then differs from the one before by exactly the changed keys), JD_GUI_COMPATI reaches the file
// at once, a method whose component is too old is refused, Cancel changes nothing, and the
// cameras get their values only when every connected camera is READY. Screenshots of every page
// of both sheets and the options file written after OK are left as samples.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <sstream>

#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/docparams/tests/ParamDoc.h"
#include "pelmora/options/AutoSeqPage.h"
#include "pelmora/options/DisplayPages.h"
#include "pelmora/options/FolderPages.h"
#include "pelmora/options/FrameTimePages.h"
#include "pelmora/options/InputSignalPage.h"
#include "pelmora/options/OptionsCommand.h"
#include "pelmora/options/ProgramPages.h"
#include "pelmora/options/SyncPages.h"
#include "pelmora/options/tests/OptionTestKit.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {
namespace {

namespace pw = platform::window;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "[SECTION] KEY=value" for every line of the second file that the first lacks.
std::string ChangedLines(const std::string& before, const std::string& after, const std::string& folder) {
  auto lines = [](const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') {
        section = line;
        continue;
      }
      const auto eq = line.find('=');
      if (eq != std::string::npos) keys[section + " " + line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
  };
  const auto old = lines(before);
  std::string out;
  for (const auto& [key, value] : lines(after)) {
    auto it = old.find(key);
    if (it != old.end() && it->second == value) continue;
    std::string shown = value;
    for (size_t at; (at = shown.find(folder)) != std::string::npos;) shown.replace(at, folder.size(), "<folder>");
    out += key + "=" + shown + "\n";
  }
  return out;
}

struct CommandFixture {
  QTemporaryDir dir;
  AppOptions options;
  testing::FakeOptionBar bar;
  OptionSheetEnv env;
  OptionsCommandHooks hooks;
  std::function<void(COptionPropertySheet&)> script;
  std::vector<int> methodsApplied;

  CommandFixture() {
    options.optionsPath = (dir.path() + "/Pelmora.ini").toStdString();
    std::ofstream(options.optionsPath) << "[OPTION]\n";
    options.ReadOptions(options.optionsPath);
    options.dataFolder = dir.path().toStdString();
    options.option.rootFolder = options.option.inputFolder = options.option.snapRootFolder =
        options.option.batchConvFolder = options.dataFolder;
    env.bar = &bar;
    hooks.applyConversionMethod = [this](int type) {
      methodsApplied.push_back(type);
      return true;
    };
    hooks.beforeModal = [this](COptionPropertySheet& sheet) {
      if (script) script(sheet);
    };
  }
  int Run(bool ok) {
    ScopedUiHooks modal(testing::ScriptedModal([ok](QDialog& dialog) {
      auto& sheet = static_cast<CBaseDialog&>(dialog);
      if (ok) {
        sheet.OnOK();
      } else {
        sheet.OnCancel();
      }
    }));
    COptionsCommand command(options, env, hooks);
    return command.ShowOptions(-1);
  }
  std::string Written(const std::string& name) {
    const std::string path = (dir.path() + "/" + QString::fromStdString(name)).toStdString();
    EXPECT_TRUE(options.WriteOptions(path));
    return ReadText(path);
  }
};

TEST(OptionsCommand, OkWritesExactlyTheChangedKeys) {
  CommandFixture f;
  f.bar.connected = true;
  f.bar.values.qvTime = 1;
  f.bar.values.qvSync = 1;
  const std::string before = f.Written("before.ini");
  f.script = [](COptionPropertySheet& sheet) {
    // As a user does: each page is chosen, changed and left for the next.
    auto on = [&sheet](QWidget* page) { sheet.SelectTab(sheet.Tabs()->indexOf(page)); };
    sheet.EnsureInitialised();
    on(sheet.modeChange);
    Control<QAbstractButton>(sheet.modeChange, 1328)->click();  // expert mode
    Control<QAbstractButton>(sheet.modeChange, 1438)->click();  // download list: collective
    on(sheet.fileFrameTime);
    Control<QAbstractButton>(sheet.fileFrameTime, 1490)->click();
    Control<QAbstractButton>(sheet.fileFrameTime, 1492)->click();
    on(sheet.logSave);
    SetControlText(sheet.logSave, 1491, "30");
    on(sheet.others);
    Control<QAbstractButton>(sheet.others, 2011)->click();
    on(sheet.connectType);
    Control<QAbstractButton>(sheet.connectType, 1553)->click();
    on(sheet.live);
    SetControlText(sheet.live, 1896, "5");
    on(sheet.convertType);
    Control<QAbstractButton>(sheet.convertType, 1218)->click();
    on(sheet.modeChange);
  };
  std::vector<bool> busy;
  f.hooks.setBusy = [&busy](bool on) { busy.push_back(on); };
  bool switchedToBasic = true;
  f.hooks.switchBasicMode = [&switchedToBasic](bool basic) { switchedToBasic = basic; };
  ASSERT_EQ(f.Run(true), kIdOk);
  const std::string after = f.Written("after.ini");
  const std::string golden = ReadText(std::string(TVX_OPTIONS_TEST_DATA) + "/ok_changes.golden");
  EXPECT_EQ(ChangedLines(before, after, f.dir.path().toStdString()), golden);
  EXPECT_EQ(f.methodsApplied, std::vector<int>{1});
  EXPECT_FALSE(switchedToBasic);
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  // Every connected camera READY: the values went out once.
  ASSERT_EQ(f.bar.sent.size(), 1u);
  EXPECT_EQ(f.bar.sent[0].qvTime, 1);
  std::ofstream(testing::OptionsTestOutput() + "/Pelmora-after-ok.ini") << after;
}

TEST(OptionsCommand, CompatibilityForTheNextStartIsWrittenAtOnce) {
  CommandFixture f;
  f.script = [](COptionPropertySheet& sheet) { sheet.modeChange->OnRadio(1439); };
  ASSERT_EQ(f.Run(true), kIdOk);
  EXPECT_TRUE(f.options.jdGuiCompatSaved);
  EXPECT_FALSE(f.options.jdGuiCompat);
  EXPECT_EQ(ulvo::RIniFile(f.options.optionsPath).GetInt("PROGRAM", "JD_GUI_COMPATI", -1), 1);
}

TEST(OptionsCommand, MethodNeedingANewerComponentKeepsTheStoredMethod) {
  const struct {
    int radio;
    int variant;  // combo index
    bool develixNew, serverNew;
    int expectedType;
    const char* message;
  } cases[] = {{1219, 1, false, true, 2, "Could not use Method B(B2)."},
               {1219, 1, true, true, 6, ""},
               {1221, 1, true, false, 2, "Could not use Method D(D2)."}};
  for (const auto& c : cases) {
    CommandFixture f;
    f.env.develixNewEnough = c.develixNew;
    f.env.serverNewEnough = c.serverNew;
    f.script = [&c](COptionPropertySheet& sheet) {
      sheet.convertType->OnMethodRadio(c.radio);
      Control<QComboBox>(sheet.convertType, c.radio == 1219 ? 2215 : 2216)->setCurrentIndex(c.variant);
      // The stored variant choice survives; the chosen method is that of the combo box.
      sheet.convertType->OnKillActive();
      sheet.convertType->convertType = c.radio == 1219 ? 6 : 8;
    };
    pw::MessageBoxScript boxes;
    ASSERT_EQ(f.Run(true), kIdOk);
    EXPECT_EQ(f.options.option.convertType, c.expectedType) << c.message;
    if (*c.message) {
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].text, c.message);
      EXPECT_TRUE(f.methodsApplied.empty());
    }
  }
}

TEST(OptionsCommand, InterpolationTypeReachesTheRecordingsOnlyWhenChanged) {
  for (const int typed : {3, 5}) {
    CommandFixture f;
    std::vector<int> applied;
    int redraws = 0;
    f.hooks.interpolationType = [] { return 3; };
    f.hooks.applyInterpolationType = [&applied](int type) { applied.push_back(type); };
    f.hooks.redrawActiveView = [&redraws] { ++redraws; };
    int shown = 0;
    f.script = [&](COptionPropertySheet& sheet) {
      shown = sheet.convertType->newMethodType;
      sheet.convertType->newMethodType = typed;
    };
    ASSERT_EQ(f.Run(true), kIdOk);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(applied, typed == 3 ? std::vector<int>{} : std::vector<int>{5});
    // The active view redraws for a new interpolation type only.
    EXPECT_EQ(redraws, typed == 3 ? 0 : 1);
  }
}

TEST(OptionsCommand, CancelChangesNothing) {
  CommandFixture f;
  f.bar.connected = true;
  const std::string before = f.Written("before.ini");
  f.script = [](COptionPropertySheet& sheet) {
    sheet.modeChange->OnRadio(1328);
    sheet.modeChange->OnRadio(1439);
    SetControlText(sheet.logSave, 1491, "30");
  };
  EXPECT_EQ(f.Run(false), kIdCancel);
  EXPECT_EQ(f.Written("after.ini"), before);
  EXPECT_TRUE(f.bar.sent.empty());
}

TEST(OptionsCommand, CamerasGetValuesOnlyWhenAllAreReady) {
  // The synchronisation, exposure and signal settings go out only when every connected camera
  // is READY; the download range and the display settings the pages leave open in VIEW reach
  // the bar in any state, and a live choice of on restarts the live images.
  using Calls = std::vector<std::string>;
  const struct {
    bool connected;
    const char* state;
    int code;
    size_t sent;
    Calls calls;
  } cases[] = {
      {false, "", 4, 0, {"range", "take", "refresh"}},
      {true, "READY", 1, 1, {"restart", "range", "send", "take", "refresh cameras", "refresh"}},
      {true, "VIEW", 2, 0, {"restart", "range", "take", "refresh"}},
      {true, "", 0, 0, {"restart", "range", "take", "refresh"}}};
  for (const auto& c : cases) {
    CommandFixture f;
    f.options.liveDisplay = true;
    f.bar.connected = c.connected;
    f.bar.state = c.state;
    COptionsCommand command(f.options, f.env, f.hooks);
    EXPECT_EQ(command.CameraStateCode(), c.code) << c.state;
    f.script = [](COptionPropertySheet& sheet) {
      if (sheet.m_nCamState == 1) sheet.sync->OnRadio(1589);
      sheet.expTiming->wFrameSel = 2;
      sheet.osd->display = "ALL";
    };
    ASSERT_EQ(f.Run(true), kIdOk);
    EXPECT_EQ(f.bar.sent.size(), c.sent) << c.state;
    if (c.sent) {
      EXPECT_EQ(f.bar.sent[0].qvTime, 2);
    }
    EXPECT_EQ(f.bar.calls, c.calls) << c.state;
    ASSERT_EQ(f.bar.taken.size(), 1u) << c.state;
    EXPECT_EQ(f.bar.taken[0].wFrameSel, 2) << c.state;
    EXPECT_EQ(f.bar.taken[0].osd.display, "ALL") << c.state;
  }
}

TEST(OptionsCommand, LiveChoiceSwitchesWhenChangedAndRestartsOrStopsEitherWay) {
  using Calls = std::vector<std::string>;
  const struct {
    bool before;
    int radio;  // 1403 off, 1404 on
    Calls live;
  } cases[] = {{true, 1404, {"restart"}},
               {true, 1403, {"live off", "stop"}},
               {false, 1404, {"live on", "restart"}},
               {false, 1403, {"stop"}}};
  for (const auto& c : cases) {
    CommandFixture f;
    f.options.liveDisplay = c.before;
    f.bar.connected = true;
    f.script = [&c](COptionPropertySheet& sheet) {
      sheet.EnsureInitialised();
      sheet.live->OnLiveRadio(c.radio);
    };
    ASSERT_EQ(f.Run(true), kIdOk);
    Calls live;
    for (const std::string& call : f.bar.calls)
      if (call == "live on" || call == "live off" || call == "restart" || call == "stop") live.push_back(call);
    EXPECT_EQ(live, c.live) << c.before << " " << c.radio;
    EXPECT_EQ(f.options.liveDisplay, c.radio == 1404);
  }
}

TEST(OptionsCommand, DownloadRangeReachesTheBar) {
  for (const int keep : {0, 1}) {
    CommandFixture f;
    f.options.option.pkvdDownloadRange = 1 - keep;
    f.bar.connected = true;
    f.script = [keep](COptionPropertySheet& sheet) { sheet.live->keepRange = keep; };
    ASSERT_EQ(f.Run(true), kIdOk);
    EXPECT_EQ(f.options.option.pkvdDownloadRange, keep);
    EXPECT_EQ(f.bar.downloadRanges, std::vector<bool>{keep == 1});
  }
}

// A DA-8 on a frame too large for trigger reset (1000x500 at 2000 pps; 1024x512 fits).
void MakeResetDa8(testing::ParamDoc& doc) {
  doc.values = {{"rate", "2000"},       {"size", "1000x500"},    {"custom", "500 1024 1024"},
                {"shutter", "1000"},    {"trecrate", "2 10"},    {"trecsw", "OFF"},
                {"trigger", "5"},       {"wframe", "OFF"},       {"trigsync", "OFF"},
                {"estmode", "OFF"},     {"recmethod", "STANDARD"}, {"estsync", "LINE"},
                {"expmode", "STANDARD"}, {"syncmode", "INT"},    {"irig", "OFF"},
                {"autoexp", "OFF FULL"}, {"imagetrig", "OFF 10"}, {"dres", "OFF"},
                {"expphase", "0"},      {"timestamp", "OFF"},    {"depth", "10bit"},
                {"type", "DA-8"},       {"mode", "FALSE"},
                {"table", "1 2000 2000 1000x500 0 500 1000 0,2 2000 2000 1024x512 0 512 1024 0"}};
}

TEST(OptionsCommand, AgreedFrameSizesReachTheCamerasWithTheSettings) {
  SetCamParamTextSource([](int id) { return LoadString(id, kLangEnglish); });
  SetFszQuestion([](QWidget*, const std::string&, const std::string&, const std::string&, const std::string&) {
    return 1;  // Yes
  });
  for (const char* state : {"READY", "VIEW"}) {
    CommandFixture f;
    testing::ParamDoc da8("Left", "qv8", "1");
    MakeResetDa8(da8);
    f.bar.connected = true;
    f.bar.state = state;
    f.bar.qv8v6 = {&da8};
    f.script = [](COptionPropertySheet& sheet) { sheet.sync->qvTime = 4; };
    ASSERT_EQ(f.Run(true), kIdOk) << state;
    if (std::string(state) == "READY") {
      EXPECT_EQ(da8.sets, std::vector<std::string>{"SetRecFrameRateAndSize 2000 1024x512"});
      ASSERT_EQ(f.bar.sent.size(), 1u);
      EXPECT_EQ(f.bar.sent[0].qvTime, 4);
    } else {
      // Nothing reaches the cameras while one is not READY, the new frame size neither.
      EXPECT_TRUE(da8.sets.empty()) << state;
      EXPECT_TRUE(f.bar.sent.empty()) << state;
    }
  }
  SetFszQuestion(nullptr);
  SetCamParamTextSource(nullptr);
}

TEST(OptionsCommand, ScreenshotsOfEveryPage) {
  CommandFixture f;
  f.env.tumblevoxEnable = true;
  f.options.tumbleVox.saveFolder = f.options.dataFolder;
  f.bar.connected = true;
  f.bar.values.qvTime = 2;
  f.bar.values.qvSync = 4;
  f.bar.values.qvEstView = 1;
  f.bar.values.jdTime = 0;
  f.bar.values.jdSync = 1;
  f.bar.values.warningStates = {1, 0, 2, 1, 1};
  const std::string out = testing::OptionsTestOutput();
  int shots = 0;
  f.script = [&](COptionPropertySheet& sheet) {
    sheet.EnsureInitialised();
    for (int i = 0; i < sheet.Tabs()->count(); ++i) {
      sheet.SelectTab(i);
      sheet.resize(760, 720);
      const QString name = QStringLiteral("%1/options-%2-%3.png")
                               .arg(QString::fromStdString(out))
                               .arg(i + 1, 2, 10, QLatin1Char('0'))
                               .arg(sheet.Tabs()->currentWidget()->objectName());
      EXPECT_EQ(sheet.Tabs()->currentIndex(), i);
      shots += sheet.grab().save(name) ? 1 : 0;
    }
  };
  pw::MessageBoxScript boxes;
  ASSERT_EQ(f.Run(false), kIdCancel);
  EXPECT_EQ(shots, 18);
  // The camera-connection sheet.
  int connectShots = 0;
  ScopedUiHooks modal(testing::ScriptedModal([&](QDialog& dialog) {
    auto& sheet = static_cast<COptionPropertySheetBase&>(dialog);
    for (int i = 0; i < sheet.Tabs()->count(); ++i) {
      sheet.SelectTab(i);
      sheet.resize(760, 720);
      connectShots += sheet.grab()
                          .save(QStringLiteral("%1/connect-%2.png").arg(QString::fromStdString(out)).arg(i + 1))
                          ? 1
                          : 0;
    }
    sheet.OnCancel();
  }));
  COptionsCommand command(f.options, f.env, f.hooks);
  EXPECT_EQ(command.ShowCameraConnectSettings("Settings at beginning of camera connection"), kIdCancel);
  EXPECT_EQ(connectShots, 8);
}

}  // namespace
}  // namespace pelmora
