#include "v3link/ScsiDeviceCtrl.h"

#include <cerrno>
#include <cstring>

namespace v3link {

static_assert(kScsiErrorAccessDenied == EACCES && kScsiErrorTimeout == ETIMEDOUT);

int CScsiDeviceCtrl::Open(const CScsiFileIO& request) {
  if (port) return 0;
  return platform::scsi::OpenScsiPort(request.deviceIndex, port);
}

int CScsiDeviceCtrl::Close() {
  port.reset();
  return 0;
}

int CScsiDeviceCtrl::Execute(CScsiPTD& command) {
  if (!port) return errno = command.statusWord = EBADF;
  platform::scsi::ScsiRequest request;
  ScsiPassThroughDirect& sptd = command.sptd;
  const std::uint8_t cdbLength = sptd.CdbLength > sizeof sptd.Cdb ? sizeof sptd.Cdb : sptd.CdbLength;
  std::memcpy(request.cdb.data(), sptd.Cdb, cdbLength);
  request.cdbLength = cdbLength;
  request.data = sptd.DataBuffer;
  request.transferLength = sptd.DataBuffer != nullptr ? sptd.DataTransferLength : 0;
  request.direction = request.transferLength == 0 ? platform::scsi::DataDirection::kNone
                      : sptd.DataIn != 0       ? platform::scsi::DataDirection::kFromDevice
                                               : platform::scsi::DataDirection::kToDevice;
  request.timeoutSeconds = sptd.TimeOutValue;
  const int result = port->Execute(sptd.TargetId, request);
  command.statusWord = result;
  if (result != 0) {
    errno = result;  // the system's last error, as the pass-through call leaves it
    return result;
  }
  sptd.ScsiStatus = request.status;
  std::memcpy(command.sense, request.sense.data(), sizeof command.sense);
  sptd.SenseInfoLength = request.senseLength;
  sptd.DataTransferLength = request.transferred;
  command.transferredLength = request.transferred;
  return 0;
}

std::string CScsiDraloCtrl::DeviceName(int index) const {
  return (portMode != 0 ? "SCSI" : "Tormavex") + std::to_string(index) + (portMode != 0 ? ":" : "");
}

int CScsiDraloCtrl::Execute(CScsiPTD& command) {
  if (useTarget != 0) command.sptd.TargetId = targetId;
  return CScsiDeviceCtrl::Execute(command);
}

}  // namespace v3link
