// Difalo against two V3 camera stand-ins on loopback addresses of their own, through the V3
// camera control (ZeloAx3.so) created by its class id from a temporary registry store:
// Connect writes the node file and connects both cameras, the recording sequence makes a
// recording, a diagnosis of two downloads per camera gives its totals, result text and log,
// and Disconnect resets the window.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "common/ui/ToolTipListCtrl.h"
#include "common/ui/UiHooks.h"
#include "common/ui/tests/UiTestKit.h"
#include "difalo/core/DiagData.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/Texts.h"
#include "difalo/tests/DifaloTestEnv.h"
#include "difalo/ui/CameraSelect.h"
#include "difalo/ui/DifaloDlg.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"

namespace difalo {
namespace {

using testing::DifaloTestEnv;
using testing::ReadFileText;
using testing::WriteFileText;
namespace com = platform::com;
namespace win = platform::window;
using namespace std::chrono_literals;

constexpr const char* kDifaloV3Key = "SOFTWARE\\vey\\ZELO_V3";

struct StandIn {
  std::unique_ptr<v3cam::V3Camera> camera;
  std::string address;
};

// A camera stand-in on a free address 127.61.x.y.
StandIn StartStandIn(uint16_t serial, std::size_t recordingBytes = 1 << 20) {
  static std::mt19937 random(std::random_device{}());
  StandIn s;
  for (int attempt = 0; attempt < 50 && !s.camera; ++attempt) {
    v3cam::Options options;
    options.address = 0x7F3D0000u | (random() % 0xFFFE + 1);
    options.ttdbFolder = std::string(TVX_TTDB_DIR) + "/v3";
    options.serial = serial;
    options.syntheticBytes = recordingBytes;
    s.camera = std::make_unique<v3cam::V3Camera>(options);
    if (!s.camera->Start()) s.camera.reset();
  }
  if (s.camera) {
    in_addr a{};
    a.s_addr = htonl(s.camera->Settings().address);
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &a, text, sizeof text);
    s.address = text;
  }
  return s;
}

template <class Condition>
bool PumpUntil(Condition done, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::string MaskDifaloTimes(std::string text) {
  text = std::regex_replace(text, std::regex("\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"), "YYYY/MM/DD hh:mm:ss");
  text = std::regex_replace(text, std::regex("\\d\\d:\\d\\d:\\d\\d,"), "hh:mm:ss,");
  text = std::regex_replace(text, std::regex("\\d+\\.\\d MB/s *,"), "RATE,");
  return text;
}

TEST(DifaloWithV3Cameras, ConnectRecordDiagnoseDisconnect) {
  DifaloTestEnv& env = DifaloTestEnv::Get();
  SetLanguage(1033);
  const std::string folder = env.Folder("v3");
  const std::string ttdb = std::string(TVX_TTDB_DIR) + "/v3";
  DifaloTestEnv::SetText(kDifaloV3Key, "TtCmdDb", ttdb + "/ttcmd.csv");
  DifaloTestEnv::SetText(kDifaloV3Key, "TtPrmDb", ttdb + "/ttprm.csv");
  DifaloTestEnv::SetText(kDifaloV3Key, "ActLogPath", env.Folder("v3logs"));
  DifaloTestEnv::SetDword(std::string(kDifaloV3Key) + "\\CTLP", "RetryInterval", 20);
  DifaloTestEnv::SetText(kDifaloV3Key, "S/NFile", folder + "/nodes.txt");
  DifaloTestEnv::SetText("SOFTWARE\\vey\\Quorvel", "INSTALLDIR", folder);
  ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOAX3_SERVER).string()), com::S_OK);
  ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_DIFALO_FAKE_FINDKELV).string()), com::S_OK);

  StandIn a = StartStandIn(1), b = StartStandIn(2);
  ASSERT_TRUE(a.camera && b.camera);
  WriteFileText(folder + "/TORMAVEXjd.tbl", "camA," + a.address + ",jdt4,1\ncamB," + b.address + ",jdt4,2\n");

  CDifaloApp app(folder + "/Difalo.ini");
  app.connectType = 0;
  app.downloadFile = folder + "/dl/diagnosis.pkv";
  app.logSaveFolder = folder + "/logs";
  app.recordTimerMs = 2000;
  std::filesystem::create_directories(folder + "/logs");
  win::MessageBoxScript boxes;
  std::vector<std::string> busyTexts;
  CDifaloDlg::Options options;
  options.busyTextShown = [&](const std::string& t) {
    if (busyTexts.empty() || busyTexts.back() != t) busyTexts.push_back(t);
  };
  auto dlg = std::make_unique<CDifaloDlg>(options);
  dlg->EnsureInitialised();
  ASSERT_NE(dlg->Ctl().Control(), nullptr);

  // Connect: both cameras checked in the selection.
  {
    pelmora::UiHooks hooks;
    hooks.runModal = [](QDialog& d) {
      auto* select = dynamic_cast<CCameraSelect*>(&d);
      if (select == nullptr) return 0;
      for (int i = 0; i < 100 && select->List()->GetItemCount() == 0 && select->result() == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
      select->SetAllChecks(true);
      select->OnOK();
      return select->result();
    };
    pelmora::ScopedUiHooks scoped(hooks);
    dlg->OnConnect();
  }
  ASSERT_TRUE(PumpUntil([&] { return dlg->Connected() || dlg->Button(1006)->isEnabled(); }, 60s));
  ASSERT_TRUE(dlg->Connected()) << (boxes.calls().empty() ? std::string() : boxes.calls().back().text);
  EXPECT_EQ(ReadFileText(folder + "/nodes.txt"), "camA,jdt4,1," + a.address + "\ncamB,jdt4,2," + b.address + "\n");
  EXPECT_EQ(dlg->ConnectedCount(), 2);
  EXPECT_EQ(dlg->CameraListCtrl()->GetItemText(1, 3), "READY");

  // A diagnosis of two downloads per camera, over the stand-ins' recording of two blocks.
  boxes.clear();
  dlg->SetFieldText(1019, "1");
  dlg->SetFieldText(1021, "2");
  dlg->OnDiagnosis();
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Running(); }, 120s));
  for (const auto& call : boxes.calls()) ADD_FAILURE() << call.text;
  // The two-block recording: 1 MiB of 512 x 512 frames (three frames) from block 0, an empty
  // range for block 1, for each of the two downloads.
  std::vector<std::string> ranges;
  for (const std::string& c : a.camera->ReceivedCommands()) {
    const std::size_t at = c.find("\"P_PLAYFRMRANGE\" 115 ");
    if (at == std::string::npos || c.find("'S'") == std::string::npos) continue;
    std::string values = c.substr(at + 21);
    while (!values.empty() && (values.back() == '\n' || values.back() == '\r')) values.pop_back();
    ranges.push_back(values);
  }
  EXPECT_EQ(ranges, (std::vector<std::string>{"0 0 3", "1 0 -1", "0 0 3", "1 0 -1"}));
  ASSERT_EQ(dlg->Rows().size(), 7u) << dlg->ResultText();
  EXPECT_EQ(dlg->Rows()[3].cameraName, "Total camA");
  EXPECT_EQ(dlg->Rows()[6].cameraName, "Total camB");
  EXPECT_EQ(dlg->Rows()[1].transferredSize, a.camera->Recording().size());
  EXPECT_GT(dlg->Rows()[1].GetRate(), 0.0);
  const std::string log = ReadFileText(dlg->LogPath());
  EXPECT_NE(MaskDifaloTimes(log).find("Total camB"), std::string::npos);
  std::filesystem::copy_file(dlg->LogPath(), DifaloTestEnv::OutputFolder() + "/FCD_v3cam_sample.log",
                             std::filesystem::copy_options::overwrite_existing);

  // The recording sequence (the recording in memory is given up: OK).
  busyTexts.clear();
  dlg->OnCameraRecording();
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Recording(); }, 60s));
  EXPECT_NE(std::find(busyTexts.begin(), busyTexts.end(), "Waiting Rec Trigger...\n"), busyTexts.end());
  EXPECT_NE(std::find(busyTexts.begin(), busyTexts.end(), "Waiting Rec End..."), busyTexts.end());
  EXPECT_EQ(a.camera->Commands().Mode(), "READY");

  dlg->DisconnectAll();
  EXPECT_TRUE(PumpUntil([&] { return dlg->Button(1006)->isEnabled() && !dlg->HasBusyDialog(); }, 30s));
  dlg.reset();
  DifaloTestEnv::DeleteValue("SOFTWARE\\vey\\Quorvel", "INSTALLDIR");
}

