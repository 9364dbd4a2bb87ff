// The option pages' own rules: what they show for the values they are given, what a choice
// stores, and which controls the camera state and the program's switches leave usable.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/docparams/tests/ParamDoc.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/options/AutoSeqPage.h"
#include "pelmora/options/DisplayPages.h"
#include "pelmora/options/FolderPages.h"
#include "pelmora/options/FrameTimePages.h"
#include "pelmora/options/ProgramPages.h"
#include "pelmora/options/SyncPages.h"
#include "pelmora/options/tests/OptionTestKit.h"
#include "pelmora/shell/StringTable.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace pw = platform::window;
namespace reg = platform::registry;

class DeviceDoc : public testing::FakeCamDoc {
 public:
  explicit DeviceDoc(std::string device) : device_(std::move(device)) {}
  std::string GetDeviceTypeText() override { return device_; }

 private:
  std::string device_;
};

// An Options sheet over a stand-in bar; `prepare` fills the pages before they are made.
struct Sheet {
  AppOptions options;
  OptionSheetEnv env;
  testing::FakeOptionBar bar;
  std::unique_ptr<COptionPropertySheet> sheet;

  Sheet(int camState, const std::function<void(COptionPropertySheet&)>& prepare = {},
        const std::function<void(OptionSheetEnv&, AppOptions&)>& setup = {}) {
    env.bar = &bar;
    bar.connected = camState != 4;
    if (setup) setup(env, options);
    sheet = std::make_unique<COptionPropertySheet>("Option", nullptr, -1, env, options);
    sheet->m_bCamerasConnected = bar.connected;
    sheet->m_nCamState = camState;
    sheet->BuildPages();
    if (prepare) prepare(*sheet);
    sheet->EnsureInitialised();
  }
};

TEST(OsdPage, ShownTextsAndStoredValues) {
  Sheet s(1, [](COptionPropertySheet& sheet) {
    sheet.osd->frameCount = "N";
    sheet.osd->display = "---";
    sheet.osd->cafm = "---";
    sheet.osd->relTime = 0;
  });
  COsdSettingPage& page = *s.sheet->osd;
  EXPECT_EQ(ControlText(&page, 1751), "FRAME");
  Control<QComboBox>(&page, 1751)->setCurrentIndex(0);
  page.OnSelChange(1751);
  EXPECT_EQ(page.frameCount, "C");
  // "---" stays selectable: on the display it stores an empty text, on CAFM "---".
  ASSERT_EQ(Control<QComboBox>(&page, 1750)->itemText(0), "---");
  Control<QComboBox>(&page, 1750)->setCurrentIndex(0);
  page.OnSelChange(1750);
  EXPECT_EQ(page.display, "");
  Control<QComboBox>(&page, 1752)->setCurrentIndex(0);
  page.OnSelChange(1752);
  EXPECT_EQ(page.cafm, "---");
  EXPECT_EQ(ControlText(&page, 1755), "Trigger frame time");
  // The relative-time standard: cameras that differ (-1) show a usable "---"; a value the page
  // does not know shows nothing and disables the box.
  const struct {
    int relTime;
    const char* shown;
    bool enabled;
    int items;  // "---" first, then the two standards
  } standards[] = {{-1, "---", true, 3}, {1, "Trigger signal time", true, 2}, {7, "", false, 3}};
  for (const auto& c : standards) {
    Sheet one(1, [&c](COptionPropertySheet& sheet) { sheet.osd->relTime = c.relTime; });
    auto* box = Control<QComboBox>(one.sheet->osd, 1755);
    EXPECT_EQ(ControlText(one.sheet->osd, 1755), c.shown) << c.relTime;
    EXPECT_EQ(IsControlEnabled(one.sheet->osd, 1755), c.enabled) << c.relTime;
    ASSERT_EQ(box->count(), c.items) << c.relTime;
    EXPECT_EQ(box->itemText(0) == "---", c.items == 3) << c.relTime;
  }
  // In ARM every box is disabled, and the warning page's reaction boxes stay usable.
  Sheet arm(3, [](COptionPropertySheet& sheet) { sheet.warning->SetWarningStates({1, 0, 1, 1, 1}); });
  for (int id : {1750, 1751, 1752, 1753, 1754, 1755}) EXPECT_FALSE(IsControlEnabled(arm.sheet->osd, id)) << id;
  for (int id : {1754, 1755, 1752, 1753, 1758}) EXPECT_FALSE(IsControlEnabled(arm.sheet->warning, id)) << id;
  EXPECT_TRUE(IsControlEnabled(arm.sheet->warning, 1756));
  EXPECT_TRUE(IsControlEnabled(arm.sheet->warning, 1757));
}

