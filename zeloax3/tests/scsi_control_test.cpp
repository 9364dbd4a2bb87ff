// The control over SCSI (Connect(1)) and iSCSI (Connect(2)) against the V3 camera stand-in attached
// as an in-process SCSI target: it connects, inquires all (every answer arriving), downloads a
// recording into a file that equals the served bytes, and releases the camera at Disconnect; over
// iSCSI it logs in to the camera's target first and out at Disconnect. The camera announces
// recorded-data tokens larger than the host adapter takes: the download asks for blocks of the
// adapter's scatter-gather limit, which the target refuses to exceed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/scsi/ScsiTargetRegistry.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "testpeers/v3cam/scsi/ScsiCamera.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace std::chrono_literals;
using testing::App;
using testing::Event;
using testing::RecordingSink;
using testing::TestEnv;

constexpr auto kEventBound = 30s;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Connect(1) over SCSI, or Connect(2) over iSCSI (the initiator logged in to the camera's target
// first through the v3cam-iscsiadm stand-in, and out again at Disconnect).
void ConnectInquireDownloadRelease(int16_t connectType) {
  TestEnv::Get();
  App();
  ::setenv("TORMAVEX_SYSFS_ROOT", TestEnv::Get().Folder("sysfs").c_str(), 1);
  platform::window::MessageBoxScript boxes;
  testing::LoopbackCamera camera = testing::StartLoopbackCamera(62, [](v3cam::Options& o) {
    o.jdBlocks = 3;
    o.jdWidth = 320;
    o.jdHeight = 256;
    o.maxTokenSize[1] = 1 << 20;
  });
  ASSERT_TRUE(camera.camera);
  auto target = std::make_shared<v3cam::ScsiCamera>(*camera.camera);
  // Both transports see the adapter's limit of the target (over iSCSI: 40 pages of 4096 bytes).
  const std::string scc = "SOFTWARE\\VEY\\ZELO_V3\\SCC";
  TestEnv::SetDword(scc, "MaxSGSize", v3cam::kScatterGatherLimit / 4096);
  TestEnv::DeleteValue(scc, "MaximumSGList");
  platform::scsi::ScsiPortAttachment refused({{0, target}}, EACCES);
  platform::scsi::ScsiPortAttachment port({{0, target}});
  const std::string folder = TestEnv::Get().Folder("scsi-control-" + std::to_string(connectType));
  const std::string state = folder + "/iscsi-state";
  if (connectType == 2) {
    std::ofstream(folder + "/initiatorname.iscsi") << "InitiatorName=iqn.1993-08.org.debian:01:workstation\n";
    std::ofstream(state, std::ios::trunc) << "portal " << camera.address << " iqn.2020-01.jp.tormavex:camera\n";
    std::filesystem::remove(state + ".calls");
    ::setenv("TORMAVEX_ISCSI_INITIATOR_FILE", (folder + "/initiatorname.iscsi").c_str(), 1);
    ::setenv("TORMAVEX_ISCSIADM", V3CAM_ISCSIADM, 1);
    ::setenv("V3CAM_ISCSI_STATE", state.c_str(), 1);
  }

  ComPtr<CZeloAx3Ctrl> control = CZeloAx3Ctrl::Create();
  ASSERT_TRUE(control);
  DispatchDriver driver;
  driver.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control.get())));
  ComPtr<RecordingSink> sink(new RecordingSink());
  uint32_t cookie = 0;
  ASSERT_EQ(advise(static_cast<IDispatch*>(control.get()), DIID_DZeloAx3Events, static_cast<IDispatch*>(sink.get()),
                   &cookie),
            S_OK);
  const auto call = [&](const char* name, std::vector<Variant> args = {}) {
    return driver.invoke(name, DISPATCH_METHOD, std::move(args));
  };
  const auto wait = [&](DISPID id, const std::function<bool(const Event&)>& match = {}) {
    return sink->WaitFor(
        [&](const std::vector<Event>& all) {
          for (const Event& e : all)
            if (e.id == id && (!match || match(e))) return true;
          return false;
        },
        kEventBound);
  };

  const std::string nodes = folder + "/nodes.txt";
  std::ofstream(nodes) << "cam1,jdt4,1," << camera.address << "\n";
  TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, nodes);
  boxes.answer(platform::window::IDOK);
  call("Connect", {Variant(connectType)});
  ASSERT_TRUE(wait(DISPID_Connected, [](const Event& e) { return e.args.back() == Variant(int32_t{0}); }));
  EXPECT_NE(target->Holder(), 0u);
  driver.invoke("Select", DISPATCH_PROPERTYPUT, {Variant(int16_t{1})});
  ASSERT_TRUE(call("InqAll").boolVal());
  ASSERT_TRUE(wait(DISPID_InqAllEnd));
  EXPECT_TRUE(sink->Of(DISPID_DrpError).empty());  // every parameter answered, none timed out

  // The download's blocks are the largest transfer of the adapter.
  EXPECT_EQ(driver.invoke("SaveBufferMaxSize", DISPATCH_PROPERTYGET).i4(),
            static_cast<int32_t>(v3cam::kScatterGatherLimit));
  // The recording arrives as the file the camera serves.
  const std::string path = folder + "/recording.pkv";
  std::filesystem::remove(path);
  ASSERT_TRUE(call("Save", {Variant(path), Variant(false)}).boolVal());
  ASSERT_TRUE(wait(DISPID_SaveEnd));
  EXPECT_EQ(ReadBytes(path), camera.camera->Recording());
  EXPECT_GT(camera.camera->Recording().size(), 2 * v3cam::kScatterGatherLimit);
  // Its progress rises to the total, each count reported once.
  std::vector<std::string> progress;
  for (const Event& e : sink->Of(DISPID_Saving)) progress.push_back(e.args[1].bstr());
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), std::to_string(camera.camera->Recording().size()));
  EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
  EXPECT_TRUE(sink->Of(DISPID_DrpError).empty());

  call("Disconnect");
  EXPECT_EQ(target->Holder(), 0u);  // released
  control = nullptr;
  TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
  camera.camera->Stop();
  ::unsetenv("TORMAVEX_SYSFS_ROOT");
  if (connectType == 2) {
    // Logged in before the connect, out at Disconnect.
    std::ifstream in(state + ".calls");
    const std::string calls((std::istreambuf_iterator<char>(in)), {});
    const std::string portal = camera.address + ":3260";
    EXPECT_EQ(calls, "-m discovery -t sendtargets -p " + portal + "\n-m node\n"
                     "-m node -T iqn.2020-01.jp.tormavex:camera -p " + portal + " --login\n-m session\n"
                     "-m session -r 1 -u\n-m discoverydb -t sendtargets -p " + portal + " -o delete\n");
    ::unsetenv("TORMAVEX_ISCSIADM");
    ::unsetenv("V3CAM_ISCSI_STATE");
    ::unsetenv("TORMAVEX_ISCSI_INITIATOR_FILE");
  }
}

TEST(ZeloAx3OverScsi, ConnectsInquiresDownloadsAndReleases) { ConnectInquireDownloadRelease(1); }

TEST(ZeloAx3OverIScsi, LogsInConnectsInquiresDownloadsAndLogsOut) { ConnectInquireDownloadRelease(2); }

}  // namespace
}  // namespace zeloax3