// The program's main job as a user does it, by clicks and keys on the window: Connect, the
// recording sequence (the cameras' first recording is given up), then a diagnosis of the
// recording Difalo has just made. Its log holds a download row with a rate for each download,
// and each download brought the size asked for, in whole frames.
TEST(DifaloWithV3Cameras, DiagnosesTheRecordingItMade) {
  DifaloTestEnv& env = DifaloTestEnv::Get();
  SetLanguage(1033);
  const std::string folder = env.Folder("v3-own");
  const std::string ttdb = std::string(TVX_TTDB_DIR) + "/v3";
  DifaloTestEnv::SetText(kDifaloV3Key, "TtCmdDb", ttdb + "/ttcmd.csv");
  DifaloTestEnv::SetText(kDifaloV3Key, "TtPrmDb", ttdb + "/ttprm.csv");
  DifaloTestEnv::SetText(kDifaloV3Key, "ActLogPath", env.Folder("v3logs"));
  DifaloTestEnv::SetDword(std::string(kDifaloV3Key) + "\\CTLP", "RetryInterval", 20);
  DifaloTestEnv::SetText(kDifaloV3Key, "S/NFile", folder + "/nodes.txt");
  DifaloTestEnv::SetText("SOFTWARE\\vey\\Quorvel", "INSTALLDIR", folder);
  ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOAX3_SERVER).string()), com::S_OK);
  ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_DIFALO_FAKE_FINDKELV).string()), com::S_OK);
  StandIn a = StartStandIn(1, 16 << 20);
  ASSERT_TRUE(a.camera);
  WriteFileText(folder + "/TORMAVEXjd.tbl", "camA," + a.address + ",jdt4,1\n");
  WriteFileText(folder + "/Difalo.ini", "[OPTION]\nCONNECT_TYPE=0\n[REC]\nTIMER=2\n[LOG]\nLOG_SAVE_FOLDER=" + folder +
                                             "/logs\n[DOWNLOAD]\nDOWNLOAD_FILE=" + folder + "/dl/diagnosis.pkv\n");
  std::filesystem::create_directories(folder + "/logs");
  CDifaloApp app(folder + "/Difalo.ini");
  app.LoadSettings();
  win::MessageBoxScript boxes;
  auto dlg = std::make_unique<CDifaloDlg>();
  dlg->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  auto click = [&](int id) {
    ASSERT_TRUE(dlg->Button(id)->isEnabled()) << id;
    QTest::mouseClick(dlg->Button(id), Qt::LeftButton);
  };
  auto type = [&](int id, const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(dlg->Control(id));
    ASSERT_NE(edit, nullptr) << id;
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(edit, QString::fromLatin1(text));
  };

  {
    pelmora::UiHooks hooks;
    hooks.runModal = [](QDialog& d) {
      auto* select = dynamic_cast<CCameraSelect*>(&d);
      if (select == nullptr) return 0;
      for (int i = 0; i < 100 && select->List()->GetItemCount() == 0 && select->result() == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
      select->SetAllChecks(true);
      select->OnOK();
      return select->result();
    };
    pelmora::ScopedUiHooks scoped(hooks);
    click(1006);
  }
  ASSERT_TRUE(PumpUntil([&] { return dlg->Connected() || dlg->Button(1006)->isEnabled(); }, 60s));
  ASSERT_TRUE(dlg->Connected()) << (boxes.calls().empty() ? std::string() : boxes.calls().back().text);
  // The status column fills the list beside the other columns: the mode reads whole.
  pelmora::CToolTipListCtrl* list = dlg->CameraListCtrl();
  EXPECT_EQ(list->GetItemText(0, 3), "READY");
  EXPECT_EQ(list->columnWidth(3),
            list->viewport()->width() - list->columnWidth(0) - list->columnWidth(1) - list->columnWidth(2));
  pelmora::uitest::SaveShot(*dlg, "main_dialog_connected");

  // The recording sequence: OK to giving up the camera's recording.
  const std::size_t blocksBefore = a.camera->Commands().Blocks().size();
  click(1023);
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Recording() && dlg->Button(1024)->isEnabled(); }, 60s));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(669));
  EXPECT_GT(a.camera->Commands().Blocks().size(), blocksBefore);

  // The control learns the new recording's blocks by asking for them after the end of the
  // recording, while the window is usable again (a user types the next values meanwhile).
  EXPECT_TRUE(PumpUntil([&] { return !dlg->Ctl().GetBoolean(1, func::kNoPicture); }, 10s));
  boxes.clear();
  type(1019, "2");
  type(1021, "3");
  click(1024);
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Running(); }, 120s));
  for (const auto& call : boxes.calls()) ADD_FAILURE() << call.text;
  ASSERT_EQ(dlg->Rows().size(), 5u) << dlg->ResultText();
  const std::string log = ReadFileText(dlg->LogPath());
  std::filesystem::copy_file(dlg->LogPath(), DifaloTestEnv::OutputFolder() + "/FCD_own_recording_sample.log",
                             std::filesystem::copy_options::overwrite_existing);
  // 2 MiB of frames at ten bits a pixel: the download range runs from the block's first frame
  // to that frame plus the whole frames that fit, and the camera sends the frames of the range.
  const uint64_t frame = dlg->GetFrameBytes(1);
  ASSERT_GT(frame, 0u);
  const uint64_t expected = (2 * 1048576 / frame + 1) * frame;
  const std::regex row("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d,camA +,1 +,([0-9.]+ MB) +,([0-9.]+ MB) +,"
                       "[0-9:]+ *,([0-9.]+) MB/s *,");
  int downloads = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    ++downloads;
    EXPECT_EQ(m[1].str(), FormatSizeText(expected)) << line;
    EXPECT_EQ(m[2].str(), m[1].str()) << line;
    EXPECT_GT(std::stod(m[3].str()), 0.0) << line;
  }
  EXPECT_EQ(downloads, 3) << log;
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(dlg->Rows()[i].transferredSize, expected) << i;
  EXPECT_NE(log.find("Total camA"), std::string::npos) << log;

  click(1007);
  EXPECT_TRUE(PumpUntil([&] { return dlg->Button(1006)->isEnabled() && !dlg->HasBusyDialog(); }, 30s));
  dlg.reset();
  DifaloTestEnv::DeleteValue("SOFTWARE\\vey\\Quorvel", "INSTALLDIR");
}

