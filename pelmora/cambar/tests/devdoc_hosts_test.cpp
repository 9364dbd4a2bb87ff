// The camera documents' hosts as the program installs them: the bar's adapter made with the main
// frame's multi-camera bar, the main frame's and the application's made when the frame is
// created. Around an offscreen main frame: the output kind of the bar's plan scene reaches a JD
// document's download on a scripted V3 control, the bar's setting refusals reach the documents'
// grid and item checks, and File Close of a camera (which detaches every camera) and Close All
// ask the frame's unsaved-data question first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStatusBar>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/common/AddinContract.h"
#include "pelmora/app/wiring/DevDocAppHost.h"
#include "pelmora/cambar/DevDocBarAdapter.h"
#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/DocViewJoin.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/mainframe/DevDocFrameHost.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

namespace com = platform::com;
namespace axid = pelmora::zeloax3_dispid;
namespace pw = platform::window;
using pelmora::cambar::kDocTypeJd;
using pelmora::cambar::kDocTypeQv;

// ---- a scripted V3 control that takes the conversion settings and the saves ----

class DdhAx3 : public jd_test::ScriptedAx3 {
 public:
  std::map<int, com::Variant> putValues;

  com::HRESULT Invoke(com::DISPID id, com::DispatchFlags flags, com::DispParams& p, com::Variant* result,
                      com::ExcepInfo* info, unsigned* argErr) override {
    if ((flags & com::DISPATCH_PROPERTYPUT) != 0 && (id == axid::Select || (id >= 180 && id <= 227))) {
      if (!p.args.empty()) putValues[id] = p.args[0];
      return com::S_OK;
    }
    if (id == axid::Save2 || id == axid::FcSave) {
      commands.push_back(id == axid::Save2 ? "Save2" : "FcSave");
      if (result) *result = com::Variant(true);
      ctl->Complete(1, pelmora::kZeloAx3ModeCode, 0);
      return com::S_OK;
    }
    return ScriptedAx3::Invoke(id, flags, p, result, info, argErr);
  }
};

// ---- an acquisition add-in with one device type, so that wave input is in use ----

int DdhAcqInit() { return 1; }
int DdhAcqTerm() { return 0; }
int DdhAcqCount() { return 1; }
const char* DdhAcqName(int i) { return i == 0 ? "DT9836" : nullptr; }
int DdhAcqSettingsPath(const char*) { return 1; }
addin::AcqDevice DdhAcqOpen(const char*) { return reinterpret_cast<addin::AcqDevice>(1); }
int DdhAcqClose(addin::AcqDevice) { return 0; }
int DdhAcqLoad(addin::AcqDevice, const char*) { return 1; }

std::vector<addin::AIWord> DdhAcqTable() {
  std::vector<addin::AIWord> t(addin::kAcqEntryCount + 6, 0);
  t[0] = addin::kAcqEntryCount;
  auto put = [&](int i, auto fn) { t[static_cast<size_t>(i)] = reinterpret_cast<addin::AIWord>(fn); };
  put(addin::kAcqInitManager, &DdhAcqInit);
  put(addin::kAcqReleaseManager, &DdhAcqTerm);
  put(addin::kAcqGetDeviceTypeCount, &DdhAcqCount);
  put(addin::kAcqGetDeviceTypeName, &DdhAcqName);
  put(addin::kAcqSetSettingsPath, &DdhAcqSettingsPath);
  put(addin::kAcqOpenDevice, &DdhAcqOpen);
  put(addin::kAcqCloseDevice, &DdhAcqClose);
  put(addin::kAcqLoadDeviceSettings, &DdhAcqLoad);
  t[addin::kAcqEntryCount + 1] = addin::kAcqEntryCount;
  t[addin::kAcqEntryCount + 3] = 107;
  return t;
}

class DdhBarFrame : public pelmora::IZeloBarFrame {
 public:
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  pelmora::CLuvexDoc* GetActiveDocument() override { return nullptr; }
  bool GetCameraListDocuments(std::vector<pelmora::CDevCtlDoc*>&) override { return false; }
  void SetRecordingAlarm(bool) override {}
  bool IsLockNoticePending() const override { return false; }
  void SetLockNoticePending(bool) override {}
  void ShowStateMessage(const std::string&) override {}
  void ShowStatusText(const std::string&) override {}
  void CloseStateMessage() override {}
  void UpdateTitle(bool) override {}
  void EnableCameraControls(bool, bool) override {}
  void LockCameraControls(bool, bool) override {}
  void EnableCameraList(bool) override {}
  void EnableCameraListAndFocus(bool) override {}
  void SelectCameraRow(pelmora::CDevCtlDoc&) override {}
  void ShowCurrentFrame(int, int32_t) override {}
  bool IsAutoView() const override { return false; }
  void ShowStateDisplay(int, bool) override {}
};

