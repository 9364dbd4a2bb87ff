#include "platform/scsi/ScsiTargetRegistry.h"

#include <vector>

#include "platform/scsi/ScsiPort.h"
#include "platform/scsi/src/Registry.h"

namespace platform::scsi {

ScsiPortAttachment::ScsiPortAttachment(std::map<std::uint8_t, std::shared_ptr<ScsiTarget>> targets,
                                       int openError)
    : slot(detail::AddAttachedPort(std::move(targets), openError)) {
  const std::vector<int> system = ListSystemPorts(SysfsRoot());
  port = (system.empty() ? 0 : system.back() + 1) + slot;
}

ScsiPortAttachment::~ScsiPortAttachment() { detail::RemoveAttachedPort(slot); }

}  // namespace platform::scsi
