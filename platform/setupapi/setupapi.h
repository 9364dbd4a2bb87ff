#pragma once
// Device and driver installation as the setup tools call it, acting on the suite's own records
// only: devices live as records in the registry store (under kDeviceRecordsKey), installed
// drivers as records (under kDriverRecordsKey) plus a copy of the INF in the driver store
// (<system folder>/inf/oem<N>.inf). Present devices come from a provider: the machine's PCI and
// SCSI devices read from sysfs, or one a test installs. No kernel driver is loaded and nothing
// reaches the system's device tree.
//
// Failures set the calling thread's last error code (GetLastError) as the system does, with the
// same numbers, so that callers can report them the usual way.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::setupapi {

// Error codes.
inline constexpr uint32_t kErrorSuccess = 0;
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorPathNotFound = 3;
inline constexpr uint32_t kErrorAccessDenied = 5;
inline constexpr uint32_t kErrorInvalidHandle = 6;
inline constexpr uint32_t kErrorInvalidData = 13;
inline constexpr uint32_t kErrorWriteFault = 29;
inline constexpr uint32_t kErrorInvalidParameter = 87;
inline constexpr uint32_t kErrorInsufficientBuffer = 122;
inline constexpr uint32_t kErrorNoMoreItems = 259;
inline constexpr uint32_t kErrorInvalidClass = 0xE0000209;
inline constexpr uint32_t kErrorNoSuchDevinst = 0xE000020B;
inline constexpr uint32_t kErrorInvalidClassInstaller = 0xE000020D;

// Flags.
inline constexpr uint32_t DIGCF_PRESENT = 0x2;
inline constexpr uint32_t DIGCF_ALLCLASSES = 0x4;
inline constexpr uint32_t DICD_GENERATE_ID = 0x1;
inline constexpr uint32_t DI_QUIETINSTALL = 0x00800000;
inline constexpr uint32_t DI_FORCECOPY = 0x02000000;
inline constexpr uint32_t INSTALLFLAG_FORCE = 0x1;

// Registry store keys (machine root) of the records.
inline constexpr char kDeviceRecordsKey[] = "SYSTEM\\CurrentControlSet\\Enum\\TormavexRecorded";
inline constexpr char kDriverRecordsKey[] = "SYSTEM\\CurrentControlSet\\Control\\TormavexDrivers";
inline constexpr char kClassRecordsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Class";

uint32_t GetLastError();
void SetLastError(uint32_t code);
// The text of an error code, none for a code without one.
std::optional<std::string> ErrorText(uint32_t code);
// "<step> FAILURE: <text>\n", or "<step> FAILURE: (0x%08x)\n" for a code without text, of the
// thread's last error code; the last error code is the same afterwards.
std::string FailureLine(const std::string& step);

// The stand-in's system folder (what the setup tools call the Windows folder):
// $TORMAVEX_SYSTEM_DIR, else $XDG_DATA_HOME/tormavex/system, else ~/.local/share/tormavex/system.
std::string SystemFolder();

// A class GUID, "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
struct Guid {
  std::array<uint8_t, 16> bytes{};
  static std::optional<Guid> Parse(std::string_view text);
  std::string Text() const;  // upper case, in braces
  bool operator==(const Guid&) const = default;
};

// A device the machine has, as a provider reports it.
struct PresentDevice {
  std::string instanceId;                // e.g. "PCI\\VEN_10EE&DEV_0004\\0000:03:00.0"
  std::vector<std::string> hardwareIds;  // most specific first; empty: no such property
  std::optional<Guid> classGuid;
  bool driverInUse = false;              // a driver serves it now: replacing needs a restart
  uint32_t propertyError = 0;            // a test's failure of the hardware-id read
};

class DeviceProvider {
 public:
  virtual ~DeviceProvider() = default;
  virtual std::vector<PresentDevice> PresentDevices() = 0;
};

// The machine's PCI and SCSI devices under `sysfsRoot` ("/sys").
std::shared_ptr<DeviceProvider> SysfsDeviceProvider(std::string sysfsRoot = "/sys");
// Replaces the provider (null: the sysfs one); returns the previous one.
std::shared_ptr<DeviceProvider> SetDeviceProvider(std::shared_ptr<DeviceProvider> provider);

// One device of a set.
struct DeviceInfo {
  std::string instanceId;
  Guid classGuid;
  std::string className;
  std::vector<std::string> hardwareIds;
  bool present = false;
  bool driverInUse = false;
  uint32_t propertyError = 0;
  bool hasHardwareIds = false;
  std::string recordKey;  // its record in the store, empty when it has none
};

struct DeviceInfoData {
  uint32_t index = 0;
  Guid classGuid;
};

class DeviceInfoSet {
 public:
  std::vector<DeviceInfo> devices;
  std::optional<Guid> classGuid;  // a set made for one class
};

// SetupDiGetClassDevs: devices of one class (classGuid) or all (DIGCF_ALLCLASSES); only present
// ones with DIGCF_PRESENT, else present and recorded ones. Null and the last error on failure.
std::unique_ptr<DeviceInfoSet> GetClassDevs(const Guid* classGuid, uint32_t flags);
// The index-th device; false and kErrorNoMoreItems past the end.
bool EnumDeviceInfo(const DeviceInfoSet* set, uint32_t index, DeviceInfoData& out);
// The hardware-id property as a list of zero-terminated texts ended by an empty one. With a
// buffer too small (or none): false, kErrorInsufficientBuffer and *required. A device without the
// property: false and kErrorInvalidData.
bool GetHardwareIdProperty(const DeviceInfoSet* set, const DeviceInfoData& device, uint8_t* buffer,
                           uint32_t size, uint32_t* required);
// Deletes the device's record (a present device stays present: it is hardware).
bool RemoveDevice(DeviceInfoSet* set, const DeviceInfoData& device);

// The INF's class: GUID and name (at most classNameSize - 1 bytes; *required is the needed size).
bool GetINFClass(const std::string& infPath, Guid& guid, char* className, uint32_t classNameSize,
                 uint32_t* required);
// Installs the INF's class: a record of its GUID and name under kClassRecordsKey.
bool InstallClass(const std::string& infPath, uint32_t flags);

// An empty set for a class.
std::unique_ptr<DeviceInfoSet> CreateDeviceInfoList(const Guid* classGuid);
// A new device of the class in the set, recorded in the store (not present) under a generated
// instance id "ROOT\<class>\<nnnn>".
bool CreateDeviceInfo(DeviceInfoSet* set, const std::string& className, const Guid& classGuid,
                      uint32_t flags, DeviceInfoData& out);
// Sets the hardware-id property from a list of zero-terminated texts ended by an empty one.
bool SetHardwareIdProperty(DeviceInfoSet* set, const DeviceInfoData& device, const uint8_t* data,
                           uint32_t size);
// DIF_REMOVE through the class installer: deletes the device's record.
bool CallClassInstallerRemove(DeviceInfoSet* set, const DeviceInfoData& device);

// Installs the INF's driver for every present device that carries `hardwareId` (compared without
// regard to case): copies the INF into the driver store and records the driver. False and
// kErrorNoSuchDevinst when no present device carries it; kErrorFileNotFound/kErrorInvalidData for
// an INF that cannot be read. *reboot is set when a device's driver is in use.
bool UpdateDriverForPlugAndPlayDevices(const std::string& hardwareId, const std::string& infPath,
                                       uint32_t flags, bool* reboot);

}  // namespace platform::setupapi