// The offscreen main frame with its multi-camera bar, the documents' hosts installed by the
// program's own steps.
class DocumentHostsInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &barFrame;
    hosts.programFolder = [this] { return folder.path(); };
    auto made = std::make_shared<std::unique_ptr<pelmora::CZeloBar>>(
        std::make_unique<pelmora::CZeloBar>(std::move(hosts), pelmora::ZeloBarControllers{}));
    ASSERT_EQ((*made)->Create(), 0);
    savedFactories = pelmora::controlBarFactories();
    pelmora::controlBarFactories().playback = [](pelmora::CMainFrame& frame) {
      return std::make_unique<pelmora::CToolBarjd>(frame.Options());
    };
    // The bar as the program's factory hands it over: made, then put in the documents' slot.
    pelmora::controlBarFactories().multiCamera = [made](pelmora::CMainFrame&) -> std::unique_ptr<pelmora::MultiCameraBar> {
      pelmora::InstallDevDocControlBar(**made);
      return std::move(*made);
    };
    // The frame's and the application's hosts as the program's start-up chains them.
    pelmora::ShellServices& services = pelmora::shellServices();
    savedCreated = services.mainFrameCreated;
    services.mainFrameCreated = nullptr;
    pelmora::RegisterDevDocMainFrame();
    pelmora::RegisterDevDocApp();

    appOptions.optionsPath = folder.path() + "options.ini";
    manager = std::make_unique<pelmora::CDocManager>();
    manager->RegisterStandardTemplates();
    manager->MakeCurrent();
    manager->SetOptions(&appOptions);
    mainFrame = std::make_unique<pelmora::CMainFrame>(appOptions);
    mainFrame->Create();
    pelmora::AttachDocViewToMainFrame(*manager, *mainFrame);
    pelmora::AttachCameraHooksToMainFrame(*manager, *mainFrame);
    services.mainFrameCreated(*mainFrame);
    bar = dynamic_cast<pelmora::CZeloBar*>(mainFrame->ZeloBar());
    ASSERT_NE(bar, nullptr);
  }

  void TearDown() override {
    mainFrame.reset();
    manager.reset();
    pelmora::shellServices().mainFrameCreated = savedCreated;
    pelmora::controlBarFactories() = savedFactories;
  }

  pelmora::testing::TempFolder folder;
  DdhBarFrame barFrame;
  pelmora::AppOptions appOptions;
  std::unique_ptr<pelmora::CDocManager> manager;
  std::unique_ptr<pelmora::CMainFrame> mainFrame;
  pelmora::CZeloBar* bar = nullptr;
  pw::MessageBoxScript boxes;
  pelmora::ControlBarFactories savedFactories;
  std::function<void(pelmora::CMainFrame&)> savedCreated;
};

TEST_F(DocumentHostsInTheProgram, EveryHostIsInstalledWithTheFrameAndGoesWithIt) {
  const pelmora::DevDocHosts& hosts = pelmora::CurrentDevDocHosts();
  EXPECT_NE(hosts.controlBar, nullptr);
  EXPECT_NE(hosts.mainFrame, nullptr);
  EXPECT_NE(hosts.app, nullptr);
  // The live timing figures of a camera show in the frame's status bar.
  hosts.mainFrame->ShowLiveStatistics({"33", "30", "33.33", "40", "25.00"});
  EXPECT_EQ(mainFrame->statusBar()->currentMessage().toStdString(), "33  30  33.33  40  25.00");
  mainFrame.reset();
  EXPECT_EQ(hosts.controlBar, nullptr);
  EXPECT_EQ(hosts.mainFrame, nullptr);
  EXPECT_EQ(hosts.app, nullptr);
}

