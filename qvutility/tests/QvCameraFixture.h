#pragma once
// A QV stand-in with the maintenance peer on loopback, the V5 camera host connected to it
// through ZeloV5, an owner window feeding the host's wait slots, and a job dialog stand-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/window/MessageBox.h"
#include "platform/window/WindowTarget.h"
#include "qvutility/core/Jobs.h"
#include "qvutility/core/Texts.h"
#include "qvutility/tests/QvTestEnv.h"
#include "testpeers/v5cam/QvMaintenance.h"
#include "testpeers/v6cam/V6Camera.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"

namespace qvutility {

namespace win = platform::window;
using namespace std::chrono_literals;
using qvutility::testing::QvTestEnv;

constexpr win::UINT kConnected = win::WM_APP + 0x400, kDisconnected = win::WM_APP + 0x401,
                    kCommandEnd = win::WM_APP + 0x402, kModeChanged = win::WM_APP + 0x406,
                    kParameterChanged = win::WM_APP + 0x407;

class ScriptUi : public JobUi {
 public:
  void SetBusy(bool) override {}
  int RunSettingDialog(std::array<std::string, 5>& values) override {
    shown = values;
    if (result == win::IDOK) values = answer;
    return result;
  }
  void SetSettingDialogOpen(bool) override {}
  int RunCamcfgModeDialog(std::string& mode) override {
    presentMode = mode;
    if (result == win::IDOK) mode = chosenMode;
    return result;
  }
  void RunFirmwareDialog(CZeloV5Ctl&, const std::vector<CSFormatDt>& records, int16_t, unsigned) override {
    ++firmwareRuns;
    firmwareRecords = records.size();
  }
  int firmwareRuns = 0;
  size_t firmwareRecords = 0;

  int result = win::IDOK;
  std::array<std::string, 5> shown, answer;
  std::string presentMode, chosenMode = "MANUAL";
};

class QvJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    QvTestEnv::Get();
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = Device();
    options.cameraId = 21;
    options.ttdbFolder = TVX_TTDB_DIR "/v5";
    camera = std::make_unique<v6cam::V6Camera>(options);
    peer = std::make_unique<v5cam::QvMaintenance>(camera->tt);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    camera->tt.SetValue("G_ETHCFG", {"0011223344AA 192.168.0.10/255.255.255.0 -"});
    camera->tt.SetValue("G_VOUT", {"NTSC"});
    camera->tt.SetValue("G_CAMCFGMODE", {"AUTO"});
    QvTestEnv::SetDword(QvTestEnv::kV5Key, "FindUDPPort", camera->SearchPort());
    host = std::make_unique<CZeloV5Ctl>();
    window = std::make_unique<win::WindowTarget>([this](win::UINT m, win::WPARAM w, win::LPARAM l) {
      if (m == kConnected) ++connected;
      if (m == kDisconnected) {
        ++disconnected;
        host->OnDisconnected();
      }
      if (m == kCommandEnd) host->OnCommandEnd(w, l);
      if (host) host->FreeEventObject(m, l);
      return win::LRESULT{0};
    });
    for (auto [index, message] : {std::pair{0, kConnected}, {1, kDisconnected}, {2, kCommandEnd},
                                  {6, kModeChanged}, {7, kParameterChanged}})
      host->SetEventMessage(index, static_cast<uint16_t>(message));
    host->SetMaskText("0000000000000000");
    host->SetOwnerWindow(window->ref());
  }
  virtual const char* Device() const { return "qv5 "; }
  void TearDown() override {
    if (host) host->Disconnect(0);
    Pump(200ms);
    host.reset();
    window.reset();
    camera.reset();
    secondPeer.reset();
    second.reset();
  }
  // Runs the Qt loop for a while.
  void Pump(std::chrono::milliseconds span) {
    ulvo::HANDLE none = ulvo::CreateEvent(true, false);
    ulvo::WaitPumpingMessages(1, &none, false, static_cast<uint32_t>(span.count()));
    ulvo::CloseHandle(none);
  }
  // Searches and connects the found camera `copies` times (nodes 1 ..); true when every node
  // reported Connected.
  bool SearchAndConnect(int copies = 1) {
    std::vector<CZeloV5Device> found;
    host->SearchCameras(0, found);
    if (found.empty()) return false;
    std::vector<CZeloV5Device> records;
    for (int i = 0; i < copies; ++i) records.push_back(found.front());
    host->DeleteAllNodes();
    host->ConnectCameras(records);
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (connected < copies && std::chrono::steady_clock::now() < limit) Pump(50ms);
    return connected == copies && host->ConnectedCount() == copies;
  }
  // A second camera on a search port of its own, connected as node 2.
  bool ConnectSecond(const char* device, uint16_t cid = 22) {
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = device;
    options.cameraId = cid;
    options.ttdbFolder = TVX_TTDB_DIR "/v5";
    second = std::make_unique<v6cam::V6Camera>(options);
    secondPeer = std::make_unique<v5cam::QvMaintenance>(second->tt);
    if (!second->Start()) return false;
    QvTestEnv::SetDword(QvTestEnv::kV5Key, "FindUDPPort", second->SearchPort());
    std::vector<CZeloV5Device> found;
    host->SearchCameras(0, found);
    if (found.size() != 1) return false;
    const int before = connected;
    host->ConnectCameras(found);
    for (int i = 0; i < 400 && connected == before; ++i) Pump(50ms);
    return host->ConnectedCount() == 2;
  }
  int Count(const std::string& name) {
    int n = 0;
    for (const auto& s : peer->SetNames()) n += s == name;
    return n;
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<v5cam::QvMaintenance> peer;
  std::unique_ptr<v6cam::V6Camera> second;
  std::unique_ptr<v5cam::QvMaintenance> secondPeer;
  std::unique_ptr<CZeloV5Ctl> host;
  std::unique_ptr<win::WindowTarget> window;
  int connected = 0;
  int disconnected = 0;  // the disconnection messages the host has handled
  CQvSettings settings{QvTestEnv::Get().Folder("settings") + "/QVUtility.ini"};
  ScriptUi ui;
};

}  // namespace qvutility