// The same set-up for the faults: two stand-ins connected, the window's messages recorded.
class DifaloV3Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    DifaloTestEnv& env = DifaloTestEnv::Get();
    SetLanguage(1033);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = env.Folder("v3-" + name);
    const std::string ttdb = std::string(TVX_TTDB_DIR) + "/v3";
    DifaloTestEnv::SetText(kDifaloV3Key, "TtCmdDb", ttdb + "/ttcmd.csv");
    DifaloTestEnv::SetText(kDifaloV3Key, "TtPrmDb", ttdb + "/ttprm.csv");
    DifaloTestEnv::SetText(kDifaloV3Key, "ActLogPath", env.Folder("v3logs"));
    DifaloTestEnv::SetDword(std::string(kDifaloV3Key) + "\\CTLP", "RetryInterval", 20);
    DifaloTestEnv::SetText(kDifaloV3Key, "S/NFile", folder + "/nodes.txt");
    DifaloTestEnv::SetText("SOFTWARE\\vey\\Quorvel", "INSTALLDIR", folder);
    ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOAX3_SERVER).string()), com::S_OK);
    ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_DIFALO_FAKE_FINDKELV).string()), com::S_OK);
    a = StartStandIn(1);
    // A camera that is registered but not there: an address of the loopback no stand-in takes.
    const bool absent = name.find("NotThere") != std::string::npos;
    if (absent)
      b.address = "127.62.0.1";
    else
      b = StartStandIn(2);
    ASSERT_TRUE(a.camera && (absent || b.camera));
    if (name.find("Burst") != std::string::npos) b.camera->Commands().SetValue("P_TSEL", 0, "BURST");
    WriteFileText(folder + "/TORMAVEXjd.tbl", "camA," + a.address + ",jdt4,1\ncamB," + b.address + ",jdt4,2\n");
    app = std::make_unique<CDifaloApp>(folder + "/Difalo.ini");
    app->connectType = 0;
    app->downloadFile = folder + "/dl/diagnosis.pkv";
    app->logSaveFolder = folder + "/logs";
    std::filesystem::create_directories(folder + "/logs");
    CDifaloDlg::Options options;
    options.abortWaitMs = 2000;
    dlg = std::make_unique<CDifaloDlg>(options);
    dlg->EnsureInitialised();
    pelmora::UiHooks hooks;
    hooks.runModal = [](QDialog& d) {
      auto* select = dynamic_cast<CCameraSelect*>(&d);
      if (select == nullptr) return 0;
      for (int i = 0; i < 100 && select->List()->GetItemCount() == 0 && select->result() == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
      select->SetAllChecks(true);
      select->OnOK();
      return select->result();
    };
    pelmora::ScopedUiHooks scoped(hooks);
    dlg->OnConnect();
    ASSERT_TRUE(PumpUntil([&] { return dlg->Connected() || dlg->Button(1006)->isEnabled(); }, 60s));
    ASSERT_TRUE(dlg->Connected()) << ::testing::PrintToString(Boxes());
    connectBoxes = Boxes();
    boxes.clear();
  }
  void TearDown() override {
    if (dlg && dlg->HasConnectedCameras() && dlg->Connected()) {
      dlg->DisconnectAll();
      PumpUntil([&] { return dlg->Button(1006)->isEnabled(); }, 30s);
    }
    dlg.reset();
    DifaloTestEnv::DeleteValue("SOFTWARE\\vey\\Quorvel", "INSTALLDIR");
  }
  void StartDiagnosis(bool onlyA) {
    if (onlyA) dlg->CameraListCtrl()->SetCheck(1, false);
    dlg->SetFieldText(1019, "1");
    dlg->SetFieldText(1021, "1");
    dlg->OnDiagnosis();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : boxes.calls()) texts.push_back(call.text);
    return texts;
  }

  std::string folder;
  std::vector<std::string> connectBoxes;  // what the connection told
  StandIn a, b;
  std::unique_ptr<CDifaloApp> app;
  win::MessageBoxScript boxes;
  std::unique_ptr<CDifaloDlg> dlg;
};