// The scene of the bar's plan for the camera's shown segment decides what the camera's download
// writes: a conversion into the scene's output type (an AVI file, an image sequence) or the
// recording itself; without a scene the recording. The frame's disk watcher watches the drive
// of the scene's folder.
TEST_F(DocumentHostsInTheProgram, APlanScenesOutputKindReachesTheDocumentsDownload) {
  const struct {
    const char* name;
    bool planned;
    int kind;
    const char* file;
    const char* command;
    int fileType;  // the conversion's file-type code sent to the control
  } rows[] = {
      // First: the drive is watched from the first planned download on.
      {"no scene", false, 1, "shot.pkv", "Save2", -1},
      {"AVI scene", true, 1, "shot.avi", "FcSave", 0},
      {"BMP sequence scene", true, 3, "shot", "FcSave", 4},
      {"recorded-file scene", true, 5, "shot.pkv", "Save2", -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto camera = com::makeObject<DdhAx3>();
    pelmora::CZeloCtl ctl;
    ctl.AttachControl(com::ComPtr<com::IDispatch>(static_cast<com::IDispatch*>(camera.get())));
    camera->ctl = &ctl;
    ctl.OnNodeState(1, 0);
    pelmora::CZeloDoc doc;
    doc.m_nNode = 1;
    doc.m_tableEntry.cid = "0042";
    doc.BindController(&ctl, nullptr);
    doc.m_strState = "READY";
    doc.AddFileFilters();

    const std::string target = folder.path() + "scenes";
    pelmora::ContDownloadParam& plan = bar->DownloadParam();
    plan.scenes.clear();
    if (r.planned) {
      pelmora::SceneParam scene(&doc, false);
      scene.segment = doc.GetCurrentSegment();
      scene.SetSaveFolder(target);
      scene.SetConvTypeCode(r.kind);
      scene.SetFileName(r.file);
      plan.scenes.push_back(scene);
    }
    doc.SetSaveFolder(target + "/" + r.file);
    EXPECT_EQ(doc.GetDownloadKind(), r.planned ? r.kind : 5);
    EXPECT_EQ(doc.SaveStart(), 1);
    EXPECT_EQ(camera->commands, std::vector<std::string>{r.command});
    if (r.fileType >= 0) {
      ASSERT_EQ(camera->putValues.count(axid::FcFileType), 1u);
      EXPECT_EQ(camera->putValues[axid::FcFileType].i4(), r.fileType);
    }
    EXPECT_EQ(mainFrame->GetDiskEvent(target) != nullptr, r.planned) << "the scene's drive is watched";
    plan.scenes.clear();
    doc.BindController(nullptr, nullptr);
  }
}

// With wave input in use the bar refuses a burst recording method or blocks of two or more; the
// documents' grid check (group 34) reads the refusal's text and their item check (items 15 and
// 34) refuses with the wave-input warning. Without wave input nothing is refused.
TEST_F(DocumentHostsInTheProgram, TheBarsSettingRefusalsReachTheDocumentsChecks) {
  CrossCameraDoc qv(kDocTypeQv, 1, "qv5 ", "QV-A");
  qv.values["RecMethod"] = "BURST";
  CrossCameraDoc jd(kDocTypeJd, 2, "jdk4", "JD-B");
  jd.values["Blocks"] = "2";
  const std::string burst = "The BURST recording\n";
  const std::string blocks = "The number of blocks is two or more. \n";
  const std::string waveOff =
      "There is a camera that is these settings.The wave input cannot be done. \nWhen recording, the wave input is "
      "not done. ";

  std::string error = "old";
  std::string message;
  EXPECT_EQ(qv.GetParamErrorText(34, error), 1) << "no wave input";
  EXPECT_EQ(error, "");
  EXPECT_EQ(qv.CanChangeItem(15, message), 1);

  std::vector<addin::AIWord> table = DdhAcqTable();
  bar->SetAddinTables({table.data()});
  ASSERT_GT(bar->OpenAllAcqDevices(), 0);
  const struct {
    const char* name;
    CrossCameraDoc* doc;
    int column;
    int result;
    std::string error;
  } rows[] = {
      {"QV burst, group 34", &qv, 34, 0, burst},
      {"QV, another column", &qv, 12, 1, ""},
      {"JD two blocks, group 34", &jd, 34, 0, blocks},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    error = "old";
    EXPECT_EQ(r.doc->GetParamErrorText(r.column, error), r.result);
    EXPECT_EQ(error, r.error);
  }
  message.clear();
  EXPECT_EQ(qv.CanChangeItem(15, message), 0);
  EXPECT_EQ(message, burst + waveOff);
  message.clear();
  EXPECT_EQ(jd.CanChangeItem(34, message), 0);
  EXPECT_EQ(message, blocks + waveOff);
  EXPECT_EQ(jd.CanChangeItem(16, message), 1);
  bar->CloseAcqDevices();
}

// File Close of a camera detaches every camera, after the unsaved-data question naming each
// camera with its unsaved segments: Cancel closes nothing and leaves no close under way (the
// cameras' warnings and alarms go on), OK closes the cameras and the status bar says so.
TEST_F(DocumentHostsInTheProgram, FileCloseOfACameraAsksFirstThenDetachesEveryCamera) {
  appOptions.option.imgProtect = 1;
  CrossCameraDoc doc(kDocTypeJd, 1, "jdk4", "JD-A");
  CrossCameraDoc other(kDocTypeJd, 2, "jdk4", "JD-B");
  ASSERT_EQ(bar->RegisterCameraDoc(&doc), 0);
  ASSERT_EQ(bar->RegisterCameraDoc(&other), 0);
  doc.SetSegmentUnsaved(1);
  int closes = 0;
  manager->closeCameraDocuments = [&closes] { ++closes; };
  boxes.answer(pw::IDCANCEL);
  ASSERT_TRUE(doc.OnCmdMsg(pelmora::CLuvexDoc::kCommandFileClose, nullptr));
  PumpFor(20);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("JD-A,"), std::string::npos) << boxes.calls()[0].text;
  EXPECT_EQ(boxes.calls()[0].text.find("JD-B"), std::string::npos) << boxes.calls()[0].text;
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(manager->closingAll, 0);
  EXPECT_EQ(bar->FindJdDoc(1), &doc);
  EXPECT_EQ(bar->FindJdDoc(2), &other);
  const std::string told = pelmora::LoadString(4463);
  EXPECT_NE(mainFrame->statusBar()->currentMessage().toStdString(), told);

  boxes.answer(pw::IDOK);
  ASSERT_TRUE(other.OnCmdMsg(pelmora::CLuvexDoc::kCommandFileClose, nullptr));
  PumpFor(20);
  EXPECT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(manager->closingAll, 0);
  EXPECT_TRUE(PumpUntil([&] { return mainFrame->statusBar()->currentMessage().toStdString() == told; }))
      << mainFrame->statusBar()->currentMessage().toStdString();
  // The OK covered that close only: the next close asks again.
  boxes.answer(pw::IDCANCEL);
  ASSERT_TRUE(doc.OnCmdMsg(pelmora::CLuvexDoc::kCommandFileClose, nullptr));
  PumpFor(20);
  EXPECT_EQ(boxes.calls().size(), 3u);
  EXPECT_EQ(closes, 1);
  bar->UnregisterCameraDoc(&doc);
  bar->UnregisterCameraDoc(&other);
}