TEST(WarningPage, MaskStatesAndTheConnectionSheet) {
  Sheet s(1, [](COptionPropertySheet& sheet) { sheet.warning->SetWarningStates({1, 0, 2, 0, 1}); });
  CWarningDispSettingPage& page = *s.sheet->warning;
  EXPECT_EQ(Control<QCheckBox>(&page, 1752)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(page.GetWarningMask(), 1 | 4 | 16);
  // No states: the page is disabled.
  Sheet none(1, [](COptionPropertySheet& sheet) { sheet.warning->SetWarningStates({}); });
  EXPECT_TRUE(none.sheet->warning->m_bDisabled);

  AppOptions options;
  options.option.warningDisp = 28;
  OptionSheetEnv env;
  int working = 1;
  env.workingConnectSwitch = &working;
  CCamConnectSettingSheet connect("c", nullptr, -1, env, options);
  connect.BuildPages();
  connect.EnsureInitialised();
  const std::vector<std::pair<int, bool>> boxes = {{1754, false}, {1755, false}, {1752, true}, {1753, true}, {1758, true}};
  for (const auto& [id, on] : boxes) EXPECT_EQ(Control<QCheckBox>(connect.warning, id)->isChecked(), on) << id;
  EXPECT_FALSE(ControlWidget(connect.warning, 1756)->isVisibleTo(connect.warning));
  connect.StorePages();
  EXPECT_EQ(options.option.warningDisp, 28);
}

TEST(SyncPages, CameraStateAndSpecialCamerasDecideWhatIsUsable) {
  // VIEW: every synchronisation group off; on the exposure page only the straddling display.
  DeviceDoc da8("qv8");
  Sheet viewWithDa8(2, [](COptionPropertySheet& sheet) {
    sheet.sync->qvTime = 1;
    sheet.sync->jdTime = 0;
    sheet.expTiming->wFrame = 0;
    sheet.expTiming->wFrameSel = 1;
  }, [&da8](OptionSheetEnv& env, AppOptions&) { static_cast<testing::FakeOptionBar*>(env.bar)->qv8v6 = {&da8}; });
  for (int id : {1588, 1589, 1592, 1594, 1597, 1900}) EXPECT_FALSE(IsControlEnabled(viewWithDa8.sheet->sync, id)) << id;
  for (int id : {1613, 1614, 2005}) EXPECT_FALSE(IsControlEnabled(viewWithDa8.sheet->expTiming, id)) << id;
  EXPECT_TRUE(IsControlEnabled(viewWithDa8.sheet->expTiming, 2007));
  EXPECT_EQ(ControlText(viewWithDa8.sheet->expTiming, 2007), "1st");

  // READY without DA-8 or V6 cameras: no Trigger Reset, no A-EST, empty straddling boxes.
  Sheet ready(1, [](COptionPropertySheet& sheet) {
    sheet.sync->qvTime = 1;
    sheet.sync->qvSync = 3;
  });
  CSyncSettingPage& sync = *ready.sheet->sync;
  EXPECT_TRUE(IsControlEnabled(&sync, 1588));
  EXPECT_FALSE(IsControlEnabled(&sync, 1591));
  EXPECT_FALSE(IsControlEnabled(&sync, 1596));
  EXPECT_EQ(Control<QComboBox>(ready.sheet->expTiming, 2005)->count(), 0);
  EXPECT_FALSE(IsControlEnabled(ready.sheet->expTiming, 2005));
  // QV sync 3 shows as "EST Sync"; clicking it stores 4.
  EXPECT_TRUE(Control<QAbstractButton>(&sync, 1595)->isChecked());
  Control<QAbstractButton>(&sync, 1595)->click();
  EXPECT_EQ(sync.qvSync, 4);

  // The JD-compatible interface shows only the jd groups.
  Sheet jd(1, {}, [](OptionSheetEnv& env, AppOptions&) { env.jdGuiCompat = true; });
  EXPECT_FALSE(ControlWidget(jd.sheet->sync, 1879)->isVisibleTo(jd.sheet->sync));
  EXPECT_TRUE(ControlWidget(jd.sheet->sync, 1881)->isVisibleTo(jd.sheet->sync));
  EXPECT_FALSE(ControlWidget(jd.sheet->expTiming, 1613)->isVisibleTo(jd.sheet->expTiming));
}

// A DA-8 on a standard frame that neither straddles nor resets on trigger yet.
void MakeDa8(testing::ParamDoc& doc, const std::string& size) {
  doc.values = {{"rate", "2000"},       {"size", size},          {"custom", "500 1024 1024"},
                {"shutter", "1000"},    {"trecrate", "2 10"},    {"trecsw", "OFF"},
                {"trigger", "5"},       {"wframe", "OFF"},       {"trigsync", "OFF"},
                {"estmode", "OFF"},     {"recmethod", "STANDARD"}, {"estsync", "LINE"},
                {"expmode", "STANDARD"}, {"syncmode", "INT"},    {"irig", "OFF"},
                {"autoexp", "OFF FULL"}, {"imagetrig", "OFF 10"}, {"dres", "OFF"},
                {"expphase", "0"},      {"timestamp", "OFF"},    {"depth", "10bit"},
                {"type", "DA-8"},       {"mode", "FALSE"},
                {"table", "1 2000 2000 1000x500 0 500 1000 0,2 2000 2000 1024x512 0 512 1024 0"}};
}

TEST(SyncPages, OkAsksBeforeFrameSizesChangeAndHandsOverOnlyTheProposedCameras) {
  SetCamParamTextSource([](int id) { return LoadString(id, kLangEnglish); });
  const struct {
    const char* name;
    std::function<void(COptionPropertySheet&)> choose;
    std::function<std::vector<CDevCtlDoc*>(COptionPropertySheet&)> cameras;
    std::function<bool(COptionPropertySheet&)> apply;
    const char* set;  // what the camera needing a new frame receives
  } cases[] = {
      {"trigger reset", [](COptionPropertySheet& sheet) { sheet.sync->qvTime = 4; },
       [](COptionPropertySheet& sheet) { return sheet.sync->cameras; },
       [](COptionPropertySheet& sheet) { return sheet.sync->ApplyFrameSizes(); }, "SetRecFrameRateAndSize 2000 1024x512"},
      {"frame straddling", [](COptionPropertySheet& sheet) { sheet.expTiming->wFrame = 0; },
       [](COptionPropertySheet& sheet) { return sheet.expTiming->cameras; },
       [](COptionPropertySheet& sheet) { return sheet.expTiming->ApplyFrameSizes(); },
       "SetRecFrameRateAndSize 2000 640x480"},
  };
  for (const auto& c : cases) {
    testing::ParamDoc needs("Left", "qv8", "1"), fits("Right", "qv8", "2");
    MakeDa8(needs, c.name == std::string("trigger reset") ? "1000x500" : "512x512");
    MakeDa8(fits, "1024x512");
    fits.values["wframe"] = "---";  // no frame straddling on this one
    Sheet s(1, c.choose, [&](OptionSheetEnv& env, AppOptions&) {
      static_cast<testing::FakeOptionBar*>(env.bar)->qv8v6 = {&needs, &fits};
    });
    // No: the sheet stays open and nothing is handed over.
    int answer = 2;
    SetFszQuestion([&answer](QWidget*, const std::string&, const std::string&, const std::string&,
                             const std::string&) { return answer; });
    s.sheet->setResult(0);
    s.sheet->OnOK();
    EXPECT_EQ(s.sheet->result(), 0) << c.name;
    EXPECT_TRUE(c.cameras(*s.sheet).empty()) << c.name;
    EXPECT_TRUE(c.apply(*s.sheet)) << c.name;
    EXPECT_TRUE(needs.sets.empty()) << c.name;
    // Yes: the sheet closes with the one camera that needs a new frame, which gets it on apply.
    answer = 1;
    s.sheet->OnOK();
    EXPECT_EQ(s.sheet->result(), kIdOk) << c.name;
    EXPECT_EQ(c.cameras(*s.sheet), std::vector<CDevCtlDoc*>{&needs}) << c.name;
    EXPECT_TRUE(needs.sets.empty()) << c.name;
    EXPECT_TRUE(c.apply(*s.sheet)) << c.name;
    EXPECT_EQ(needs.sets, std::vector<std::string>{c.set}) << c.name;
    EXPECT_TRUE(fits.sets.empty()) << c.name;
  }
  SetFszQuestion(nullptr);
  SetCamParamTextSource(nullptr);
}

TEST(FrameTimePages, CamerasAndSwitchesDecideTheRadios) {
  DeviceDoc voka("voka_eye");
  Sheet vokaOnly(1, [](COptionPropertySheet& sheet) { sheet.cameraFrameTime->frameTime = 0; },
                 [&voka](OptionSheetEnv& env, AppOptions&) { static_cast<testing::FakeOptionBar*>(env.bar)->docs = {&voka}; });
  CFrameTimeType& camera = *vokaOnly.sheet->cameraFrameTime;
  for (int id : {1489, 1490}) {
    EXPECT_FALSE(Control<QAbstractButton>(&camera, id)->isChecked()) << id;
    EXPECT_FALSE(IsControlEnabled(&camera, id)) << id;
  }
  Sheet irig(1, [](COptionPropertySheet& sheet) {
    sheet.cameraFrameTime->frameTime = 0;
    sheet.cameraFrameTime->irig = 1;
  }, [](OptionSheetEnv& env, AppOptions&) { env.jdGuiCompat = true; });
  EXPECT_TRUE(Control<QAbstractButton>(irig.sheet->cameraFrameTime, 1490)->isChecked());
  EXPECT_FALSE(IsControlEnabled(irig.sheet->cameraFrameTime, 1489));
  // The recorded-file page never shows the indicator or the time stamp.
  CFrameTimeType& file = *irig.sheet->fileFrameTime;
  EXPECT_FALSE(ControlWidget(&file, 1903)->isVisibleTo(&file));
  EXPECT_FALSE(ControlWidget(&file, 1760)->isVisibleTo(&file));
  // Without cameras the live page checks nothing and disables the radios; downloads stay.
  Sheet none(4);
  for (int id : {1403, 1404}) {
    EXPECT_FALSE(Control<QAbstractButton>(none.sheet->live, id)->isChecked()) << id;
    EXPECT_FALSE(IsControlEnabled(none.sheet->live, id)) << id;
  }
  EXPECT_TRUE(IsControlEnabled(none.sheet->live, 1896));
}

TEST(ConvertTypePage, MethodsVariantsAndAvailability) {
  Sheet d(4, [](COptionPropertySheet& sheet) {
    sheet.convertType->convertType = 7;
    sheet.convertType->available[2] = 0;
  });
  CConvertTypePage& page = *d.sheet->convertType;
  EXPECT_TRUE(Control<QAbstractButton>(&page, 1221)->isChecked());
  EXPECT_FALSE(IsControlEnabled(&page, 1220));
  Control<QComboBox>(&page, 2216)->setCurrentIndex(1);
  page.OnKillActive();
  EXPECT_EQ(page.convertType, 8);
  // A stored method C without the board shows checked but disabled and cannot come back.
  Sheet c(4, [](COptionPropertySheet& sheet) {
    sheet.convertType->convertType = 3;
    sheet.convertType->available[2] = 0;
  });
  CConvertTypePage& boardless = *c.sheet->convertType;
  EXPECT_TRUE(Control<QAbstractButton>(&boardless, 1220)->isChecked());
  boardless.OnMethodRadio(1219);
  boardless.OnMethodRadio(1220);
  EXPECT_FALSE(Control<QAbstractButton>(&boardless, 1220)->isChecked());
  // An old development library keeps the B variants disabled.
  Sheet old(4, {}, [](OptionSheetEnv& env, AppOptions&) { env.develixNewEnough = false; });
  EXPECT_TRUE(Control<QAbstractButton>(old.sheet->convertType, 1219)->isChecked());
  EXPECT_FALSE(IsControlEnabled(old.sheet->convertType, 2215));
  // The ConnectType tab never shows the QV radios.
  EXPECT_FALSE(ControlWidget(old.sheet->connectType, 1546)->isVisibleTo(old.sheet->connectType));
}

TEST(ModeChangePage, ResetActsAtOnceEvenIfTheSheetIsCancelled) {
  int resets = 0;
  Sheet s(4, [&resets](COptionPropertySheet& sheet) { sheet.modeChange->resetToolBarLayout = [&resets] { ++resets; }; });
  pw::MessageBoxScript boxes;
  boxes.answer(pw::IDOK);
  s.sheet->modeChange->OnReset();
  s.sheet->OnCancel();
  EXPECT_EQ(resets, 1);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, "Tool bar layout");
}

