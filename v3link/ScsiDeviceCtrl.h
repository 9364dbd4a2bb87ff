#pragma once
// The camera device handle of the SCSI transport: an opened SCSI port (platform/scsi) on which
// pass-through commands execute, on the target id the camera answered on.

#include <memory>
#include <string>

#include "platform/scsi/ScsiPort.h"
#include "v3link/ScsiCommand.h"

namespace v3link {

// System errors the transport tells apart.
inline constexpr int kScsiErrorAccessDenied = 13;  // EACCES: a port this user may not open
inline constexpr int kScsiErrorTimeout = 110;      // ETIMEDOUT: the command's time-out passed

class CScsiDeviceCtrl {
 public:
  virtual ~CScsiDeviceCtrl() = default;
  // A name for logs.
  virtual std::string DeviceName(int index) const = 0;
  // Executes the command: 0, or the system error that kept it from the device (also its status
  // word). On 0 the command holds the SCSI status, the sense bytes returned, and the bytes moved
  // as its transferred length and DataTransferLength.
  virtual int Execute(CScsiPTD& command);
  int PassThrough(CScsiPTD& command) { return Execute(command); }

  // Opens the port of the request's device index unless a port is open: 0 or the system error
  // (EACCES for a port that may not be opened, ENOENT for one that does not exist).
  int Open(const CScsiFileIO& request);
  int Close();
  bool IsOpen() const { return port != nullptr; }

 private:
  std::unique_ptr<platform::scsi::ScsiPort> port;
};

class CScsiDraloCtrl : public CScsiDeviceCtrl {
 public:
  // "SCSI%d:" in port mode 1, else "Tormavex%d".
  std::string DeviceName(int index) const override;
  // Sets the command's target id first when the use-target flag is set.
  int Execute(CScsiPTD& command) override;

  std::uint8_t portMode = 0;
  std::uint8_t targetId = 0;
  std::uint8_t useTarget = 0;
};

}  // namespace v3link
