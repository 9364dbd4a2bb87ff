#pragma once
// What the QV document's tests against the real V5 camera server share: a pump that also runs
// the sends from other threads, and a fixture that starts the QV camera stand-in on loopback
// (noting every set it receives), points the server's camera search at it, and connects a new
// document to it as node 1 through the control bar with the real V5 controller.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace camdocs_test {

inline constexpr const char* kQvServerKey = "SOFTWARE\\VEY\\ZELO_V5";
inline constexpr int kQvServerWaitMs = 20000;
inline constexpr std::uint32_t kQvCommandTimeoutMs = 5000;
// How long the server's search listens for the camera's answer.
inline constexpr std::uint32_t kQvFindWaitMs = 200;

inline bool QvPumpUntil(const std::function<bool()>& done, int limitMs = kQvServerWaitMs) {
  return pelmora::testing::PumpSendsUntil(done, limitMs);
}

template <typename Doc = pelmora::CZeloV5Doc>
class QvOnV5CameraBase : public ::testing::Test {
 protected:
  void SetUp() override { Connect(false); }
  void TearDown() override {
    if (bar && doc) bar->UnregisterCameraDoc(doc.get());
    if (ctl) ctl->Manager()->Disconnect(0);
    QvPumpUntil([] { return false; }, 50);
    bar.reset();
    doc.reset();
    camera.reset();
  }

  // Starts the camera and connects a new document to it; with `waitForReadyState` also waits
  // until the server has read the camera's mode.
  void Connect(bool waitForReadyState) {
    using camctl_test::CamCtlTestEnv;
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = DeviceType();
    options.ttdbFolder = TVX_TTDB_DIR "/v5";
    options.recording = v5cam::BuildQvFile;
    camera = std::make_unique<v6cam::V6Camera>(options);
    // What reaches the camera: every set with its values.
    setLog.Attach(*camera, [this](const std::string& name) { OnCameraSet(name); });
    ASSERT_TRUE(camera->Start()) << camera->Error();
    CamCtlTestEnv::SetDword(kQvServerKey, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(kQvServerKey, "FindWait", kQvFindWaitMs);

    pelmora::ZeloBarControllers controllers;
    controllers.v5 = [this] {
      auto real = std::make_unique<pelmora::CZeloV5Ctl>();
      ctl = real.get();
      return std::unique_ptr<pelmora::CDraloCtl>(std::move(real));
    };
    bar = std::make_unique<pelmora::CZeloBar>(pelmora::ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kQvCommandTimeoutMs);
    doc = std::make_unique<Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_nNode = 1;
    PrepareDocument(*doc);
    ASSERT_EQ(bar->RegisterCameraDoc(doc.get()), 0);
    ASSERT_EQ(doc->m_pCamCtl, ctl);

    std::vector<pelmora::CZeloV5Device> records;
    ASSERT_EQ(ctl->V5Manager().FindDevices(0, records), 1);
    ctl->V5Manager().ConnectDevices(records);
    ASSERT_TRUE(QvPumpUntil([this] { return doc->IsCameraConnected(); }));
    if (!waitForReadyState) return;
    ASSERT_TRUE(QvPumpUntil([this] {
      doc->RefreshCameraState();
      return doc->IsStateReady();
    })) << doc->m_strState;
  }

  // What the control bar does once a camera is connected: one inquiry of everything, which also
  // reads the frame-size table. One that comes before the server's first poll of the camera has
  // listed the heads covers none of them (on a loaded machine): their values follow with the
  // server's own inquiry after that poll, and are awaited here.
  void InquireAll(uint32_t timeoutMs) {
    ctl->SetInqAllTimeout(timeoutMs);
    ASSERT_TRUE(ctl->InqAllAndWait(1));
    ASSERT_TRUE(QvPumpUntil([this] { return !doc->GetRecRateText().empty() && !doc->GetFrameSizeText().empty(); }))
        << "the head's rate and size never came";
  }

  // The device type the camera stand-in reports.
  virtual std::string DeviceType() const { return "qv5 "; }
  // Fills in what the test's document is, before the bar registers it.
  virtual void PrepareDocument(Doc&) {}
  // Called on the camera's thread for every set it receives, after the set is noted.
  virtual void OnCameraSet(const std::string& /*name*/) {}

  // The sets the camera received since the last call.
  std::vector<std::string> TakeSets() { return setLog.Take(); }
  // The sets of one parameter the camera received.
  std::vector<std::string> SetsOf(const std::string& name) { return setLog.Of(name); }
  void ClearSets() { setLog.Clear(); }

  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<pelmora::CZeloBar> bar;
  pelmora::CZeloV5Ctl* ctl = nullptr;
  std::unique_ptr<Doc> doc;
  CameraSetLog setLog;
  platform::window::MessageBoxScript boxes;
};

}  // namespace camdocs_test
