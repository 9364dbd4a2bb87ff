#include "platform/scsi/SgIo.h"

#include <cerrno>
#include <cstring>

namespace platform::scsi {

void PackSgIo(ScsiRequest& request, sg_io_hdr_t& header) {
  std::memset(&header, 0, sizeof header);
  header.interface_id = 'S';
  switch (request.direction) {
    case DataDirection::kNone:
      header.dxfer_direction = SG_DXFER_NONE;
      break;
    case DataDirection::kToDevice:
      header.dxfer_direction = SG_DXFER_TO_DEV;
      break;
    case DataDirection::kFromDevice:
      header.dxfer_direction = SG_DXFER_FROM_DEV;
      break;
  }
  const bool moves = request.direction != DataDirection::kNone && request.data != nullptr;
  header.cmd_len = request.cdbLength;
  header.cmdp = request.cdb.data();
  header.dxfer_len = moves ? request.transferLength : 0;
  header.dxferp = moves ? request.data : nullptr;
  header.mx_sb_len = static_cast<unsigned char>(request.sense.size());
  header.sbp = request.sense.data();
  // Milliseconds; a time-out beyond what the field holds is its largest value.
  const unsigned long long ms = static_cast<unsigned long long>(request.timeoutSeconds) * 1000ULL;
  header.timeout = ms > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<unsigned int>(ms);
}

int UnpackSgIo(const sg_io_hdr_t& header, ScsiRequest& request) {
  request.status = header.status;
  request.senseLength = header.sb_len_wr > request.sense.size()
                            ? static_cast<std::uint8_t>(request.sense.size())
                            : header.sb_len_wr;
  const int residue = header.resid < 0 ? 0 : header.resid;
  request.transferred = static_cast<unsigned>(residue) >= header.dxfer_len
                            ? 0
                            : header.dxfer_len - static_cast<unsigned>(residue);
  // A driver status that only says sense data came is not a failure of the transport.
  const unsigned driver = header.driver_status & ~0x08u;  // DRIVER_SENSE
  constexpr unsigned short kHostTimedOut = 0x03;  // DID_TIME_OUT
  if (header.host_status == kHostTimedOut)
    request.systemError = ETIMEDOUT;
  else
    request.systemError = (header.host_status != 0 || driver != 0) ? EIO : 0;
  return request.systemError;
}

}  // namespace platform::scsi
