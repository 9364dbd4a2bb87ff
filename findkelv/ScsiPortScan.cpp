#include "findkelv/ScsiPortScan.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "findkelv/DeviceIdentity.h"
#include "findkelv/FindTcpListDlg.h"
#include "findkelv/InquiryId.h"
#include "platform/registry/registry.h"
#include "platform/scsi/ScsiPort.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "v3link/CtlRecords.h"
#include "v3link/SystemServices.h"

namespace findkelv {

namespace reg = platform::registry;

namespace {

constexpr uint8_t kScsiStatusGood = 0;
constexpr uint8_t kNetworkLinkType = 3;
constexpr uint8_t kConfigurationSelector = 2;

// A value of the settings key read as a 32-bit number whatever its type: `unreadable` when the
// value cannot be read, `keyMissing` when there is no key. A shorter value replaces only the
// low bytes.
uint32_t ReadScsiSetting(const char* name, uint32_t keyMissing, uint32_t unreadable) {
  reg::Key key;
  if (reg::openKey(reg::Root::LocalMachine, kScsiSettingsKey, reg::Access::Read, key) != reg::kSuccess)
    return keyMissing;
  uint8_t bytes[4] = {static_cast<uint8_t>(unreadable), static_cast<uint8_t>(unreadable >> 8),
                      static_cast<uint8_t>(unreadable >> 16), static_cast<uint8_t>(unreadable >> 24)};
  uint32_t size = sizeof bytes;
  reg::ValueType type = reg::ValueType::None;
  if (key.queryValue(name, &type, bytes, &size) != reg::kSuccess) return unreadable;
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The result of a search that found nothing for an entry.
void SetScanNotFound(CFindListDlg& dlg, FindEntry& entry) {
  entry.state = 0;
  if (dlg.TableFormOf() == CFindListDlg::kSimpleTable) static_cast<FindDevice*>(entry.record)->status = 0;
  else if (dlg.TableFormOf() == CFindListDlg::kExtendedTable)
    static_cast<FindDeviceEx*>(entry.record)->status = kStatusNoCamera;
}

}  // namespace

CScsiPortScan::CScsiPortScan() : newSystem(v3link::IsNt6OrLater()) {
  device.portMode = newSystem ? 1 : 0;
}

uint32_t CScsiPortScan::ReadMaxDevices() const {
  return ReadScsiSetting(kMaxDevicesValue, newSystem ? kMaxDevicesNewSystemDefault : kMaxDevicesDefault,
                         kMaxDevicesDefault);
}

uint32_t CScsiPortScan::ReadIscsiRegDelay() const {
  return ReadScsiSetting(kIscsiRegDelayValue, kIscsiRegDelayDefaultMs, kIscsiRegDelayDefaultMs);
}

bool CScsiPortScan::OpenPort(int port) { return device.Open(v3link::CScsiFileIO(port)) == 0; }

void CScsiPortScan::ClosePort() { device.Close(); }

bool CScsiPortScan::ExecuteWithRetry(v3link::CScsiPTD& command) {
  // The device writes back the bytes moved and the sense bytes returned; a resend asks again
  // for what the first send asked.
  const uint32_t transferLength = command.sptd.DataTransferLength;
  const uint8_t senseLength = command.sptd.SenseInfoLength;
  for (int resends = 0;; ++resends) {
    command.sptd.DataTransferLength = transferLength;
    command.sptd.SenseInfoLength = senseLength;
    if (device.Execute(command) != 0) return false;
    if (command.sptd.ScsiStatus == kScsiStatusGood) return true;
    if (!v3link::IsRecoverable(command)) return false;
    if (resends == kMaxResends) {
      ulvo::DebugOutput("ExecuteWithRetry: %s to target %u still asks for a resend after %d; given up\n",
                        command.label.c_str(), command.sptd.TargetId, kMaxResends);
      return false;
    }
  }
}

bool CScsiPortScan::ReadConfiguration(int32_t target, std::vector<uint8_t>& record) {
  record.clear();
  std::vector<uint8_t> reply(kCtlInLength, 0);
  v3link::CToken request;
  request.head.SetSubCode(kConfigurationSelector);
  request.dataLength = kCtlInLength;
  v3link::CSPTDCtlReadWrite command(true, request, reply.data(), kCtlInLength);
  // E5h 02h 0 0 0 0 0, the length 1024 big-endian, 0.
  const uint8_t cdb[10] = {kCtlInOperation, kConfigurationSelector, 0, 0, 0, 0, 0,
                           static_cast<uint8_t>(kCtlInLength >> 8), static_cast<uint8_t>(kCtlInLength & 0xFF), 0};
  std::memcpy(command.sptd.Cdb, cdb, sizeof cdb);
  command.sptd.CdbLength = sizeof cdb;
  command.sptd.TargetId = static_cast<uint8_t>(target);
  if (!ExecuteWithRetry(command) || command.transferredLength == 0) return false;
  // Only what arrived counts; the token head in front is not looked at.
  const uint32_t received = std::min(command.transferredLength, kCtlInLength);
  if (received > v3link::kTokenHeadSize)
    record.assign(reply.begin() + v3link::kTokenHeadSize, reply.begin() + received);
  return true;
}

bool CScsiPortScan::ScanPorts(CFindListDlg& dlg, int32_t idStart) {
  const uint32_t ports = ReadMaxDevices();
  const int targets = newSystem ? kTargetsPerPortNewSystem : 1;
  std::vector<FindEntry>& entries = dlg.Entries();
  for (uint32_t port = 0; port < ports && port <= static_cast<uint32_t>(INT_MAX); ++port) {
    if (dlg.AbortRequested()) return false;
    if (!OpenPort(static_cast<int>(port))) continue;
    // The port driver serves only the ports the system lists.
    if (newSystem && !platform::scsi::ScsiPortExists(static_cast<int>(port))) {
      ClosePort();
      continue;
    }
    for (int target = 0; target < targets; ++target) {
      if (dlg.AbortRequested()) {
        ClosePort();
        return false;
      }
      v3link::CSPTDInquiry inquiry;
      inquiry.sptd.TimeOutValue = static_cast<uint32_t>(dlg.timeOut < 0 ? 0 : dlg.timeOut);  // seconds
      inquiry.sptd.TargetId = static_cast<uint8_t>(target);
      if (!ExecuteWithRetry(inquiry)) continue;
      const std::string text =
          InquiryIdText(static_cast<const uint8_t*>(inquiry.GetBuffer()),
                        std::min<uint32_t>(inquiry.transferredLength, v3link::CSPTDInquiry::kLength));
      if (text.empty()) continue;
      const int32_t number = InquiryIdNumber(text, idStart);
      for (size_t i = 0; i < entries.size(); ++i) {
        if (dlg.AbortRequested()) {
          ClosePort();
          return false;
        }
        FindEntry& entry = entries[i];
        if (dlg.TableFormOf() == CFindListDlg::kSimpleTable) {
          auto* record = static_cast<FindDevice*>(entry.record);
          if (DecimalTextValue(record->address) != number) continue;
          record->status = 1;
          entry.state = 1;
        } else {
          auto* record = static_cast<FindDeviceEx*>(entry.record);
          if (DecimalTextValue(record->serialNumber) != number) continue;
          entry.state = 1;
          record->status = dlg.CheckDevice(record, target);
        }
        dlg.FireFoundDevice(static_cast<int32_t>(i));
      }
    }
    ClosePort();
  }
  for (FindEntry& entry : entries)
    if (entry.state == -1) SetScanNotFound(dlg, entry);
  return true;
}

int16_t IdentifyFromScsiRecord(FindDeviceEx& record, const uint8_t* data, std::size_t length, bool matchLinks) {
  record.status = kStatusBadConfig;
  std::optional<v3link::CCtlCpp> config;
  try {
    config.emplace(data, length);
  } catch (const v3link::CCtlCpp::XTag&) {
    return record.status;
  } catch (const v3link::CCtlCpp::XLength&) {
    return record.status;
  }
  FindDeviceEx trial = record;
  IdentifyDevice(trial, *config);
  if (trial.status == kStatusFound && matchLinks) {
    if (const std::optional<uint32_t> address = ParseEchoAddress(record.address ? record.address : "")) {
      for (const v3link::CCtlDlp& link : config->dlps) {
        if (link.DlpType() == kNetworkLinkType && link.IpAddress() != *address) {
          record.status = kStatusOtherCamera;
          return record.status;
        }
      }
    }
  }
  record.status = trial.status;
  record.headCount = trial.headCount;
  return record.status;
}

int16_t IdentifyScsiCamera(CScsiPortScan& scan, FindDeviceEx& record, int32_t target, bool matchLinks) {
  std::vector<uint8_t> bytes;
  if (!scan.ReadConfiguration(target, bytes)) {
    record.status = kStatusBadConfig;
    return record.status;
  }
  return IdentifyFromScsiRecord(record, bytes.data(), bytes.size(), matchLinks);
}

}  // namespace findkelv
