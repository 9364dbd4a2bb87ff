#pragma once
// Targets attached in process: a test (or the camera stand-in's library) attaches a port with
// targets on chosen ids, and OpenScsiPort then finds that port as it finds the system's.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/scsi/ScsiRequest.h"

namespace platform::scsi {

class ScsiTarget {
 public:
  virtual ~ScsiTarget() = default;
  // Serves one request: sets status, sense and senseLength, and moves at most
  // request.transferLength bytes, setting request.transferred (a larger count is cut to the
  // length, as the kernel does). A non-zero answer is an errno: the request never reached the
  // device.
  virtual int Execute(ScsiRequest& request) = 0;
};

// An attached port; detached when this object goes.
class ScsiPortAttachment {
 public:
  // `openError` non-zero makes every open of the port fail with that errno (EACCES: a port the
  // user may not open).
  explicit ScsiPortAttachment(std::map<std::uint8_t, std::shared_ptr<ScsiTarget>> targets,
                              int openError = 0);
  ~ScsiPortAttachment();
  ScsiPortAttachment(const ScsiPortAttachment&) = delete;
  ScsiPortAttachment& operator=(const ScsiPortAttachment&) = delete;

  int Port() const { return port; }

 private:
  int slot;
  int port;
};

}  // namespace platform::scsi
