#pragma once
// The SG_IO form of a request, kept apart from the device so that its packing can be checked
// without one.

#include <scsi/sg.h>

#include "platform/scsi/ScsiRequest.h"

namespace platform::scsi {

// Fills `header` for `request`; `header.sbp` points into the request's sense buffer.
void PackSgIo(ScsiRequest& request, sg_io_hdr_t& header);
// Takes the results of an executed header into the request. A request the host adapter or the
// driver could not complete gets EIO as its system error; answers that error (0 otherwise); a host time-out is ETIMEDOUT.
int UnpackSgIo(const sg_io_hdr_t& header, ScsiRequest& request);

}  // namespace platform::scsi
