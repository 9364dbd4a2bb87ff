// The control's client side against a camera whose answers arrive damaged: a relay on loopback
// between the control and the V3 camera stand-in flips, inserts, cuts, replaces or repeats what
// the camera sends on every connection (control, command, recorded data, live image), from a
// byte of each connection on that differs from session to session. Twenty such sessions of
// Connect, View, InqAll and Disconnect: each ends within its bound, and afterwards the process
// holds the descriptors and the heap it held after the first.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "testpeers/shared/testing/ManglingRelay.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace std::chrono_literals;
using namespace platform::com;
using standin::testing::Damage;
using standin::testing::DamagePlan;
using standin::testing::ManglingRelay;
using testing::App;
using testing::Event;
using testing::RecordingSink;
using testing::TestEnv;

constexpr char kRmcKey[] = "SOFTWARE\\VEY\\ZELO_V3\\RMC";
// A session's steps wait at most this long for their events (a command the camera never
// answers ends after the command time-out set below).
constexpr auto kStepBound = 30s;

// Waits, running the application's events, until `done` holds or the bound passes.
template <class F>
bool WaitUntil(F&& done, std::chrono::milliseconds bound) {
  return standin::testing::WaitUntil(done, bound, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
}

class DamagedCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::Get();
    App();
    TestEnv::SetDword(kRmcKey, "Timeout", 1000);  // a command without an answer ends in 1 s
    boxes_ = std::make_unique<platform::window::MessageBoxScript>();
    camera_ = testing::StartLoopbackCamera(63);  // 127.63.x.y
    ASSERT_TRUE(camera_.camera);
    std::vector<std::uint16_t> ports = {camera_.camera->ControlPort()};
    for (int pair = 0; pair < 3; ++pair)
      for (const bool answers : {false, true}) ports.push_back(camera_.camera->DataPort(pair, answers));
    // The relay takes the camera's port numbers on an address of its own.
    relayAddress_ = relay_.StartOnFreeAddress(64, camera_.camera->Settings().address, ports);  // 127.64.x.y
    ASSERT_FALSE(relayAddress_.empty());
    const std::string nodes = TestEnv::Get().Folder("nodes") + "/damaged-camera.txt";
    std::ofstream(nodes) << "cam,jdt4,1," << relayAddress_ << "\n";
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, nodes);
  }
  void TearDown() override {
    control_ = nullptr;
    relay_.Stop();
    TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
    TestEnv::DeleteValue(kRmcKey, "Timeout");
  }

  // One session of a new control object: Connect; once connected View and InqAll; Disconnect.
  // False when a step did not end within its bound.
  bool Session(const DamagePlan& plan, std::string& what) {
    relay_.SetPlan(plan);
    control_ = CZeloAx3Ctrl::Create();
    if (!control_) return false;
    DispatchDriver driver;
    driver.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control_.get())));
    ComPtr<RecordingSink> sink(new RecordingSink());
    uint32_t cookie = 0;
    if (advise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events, static_cast<IDispatch*>(sink.get()),
               &cookie) != S_OK)
      return false;
    boxes_->answer(platform::window::IDOK);  // the discovery component is not registered here
    driver.invoke("Connect", DISPATCH_METHOD, {Variant(int16_t{0})});
    if (!sink->WaitCount(DISPID_Connected, 1, kStepBound)) {
      what = "no Connected";
      return false;
    }
    const bool connected = sink->Of(DISPID_Connected)[0].args.back() == Variant(int32_t{0});
    if (connected && !sink->Of(DISPID_Disconnected).empty()) what = "connected, then lost";
    if (connected && sink->Of(DISPID_Disconnected).empty()) {
      // Each command ends with its CommandEnd or InqAllEnd, or with the node's loss.
      const auto endsOrLost = [&](DISPID id) {
        return sink->WaitFor(
            [&](const std::vector<Event>& all) {
              for (const Event& e : all)
                if (e.id == id || e.id == DISPID_Disconnected) return true;
              return false;
            },
            kStepBound);
      };
      if (driver.invoke("View", DISPATCH_METHOD).boolVal() && !endsOrLost(DISPID_CommandEnd)) {
        what = "View never ended";
        return false;
      }
      sink->Clear();
      if (driver.invoke("InqAll", DISPATCH_METHOD).boolVal() && !endsOrLost(DISPID_InqAllEnd)) {
        what = "InqAll never ended";
        return false;
      }
    }
    const auto begin = std::chrono::steady_clock::now();
    driver.invoke("Disconnect", DISPATCH_METHOD);
    if (std::chrono::steady_clock::now() - begin > kStepBound || control_->NodeManager() != nullptr) {
      what = "Disconnect never ended";
      return false;
    }
    unadvise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events, cookie);
    control_ = nullptr;
    // The relay's connections and the camera's have closed behind the control.
    return WaitUntil([&] { return relay_.Active() == 0; }, 10s);
  }

  std::unique_ptr<platform::window::MessageBoxScript> boxes_;
  testing::LoopbackCamera camera_;
  ManglingRelay relay_;
  std::string relayAddress_;
  ComPtr<CZeloAx3Ctrl> control_;
};

TEST_F(DamagedCamera, TwentyFaultySessionsEndAndLeaveDescriptorsAndHeapAsTheyWere) {
  std::string what;
  // The first session brings in what stays for the process's life (logs, tables, threads' pools).
  ASSERT_TRUE(Session({Damage::kFlip, 1, 1 << 20}, what)) << what;
  const std::size_t descriptors = standin::testing::OpenDescriptors();
  const std::size_t heap = standin::testing::HeapInUse();
  int reached = 0;
  for (int i = 0; i < 20; ++i) {
    const DamagePlan plan{static_cast<Damage>(i % static_cast<int>(Damage::kCount)), static_cast<std::uint32_t>(i + 2),
                          static_cast<std::size_t>((i * 1327) % 6000)};
    SCOPED_TRACE(std::string(standin::testing::DamageName(plan.kind)) + " from byte " + std::to_string(plan.after));
    what.clear();
    const int before = relay_.Connections();
    ASSERT_TRUE(Session(plan, what)) << what;
    if (relay_.Connections() - before > 1) ++reached;
  }
  EXPECT_GT(reached, 0);  // some sessions got past the control connection
  // Every descriptor of the sessions is closed again; the heap has not grown with them.
  EXPECT_TRUE(WaitUntil([&] { return standin::testing::OpenDescriptors() <= descriptors; }, 10s))
      << standin::testing::OpenDescriptors() << " descriptors, " << descriptors << " after the first session";
  const std::size_t after = standin::testing::HeapInUse();
  EXPECT_LT(after, heap + (2u << 20)) << after << " bytes of heap, " << heap << " after the first session";
}

}  // namespace
}  // namespace zeloax3
