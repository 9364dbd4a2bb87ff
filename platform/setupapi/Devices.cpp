// Device sets over the provider's present devices and the store's device records, and the driver
// and class records of an installation.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/registry/registry.h"
#include "platform/setupapi/InfFile.h"
#include "platform/setupapi/setupapi.h"

namespace platform::setupapi {
namespace reg = platform::registry;
namespace fs = std::filesystem;

namespace {

std::mutex gProviderMutex;
std::shared_ptr<DeviceProvider> gProvider;

std::shared_ptr<DeviceProvider> Provider() {
  std::lock_guard lock(gProviderMutex);
  if (!gProvider) gProvider = SysfsDeviceProvider();
  return gProvider;
}

bool Fail(uint32_t code) {
  SetLastError(code);
  return false;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::vector<uint8_t> MultiString(const std::vector<std::string>& list) {
  std::vector<uint8_t> out;
  for (const auto& s : list) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  }
  out.push_back(0);
  return out;
}

std::vector<std::string> SplitMultiString(const uint8_t* data, size_t size) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < size && data[i] != 0) {
    size_t end = i;
    while (end < size && data[end] != 0) ++end;
    out.emplace_back(reinterpret_cast<const char*>(data + i), end - i);
    i = end + 1;
  }
  return out;
}

struct Record {
  std::string key;  // full key path
  std::string instanceId;
  std::optional<Guid> classGuid;
  std::string className;
  std::vector<std::string> hardwareIds;
  bool hasHardwareIds = false;
};

std::vector<Record> ReadRecords() {
  std::vector<Record> out;
  reg::Key root;
  if (reg::openKey(reg::Root::LocalMachine, kDeviceRecordsKey, reg::Access::Read, root) != reg::kSuccess)
    return out;
  std::vector<std::string> names;
  root.subKeyNames(names);
  for (const auto& n : names) {
    reg::Key k;
    const std::string path = std::string(kDeviceRecordsKey) + "\\" + n;
    if (reg::openKey(reg::Root::LocalMachine, path, reg::Access::Read, k) != reg::kSuccess) continue;
    Record r;
    r.key = path;
    k.getString("InstanceId", r.instanceId);
    std::string guid;
    if (k.getString("ClassGUID", guid) == reg::kSuccess) r.classGuid = Guid::Parse(guid);
    k.getString("Class", r.className);
    reg::Value ids;
    if (k.getValue("HardwareID", ids) == reg::kSuccess && ids.type == reg::ValueType::MultiString) {
      r.hardwareIds = SplitMultiString(ids.data.data(), ids.data.size());
      r.hasHardwareIds = true;
    }
    out.push_back(std::move(r));
  }
  return out;
}

const DeviceInfo* Find(const DeviceInfoSet* set, const DeviceInfoData& d) {
  if (!set || d.index >= set->devices.size()) return nullptr;
  return &set->devices[d.index];
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Copies the INF into the driver store as oem<N>.inf (an identical earlier copy is reused), with
// its modification time, and its precompiled form beside it as oem<N>.pnf. The copy's path.
std::optional<std::string> StoreInf(const std::string& infPath, const std::string& content) {
  const fs::path folder = fs::path(SystemFolder()) / "inf";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return std::nullopt;
  int next = 0;
  for (int n = 0; n < 10000; ++n) {
    const fs::path candidate = folder / ("oem" + std::to_string(n) + ".inf");
    if (!fs::exists(candidate, ec)) {
      next = n;
      break;
    }
    std::ifstream in(candidate, std::ios::binary);
    const std::string existing((std::istreambuf_iterator<char>(in)), {});
    if (existing == content) return candidate.string();
    next = n + 1;
  }
  const fs::path target = folder / ("oem" + std::to_string(next) + ".inf");
  const fs::path pnf = folder / ("oem" + std::to_string(next) + ".pnf");
  for (const fs::path& p : {target, pnf}) {
    fs::copy_file(infPath, p, fs::copy_options::overwrite_existing, ec);
    if (ec) return std::nullopt;
  }
  fs::last_write_time(target, fs::last_write_time(infPath, ec), ec);
  return target.string();
}

}  // namespace

std::shared_ptr<DeviceProvider> SetDeviceProvider(std::shared_ptr<DeviceProvider> provider) {
  std::lock_guard lock(gProviderMutex);
  std::swap(gProvider, provider);
  return provider;
}

