#include "platform/scsi/ScsiPort.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>

#include "platform/scsi/SgIo.h"
#include "platform/scsi/src/Registry.h"

namespace platform::scsi {

namespace fs = std::filesystem;

namespace {

// "host12" -> 12; -1 when the name is not of that form.
int NumberAfter(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  int value = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || value > 1000000) return -1;
    value = value * 10 + (name[i] - '0');
  }
  return value;
}

// "2:0:5:0" -> the four numbers; false when the text is not of that form.
bool ParseAddress(const std::string& text, int (&parts)[4]) {
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      value = value * 10 + (text[at] - '0');
      if (value > 1000000) return false;
      ++at;
    }
    parts[i] = static_cast<int>(value);
    if (i < 3) {
      if (at >= text.size() || text[at] != ':') return false;
      ++at;
    }
  }
  return at == text.size();
}

// A system port: the scsi_generic devices of one host, opened at the port's open.
class SgPort : public ScsiPort {
 public:
  ~SgPort() override {
    for (auto& [id, fd] : devices) ::close(fd);
  }
  int Open(int host) {
    for (const SystemTarget& target : ListSystemTargets(SysfsRoot())) {
      if (target.host != host || target.lun != 0 || target.channel != 0) continue;
      if (target.targetId < 0 || target.targetId > 255 || devices.count(target.targetId)) continue;
      const std::string path = "/dev/" + target.device;
      const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return errno;
      devices[target.targetId] = fd;
    }
    return 0;
  }
  int Execute(std::uint8_t targetId, ScsiRequest& request) override {
    request.ClearResults();
    const auto found = devices.find(targetId);
    if (found == devices.end()) return request.systemError = ENODEV;
    sg_io_hdr_t header;
    PackSgIo(request, header);
    if (::ioctl(found->second, SG_IO, &header) < 0) return request.systemError = errno;
    return UnpackSgIo(header, request);
  }

 private:
  std::map<int, int> devices;  // target id -> descriptor
};

}  // namespace

std::string SysfsRoot() {
  const char* root = std::getenv("TORMAVEX_SYSFS_ROOT");
  return root != nullptr && *root != '\0' ? root : "/sys";
}

std::vector<int> ListSystemPorts(const std::string& sysfsRoot) {
  std::vector<int> ports;
  std::error_code error;
  for (fs::directory_iterator it(fs::path(sysfsRoot) / "class" / "scsi_host", error), end;
       !error && it != end; it.increment(error)) {
    const int number = NumberAfter(it->path().filename().string(), "host");
    if (number >= 0) ports.push_back(number);
  }
  std::sort(ports.begin(), ports.end());
  return ports;
}

std::vector<SystemTarget> ListSystemTargets(const std::string& sysfsRoot) {
  std::vector<SystemTarget> targets;
  std::error_code error;
  for (fs::directory_iterator it(fs::path(sysfsRoot) / "class" / "scsi_generic", error), end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (NumberAfter(name, "sg") < 0) continue;
    std::error_code linkError;
    const fs::path link = fs::read_symlink(it->path() / "device", linkError);
    if (linkError) continue;
    int parts[4];
    if (!ParseAddress(link.filename().string(), parts)) continue;
    targets.push_back({parts[0], parts[1], parts[2], parts[3], name});
  }
  std::sort(targets.begin(), targets.end(), [](const SystemTarget& a, const SystemTarget& b) {
    return std::tie(a.host, a.targetId, a.channel, a.lun) <
           std::tie(b.host, b.targetId, b.channel, b.lun);
  });
  return targets;
}

int OpenScsiPort(int number, std::unique_ptr<ScsiPort>& port) {
  port.reset();
  if (number < 0) return ENOENT;
  const std::vector<int> system = ListSystemPorts(SysfsRoot());
  if (std::find(system.begin(), system.end(), number) != system.end()) {
    auto opened = std::make_unique<SgPort>();
    if (const int error = opened->Open(number); error != 0) return error;
    port = std::move(opened);
    return 0;
  }
  const int first = system.empty() ? 0 : system.back() + 1;
  return detail::OpenAttachedPort(number - first, port);
}

bool ScsiPortExists(int number) {
  if (number < 0) return false;
  const std::vector<int> system = ListSystemPorts(SysfsRoot());
  if (std::find(system.begin(), system.end(), number) != system.end()) return true;
  const int first = system.empty() ? 0 : system.back() + 1;
  return detail::AttachedPortExists(number - first);
}

}  // namespace platform::scsi
