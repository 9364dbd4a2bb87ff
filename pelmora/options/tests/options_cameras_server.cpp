// The Options command and "Default Setting" end to end: a QV camera (the V5 stand-in through the
// real V5 camera server) and a WK camera (the V6 stand-in through the real V6 server) on
// loopback, their documents registered on the control bar. The sheet shows what the cameras
// hold, OK sends the changes to both (nothing while one camera is in VIEW), and the default
// synchronous settings of the options file reach both.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/options/OptionsCommand.h"
#include "pelmora/options/SyncPages.h"
#include "pelmora/options/ZeloBarOptionCameras.h"
#include "pelmora/options/ZeloBarSyncRecBar.h"
#include "pelmora/options/tests/OptionTestKit.h"
#include "pelmora/setdlg/SyncDefaultSettingDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace options_server_test {
namespace {

using namespace pelmora;
using camctl_test::CamCtlTestEnv;

constexpr const char* kOsV5Key = "SOFTWARE\\VEY\\ZELO_V5";
constexpr const char* kOsV6Key = "SOFTWARE\\VEY\\ZELO_V6";
constexpr int kOsWaitMs = 20000;
constexpr uint32_t kOsCommandTimeoutMs = 5000;
constexpr uint32_t kOsFindWaitMs = 200;

bool OsPumpUntil(const std::function<bool()>& done, int limitMs = kOsWaitMs) {
  return pelmora::testing::PumpSendsUntil(done, limitMs);
}

// One camera stand-in and the sets it received.
struct OsCamera {
  std::unique_ptr<v6cam::V6Camera> camera;
  std::mutex lock;
  std::vector<std::string> sets;

  bool Start(v6cam::Options options) {
    camera = std::make_unique<v6cam::V6Camera>(options);
    camera->tt.relay = [this](const std::string& name, char type, const std::vector<std::string>& params,
                              std::vector<std::string>&) {
      if (type != 'S' && type != 'X') return false;
      std::string line = name;
      for (const std::string& p : params) line += " " + p;
      std::lock_guard guard(lock);
      sets.push_back(line);
      return false;
    };
    return camera->Start();
  }
  std::string All() {
    std::lock_guard guard(lock);
    std::string out;
    for (const std::string& line : sets) out += line + "; ";
    return out;
  }
  std::vector<std::string> Of(const std::string& name) {
    std::lock_guard guard(lock);
    std::vector<std::string> out;
    for (const std::string& line : sets)
      if (line.rfind(name + " ", 0) == 0) out.push_back(line);
    return out;
  }
  size_t Count() {
    std::lock_guard guard(lock);
    return sets.size();
  }
  void Clear() {
    std::lock_guard guard(lock);
    sets.clear();
  }
};

class OptionsOnQvAndWkCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options qvOptions;
    qvOptions.family = v6cam::Family::V5;
    qvOptions.deviceType = "qv5 ";
    qvOptions.ttdbFolder = TVX_TTDB_DIR "/v5";
    qvOptions.recording = v5cam::BuildQvFile;
    ASSERT_TRUE(qv.Start(qvOptions)) << qv.camera->Error();
    v6cam::Options wkOptions;
    wkOptions.deviceType = "wk1 ";
    wkOptions.ttdbFolder = TVX_TTDB_DIR;
    ASSERT_TRUE(wk.Start(wkOptions)) << wk.camera->Error();
    CamCtlTestEnv::SetDword(kOsV5Key, "FindUDPPort", qv.camera->SearchPort());
    CamCtlTestEnv::SetDword(kOsV5Key, "FindWait", kOsFindWaitMs);
    CamCtlTestEnv::SetDword(kOsV6Key, "FindUDPPort", wk.camera->SearchPort());
    CamCtlTestEnv::SetDword(kOsV6Key, "FindWait", kOsFindWaitMs);

    ZeloBarControllers controllers;
    controllers.v5 = [this] {
      auto real = std::make_unique<CZeloV5Ctl>();
      v5 = real.get();
      return std::unique_ptr<CDraloCtl>(std::move(real));
    };
    controllers.v6 = [this] {
      auto real = std::make_unique<CZeloV6Ctl>();
      v6 = real.get();
      return std::unique_ptr<CDraloCtl>(std::move(real));
    };
    // The main frame without rows of its own: the bar lists its registered documents.
    ZeloBarHosts hosts;
    hosts.frame = &frame;
    bar = std::make_unique<CZeloBar>(std::move(hosts), std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(v5, nullptr);
    ASSERT_NE(v6, nullptr);
    v5->SetCommandTimeout(kOsCommandTimeoutMs);
    v6->SetCommandTimeout(kOsCommandTimeoutMs);

    qvDoc = std::make_unique<CZeloV5Doc>();
    ASSERT_TRUE(qvDoc->OnNewDocument());
    qvDoc->m_nNode = 1;
    qvDoc->m_tableEntry.devType = "qv5 ";
    qvDoc->m_tableEntry.name = "QV";
    ASSERT_EQ(bar->RegisterCameraDoc(qvDoc.get()), 0);
    manager.RegisterStandardTemplates();
    ASSERT_TRUE(RegisterWK1Documents(manager));
    wkTemplate = manager.GetTemplate(kTmplWK1);
    ASSERT_NE(wkTemplate, nullptr);
    wkDoc = dynamic_cast<CWK1Doc*>(wkTemplate->OpenDocumentFile("", false));
    ASSERT_NE(wkDoc, nullptr);
    wkDoc->m_nNode = 1;
    wkDoc->m_tableEntry.devType = "wk1 ";
    wkDoc->m_tableEntry.name = "WK";
    ASSERT_EQ(bar->RegisterCameraDoc(wkDoc), 0);

    std::vector<CZeloV5Device> qvRecords;
    ASSERT_EQ(v5->V5Manager().FindDevices(0, qvRecords), 1);
    v5->V5Manager().ConnectDevices(qvRecords);
    std::vector<CZeloV6Device> wkRecords;
    ASSERT_EQ(v6->V6Manager().FindDevices(0, wkRecords), 1);
    v6->V6Manager().ConnectDevices(wkRecords);
    for (CZeloV5Doc* doc : {qvDoc.get(), static_cast<CZeloV5Doc*>(wkDoc)}) {
      ASSERT_TRUE(OsPumpUntil([doc] {
        doc->RefreshCameraState();
        return doc->IsCameraConnected() && doc->IsStateReady();
      })) << doc->m_strState;
    }
    // What the bar's connection step notes once both cameras are attached.
    bar->SetConnectedCounts(0, 1, 1, 0);
    // The connection also puts the servers' mode in line with PKVD_DOWNLOAD_RANGE (off here).
    bar->SetQvServerMode(false);
    bar->SetWkServerMode(false);
    options.optionsPath = (dir.path() + "/Pelmora.ini").toStdString();
    std::ofstream(options.optionsPath) << "[OPTION]\n";
    options.ReadOptions(options.optionsPath);
    options.dataFolder = dir.path().toStdString();
    options.option.rootFolder = options.option.inputFolder = options.option.snapRootFolder =
        options.option.batchConvFolder = options.dataFolder;
    qv.Clear();
    wk.Clear();
  }
  void TearDown() override {
    CWK1ChildFrame::BarPosterHook() = nullptr;
    if (bar && qvDoc) bar->UnregisterCameraDoc(qvDoc.get());
    if (bar && wkDoc) bar->UnregisterCameraDoc(wkDoc);
    if (v5) v5->Manager()->Disconnect(0);
    if (v6) v6->Manager()->Disconnect(0);
    OsPumpUntil([] { return false; }, 50);
    if (wkTemplate && wkDoc) wkTemplate->CloseDocument(wkDoc);
    bar.reset();
    qvDoc.reset();
  }

  // Runs the Options sheet with `script` and OK; the bar's view of the cameras is the real one.
  void RunOptions(const std::function<void(COptionPropertySheet&)>& script) {
    CZeloBarOptionCameras cameras(*bar);
    OptionSheetEnv env;
    env.bar = &cameras;
    OptionsCommandHooks hooks;
    hooks.beforeModal = script;
    ScopedUiHooks modal(pelmora::testing::ScriptedModal([](QDialog& dialog) {
      static_cast<CBaseDialog&>(dialog).OnOK();
    }));
    COptionsCommand command(options, env, hooks);
    ASSERT_EQ(command.ShowOptions(-1), kIdOk);
    OsPumpUntil([] { return false; }, 100);
  }

