// SCSI pass-through: the SG_IO packing of requests and the reading of its results (no device
// needed), the port and target enumeration on a fake sysfs tree, and ports attached in process.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/scsi/ScsiPort.h"
#include "platform/scsi/ScsiTargetRegistry.h"
#include "platform/scsi/SgIo.h"

namespace platform::scsi {
namespace {

namespace fs = std::filesystem;

TEST(SgIoPacking, DirectionLengthsTimeOutAndSense) {
  std::uint8_t buffer[96];
  struct Case {
    DataDirection direction;
    void* data;
    std::uint32_t length;
    int expectDirection;
    unsigned expectLength;
  } cases[] = {
      {DataDirection::kFromDevice, buffer, 96, SG_DXFER_FROM_DEV, 96},
      {DataDirection::kToDevice, buffer, 40, SG_DXFER_TO_DEV, 40},
      {DataDirection::kNone, buffer, 96, SG_DXFER_NONE, 0},   // no data: nothing moves
      {DataDirection::kFromDevice, nullptr, 96, SG_DXFER_FROM_DEV, 0},
  };
  for (const Case& c : cases) {
    ScsiRequest request;
    request.cdb = {0x12, 0, 0, 0, 0x60, 0};
    request.cdbLength = 6;
    request.direction = c.direction;
    request.data = c.data;
    request.transferLength = c.length;
    request.timeoutSeconds = 30;
    sg_io_hdr_t header;
    PackSgIo(request, header);
    EXPECT_EQ(header.interface_id, 'S');
    EXPECT_EQ(header.dxfer_direction, c.expectDirection);
    EXPECT_EQ(header.dxfer_len, c.expectLength);
    EXPECT_EQ(header.cmd_len, 6);
    EXPECT_EQ(header.cmdp, request.cdb.data());
    EXPECT_EQ(header.cmdp[4], 0x60);
    EXPECT_EQ(header.mx_sb_len, 32);
    EXPECT_EQ(header.sbp, request.sense.data());
    EXPECT_EQ(header.timeout, 30000u);
  }
  ScsiRequest longWait;
  longWait.timeoutSeconds = 0xFFFFFFFFu;
  sg_io_hdr_t header;
  PackSgIo(longWait, header);
  EXPECT_EQ(header.timeout, 0xFFFFFFFFu);  // held at the field's largest value, not wrapped
}

TEST(SgIoPacking, ResultsAreBounded) {
  struct Case {
    unsigned dxferLen;
    int resid;
    unsigned char senseWritten;
    unsigned short host, driver;
    std::uint32_t expectMoved;
    std::uint8_t expectSense;
    int expectError;
  } cases[] = {
      {4096, 96, 0, 0, 0, 4000, 0, 0},
      {4096, -5, 18, 0, 0x08, 4096, 18, 0},   // sense came: not a transport failure
      {4096, 5000, 0, 0, 0, 0, 0, 0},         // a residue beyond the length moves nothing
      {512, 0, 200, 0, 0, 512, 32, 0},        // sense count held to the buffer
      {512, 0, 0, 7, 0, 512, 0, EIO},         // host adapter failure
      {512, 0, 0, 0, 0x06, 512, 0, EIO},      // driver failure
  };
  for (const Case& c : cases) {
    sg_io_hdr_t header;
    std::memset(&header, 0, sizeof header);
    header.status = kStatusCheckCondition;
    header.dxfer_len = c.dxferLen;
    header.resid = c.resid;
    header.sb_len_wr = c.senseWritten;
    header.host_status = c.host;
    header.driver_status = c.driver;
    ScsiRequest request;
    EXPECT_EQ(UnpackSgIo(header, request), c.expectError);
    EXPECT_EQ(request.status, kStatusCheckCondition);
    EXPECT_EQ(request.transferred, c.expectMoved);
    EXPECT_EQ(request.senseLength, c.expectSense);
    EXPECT_EQ(request.systemError, c.expectError);
  }
}

class FakeSysfs : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tvx-sysfs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "class" / "scsi_host");
    fs::create_directories(root / "class" / "scsi_generic");
    fs::create_directories(root / "devices");
  }
  void TearDown() override {
    ::unsetenv("TORMAVEX_SYSFS_ROOT");
    fs::remove_all(root);
  }
  void Host(const std::string& name) { fs::create_directories(root / "class" / "scsi_host" / name); }
  void Generic(const std::string& name, const std::string& address) {
    const fs::path device = root / "devices" / address;
    fs::create_directories(device);
    fs::create_directories(root / "class" / "scsi_generic" / name);
    fs::create_directory_symlink(device, root / "class" / "scsi_generic" / name / "device");
  }
  fs::path root;
};

TEST_F(FakeSysfs, PortsAndTargetsFromTheTree) {
  Host("host3");
  Host("host0");
  Host("host12");
  Host("hostX");    // not a host number
  Host("other1");
  Generic("sg2", "3:0:5:0");
  Generic("sg0", "0:0:0:0");
  Generic("sg1", "3:0:1:0");
  Generic("sg7", "3:0:1:2");
  Generic("sg9", "3:0:1");       // not an address
  Generic("sg8", "a:0:1:0");
  fs::create_directories(root / "class" / "scsi_generic" / "sg5");  // no device link
  EXPECT_EQ(ListSystemPorts(root.string()), (std::vector<int>{0, 3, 12}));
  const auto targets = ListSystemTargets(root.string());
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[0].device, "sg0");
  EXPECT_EQ(targets[1].device, "sg1");
  EXPECT_EQ(targets[1].targetId, 1);
  EXPECT_EQ(targets[2].device, "sg7");
  EXPECT_EQ(targets[2].lun, 2);
  EXPECT_EQ(targets[3].device, "sg2");
  EXPECT_EQ(targets[3].host, 3);
  EXPECT_EQ(targets[3].targetId, 5);
  EXPECT_TRUE(ListSystemPorts((root / "absent").string()).empty());
  EXPECT_TRUE(ListSystemTargets((root / "absent").string()).empty());
}

// A target that answers every request with one status and moves a fixed count.
class Echo : public ScsiTarget {
 public:
  int Execute(ScsiRequest& request) override {
    ++calls;
    request.status = status;
    if (request.direction == DataDirection::kFromDevice && request.data)
      std::memset(request.data, 0xAB, std::min<std::uint32_t>(request.transferLength, 8));
    request.transferred = moves;
    request.senseLength = 40;  // more than the buffer holds
    return error;
  }
  int calls = 0;
  std::uint8_t status = 0;
  std::uint32_t moves = 8;
  int error = 0;
};

TEST_F(FakeSysfs, AttachedPortsFollowTheSystemPorts) {
  Host("host0");
  Host("host1");
  ::setenv("TORMAVEX_SYSFS_ROOT", root.c_str(), 1);
  auto echo = std::make_shared<Echo>();
  ScsiPortAttachment refused({{0, echo}}, EACCES);
  ScsiPortAttachment camera({{4, echo}});
  EXPECT_EQ(refused.Port(), 2);
  EXPECT_EQ(camera.Port(), 3);
  EXPECT_TRUE(ScsiPortExists(0));
  EXPECT_TRUE(ScsiPortExists(3));
  EXPECT_FALSE(ScsiPortExists(4));

  std::unique_ptr<ScsiPort> port;
  EXPECT_EQ(OpenScsiPort(2, port), EACCES);
  EXPECT_FALSE(port);
  EXPECT_EQ(OpenScsiPort(9, port), ENOENT);
  ASSERT_EQ(OpenScsiPort(3, port), 0);

  std::uint8_t data[16] = {};
  ScsiRequest request;
  request.direction = DataDirection::kFromDevice;
  request.data = data;
  request.transferLength = 4;
  EXPECT_EQ(port->Execute(0, request), ENODEV);  // nothing on target id 0
  EXPECT_EQ(request.systemError, ENODEV);
  echo->moves = 100;  // more than was asked for
  ASSERT_EQ(port->Execute(4, request), 0);
  EXPECT_EQ(request.transferred, 4u);
  EXPECT_EQ(request.senseLength, 32);
  EXPECT_EQ(data[3], 0xAB);
  echo->error = EIO;
  EXPECT_EQ(port->Execute(4, request), EIO);
  EXPECT_EQ(request.transferred, 0u);
}

TEST(AttachedPorts, DetachedPortGoesAwayAndOpenOnesFail) {
  ::setenv("TORMAVEX_SYSFS_ROOT", "/nonexistent-sysfs", 1);
  auto echo = std::make_shared<Echo>();
  std::unique_ptr<ScsiPort> port;
  int number = -1;
  {
    ScsiPortAttachment camera({{0, echo}});
    number = camera.Port();
    ASSERT_EQ(OpenScsiPort(number, port), 0);
    ScsiRequest request;
    EXPECT_EQ(port->Execute(0, request), 0);
    EXPECT_EQ(echo->calls, 1);
  }
  EXPECT_FALSE(ScsiPortExists(number));
  ScsiRequest request;
  EXPECT_EQ(port->Execute(0, request), ENODEV);
  EXPECT_EQ(echo->calls, 1);
  std::unique_ptr<ScsiPort> again;
  EXPECT_EQ(OpenScsiPort(number, again), ENOENT);
  ::unsetenv("TORMAVEX_SYSFS_ROOT");
}

}  // namespace
}  // namespace platform::scsi
