// A JD camera reached over SCSI, driven as a user drives the program: the JD-compatible menus
// (the options file asks for them), FC-AL chosen as the connection, the camera registered and
// opened with File > Open Camera, watched live, armed and triggered, and its recording
// downloaded with Camera > Download..., opened and converted. The camera is the V3 stand-in
// seen as a SCSI target behind an adapter of this process, which refuses transfers above the
// adapter's scatter-gather limit as a device does.
#include <algorithm>
#include <map>

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/scsi/ScsiTargetRegistry.h"
#include "testpeers/v3cam/scsi/ScsiCamera.h"

namespace pelmora::road {
namespace {

constexpr int kFcAlCommand = CApplicationCommands::kConnectFcAl;
constexpr std::uint8_t kBulkRead = 0xE8, kBulkReadLong = 0xE9;

class JdScsiCameraRoad : public JdCameraRoad {
 protected:
  void SetUp() override {
    JdCameraRoad::SetUp();
    if (HasFatalFailure()) return;
    // The camera alone on its adapter, on the first target id.
    target = std::make_shared<v3cam::ScsiCamera>(*camera);
    port = std::make_unique<platform::scsi::ScsiPortAttachment>(
        std::map<std::uint8_t, std::shared_ptr<platform::scsi::ScsiTarget>>{{0, target}});
  }
  void TearDown() override {
    JdCameraRoad::TearDown();
    port.reset();
    target.reset();
  }

  std::shared_ptr<v3cam::ScsiCamera> target;
  std::unique_ptr<platform::scsi::ScsiPortAttachment> port;
};

TEST_F(JdScsiCameraRoad, CameraOverFcAlShowsLiveRecordsAndDownloads) {
  ASSERT_TRUE(App().options.jdGuiCompat) << "the options file asks for the JD-compatible menus";
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kFcAlCommand)) << "no FC-AL item in the JD-compatible menus";
  ASSERT_TRUE(WaitFor([] { return App().options.option.connectJdType == 1; }, std::chrono::seconds(5)));
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  // The camera is held over the adapter, not over its network connection.
  EXPECT_NE(target->Holder(), 0u);
  View(*doc);
  ArmAndTrigger(*doc);
  CPkvdDoc* recording = Download(*doc, "jd1");
  ASSERT_NE(recording, nullptr);
  const std::vector<std::uint8_t> ops = target->Operations();
  EXPECT_TRUE(std::find(ops.begin(), ops.end(), kBulkRead) != ops.end() ||
              std::find(ops.begin(), ops.end(), kBulkReadLong) != ops.end())
      << "the recording did not come over the adapter";
  ConvertAndCheck(*recording);
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road
