#include "telgar/TelgarSettings.h"

#include <string_view>

#include "platform/registry/registry.h"
#include "telgar/src/IpAddressText.h"

namespace telgar {

namespace reg = platform::registry;

namespace {

bool ReadText(const char* key, std::string_view name, std::string& out) {
  reg::Key k;
  if (reg::openKey(reg::Root::LocalMachine, key, reg::Access::Read, k) != reg::kSuccess) return false;
  return k.getString(name, out) == reg::kSuccess;
}

}  // namespace

std::string DefaultDstAddress() {
  std::string text;
  if (ReadText(kSettingsKey, "DstIpAddr", text) && text.size() < 16) {
    char buffer[16] = {};
    text.copy(buffer, text.size());
    if (detail::CheckAddressText(buffer, sizeof buffer) == detail::AddressCheck::Ok) return buffer;
  }
  return kFactoryAddress;
}

uint32_t DefaultResponseTimeout() {
  reg::Key k;
  uint32_t ms = 0;
  if (reg::openKey(reg::Root::LocalMachine, kSettingsKey, reg::Access::Read, k) == reg::kSuccess &&
      k.getDword("ResponseTimeout", ms) == reg::kSuccess && ms >= kMinResponseTimeoutMs &&
      ms <= kMaxResponseTimeoutMs)
    return ms;
  return kDefaultResponseTimeoutMs;
}

std::string SerialPortPath(int port) {
  std::string path;
  if (ReadText(kSerialPortsKey, "COM" + std::to_string(port), path) && !path.empty()) return path;
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace telgar
