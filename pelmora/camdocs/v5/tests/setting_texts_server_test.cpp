// The QV document's recording setting writers and texts end to end: ZeloV5.so from the build
// drives the QV camera stand-in on loopback; what a writer takes as the shown text reaches the
// camera as the camera's value and reads back as the same shown text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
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
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr const char* kTextsServerKey = "SOFTWARE\\VEY\\ZELO_V5";
constexpr int kTextsWaitMs = 20000;
constexpr uint32_t kTextsCommandTimeoutMs = 5000;

bool TextsPumpUntil(const std::function<bool()>& done, int limitMs = kTextsWaitMs) {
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

class QvSettingTextsOnV5Camera : public ::testing::Test {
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
    CamCtlTestEnv::SetDword(kTextsServerKey, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(kTextsServerKey, "FindWait", 200);

    ZeloBarControllers controllers;
    controllers.v5 = [this] {
      auto real = std::make_unique<CZeloV5Ctl>();
      ctl = real.get();
      return std::unique_ptr<CDraloCtl>(std::move(real));
    };
    bar = std::make_unique<CZeloBar>(ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kTextsCommandTimeoutMs);
    doc = std::make_unique<CZeloV5Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_nNode = 1;
    doc->m_tableEntry.devType = "qv5 ";
    ASSERT_EQ(bar->RegisterCameraDoc(doc.get()), 0);

    std::vector<CZeloV5Device> records;
    ASSERT_EQ(ctl->V5Manager().FindDevices(0, records), 1);
    ctl->V5Manager().ConnectDevices(records);
    ASSERT_TRUE(TextsPumpUntil([this] { return doc->IsCameraConnected(); }));
    ASSERT_TRUE(TextsPumpUntil([this] {
      doc->RefreshCameraState();
      return doc->IsStateReady();
    })) << doc->m_strState;
  }
  void TearDown() override {
    if (bar && doc) bar->UnregisterCameraDoc(doc.get());
    if (ctl) ctl->Manager()->Disconnect(0);
    TextsPumpUntil([] { return false; }, 50);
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

TEST_F(QvSettingTextsOnV5Camera, WrittenSettingsReadBackAsTheirTexts) {
  using Write = int (CZeloV5Doc::*)(const std::string&);
  using Read = std::string (CZeloV5Doc::*)();
  struct Row {
    Write write;
    const char* given;
    Read read;
    const char* shown;
    const char* sent;  // what reached the camera
  } rows[] = {
      {&CZeloV5Doc::SetGainText, "HIGH", &CZeloV5Doc::GetRecGainText, "HIGH", "R_GAIN HIGH"},
      {&CZeloV5Doc::SetKneeText, "ON", &CZeloV5Doc::GetRecKneeText, "ON", "R_KNEE NORMAL"},
      {&CZeloV5Doc::SetEnhanceText, "NORMAL", &CZeloV5Doc::GetRecEnhanceText, "NORMAL", "R_ENH MID"},
      {&CZeloV5Doc::SetChromaText, "150%", &CZeloV5Doc::GetRecChromaText, "150%", "R_CHROMA 150"},
      {&CZeloV5Doc::SetRecMessageText, " take 2 ", &CZeloV5Doc::GetRecMessageText, "take 2",
       "R_RMSG take 2"},
      {&CZeloV5Doc::SetTriggerPosText, "CENTER", &CZeloV5Doc::GetRecTriggerSelectText, "CENTER",
       "R_TSEL CENTER"},
  };
  for (const Row& r : rows) {
    TakeSets();
    EXPECT_EQ((doc.get()->*r.write)(r.given), 1) << r.given;
    EXPECT_EQ((doc.get()->*r.read)(), r.shown) << r.given;
    const std::vector<std::string> sent = TakeSets();
    EXPECT_NE(std::find(sent.begin(), sent.end(), r.sent), sent.end()) << r.sent;
  }
  // The EST mode keeps the camera's polarities, and is not written again when it holds.
  ASSERT_EQ(doc->SetParamText(2036, "OFF POSI NEGA"), 1);
  TakeSets();
  EXPECT_EQ(doc->SetEstModeText("EST1"), 1);
  EXPECT_EQ(doc->GetEstModeText(), "EST1");
  EXPECT_EQ(doc->GetEstPolarity2Text(), "NEGA");
  EXPECT_EQ(doc->SetEstModeText("EST1"), 1);
  EXPECT_EQ(TakeSets(), (std::vector<std::string>{"R_ESTMODE EST1 POSI NEGA"}));
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace pelmora