TEST(AutoSeqPage, CountArrowsAutoStartAndSetUp) {
  QTemporaryDir dir;
  Sheet s(1, {}, [&dir](OptionSheetEnv& env, AppOptions&) {
    env.autoSeqFile = dir.filePath("AutoSeq.ini").toStdString();
    static_cast<testing::FakeOptionBar*>(env.bar)->activeCamera = true;
  });
  CAutoSeqSettingPage& page = *s.sheet->autoSeq;
  const struct {
    const char* typed;
    bool up;
    const char* shown;
  } arrows[] = {{"1", true, "2"}, {"1", false, "1"}, {"9999999999", true, "4294967295"}};
  for (const auto& a : arrows) {
    SetControlText(&page, 1406, a.typed);
    Control<UpDown>(&page, 1407)->Press(a.up);
    EXPECT_EQ(ControlText(&page, 1406), a.shown) << a.typed;
  }
  pw::MessageBoxScript boxes;
  Control<QAbstractButton>(&page, 1405)->click();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_FALSE(Control<QAbstractButton>(&page, 1405)->isChecked());
  // The set-up checks the folder typed on the Default Folder tab, not the stored one.
  boxes.clear();
  SetControlText(s.sheet->folders, 1167, dir.filePath("missing").toStdString());
  SetControlText(&page, 1406, "3");
  EXPECT_FALSE(page.OnSetup());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find(dir.filePath("missing").toStdString()), std::string::npos);
  EXPECT_EQ(s.bar.stored, 0);
  // With an existing folder the cameras are stored and the count is the program's at once.
  SetControlText(s.sheet->folders, 1167, dir.path().toStdString());
  EXPECT_TRUE(page.OnSetup());
  EXPECT_EQ(s.bar.stored, 1);
  EXPECT_EQ(s.options.zelo.autoSeqCount, 3);
  // Without an active camera the button is disabled.
  Sheet idle(4);
  EXPECT_FALSE(IsControlEnabled(idle.sheet->autoSeq, 1411));
}