std::unique_ptr<DeviceInfoSet> GetClassDevs(const Guid* classGuid, uint32_t flags) {
  if (!classGuid && !(flags & DIGCF_ALLCLASSES)) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  auto set = std::make_unique<DeviceInfoSet>();
  std::vector<Record> records = ReadRecords();
  for (const PresentDevice& p : Provider()->PresentDevices()) {
    DeviceInfo d;
    d.instanceId = p.instanceId;
    d.hardwareIds = p.hardwareIds;
    d.hasHardwareIds = !p.hardwareIds.empty();
    d.present = true;
    d.driverInUse = p.driverInUse;
    d.propertyError = p.propertyError;
    if (p.classGuid) d.classGuid = *p.classGuid;
    for (auto it = records.begin(); it != records.end(); ++it) {
      if (!SameText(it->instanceId, p.instanceId)) continue;
      if (it->classGuid) d.classGuid = *it->classGuid;
      d.className = it->className;
      d.recordKey = it->key;
      records.erase(it);
      break;
    }
    set->devices.push_back(std::move(d));
  }
  if (!(flags & DIGCF_PRESENT)) {
    for (const Record& r : records) {
      DeviceInfo d;
      d.instanceId = r.instanceId;
      d.classGuid = r.classGuid.value_or(Guid{});
      d.className = r.className;
      d.hardwareIds = r.hardwareIds;
      d.hasHardwareIds = r.hasHardwareIds && !r.hardwareIds.empty();
      d.recordKey = r.key;
      set->devices.push_back(std::move(d));
    }
  }
  if (classGuid) {
    std::erase_if(set->devices, [&](const DeviceInfo& d) { return !(d.classGuid == *classGuid); });
    set->classGuid = *classGuid;
  }
  SetLastError(kErrorSuccess);
  return set;
}

bool EnumDeviceInfo(const DeviceInfoSet* set, uint32_t index, DeviceInfoData& out) {
  if (!set) return Fail(kErrorInvalidHandle);
  if (index >= set->devices.size()) return Fail(kErrorNoMoreItems);
  out.index = index;
  out.classGuid = set->devices[index].classGuid;
  return true;
}

bool GetHardwareIdProperty(const DeviceInfoSet* set, const DeviceInfoData& device, uint8_t* buffer,
                           uint32_t size, uint32_t* required) {
  const DeviceInfo* d = Find(set, device);
  if (!d) return Fail(kErrorInvalidParameter);
  if (d->propertyError != 0) return Fail(d->propertyError);
  if (!d->hasHardwareIds) return Fail(kErrorInvalidData);
  const std::vector<uint8_t> data = MultiString(d->hardwareIds);
  if (required) *required = static_cast<uint32_t>(data.size());
  if (!buffer || size < data.size()) return Fail(kErrorInsufficientBuffer);
  std::memcpy(buffer, data.data(), data.size());
  return true;
}

bool RemoveDevice(DeviceInfoSet* set, const DeviceInfoData& device) {
  const DeviceInfo* d = Find(set, device);
  if (!d) return Fail(kErrorInvalidParameter);
  if (d->recordKey.empty()) return true;
  if (reg::deleteKeyTree(reg::Root::LocalMachine, d->recordKey) != reg::kSuccess)
    return Fail(kErrorAccessDenied);
  set->devices[device.index].recordKey.clear();
  return true;
}

bool GetINFClass(const std::string& infPath, Guid& guid, char* className, uint32_t classNameSize,
                 uint32_t* required) {
  InfFile inf;
  uint32_t error = 0;
  if (!inf.Load(infPath, &error)) return Fail(error);
  const std::string name = inf.ClassName();
  const auto parsed = Guid::Parse(inf.ClassGuid());
  if (name.empty() || !parsed) return Fail(kErrorInvalidClass);
  if (required) *required = static_cast<uint32_t>(name.size() + 1);
  if (!className || classNameSize < name.size() + 1) return Fail(kErrorInsufficientBuffer);
  std::memcpy(className, name.c_str(), name.size() + 1);
  guid = *parsed;
  return true;
}

bool InstallClass(const std::string& infPath, uint32_t /*flags*/) {
  InfFile inf;
  uint32_t error = 0;
  if (!inf.Load(infPath, &error)) return Fail(error);
  const auto guid = Guid::Parse(inf.ClassGuid());
  if (!guid || inf.ClassName().empty()) return Fail(kErrorInvalidClass);
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, std::string(kClassRecordsKey) + "\\" + guid->Text(), k) !=
          reg::kSuccess ||
      k.setString("Class", inf.ClassName()) != reg::kSuccess ||
      k.setString("InfPath", infPath) != reg::kSuccess)
    return Fail(kErrorWriteFault);
  return true;
}

std::unique_ptr<DeviceInfoSet> CreateDeviceInfoList(const Guid* classGuid) {
  auto set = std::make_unique<DeviceInfoSet>();
  if (classGuid) set->classGuid = *classGuid;
  return set;
}

