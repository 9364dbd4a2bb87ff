#pragma once
// The SCSI side of the SCSI and iSCSI searches: the ports 0 to MaxDevices - 1 are opened one
// after the other, every target behind a port is asked for its Inquiry data, and the
// identification number found there is compared with the table's entries. A matched entry of an
// extended table is identified from the configuration record the camera hands out to a vendor
// "Ctl IN" read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "findkelv/FindDeviceTable.h"
#include "findkelv/FindListDlg.h"
#include "v3link/ScsiDeviceCtrl.h"

namespace findkelv {

// Settings of the SCSI transports (HKEY_LOCAL_MACHINE).
inline constexpr char kScsiSettingsKey[] = "software\\vey\\Zelo_v3\\Scc";
inline constexpr char kMaxDevicesValue[] = "MaxDevices";
inline constexpr char kIscsiRegDelayValue[] = "ISCSI_REG_DELAY";
inline constexpr uint32_t kMaxDevicesDefault = 256;
inline constexpr uint32_t kMaxDevicesNewSystemDefault = 16;
inline constexpr uint32_t kIscsiRegDelayDefaultMs = 100;

// Targets asked behind a port: every id with the system's port driver, else the camera driver's
// one camera at id 0.
inline constexpr int kTargetsPerPortNewSystem = 256;
// A command the target keeps answering with a condition that asks for a resend is sent again
// at most this many times, then it fails.
inline constexpr int kMaxResends = 5;
// The configuration read: 1024 bytes, the token head then the record.
inline constexpr uint32_t kCtlInLength = 1024;
inline constexpr uint8_t kCtlInOperation = 0xE5;

class CScsiPortScan {
 public:
  // The new-system flag follows the platform (the port driver's device names, every target id,
  // ports missing from the port enumeration skipped).
  CScsiPortScan();

  // "MaxDevices": the number of ports scanned. Without the settings key 256, or 16 with the
  // new-system flag; with the key but no readable value, 256.
  uint32_t ReadMaxDevices() const;
  // "ISCSI_REG_DELAY": the pause after each registered portal, milliseconds (default 100).
  uint32_t ReadIscsiRegDelay() const;

  // Opens the port's device (an open device stays open); false when it cannot be opened.
  bool OpenPort(int port);
  void ClosePort();
  // Sends a command through the open device, again while the target answers a check condition
  // that asks for it (unit attention, or the vendor codes E4h/E5h), at most kMaxResends times.
  // True when the command ended with GOOD status.
  bool ExecuteWithRetry(v3link::CScsiPTD& command);

  // Scans the ports for the dialog's entries: a simple entry whose address text reads as the
  // number is found (status 1); an extended entry whose serial text does is identified through
  // the dialog's CheckDevice; FoundDevice follows each match. Entries still pending afterwards
  // are not found. `idStart` is the number of an identification without hexadecimal digits.
  // False when a stop request ended the scan.
  bool ScanPorts(CFindListDlg& dlg, int32_t idStart);

  // Reads the configuration record of the camera at `target` into `record` (what follows the
  // token head, as much as arrived); false when the read failed or brought nothing.
  bool ReadConfiguration(int32_t target, std::vector<uint8_t>& record);

  bool newSystem = true;
  v3link::CScsiDraloCtrl device;
};

// The identification of an extended entry against a configuration record as a Ctl IN read
// brought it (what follows the token head): 13 when it holds no record or one that does not fit,
// else as IdentifyScsiCamera below.
int16_t IdentifyFromScsiRecord(FindDeviceEx& record, const uint8_t* data, std::size_t length, bool matchLinks);

// The identification of an extended entry against the camera at `target`: 0 with the head count
// when device type and serial number match, 18 for another camera, 13 when the configuration
// cannot be read. With `matchLinks` an entry whose address is a dotted IPv4 address also needs
// every network link (type 3) of the record to carry that address, else 18.
int16_t IdentifyScsiCamera(CScsiPortScan& scan, FindDeviceEx& record, int32_t target, bool matchLinks);

}  // namespace findkelv
