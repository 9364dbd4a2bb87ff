#pragma once
// SCSI ports (host adapters) and the targets behind them.
//
// A port is opened by its number; requests then go to one target id behind it. The system's
// ports are the SCSI hosts that sysfs lists (port number = host number), their targets the
// scsi_generic devices of the host (one per target id, logical unit 0). Ports attached in
// process (ScsiTargetRegistry.h) follow the system's ones: their numbers start after the
// highest system port. The sysfs root is "/sys" unless TORMAVEX_SYSFS_ROOT names another
// folder (tests point it at an empty or fake tree).

#include <memory>
#include <string>
#include <vector>

#include "platform/scsi/ScsiRequest.h"

namespace platform::scsi {

class ScsiPort {
 public:
  virtual ~ScsiPort() = default;
  // Executes the request on the target id behind this port. Answers 0 when the request reached
  // the device (its status and sense say how it went) or the errno that kept it from the device
  // (also in request.systemError): ENODEV for a target id with no device.
  virtual int Execute(std::uint8_t targetId, ScsiRequest& request) = 0;
};

// Opens a port: 0 and the port in `port`, or the errno of the failure: ENOENT for a port that
// does not exist, EACCES or EPERM when a device behind it may not be opened.
int OpenScsiPort(int number, std::unique_ptr<ScsiPort>& port);
bool ScsiPortExists(int number);

// The root of sysfs for the enumeration (TORMAVEX_SYSFS_ROOT or "/sys").
std::string SysfsRoot();

// The system's SCSI host numbers under `sysfsRoot`/class/scsi_host, ascending.
std::vector<int> ListSystemPorts(const std::string& sysfsRoot);

struct SystemTarget {
  int host = 0;
  int channel = 0;
  int targetId = 0;
  int lun = 0;
  std::string device;  // the scsi_generic name, "sg3"
};
// The scsi_generic devices of `sysfsRoot`/class/scsi_generic with their host:channel:target:lun
// (from the name of the device link's target), ordered by host, target, channel and lun.
// Entries whose address cannot be read are left out.
std::vector<SystemTarget> ListSystemTargets(const std::string& sysfsRoot);

}  // namespace platform::scsi