bool CreateDeviceInfo(DeviceInfoSet* set, const std::string& className, const Guid& classGuid,
                      uint32_t flags, DeviceInfoData& out) {
  if (!set || className.empty() || !(flags & DICD_GENERATE_ID)) return Fail(kErrorInvalidParameter);
  if (set->classGuid && !(*set->classGuid == classGuid)) return Fail(kErrorInvalidClass);
  reg::Key root;
  if (reg::createKey(reg::Root::LocalMachine, kDeviceRecordsKey, root) != reg::kSuccess)
    return Fail(kErrorWriteFault);
  std::vector<std::string> names;
  root.subKeyNames(names);
  int n = 0;
  char number[16];
  for (;; ++n) {
    std::snprintf(number, sizeof number, "%04d", n);
    if (std::find_if(names.begin(), names.end(), [&](const std::string& s) { return SameText(s, number); }) ==
        names.end())
      break;
  }
  const std::string key = std::string(kDeviceRecordsKey) + "\\" + number;
  DeviceInfo d;
  d.instanceId = "ROOT\\" + Upper(className) + "\\" + number;
  d.classGuid = classGuid;
  d.className = className;
  d.recordKey = key;
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) != reg::kSuccess ||
      k.setString("InstanceId", d.instanceId) != reg::kSuccess ||
      k.setString("ClassGUID", classGuid.Text()) != reg::kSuccess ||
      k.setString("Class", className) != reg::kSuccess)
    return Fail(kErrorWriteFault);
  set->devices.push_back(std::move(d));
  out.index = static_cast<uint32_t>(set->devices.size() - 1);
  out.classGuid = classGuid;
  return true;
}

bool SetHardwareIdProperty(DeviceInfoSet* set, const DeviceInfoData& device, const uint8_t* data,
                           uint32_t size) {
  if (!set || device.index >= set->devices.size() || !data || size == 0)
    return Fail(kErrorInvalidParameter);
  DeviceInfo& d = set->devices[device.index];
  d.hardwareIds = SplitMultiString(data, size);
  d.hasHardwareIds = !d.hardwareIds.empty();
  if (!d.recordKey.empty()) {
    reg::Key k;
    const std::vector<uint8_t> stored = MultiString(d.hardwareIds);
    if (reg::openKey(reg::Root::LocalMachine, d.recordKey, reg::Access::ReadWrite, k) != reg::kSuccess ||
        k.setValue("HardwareID", reg::ValueType::MultiString, stored.data(),
                   static_cast<uint32_t>(stored.size())) != reg::kSuccess)
      return Fail(kErrorWriteFault);
  }
  return true;
}

bool CallClassInstallerRemove(DeviceInfoSet* set, const DeviceInfoData& device) {
  return RemoveDevice(set, device);
}

bool UpdateDriverForPlugAndPlayDevices(const std::string& hardwareId, const std::string& infPath,
                                       uint32_t /*flags*/, bool* reboot) {
  if (reboot) *reboot = false;
  if (hardwareId.empty()) return Fail(kErrorInvalidParameter);
  std::ifstream in(infPath, std::ios::binary);
  if (!in) return Fail(kErrorFileNotFound);
  std::string content;
  char buffer[8192];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    content.append(buffer, static_cast<size_t>(in.gcount()));
    if (content.size() > InfFile::kMaxFileSize) return Fail(kErrorInvalidData);
  }
  InfFile inf;
  if (!inf.Parse(content)) return Fail(kErrorInvalidData);

  auto set = GetClassDevs(nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
  if (!set) return false;
  std::vector<std::string> matched;
  bool inUse = false;
  for (const DeviceInfo& d : set->devices) {
    if (std::any_of(d.hardwareIds.begin(), d.hardwareIds.end(),
                    [&](const std::string& id) { return SameText(id, hardwareId); })) {
      matched.push_back(d.instanceId);
      inUse = inUse || d.driverInUse;
    }
  }
  if (matched.empty()) return Fail(kErrorNoSuchDevinst);
  const auto copy = StoreInf(infPath, content);
  if (!copy) return Fail(kErrorWriteFault);
  std::string keyName = hardwareId;
  std::replace(keyName.begin(), keyName.end(), '\\', '#');
  reg::Key k;
  const std::vector<uint8_t> devices = MultiString(matched);
  if (reg::createKey(reg::Root::LocalMachine, std::string(kDriverRecordsKey) + "\\" + keyName, k) !=
          reg::kSuccess ||
      k.setString("HardwareId", hardwareId) != reg::kSuccess ||
      k.setString("InfPath", infPath) != reg::kSuccess ||
      k.setString("StoreCopy", *copy) != reg::kSuccess ||
      k.setValue("Devices", reg::ValueType::MultiString, devices.data(),
                 static_cast<uint32_t>(devices.size())) != reg::kSuccess)
    return Fail(kErrorWriteFault);
  if (reboot) *reboot = inUse;
  SetLastError(kErrorSuccess);
  return true;
}

}  // namespace platform::setupapi
