// The QV document's setting writers end to end: ZeloV5.so from the build drives the QV camera
// stand-in on loopback; a value written through a writer is read back through its text, and
// the recording-parameter record goes back only to a camera of the same identity.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/settings/PlayRecParam.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr const char* kSettingsServerKey = "SOFTWARE\\VEY\\ZELO_V5";
constexpr int kSettingsWaitMs = 20000;
constexpr uint32_t kSettingsCommandTimeoutMs = 5000;

bool SettingsPumpUntil(const std::function<bool()>& done, int limitMs = kSettingsWaitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    platform::window::dispatchIncomingSends();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

class QvSettingsOnV5Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = "qv5 ";
    options.ttdbFolder = TVX_TTDB_DIR "/v5";
    options.recording = v5cam::BuildQvFile;
    camera = std::make_unique<v6cam::V6Camera>(options);
    camera->tt.relay = [this](const std::string& name, char type,
                              const std::vector<std::string>& params, std::vector<std::string>&) {
      if (type != 'S' && type != 'X') return false;
      std::string line = name;
      for (const std::string& p : params) line += " " + p;
      std::lock_guard guard(setsLock);
      sets.push_back(line);
      return false;
    };
    ASSERT_TRUE(camera->Start()) << camera->Error();
    CamCtlTestEnv::SetDword(kSettingsServerKey, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(kSettingsServerKey, "FindWait", 200);

    ZeloBarControllers controllers;
    controllers.v5 = [this] {
      auto real = std::make_unique<CZeloV5Ctl>();
      ctl = real.get();
      return std::unique_ptr<CDraloCtl>(std::move(real));
    };
    bar = std::make_unique<CZeloBar>(ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kSettingsCommandTimeoutMs);
    doc = std::make_unique<CZeloV5Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_nNode = 1;
    doc->m_tableEntry.name = "QV-A";
    doc->m_tableEntry.ipAddress = "127.0.0.1";
    doc->m_tableEntry.cid = "0012";
    doc->m_tableEntry.devType = "qv5 ";
    ASSERT_EQ(bar->RegisterCameraDoc(doc.get()), 0);

    std::vector<CZeloV5Device> records;
    ASSERT_EQ(ctl->V5Manager().FindDevices(0, records), 1);
    ctl->V5Manager().ConnectDevices(records);
    ASSERT_TRUE(SettingsPumpUntil([this] { return doc->IsCameraConnected(); }));
    ASSERT_TRUE(SettingsPumpUntil([this] {
      doc->RefreshCameraState();
      return doc->IsStateReady();
    })) << doc->m_strState;
  }
  void TearDown() override {
    if (bar && doc) bar->UnregisterCameraDoc(doc.get());
    if (ctl) ctl->Manager()->Disconnect(0);
    SettingsPumpUntil([] { return false; }, 50);
    bar.reset();
    doc.reset();
    camera.reset();
  }
  std::vector<std::string> TakeSets() {
    std::lock_guard guard(setsLock);
    std::vector<std::string> out;
    out.swap(sets);
    return out;
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<CZeloBar> bar;
  CZeloV5Ctl* ctl = nullptr;
  std::unique_ptr<CZeloV5Doc> doc;
  std::mutex setsLock;
  std::vector<std::string> sets;
  platform::window::MessageBoxScript boxes;
};

TEST_F(QvSettingsOnV5Camera, WrittenValuesReadBackThroughTheirTexts) {
  struct Row {
    const char* name;
    std::function<int()> write;
    std::function<std::string()> read;
    std::string expected;
  } rows[] = {
      {"IRIG switch", [&] { return doc->SetIrigSyncText("ON"); },
       [&] { return doc->GetIrigSyncText(); }, "ON"},
      {"exposure polarity", [&] { return doc->SetExposurePolarityCaption("Nega"); },
       [&] { return doc->GetExposurePolarityCaption(); }, "Nega"},
      {"server mode", [&] { return doc->SetServerModeText("SETTING"); },
       [&] { return doc->GetServerModeText(); }, "SETTING"},
      {"exposure phase", [&] { return doc->SetExposurePhase("180"); },
       [&] { return doc->GetExposurePhaseText(); }, "180"},
      {"depth", [&] { return doc->SetDepth("12"); }, [&] { return doc->GetDepthText(); }, "12bit"},
      {"warning display", [&] { return doc->SetWarningDisplay("3"); },
       [&] { return doc->GetWarningDisplayText(); }, "3"},
      {"CAFM", [&] { return doc->SetCafm("ON"); }, [&] { return doc->GetCafmText(); }, "ON"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.write(), 1) << r.name;
    EXPECT_EQ(r.read(), r.expected) << r.name;
  }
  const std::vector<std::string> written = TakeSets();
  // Captions reached the camera as its words.
  for (const char* line : {"G_EXPPOLAR NEGATIVE", "L_SVRMODE PRESERVE", "R_DEPTH 12"})
    EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line;
  // Written again, nothing reaches the camera, except for a caption: it is compared as given,
  // so the polarity's and the server mode's words are sent again.
  for (const Row& r : rows) {
    EXPECT_EQ(r.write(), 1) << r.name;
    const std::vector<std::string> again = TakeSets();
    if (std::string(r.name) == "exposure polarity")
      EXPECT_EQ(again, (std::vector<std::string>{"G_EXPPOLAR NEGATIVE"}));
    else if (std::string(r.name) == "server mode")
      EXPECT_EQ(again, (std::vector<std::string>{"L_SVRMODE PRESERVE"}));
    else
      EXPECT_TRUE(again.empty()) << r.name;
  }
}

TEST_F(QvSettingsOnV5Camera, RecordGoesBackOnlyToTheSameCamera) {
  const std::string folder = CamCtlTestEnv::Get().Folder("camdocs-v5-settings");
  const std::string path = folder + "/qv-settings.rec";
  ASSERT_EQ(doc->SetParamText(2014, "CAMDOC-A"), 1);  // R_RMSG, the record's comment
  ASSERT_TRUE(doc->StoreRecParam(path));
  CRecParam stored;
  ASSERT_TRUE(stored.Load(path));
  std::string text;
  EXPECT_TRUE(stored.GetItem(0, text));
  EXPECT_EQ(text, "QV-A");
  EXPECT_TRUE(stored.GetItem(10, text));
  EXPECT_EQ(text, "CAMDOC-A");
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::string(out) + "/qv-settings.rec",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Applied to the same camera, the record's comment comes back.
  ASSERT_EQ(doc->SetParamText(2014, "OTHER"), 1);
  EXPECT_EQ(doc->ApplyRecParam(path), 1);
  EXPECT_EQ(doc->GetParamText(2014), "CAMDOC-A");

  // The same record to a camera of another identity: refused, nothing sent.
  ASSERT_EQ(doc->SetParamText(2014, "OTHER"), 1);
  TakeSets();
  doc->m_tableEntry.ipAddress = "127.0.0.2";
  EXPECT_EQ(doc->ApplyRecParam(path), CZeloV5Doc::kRejectedRecParam);
  EXPECT_TRUE(TakeSets().empty());
  EXPECT_EQ(doc->GetParamText(2014), "OTHER");
}

}  // namespace
}  // namespace pelmora
