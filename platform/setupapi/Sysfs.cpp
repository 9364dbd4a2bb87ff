// Present devices from sysfs: PCI devices with hardware ids of the form
// "PCI\VEN_xxxx&DEV_xxxx&SUBSYS_xxxxxxxx&REV_xx" (and the shorter forms after it), SCSI devices as
// their type name and 8-character vendor field ("SCSI\Othervey_____").
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/setupapi/setupapi.h"

namespace platform::setupapi {
namespace {

constexpr size_t kMaxAttribute = 256;  // bytes read of one sysfs attribute

std::string Attribute(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!in) return {};
  char buffer[kMaxAttribute];
  in.getline(buffer, sizeof buffer);
  line = buffer;
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r'))
    line.pop_back();
  return line;
}

// "0x10ee" -> value; -1 when not a number.
long Hex(const std::string& text) {
  if (text.empty()) return -1;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 16);
  return end && *end == 0 && v >= 0 ? v : -1;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') out.emplace_back(e->d_name);
    ::closedir(d);
  }
  return out;
}

const char* ScsiTypeName(long type) {
  static const char* const names[] = {"Disk",  "Sequential", "Printer", "Processor", "Worm",
                                      "CdRom", "Scanner",    "Optical", "Changer",   "Net"};
  return type >= 0 && type < 10 ? names[type] : "Other";
}

// A SCSI inquiry text field padded or cut to `width`, blanks and unprintable bytes as '_'.
std::string Field(std::string text, size_t width) {
  text.resize(width, ' ');
  for (char& c : text)
    if (c <= ' ' || c > '~') c = '_';
  return text;
}

class SysfsProvider : public DeviceProvider {
 public:
  explicit SysfsProvider(std::string root) : root_(std::move(root)) {}

  std::vector<PresentDevice> PresentDevices() override {
    std::vector<PresentDevice> out;
    const std::string pci = root_ + "/bus/pci/devices";
    for (const auto& name : Entries(pci)) {
      const std::string dir = pci + "/" + name;
      const long ven = Hex(Attribute(dir + "/vendor")), dev = Hex(Attribute(dir + "/device"));
      if (ven < 0 || dev < 0) continue;
      const long sven = Hex(Attribute(dir + "/subsystem_vendor"));
      const long sdev = Hex(Attribute(dir + "/subsystem_device"));
      const long rev = Hex(Attribute(dir + "/revision"));
      char base[40], subsys[24], revision[12];
      std::snprintf(base, sizeof base, "PCI\\VEN_%04lX&DEV_%04lX", ven & 0xffff, dev & 0xffff);
      std::snprintf(subsys, sizeof subsys, "&SUBSYS_%04lX%04lX", sdev < 0 ? 0 : sdev & 0xffff,
                    sven < 0 ? 0 : sven & 0xffff);
      std::snprintf(revision, sizeof revision, "&REV_%02lX", rev < 0 ? 0 : rev & 0xff);
      PresentDevice d;
      d.instanceId = std::string(base) + subsys + "\\" + name;
      d.hardwareIds = {std::string(base) + subsys + revision, std::string(base) + subsys,
                       std::string(base) + revision, base};
      d.driverInUse = ::access((dir + "/driver").c_str(), F_OK) == 0;
      out.push_back(std::move(d));
    }
    const std::string scsi = root_ + "/bus/scsi/devices";
    for (const auto& name : Entries(scsi)) {
      const std::string dir = scsi + "/" + name;
      const std::string typeText = Attribute(dir + "/type");
      if (typeText.empty()) continue;  // hosts and targets have no type
      const std::string prefix = std::string("SCSI\\") + ScsiTypeName(std::atol(typeText.c_str())) +
                                 Field(Attribute(dir + "/vendor"), 8);
      PresentDevice d;
      d.instanceId = prefix + "\\" + name;
      d.hardwareIds = {prefix + Field(Attribute(dir + "/model"), 16), prefix};
      d.driverInUse = ::access((dir + "/driver").c_str(), F_OK) == 0;
      out.push_back(std::move(d));
    }
    return out;
  }

 private:
  std::string root_;
};

}  // namespace

std::shared_ptr<DeviceProvider> SysfsDeviceProvider(std::string sysfsRoot) {
  return std::make_shared<SysfsProvider>(std::move(sysfsRoot));
}

}  // namespace platform::setupapi
