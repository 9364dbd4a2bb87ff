#pragma once
// For tests (and benchmarks) of the control bar and its camera documents on camera stand-ins
// through the real camera servers: the servers' registry keys and search settings, a main frame
// that stays out of the way, the bar's real controller with a handle on it, the program's way of
// finding a camera's window, and the server's report that it has connected a camera.
// Users compile common/camctl/tests/CamCtlTestEnv.cpp into their program.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "platform/window/MessageTarget.h"

namespace pelmora::testing {

// The servers' keys in the test registry store.
inline constexpr const char* kV6ServerKey = "SOFTWARE\\VEY\\ZELO_V6";
inline constexpr const char* kV5ServerKey = "SOFTWARE\\VEY\\ZELO_V5";
// How long a server listens for answers to its search; loopback stand-ins answer at once.
inline constexpr uint32_t kStandInFindWaitMs = 200;

// The wait for a camera on a stand-in: its connection, a state it reaches, a download.
inline constexpr int kStandInWaitMs = 20000;

inline bool PumpStandInsUntil(const std::function<bool()>& done, int limitMs = kStandInWaitMs) {
  return PumpSendsUntil(done, limitMs);
}

// Makes the server of `serverKey` search on the stand-ins' port (one port serves every
// stand-in that shares it).
inline void SearchStandInsOn(const char* serverKey, uint16_t searchPort, uint32_t findWaitMs = kStandInFindWaitMs) {
  camctl_test::CamCtlTestEnv::SetDword(serverKey, "FindUDPPort", searchPort);
  camctl_test::CamCtlTestEnv::SetDword(serverKey, "FindWait", findWaitMs);
}

// The main frame as the bar sees it, without a camera list of its own: the bar's cameras are
// its registered documents in node order. Everything else it is asked is ignored.
class QuietBarFrame : public IZeloBarFrame {
 public:
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  CLuvexDoc* GetActiveDocument() override { return nullptr; }
  bool GetCameraListDocuments(std::vector<CDevCtlDoc*>&) override { return false; }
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
  void SelectCameraRow(CDevCtlDoc&) override {}
  void ShowCurrentFrame(int, int32_t) override {}
  bool IsAutoView() const override { return false; }
  void ShowStateDisplay(int, bool) override {}
};

// A controller factory for the bar that makes the real controller `Ctl` and leaves a pointer to
// it in `made` (owned by the bar).
template <class Ctl>
std::function<std::unique_ptr<CDraloCtl>()> RealController(Ctl*& made) {
  return [&made] {
    auto real = std::make_unique<Ctl>();
    made = real.get();
    return std::unique_ptr<CDraloCtl>(std::move(real));
  };
}

// As in the program, the bar hands a camera's notices to the window that shows its document.
inline ICameraChildFrame* ViewFrameOf(CDevCtlDoc& doc) {
  return dynamic_cast<ICameraChildFrame*>(doc.GetViewFrame());
}

// The bar on the real V6 controller `Ctl` (`ctl` points at it once the bar is created), telling
// `frame` what it tells a main frame and handing a camera's notices to its window as in the
// program; `hosts` brings whatever else the test wants of the bar (options, logs).
template <class Ctl>
std::unique_ptr<CZeloBar> MakeV6Bar(IZeloBarFrame& frame, Ctl*& ctl, ZeloBarHosts hosts = {}) {
  ZeloBarControllers controllers;
  controllers.v6 = RealController(ctl);
  hosts.frame = &frame;
  hosts.frameOf = ViewFrameOf;
  return std::make_unique<CZeloBar>(std::move(hosts), std::move(controllers));
}

// The V6 server's report that it has connected a camera (node in the high word, kind 0).
inline bool IsV6CameraConnected(platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
  return m == cambar::kMsgV6ConnectProgress && (w & 0xFFFF) == 0 && l == 0;
}

}  // namespace pelmora::testing