// A registered camera that is not there: the connection tells that camera's failure, naming it,
// and goes on with the camera that answered; its row shows it not connected. The diagnosis of
// the camera that answered downloads without a failure and logs its rows; the cameras stay as
// they were.
TEST_F(DifaloV3Faults, ACameraThatIsNotThereIsToldAtTheConnection) {
  EXPECT_EQ(connectBoxes.size(), 1u) << ::testing::PrintToString(connectBoxes);
  const std::string told = connectBoxes.empty() ? std::string() : connectBoxes[0];
  EXPECT_EQ(told.rfind(Text(70) + "\n", 0), 0u) << told;
  EXPECT_NE(told.find("camB"), std::string::npos) << told;
  EXPECT_EQ(told.find("camA"), std::string::npos) << told;
  EXPECT_EQ(dlg->CameraListCtrl()->GetItemText(0, 3), "READY");
  EXPECT_NE(dlg->CameraListCtrl()->GetItemText(1, 3), "READY");
  const std::string camB = dlg->CameraListCtrl()->GetItemText(1, 3);
  StartDiagnosis(false);
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Running(); }, 60s));
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
  ASSERT_EQ(dlg->Rows().size(), 3u) << dlg->ResultText();
  EXPECT_EQ(dlg->Rows()[1].cameraName, "camA");
  const std::string log = ReadFileText(dlg->LogPath());
  EXPECT_NE(log.find(",camA "), std::string::npos) << log;
  EXPECT_NE(log.find("Total camA"), std::string::npos) << log;
  EXPECT_TRUE(dlg->Connected());
  EXPECT_EQ(dlg->CameraListCtrl()->GetItemText(0, 3), "READY");
  EXPECT_EQ(dlg->CameraListCtrl()->GetItemText(1, 3), camB);
}

