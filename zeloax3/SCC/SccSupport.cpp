#include "zeloax3/SCC/SccSupport.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Threads/ZeloV3.h"
#include "zeloax3/Util/ZeloReg.h"

namespace zeloax3 {

std::chrono::milliseconds ScsiRetryPause(int attempt) {
  std::chrono::milliseconds pause = kScsiFirstRetryPause;
  for (int i = 0; i < attempt && pause < kScsiLongestRetryPause; ++i) pause *= 2;
  return pause < kScsiLongestRetryPause ? pause : kScsiLongestRetryPause;
}

SCSccSException::SCSccSException(int line)
    : ulvoException(kSccSource, line, kSccOSError, errno, "os error occured.") {}
SccCtlpParamError::SccCtlpParamError(int line)
    : ulvoException(kSccSource, line, kSccCtlpParamError, 0, "Not mutched CTLP Parameter.") {}
SccInvalidTokenException::SccInvalidTokenException(int line, std::string text)
    : ulvoException(kSccSource, line, kSccInvalidToken, 0, std::move(text)) {}
SccCTLPCheckReadyException::SccCTLPCheckReadyException(int line)
    : ulvoException(kSccSource, line, kSccCheckReadyRetryOver, 0, "CTLP CheckReady Retry Over!") {}
SccDeviceNotFound::SccDeviceNotFound(int line)
    : ulvoException(kSccSource, line, kSccDeviceNotFound, errno, "SCC Not Found TORMAVEX Device.") {}

std::mutex& ScsiAccessLock(const CZeloHost* host) {
  static std::mutex mapLock;
  static std::map<const CZeloHost*, std::mutex> locks;
  std::lock_guard guard(mapLock);
  return locks[host];
}

void ReportScsiException(CZeloThreadManager* node, const ulvo::ulvoException& error) {
  if (node == nullptr) return;
  if (auto* control = dynamic_cast<CZeloV3*>(node->host)) {
    control->ReportException(error, node->NodeNumber());
    return;
  }
  node->TraceError(error);
}

std::string SccFormat(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::uint32_t SccIoTimeout() { return ReadZeloDword(kSccKey, "IOTimeout", 30); }
std::uint32_t SccReadMaxDevices() { return ReadZeloDword(kSccKey, "MaxDevices", 16); }

std::uint32_t SccScsiTransferLimit() {
  const std::uint32_t value = ReadZeloDword(kSccKey, "MaximumSGList", 0);
  return value == 0 ? kDefaultSgLimit : value;
}

std::uint32_t SccIScsiRunTimeout() { return ReadZeloDword(kSccKey, "IScsiRunTimeout", 20000); }
std::uint32_t SccIScsiRegDelay() { return ReadZeloDword(kSccKey, "ISCSI_REG_DELAY", 100); }

std::uint32_t SccIScsiTransferLimit() {
  try {
    CZeloSccReg reader;
    std::uint32_t pages = 255;
    reader.QueryDword("MaxSGSize", pages);
    if (pages == 0) pages = 1;
    const std::uint64_t bytes = static_cast<std::uint64_t>(pages) * kSgPageSize;
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes);
  } catch (const ulvo::RegError&) {
    return kDefaultSgLimit;
  }
}

}  // namespace zeloax3
