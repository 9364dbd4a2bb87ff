#include "zeloax3/Util/ZeloReg.h"

#include <cstring>

#include "ulvolib/Utility/Handle.h"

namespace zeloax3 {

namespace reg = platform::registry;

namespace {

constexpr std::uint32_t kMsPerMinute = 60000;

}  // namespace

ulvo::RegStatus CZeloReg::QueryText(const char* name, std::string& text) {
  std::string read;
  const ulvo::RegStatus status = QueryString(name, read);
  if (status == reg::kSuccess) text.assign(read.c_str(), strnlen(read.c_str(), read.size()));
  return status;
}

const ZeloRegValue kZeloRegValues[] = {
    // Root key: node manager, thread managers, API channel.
    {kZeloV3Key, "LogType", 1},
    {kZeloV3Key, "EnableAxIfLog", 0},
    {kZeloV3Key, "EnableErrLog", 0},
    {kZeloV3Key, "EnableActLog", 0},
    {kZeloV3Key, "EnableCmndLog", 0},
    {kZeloV3Key, "EnableTknLog", 0},
    {kZeloV3Key, "EnableYcpLog", 0},
    {kZeloV3Key, "EnablePkvLog", 0},
    {kZeloV3Key, "SaveType", 0},
    {kZeloV3Key, "SaveRetryLog", 0},
    // Command channel.
    {kRmcKey, "InqAll", 1},
    {kRmcKey, "SendBufCount", 64},
    {kRmcKey, "RecvBufCount", 64},
    {kRmcKey, "Timeout", 15000},
    {kRmcKey, "QueueingMax", 64},
    // Packet channel.
    {kDatapKey, "PacketSendTime", 300},
    {kDatapKey, "PSendTimeOnSave", 1000},
    {kDatapKey, "SendBufCount", 16},
    {kDatapKey, "RecvBufCount", 16},
    // Live-image channel.
    {kYcKey, "YCPolingTime", 1000},
    {kYcKey, "TCP-MultiCameraDelay", 0},
    {kYcKey, "FC-MultiCameraDelay", 0},
    // Control connection.
    {kCtlpKey, "RetryInterval", 400},
    {kCtlpKey, "RetryCount", 10},
    {kCtlpKey, "EnableWDT", 1},
    // TCP transport; the keep-alive intervals are minutes, 0 for none.
    {kSioKey, "CommandPolingTime", 5000},
    {kSioKey, "KeepAliveInterval", 0},
    {kSioKey, "PkvdKeepAliveInterval", 0},
    {kSioKey, "YcKeepAliveInterval", 0},
    // SCSI and iSCSI transports.
    {kSccKey, "MaxDevices", 16},
    {kSccKey, "IOTimeout", 30},
    {kSccKey, "MaximumSGList", 1044480},
    {kSccKey, "MaxSGSize", 255},
    {kSccKey, "ISCSI_REG_DELAY", 100},
    // Download channel.
    {kAviDownloadKey, "PkvSaveMode", 0},
};
const std::size_t kZeloRegValueCount = sizeof kZeloRegValues / sizeof kZeloRegValues[0];

std::uint32_t ZeloRegDefault(const char* key, const char* name) {
  for (const ZeloRegValue& v : kZeloRegValues)
    if (std::strcmp(v.key, key) == 0 && std::strcmp(v.name, name) == 0) return v.defaultValue;
  return 0;
}

std::uint32_t ReadZeloDword(const char* key, const char* name) {
  return ReadZeloDword(key, name, ZeloRegDefault(key, name));
}

std::uint32_t ReadZeloDword(const char* key, const char* name, std::uint32_t defaultValue) {
  std::uint32_t value = defaultValue;
  try {
    CZeloReg reader(key);
    reader.QueryDword(name, value);
  } catch (const ulvo::RegError&) {
    // A key that cannot be opened gives the default.
  }
  return value;
}

std::uint32_t ReadKeepAliveInterval(const char* name) {
  const std::uint32_t minutes = ReadZeloDword(kSioKey, name, 0);
  if (minutes == 0 || minutes > ulvo::INFINITE / kMsPerMinute) return ulvo::INFINITE;
  return minutes * kMsPerMinute;
}

}  // namespace zeloax3
