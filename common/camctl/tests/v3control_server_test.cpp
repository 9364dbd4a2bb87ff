// The V3 control wrapper against the V3 control (ZeloAx3.so) and its camera stand-in v3cam on
// a loopback address of its own: the control bar's handlers run on the control's response
// thread and end the waits of View2, Stop2, an inquiry and InqAll2.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "common/camctl/ZeloCtl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "platform/com/connection_point.h"
#include "platform/com/object.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "testpeers/v3cam/V3Camera.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

namespace com = platform::com;
using camctl_test::CamCtlTestEnv;
using namespace std::chrono_literals;

constexpr com::IID kZeloAx3Events = com::makeGuid("{8E65EB60-FB5D-4599-9F3C-845B0E830E17}");
constexpr const char* kV3Key = "SOFTWARE\\VEY\\ZELO_V3";

QApplication& App() {
  static int argc = 1;
  static char name[] = "camctl_v3control_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    platform::window::installQtSupport();
    return a;
  }();
  return *app;
}

// The control bar's handlers of the control's events.
class BarSink : public com::Object<BarSink, com::IDispatch> {
 public:
  explicit BarSink(CZeloCtl& ctl) : ctl_(ctl) {}
  com::HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<com::DISPID>) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& p, com::Variant*,
                      com::ExcepInfo*, unsigned*) override {
    auto n = [&](size_t i) {
      com::Variant v;
      return i < p.args.size() && com::succeeded(com::changeType(v, p.args[i].dereferenced(), com::VT_I4))
                 ? v.i4()
                 : 0;
    };
    const auto node = static_cast<int16_t>(n(0));
    switch (id) {
      case 2: ctl_.Complete(node, n(1), n(2)); break;                      // CommandEnd
      case 3: ctl_.OnNodeState(node, n(1)); break;                         // Connected
      case 5: ctl_.OnNodeState(node, 3), ctl_.CancelWait(); break;         // Disconnected
      case 19: ctl_.Complete(node, 8000, ctl_.IsNodeActive(node) ? n(2) : 3); break;  // InqAllEnd
      default: break;
    }
    return com::S_OK;
  }

 protected:
  void* queryOther(const com::IID& iid) override {
    return iid == kZeloAx3Events ? static_cast<com::IDispatch*>(this) : nullptr;
  }

 private:
  CZeloCtl& ctl_;
};

TEST(ZeloCtlWithTheV3Control, CommandsWaitForTheCamera) {
  CamCtlTestEnv& env = CamCtlTestEnv::Get();
  App();
  const std::string ttdb = std::filesystem::path(TVX_TTDB_DIR) / "v3";
  CamCtlTestEnv::SetText(kV3Key, "TtCmdDb", ttdb + "/ttcmd.csv");
  CamCtlTestEnv::SetText(kV3Key, "TtPrmDb", ttdb + "/ttprm.csv");
  CamCtlTestEnv::SetText(kV3Key, "ActLogPath", env.Folder("v3logs"));
  CamCtlTestEnv::SetDword(std::string(kV3Key) + "\\CTLP", "RetryInterval", 20);
  ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOAX3_SERVER).string()),
            com::S_OK);

  std::unique_ptr<v3cam::V3Camera> camera;
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 50 && !camera; ++attempt) {
    v3cam::Options options;
    options.address = 0x7F3B0000u | (random() % 0xFFFE + 1);  // 127.59.x.y
    options.ttdbFolder = ttdb;
    camera = std::make_unique<v3cam::V3Camera>(options);
    if (!camera->Start()) camera.reset();
  }
  ASSERT_TRUE(camera);
  in_addr a{};
  a.s_addr = htonl(camera->Settings().address);
  char address[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &a, address, sizeof address);
  const std::string nodes = env.Folder("v3nodes") + "/nodes.txt";
  std::ofstream(nodes) << "camA,jdt4,1," << address << "\n";
  CamCtlTestEnv::SetText(kV3Key, "S/NFile", nodes);

  platform::window::MessageBoxScript boxes;
  boxes.answer(platform::window::IDOK);  // no discovery component here
  auto ctl = std::make_unique<CZeloCtl>();
  ASSERT_EQ(ctl->CreateControl(), com::S_OK);
  auto sink = com::makeObject<BarSink>(*ctl);
  uint32_t cookie = 0;
  ASSERT_EQ(com::advise(ctl->Control(), kZeloAx3Events, sink->asUnknown(), &cookie), com::S_OK);

  ctl->Connect(0);
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (!ctl->IsNodeActive(1) && std::chrono::steady_clock::now() < until) {
    QApplication::processEvents();
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(ctl->IsNodeActive(1));
  EXPECT_EQ(ctl->GetConnectionRegSize(), 1);

  // The camera mode is read after an inquiry of it: the control answers a mode command before
  // it has read the new mode back.
  EXPECT_TRUE(ctl->View2AndWait(1));
  EXPECT_TRUE(ctl->InquiryAndWait(1, kZeloAx3ModeCode));
  EXPECT_TRUE(CZeloCtl::IsView(ctl->GetLongValue(1, kZeloAx3ModeCode)));
  EXPECT_TRUE(ctl->Stop2AndWait(1));
  EXPECT_TRUE(ctl->InquiryAndWait(1, kZeloAx3ModeCode));
  EXPECT_TRUE(CZeloCtl::IsStop(ctl->GetLongValue(1, kZeloAx3ModeCode)));
  EXPECT_TRUE(ctl->InqAll2AndWait(1));
  EXPECT_EQ(ctl->CommandTimeout(), kZeloCtlCommandTimeoutMs);
  EXPECT_EQ(ctl->PendingCode(), 0);

  ctl->Disconnect();
  com::unadvise(ctl->Control(), kZeloAx3Events, cookie);
  ctl->ReleaseControl();
  ctl.reset();
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER
