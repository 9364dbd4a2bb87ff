#include "platform/setupapi/setupapi.h"

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/setupapi/InfFile.h"
#include "platform/setupapi/tests/SetupTestSupport.h"

namespace platform::setupapi {
namespace {

using setup_test::SetupEnvironment;
using setup_test::WriteFile;

TEST(SetupInfFile, ReadsVersionEntriesAndSections) {
  InfFile inf;
  ASSERT_TRUE(inf.Parse(setup_test::CameraInf()));
  EXPECT_TRUE(inf.IsVersion4());
  EXPECT_EQ(inf.ClassName(), "TORMAVEX");  // through [Strings]
  EXPECT_EQ(inf.ClassGuid(), setup_test::kCameraClassGuid);
  EXPECT_TRUE(inf.HasLines("classinstall32"));
  EXPECT_FALSE(inf.HasLines("Manufacturer"));

  ASSERT_TRUE(inf.Parse("[version]\nCLASS = Net ; comment\n[Empty]\n; only a comment\n"));
  EXPECT_EQ(inf.ClassName(), "Net");
  EXPECT_FALSE(inf.IsVersion4());
  EXPECT_FALSE(inf.HasLines("Empty"));

  // Bounds: an over-long line, a zero byte, an unclosed section header.
  EXPECT_FALSE(inf.Parse("[Version]\nClass=" + std::string(InfFile::kMaxLineLength, 'x') + "\n"));
  EXPECT_FALSE(inf.Parse(std::string("[Version]\nClass=A\0B\n", 19)));
  EXPECT_FALSE(inf.Parse("[Version\nClass=A\n"));
  EXPECT_EQ(inf.ClassName(), "");
}

TEST(SetupGuid, ParsesAndPrints) {
  const auto g = Guid::Parse("{fdde2327-11d5-49d1-8056-43179df861b7}");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Text(), setup_test::kCameraClassGuid);
  EXPECT_FALSE(Guid::Parse("FDDE2327-11D5-49D1-8056-43179DF861B7"));
  EXPECT_FALSE(Guid::Parse("{FDDE2327+11D5-49D1-8056-43179DF861B7}"));
  EXPECT_FALSE(Guid::Parse("{GDDE2327-11D5-49D1-8056-43179DF861B7}"));
}

TEST(SetupFailureLine, TextOrCodeAndTheLastErrorKept) {
  SetLastError(kErrorNoMoreItems);
  EXPECT_EQ(FailureLine("EnumDeviceInfo"), "EnumDeviceInfo FAILURE: No more data is available.\n");
  EXPECT_EQ(GetLastError(), kErrorNoMoreItems);
  SetLastError(0x1234abcd);
  EXPECT_EQ(FailureLine("Step"), "Step FAILURE: (0x1234abcd)\n");
  EXPECT_EQ(GetLastError(), 0x1234abcdu);
}

TEST(SysfsDevices, PciAndScsiHardwareIds) {
  setup_test::TempFolder sys;
  const auto pci = sys.path() / "bus/pci/devices/0000:03:00.0";
  WriteFile(pci / "vendor", "0x10ee\n");
  WriteFile(pci / "device", "0x0004\n");
  WriteFile(pci / "subsystem_vendor", "0x1234\n");
  WriteFile(pci / "subsystem_device", "0x5678\n");
  WriteFile(pci / "revision", "0x02\n");
  const auto scsi = sys.path() / "bus/scsi/devices/2:0:0:0";
  WriteFile(scsi / "type", "31\n");
  WriteFile(scsi / "vendor", "vey     \n");
  WriteFile(scsi / "model", "CAM\n");
  WriteFile(sys.path() / "bus/scsi/devices/host2/uevent", "");
  const auto devices = SysfsDeviceProvider(sys.path().string())->PresentDevices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].hardwareIds.front(), "PCI\\VEN_10EE&DEV_0004&SUBSYS_56781234&REV_02");
  EXPECT_EQ(devices[0].hardwareIds.back(), "PCI\\VEN_10EE&DEV_0004");
  EXPECT_FALSE(devices[0].driverInUse);
  EXPECT_EQ(devices[1].hardwareIds.back(), "SCSI\\Othervey_____");
  EXPECT_EQ(devices[1].hardwareIds.front(), "SCSI\\Othervey_____CAM_____________");
}

TEST(SetupDevices, RecordsPresentDevicesAndDriverInstallation) {
  SetupEnvironment env;
  const auto cameraClass = *Guid::Parse(setup_test::kCameraClassGuid);
  env.devices->devices = {{"PCI\\VEN_1000\\1", {"PCI\\VEN_1000&DEV_0001"}, std::nullopt, false, 0},
                          {"SCSI\\X\\2", {}, std::nullopt, false, 0},
                          {"SCSI\\OTHERVEY\\3", {"SCSI\\OTHERVEY_____"}, std::nullopt, true, 0}};
  const std::string inf = env.folder / "KelvCo.inf";
  WriteFile(inf, setup_test::CameraInf());

  // A created device of the camera class is recorded but not present.
  auto created = CreateDeviceInfoList(&cameraClass);
  DeviceInfoData element;
  ASSERT_TRUE(CreateDeviceInfo(created.get(), "TORMAVEX", cameraClass, DICD_GENERATE_ID, element));
  const std::string id = std::string("SCSI\\Othervey_____") + '\0' + '\0';
  ASSERT_TRUE(SetHardwareIdProperty(created.get(), element, reinterpret_cast<const uint8_t*>(id.data()),
                                    static_cast<uint32_t>(id.size())));
  EXPECT_EQ(created->devices[0].instanceId, "ROOT\\TORMAVEX\\0000");

  auto all = GetClassDevs(nullptr, DIGCF_ALLCLASSES);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->devices.size(), 4u);
  auto present = GetClassDevs(nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
  EXPECT_EQ(present->devices.size(), 3u);
  auto cameras = GetClassDevs(&cameraClass, 0);
  ASSERT_EQ(cameras->devices.size(), 1u);

  // The property read: size query, a device without the property, the end of the list.
  DeviceInfoData d;
  uint32_t required = 0;
  ASSERT_TRUE(EnumDeviceInfo(cameras.get(), 0, d));
  EXPECT_FALSE(GetHardwareIdProperty(cameras.get(), d, nullptr, 0, &required));
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(required, id.size());
  std::vector<uint8_t> buffer(required);
  EXPECT_TRUE(GetHardwareIdProperty(cameras.get(), d, buffer.data(), required, &required));
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), id);
  ASSERT_TRUE(EnumDeviceInfo(present.get(), 1, d));
  EXPECT_FALSE(GetHardwareIdProperty(present.get(), d, nullptr, 0, &required));
  EXPECT_EQ(GetLastError(), kErrorInvalidData);
  EXPECT_FALSE(EnumDeviceInfo(cameras.get(), 1, d));
  EXPECT_EQ(GetLastError(), kErrorNoMoreItems);

  // Removing deletes the record.
  ASSERT_TRUE(EnumDeviceInfo(cameras.get(), 0, d));
  EXPECT_TRUE(RemoveDevice(cameras.get(), d));
  EXPECT_EQ(GetClassDevs(&cameraClass, 0)->devices.size(), 0u);

  // The driver update matches present devices without regard to case, records the driver and
  // keeps a copy of the INF; a device whose driver is in use asks for a restart.
  bool reboot = false;
  ASSERT_TRUE(UpdateDriverForPlugAndPlayDevices("SCSI\\Othervey_____", inf, INSTALLFLAG_FORCE, &reboot));
  EXPECT_TRUE(reboot);
  EXPECT_EQ(setup_test::ReadFile(env.System("inf/oem0.inf")), setup_test::CameraInf());
  registry::Key k;
  ASSERT_EQ(registry::openKey(registry::Root::LocalMachine,
                              std::string(kDriverRecordsKey) + "\\SCSI#Othervey_____",
                              registry::Access::Read, k),
            registry::kSuccess);
  std::string stored;
  k.getString("StoreCopy", stored);
  EXPECT_EQ(stored, env.System("inf/oem0.inf"));
  // The same INF again reuses its copy.
  ASSERT_TRUE(UpdateDriverForPlugAndPlayDevices("pci\\ven_1000&dev_0001", inf, INSTALLFLAG_FORCE, &reboot));
  EXPECT_FALSE(reboot);
  EXPECT_FALSE(std::filesystem::exists(env.System("inf/oem1.inf")));

  EXPECT_FALSE(UpdateDriverForPlugAndPlayDevices("PCI\\VEN_9999", inf, INSTALLFLAG_FORCE, &reboot));
  EXPECT_EQ(GetLastError(), kErrorNoSuchDevinst);
  EXPECT_FALSE(UpdateDriverForPlugAndPlayDevices("PCI\\VEN_1000&DEV_0001", inf + ".missing", 1, &reboot));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);

  // The class of an INF, and its installation.
  Guid g;
  char name[32];
  ASSERT_TRUE(GetINFClass(inf, g, name, sizeof name, &required));
  EXPECT_EQ(std::string(name), "TORMAVEX");
  EXPECT_EQ(g, cameraClass);
  EXPECT_TRUE(InstallClass(inf, DI_FORCECOPY | DI_QUIETINSTALL));
  WriteFile(env.folder / "plain.inf", "[Version]\nSignature=$Windows NT$\n");
  EXPECT_FALSE(GetINFClass(env.folder / "plain.inf", g, name, sizeof name, &required));
  EXPECT_EQ(GetLastError(), kErrorInvalidClass);
}

}  // namespace
}  // namespace platform::setupapi
