#pragma once
// What the SCSI channel and the control connection over SCSI share: the module's error records,
// the control-wide SCSI access lock, the exception report, the retry bound of recoverable SCSI
// conditions and the SCSI settings.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "ulvolib/Utility/ulvoException.h"

namespace zeloax3 {

class CZeloHost;
class CZeloThreadManager;

inline constexpr const char* kSccSource = "zeloax3/SCC/scc";
inline constexpr int kSccOSError = 801;
inline constexpr int kSccCtlpParamError = 802;
inline constexpr int kSccInvalidToken = 803;
inline constexpr int kSccCheckReadyRetryOver = 804;
inline constexpr int kSccDeviceNotFound = 805;

// A recoverable condition (unit attention, sense key 9 with E4/E5, the command's time-out) is
// repeated at most this many times in all, each after a pause that doubles from the first up
// to the last; then the command takes the failure path of its last answer.
inline constexpr int kScsiMaxAttempts = 8;
inline constexpr std::chrono::milliseconds kScsiFirstRetryPause{5};
inline constexpr std::chrono::milliseconds kScsiLongestRetryPause{200};
std::chrono::milliseconds ScsiRetryPause(int attempt);

inline constexpr std::uint32_t kScsiStagingSize = 1u << 20;  // 1 MiB
inline constexpr std::uint32_t kCtlReadSize = 1024;
// The transfer limit of the recorded-data and live-image pairs when MaximumSGList is not set.
inline constexpr std::uint32_t kDefaultSgLimit = 163840;
inline constexpr std::uint32_t kSgPageSize = 4096;

class SCSccSException : public ulvo::ulvoException {
 public:
  explicit SCSccSException(int line);
};
class SccCtlpParamError : public ulvo::ulvoException {
 public:
  explicit SccCtlpParamError(int line);
};
class SccInvalidTokenException : public ulvo::ulvoException {
 public:
  SccInvalidTokenException(int line, std::string text);
};
class SccCTLPCheckReadyException : public ulvo::ulvoException {
 public:
  explicit SccCTLPCheckReadyException(int line);
};
class SccDeviceNotFound : public ulvo::ulvoException {
 public:
  explicit SccDeviceNotFound(int line);
};

// One lock per control (the host of the nodes): one pass-through command at a time.
std::mutex& ScsiAccessLock(const CZeloHost* host);
// The control's exception report (its log); the node's Error log when the host is not a control.
void ReportScsiException(CZeloThreadManager* node, const ulvo::ulvoException& error);

// printf into a text.
std::string SccFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The SCSI settings ("SOFTWARE\VEY\ZELO_V3\SCC").
std::uint32_t SccIoTimeout();
std::uint32_t SccReadMaxDevices();
// MaximumSGList in bytes (0 or missing: the default).
std::uint32_t SccScsiTransferLimit();
// MaxSGSize in 4096-byte pages (0 counts as one page; a key that cannot be opened: the default).
std::uint32_t SccIScsiTransferLimit();
// IScsiRunTimeout: the longest wait for one run of the initiator tool, in milliseconds.
std::uint32_t SccIScsiRunTimeout();
// ISCSI_REG_DELAY: the pause after a log-in before the device is searched, in milliseconds.
std::uint32_t SccIScsiRegDelay();

}  // namespace zeloax3