TEST(FolderPage, MissingFoldersAreAskedAboutWhenTheTabIsLeft) {
  QTemporaryDir dir;
  const std::string load = dir.filePath("no-load").toStdString(), save = dir.filePath("no-save").toStdString(),
                    conv = dir.filePath("no-conv").toStdString();
  for (int batchConv : {1, 0}) {
    pw::MessageBoxScript boxes;
    Sheet s(4, {}, [&](OptionSheetEnv&, AppOptions& options) {
      options.option.inputFolder = load;
      options.option.rootFolder = save;
      options.option.snapRootFolder = dir.path().toStdString();
      options.option.batchConvFolder = conv;
      options.option.batchConvEnable = batchConv;
    });
    // Opening asks nothing.
    EXPECT_TRUE(boxes.calls().empty()) << batchConv;
    COptionPropertySheet& sheet = *s.sheet;
    sheet.SelectTab(sheet.Tabs()->indexOf(sheet.folders));
    const std::string listed = load + "\n" + save + (batchConv ? "\n" + conv : std::string());
    // Yes keeps the tab; No lets it go.
    boxes.answer(pw::IDYES);
    boxes.answer(pw::IDNO);
    EXPECT_FALSE(sheet.SelectTab(0)) << batchConv;
    EXPECT_TRUE(sheet.SelectTab(0)) << batchConv;
    ASSERT_EQ(boxes.calls().size(), 2u) << batchConv;
    EXPECT_EQ(boxes.calls()[0].text,
              "Setting folder does not exist, and \n" + listed + "\nDo you retry the folder settings?")
        << batchConv;
  }
}