TEST_F(DifaloV3Faults, RetryCounterReadAndReset) {
  a.camera->Commands().SetValue("L_FCCRCNTR", 0, "5");
  a.camera->faults.retriesPerDownload = 3;
  StartDiagnosis(true);
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Running(); }, 60s));
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  ASSERT_EQ(dlg->Rows().size(), 3u);
  EXPECT_EQ(dlg->Rows()[1].retriesBefore, 5);
  EXPECT_EQ(dlg->Rows()[1].retriesAfter, 8);
  EXPECT_EQ(dlg->Rows()[1].GetRetryDuring(), 3);
  dlg->OnResetCounter();
  EXPECT_EQ(a.camera->Commands().Values("L_FCCRCNTR").at(0), "0");
}

TEST_F(DifaloV3Faults, BurstCameraBlocksTheRecording) {
  dlg->OnCameraRecording();
  EXPECT_FALSE(dlg->Recording());
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), Text(696) + "\ncamB");
  EXPECT_EQ(a.camera->Commands().Mode(), "READY");
}

TEST_F(DifaloV3Faults, RefusedRangeEndsTheRun) {
  a.camera->HandleCommand("P_PLAYFRMRANGE", v3cam::TtHandling::kRefuse);
  StartDiagnosis(true);
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Running(); }, 60s));
  ASSERT_FALSE(Boxes().empty());
  EXPECT_NE(Boxes().front().find("A setup of the download range went wrong."), std::string::npos) << Boxes().front();
  EXPECT_EQ(dlg->Button(1024)->text().toStdString(), "Go diagnosis");
  EXPECT_TRUE(dlg->Button(1024)->isEnabled());
}

