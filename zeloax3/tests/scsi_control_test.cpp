// The control over SCSI (Connect(1)) against the V3 camera stand-in attached as an in-process SCSI
// target: it connects, inquires all (every answer arriving), downloads a recording into a file that
// equals the served bytes, and releases the camera at Disconnect.
#include <gtest/gtest.h>
#include <stdlib.h>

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

TEST(ZeloAx3OverScsi, ConnectsInquiresDownloadsAndReleases) {
  TestEnv::Get();
  App();
  ::setenv("TORMAVEX_SYSFS_ROOT", TestEnv::Get().Folder("sysfs").c_str(), 1);
  platform::window::MessageBoxScript boxes;
  testing::LoopbackCamera camera = testing::StartLoopbackCamera(62, [](v3cam::Options& o) { o.jdBlocks = 3; });
  ASSERT_TRUE(camera.camera);
  auto target = std::make_shared<v3cam::ScsiCamera>(*camera.camera);
  platform::scsi::ScsiPortAttachment refused({{0, target}}, EACCES);
  platform::scsi::ScsiPortAttachment port({{0, target}});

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

  const std::string nodes = TestEnv::Get().Folder("nodes") + "/scsi.txt";
  std::ofstream(nodes) << "cam1,jdt4,1," << camera.address << "\n";
  TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, nodes);
  boxes.answer(platform::window::IDOK);
  call("Connect", {Variant(int16_t{1})});
  ASSERT_TRUE(wait(DISPID_Connected, [](const Event& e) { return e.args.back() == Variant(int32_t{0}); }));
  EXPECT_NE(target->Holder(), 0u);
  driver.invoke("Select", DISPATCH_PROPERTYPUT, {Variant(int16_t{1})});
  ASSERT_TRUE(call("InqAll").boolVal());
  ASSERT_TRUE(wait(DISPID_InqAllEnd));
  EXPECT_TRUE(sink->Of(DISPID_DrpError).empty());  // every parameter answered, none timed out

  // The recording arrives as the file the camera serves.
  const std::string folder = TestEnv::Get().Folder("scsi-download");
  const std::string path = folder + "/recording.pkv";
  std::filesystem::remove(path);
  ASSERT_TRUE(call("Save", {Variant(path), Variant(false)}).boolVal());
  ASSERT_TRUE(wait(DISPID_SaveEnd));
  EXPECT_EQ(ReadBytes(path), camera.camera->Recording());

  call("Disconnect");
  EXPECT_EQ(target->Holder(), 0u);  // released
  control = nullptr;
  TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
  camera.camera->Stop();
  ::unsetenv("TORMAVEX_SYSFS_ROOT");
}

}  // namespace
}  // namespace zeloax3
