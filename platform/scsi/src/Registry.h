#pragma once
// The registry of in-process ports, as the port opening sees it (slot = the port's index among
// the attached ones). It lives in the shared library platform_scsi_ports.so, which every user of
// platform_scsi links: a port a program attaches is seen by the server libraries it loads later,
// whose own copies of platform_scsi reach the same registry.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/scsi/ScsiPort.h"
#include "platform/scsi/ScsiTargetRegistry.h"

namespace platform::scsi::detail {

// Enters a port in the first free slot and answers the slot.
int AddAttachedPort(std::map<std::uint8_t, std::shared_ptr<ScsiTarget>> targets, int openError);
// Takes the port out: requests on ports opened from it answer ENODEV from then on.
void RemoveAttachedPort(int slot);
int OpenAttachedPort(int slot, std::unique_ptr<ScsiPort>& port);
bool AttachedPortExists(int slot);

}  // namespace platform::scsi::detail
