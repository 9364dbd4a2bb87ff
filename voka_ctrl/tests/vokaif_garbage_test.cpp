// The controller's client side against a camera whose answers arrive damaged: a relay on
// loopback between the controller and the VOKA Eye stand-in flips, inserts, cuts, replaces or
// repeats what the camera sends on every connection, from a byte of each connection on that
// differs from session to session. Twenty such sessions of Connect, View, a save of a few frames
// and Disconnect through a new controller object each: every session ends within its bound, and
// afterwards the process holds the descriptors and the heap it held after the first.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/shared/testing/ManglingRelay.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "voka_ctrl/tests/VokaifTestKit.h"

namespace voka_ctrl::testing {
namespace {

using namespace platform::com;
using standin::testing::Damage;
using standin::testing::DamagePlan;
using standin::testing::ManglingRelay;

// A step waits at most this long for its events (every request the camera's damage leaves
// unanswered ends after its response time-outs).
constexpr int kStepMs = 20000;

template <class F>
bool WaitUntil(F&& done, std::chrono::milliseconds bound) {
  return standin::testing::WaitUntil(done, bound, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
}

bool IsEnd(const Event& e) { return e.id == DISPID_SaveEnd || e.id == DISPID_DrpError || e.id == DISPID_Disconnected; }

class DamagedVokaCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cam_.Start());
    in_addr camera{};
    ASSERT_EQ(inet_pton(AF_INET, cam_.Address().c_str(), &camera), 1);
    relayAddress_ = relay_.StartOnFreeAddress(65, ntohl(camera.s_addr), {cam_.TcpPort()});  // 127.65.x.y
    ASSERT_FALSE(relayAddress_.empty());
    saves_ = telgar::testing::TelgarTestEnv::Get().Folder("vokaif-saves/damaged");
  }
  void TearDown() override { relay_.Stop(); }

  // One session of a new controller object; false, with what did not end, when a step ran
  // past its bound.
  bool Session(const DamagePlan& plan, int number, std::string& what, bool* connectedOut = nullptr) {
    relay_.SetPlan(plan);
    ComPtr<IDispatch> object = CreateController();
    if (!object) return false;
    ComPtr<Sink> sink = makeObject<Sink>();
    uint32_t cookie = 0;
    if (advise(object.get(), DIID__IVokaifEvents, sink->asUnknown(), &cookie) != S_OK) return false;
    PutProperty(object.get(), DISPID_IpAddress, Variant(relayAddress_));
    PutProperty(object.get(), DISPID_LogFilePath, Variant(VokaifEnv::Get().logs + "/damaged"));
    Call(object.get(), DISPID_Connect, {Variant("dev"), Variant("damaged")});
    const int connected = sink->WaitFor(IsEvent(DISPID_Connected), kStepMs);
    if (connected < 0) {
      what = "no Connected";
      return false;
    }
    if (sink->Events()[static_cast<size_t>(connected)].args[0].i4() == 0) {
      if (connectedOut) *connectedOut = true;
      size_t from = sink->Count();
      if (Call(object.get(), DISPID_View) == S_OK &&
          sink->WaitFor([](const Event& e) { return e.id == DISPID_CommandEnd || IsEnd(e); }, kStepMs, from) < 0) {
        what = "View never ended";
        return false;
      }
      from = sink->Count();
      Call(object.get(), DISPID_Set, {Variant(int16_t{3047}), Variant("0 0 3")});
      const std::string path = saves_ + "/session" + std::to_string(number) + ".pkv";
      if (Call(object.get(), DISPID_Save, {Variant(path)}) == S_OK && sink->WaitFor(IsEnd, kStepMs, from) < 0) {
        what = "the save never ended";
        return false;
      }
    }
    const auto begin = std::chrono::steady_clock::now();
    if (GetProperty(object.get(), DISPID_IsConnected).i4() == 1) {
      const size_t from = sink->Count();
      Call(object.get(), DISPID_Disconnect);
      if (sink->WaitFor(IsEvent(DISPID_Disconnected), kStepMs, from) < 0) {
        what = "Disconnect never ended";
        return false;
      }
    }
    unadvise(object.get(), DIID__IVokaifEvents, cookie);
    object.reset();
    if (std::chrono::steady_clock::now() - begin > std::chrono::milliseconds(kStepMs)) {
      what = "the release took too long";
      return false;
    }
    for (const auto& e : std::filesystem::directory_iterator(saves_)) std::filesystem::remove_all(e.path());
    return WaitUntil([&] { return relay_.Active() == 0; }, std::chrono::seconds(10));
  }

  vokacam::VokaCamera cam_;
  ManglingRelay relay_;
  std::string relayAddress_;
  std::string saves_;
};

TEST_F(DamagedVokaCamera, TwentyFaultySessionsEndAndLeaveDescriptorsAndHeapAsTheyWere) {
  std::string what;
  // The first session brings in what stays for the process's life (the telegram library, logs).
  ASSERT_TRUE(Session({Damage::kFlip, 1, size_t{1} << 30}, 0, what)) << what;
  cam_.ClearRequests();
  const size_t descriptors = standin::testing::OpenDescriptors();
  const size_t heap = standin::testing::HeapInUse();
  int connected = 0;
  for (int i = 0; i < 20; ++i) {
    const DamagePlan plan{static_cast<Damage>(i % static_cast<int>(Damage::kCount)), static_cast<uint32_t>(i + 2),
                          static_cast<size_t>(i) * 173000};  // the connect alone reads some 1.8 MB
    SCOPED_TRACE(std::string(standin::testing::DamageName(plan.kind)) + " from byte " + std::to_string(plan.after));
    what.clear();
    bool reached = false;
    ASSERT_TRUE(Session(plan, i + 1, what, &reached)) << what;
    connected += reached;
  }
  EXPECT_GT(connected, 0);  // some sessions got past the connection
  cam_.ClearRequests();
  EXPECT_TRUE(WaitUntil([&] { return standin::testing::OpenDescriptors() <= descriptors; }, std::chrono::seconds(10)))
      << standin::testing::OpenDescriptors() << " descriptors, " << descriptors << " after the first session";
  const size_t after = standin::testing::HeapInUse();
  EXPECT_LT(after, heap + (2u << 20)) << after << " bytes of heap, " << heap << " after the first session";
}

}  // namespace
}  // namespace voka_ctrl::testing