// Close All asks the same question first: a cancel closes nothing, an OK closes the cameras.
TEST_F(DocumentHostsInTheProgram, CloseAllAsksTheUnsavedDataQuestionFirst) {
  appOptions.option.imgProtect = 1;
  CrossCameraDoc doc(kDocTypeJd, 1, "jdk4", "JD-A");
  ASSERT_EQ(bar->RegisterCameraDoc(&doc), 0);
  doc.SetSegmentUnsaved(1);
  int closes = 0;
  manager->closeCameraDocuments = [&closes] { ++closes; };
  boxes.answer(pw::IDCANCEL);
  manager->OnCloseAll();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("JD-A,"), std::string::npos) << boxes.calls()[0].text;
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(manager->closingAll, 0);
  boxes.answer(pw::IDOK);
  manager->OnCloseAll();
  EXPECT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(closes, 1);
  bar->UnregisterCameraDoc(&doc);
}

// Close All with JD cameras connected tells the bar that every camera goes: one of them closing
// on the way (not the hub's master) asks for no new synchronisation of those still open. With
// none connected, Close All leaves the bar's ordinary rule: a camera that leaves two or more
// behind asks for it.
TEST_F(DocumentHostsInTheProgram, CloseAllWithConnectedCamerasTellsTheBarEveryCameraGoes) {
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "connected" : "not connected");
    std::vector<std::unique_ptr<CrossCameraDoc>> jd;
    for (uint16_t node = 1; node <= 3; ++node) {
      jd.push_back(std::make_unique<CrossCameraDoc>(kDocTypeJd, node, "jdk4", "JD-" + std::to_string(node)));
      ASSERT_EQ(bar->RegisterCameraDoc(jd.back().get()), 0);
    }
    bar->SetConnectedCounts(connected ? 3 : 0, 0, 0, 0);
    manager->OnCloseAll();
    EXPECT_EQ(bar->UnregisterCameraDoc(jd[0].get()), 2);
    EXPECT_EQ(bar->ResyncAfterClose(), !connected);
    for (size_t i = 1; i < jd.size(); ++i) bar->UnregisterCameraDoc(jd[i].get());
  }
}

}  // namespace
}  // namespace cambar_test