TEST(LogSavePage, NamesTheCameraServersActivityLogFolders) {
  QTemporaryDir registry;
  const QByteArray before = qgetenv("TORMAVEX_REGISTRY_DIR");
  qputenv("TORMAVEX_REGISTRY_DIR", registry.path().toUtf8());
  for (const auto& [component, folder] : {std::pair{"ZELO_V5", "/var/log/qv"}, std::pair{"ZELO_V3", "/var/log/jd"}}) {
    reg::Key key;
    ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, std::string("SOFTWARE\\vey\\") + component, key), reg::kSuccess);
    ASSERT_EQ(key.setString("ActLogPath", folder), reg::kSuccess);
  }
  Sheet s(4);
  EXPECT_EQ(ControlText(s.sheet->logSave, 1493),
            "Log files are saved in\n QV Series:/var/log/qv\n jd Series:/var/log/jd\n VOKA Eye:/var/log/qv\n.");
  if (before.isNull()) qunsetenv("TORMAVEX_REGISTRY_DIR");
  else qputenv("TORMAVEX_REGISTRY_DIR", before);
}

TEST(TumblevoxPage, QualityFollowsTheType) {
  QTemporaryDir dir;
  Sheet s(4, [](COptionPropertySheet& sheet) {
    sheet.tumblevox->saveType = 4;
    sheet.tumblevox->quality = 7500;
  }, [&dir](OptionSheetEnv& env, AppOptions& options) {
    env.tumblevoxEnable = true;
    options.tumbleVox.saveFolder = dir.path().toStdString();
  });
  CTumblevoxSettingPage& page = *s.sheet->tumblevox;
  EXPECT_EQ(ControlText(&page, 1794), "75");
  EXPECT_TRUE(IsControlEnabled(&page, 1391));
  auto* type = Control<QComboBox>(&page, 1388);
  type->setCurrentIndex(type->findText("TIFF (24bit) (*.tif)"));
  page.OnTypeChange();
  EXPECT_EQ(page.saveType, 2);
  EXPECT_EQ(ControlText(&page, 1794), "---");
  EXPECT_FALSE(IsControlEnabled(&page, 1391));
}

}  // namespace
}  // namespace pelmora
