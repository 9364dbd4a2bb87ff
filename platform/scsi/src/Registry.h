#pragma once
// The registry of in-process ports, as the port opening sees it (slot = the port's index among
// the attached ones).

#include <memory>

#include "platform/scsi/ScsiPort.h"

namespace platform::scsi::detail {

int OpenAttachedPort(int slot, std::unique_ptr<ScsiPort>& port);
bool AttachedPortExists(int slot);

}  // namespace platform::scsi::detail