  OsCamera qv, wk;
  cambar_test::FakeMainFrame frame;
  std::unique_ptr<CZeloBar> bar;
  CZeloV5Ctl* v5 = nullptr;
  CZeloV6Ctl* v6 = nullptr;
  std::unique_ptr<CZeloV5Doc> qvDoc;
  CDocManager manager;
  CDocTemplate* wkTemplate = nullptr;
  CWK1Doc* wkDoc = nullptr;
  QTemporaryDir dir;
  AppOptions options;
  platform::window::MessageBoxScript boxes;
};

TEST_F(OptionsOnQvAndWkCameras, SheetShowsTheCamerasValuesAndOkReachesBoth) {
  // Both cameras hold "T3 Compatible" (LEGACY1) and internal sync time.
  for (CDevCtlDoc* doc : {static_cast<CDevCtlDoc*>(qvDoc.get()), static_cast<CDevCtlDoc*>(wkDoc)}) {
    ASSERT_NE(doc->SetExposureModeCaption(LoadString(892)), 0);
  }
  qv.Clear();
  wk.Clear();
  int shownExp = 0, shownTime = 0;
  RunOptions([&](COptionPropertySheet& sheet) {
    shownExp = sheet.expTiming->qvTiming;
    shownTime = sheet.sync->qvTime;
    sheet.expTiming->qvTiming = 2;  // T4 Compatible
  });
  EXPECT_EQ(shownExp, 1);
  EXPECT_EQ(shownTime, 1) << qvDoc->GetTimeSourceCaption() << " / " << wkDoc->GetTimeSourceCaption();
  EXPECT_EQ(qv.Of("R_EXPMODE"), std::vector<std::string>{"R_EXPMODE LEGACY2"}) << qv.All();
  EXPECT_EQ(wk.Of("R_EXPMODE"), std::vector<std::string>{"R_EXPMODE LEGACY2"}) << wk.All();
}

TEST_F(OptionsOnQvAndWkCameras, NothingIsSentWhileACameraIsInView) {
  ASSERT_EQ(qvDoc->ViewAndWait(), 1);
  ASSERT_TRUE(OsPumpUntil([this] {
    qvDoc->InquireParam(CDevCtlDoc::kParamMode, std::string());
    qvDoc->RefreshCameraState();
    return qvDoc->IsStateView();
  })) << qvDoc->m_strState;
  qv.Clear();
  wk.Clear();
  RunOptions([](COptionPropertySheet& sheet) {
    sheet.expTiming->qvTiming = sheet.expTiming->qvTiming == 1 ? 2 : 1;
  });
  EXPECT_TRUE(qv.Of("R_EXPMODE").empty());
  EXPECT_TRUE(wk.Of("R_EXPMODE").empty());
  // What the bar takes in any state went unchanged, so nothing at all reached either camera.
  EXPECT_EQ(qv.Count(), 0u) << qv.All();
  EXPECT_EQ(wk.Count(), 0u) << wk.All();
}

TEST_F(OptionsOnQvAndWkCameras, DefaultSettingAppliesTheSiteDefaultsToBoth) {
  {
    std::ofstream ini(options.optionsPath);
    ini << "[SYNC_DEFAULT]\nQV_EXP_TIMING_DEF=1\nFRAME_TIME_DEF=1\nQV_TRIG_FILTER_DEF=15\n";
  }
  CZeloBarSyncRecBar syncBar(*bar);
  CSyncDefaultSettingDlg dialog(syncBar, options.optionsPath);
  // The cameras' frame sizes are not what this test is about.
  auto pass = [](const std::vector<CDevCtlDoc*>&, const std::string&, const std::string&) { return true; };
  dialog.pivCheck = pass;
  dialog.cameraCheck = pass;
  dialog.EnsureInitialised();
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), kIdOk);
  OsPumpUntil([] { return false; }, 100);
  for (OsCamera* camera : {&qv, &wk}) {
    EXPECT_EQ(camera->Of("R_EXPMODE"), std::vector<std::string>{"R_EXPMODE LEGACY1"});
    EXPECT_FALSE(camera->Of("G_FRAMETIME").empty());
    EXPECT_EQ(camera->Of("G_TRIGFILTER"), std::vector<std::string>{"G_TRIGFILTER 150"}) << camera->All();
  }
}

}  // namespace
}  // namespace options_server_test