TEST_F(DifaloV3Faults, ClosedDownloadReportsAndDisconnects) {
  a.camera->faults.closeMidReply = v3cam::kRecorded;
  StartDiagnosis(true);
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Running() && !dlg->Connected() && dlg->Button(1006)->isEnabled(); }, 90s))
      << "running " << dlg->Running() << " connected " << dlg->Connected() << " busy '" << dlg->BusyText() << "' boxes "
      << ::testing::PrintToString(Boxes()) << " rows " << dlg->Rows().size() << " count " << dlg->ConnectedCount();
  // The retry counter cannot be read over the closed link either (673); then the failure.
  std::string failure;
  for (const std::string& text : Boxes())
    if (text.find("Download of the camera of \"camA\" failed.") == 0 || text.find("camA Download failed") == 0)
      failure = text;
  ASSERT_FALSE(failure.empty()) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(failure.find("camB"), std::string::npos) << failure;
  // The run's log holds the failed download's row and the failure.
  const std::string log = ReadFileText(dlg->LogPath());
  EXPECT_NE(log.find(",camA "), std::string::npos) << log;
  EXPECT_NE(log.find(failure.substr(0, failure.find('\n'))), std::string::npos) << log;
}

TEST_F(DifaloV3Faults, AbortWithASilentDownloadFinishes) {
  a.camera->faults.silent = v3cam::kRecorded;
  StartDiagnosis(true);
  ASSERT_TRUE(PumpUntil([&] { return dlg->Rows().size() >= 2; }, 60s));
  ASSERT_TRUE(dlg->Running());
  dlg->OnDiagnosis();  // abort
  EXPECT_TRUE(PumpUntil([&] { return !dlg->Aborting() && !dlg->Running(); }, 60s));
  EXPECT_EQ(dlg->Button(1024)->text().toStdString(), "Go diagnosis");
  a.camera->faults.silent = 0;
}

}  // namespace
}  // namespace difalo
