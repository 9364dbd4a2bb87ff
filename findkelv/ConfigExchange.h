#pragma once
// The configuration exchange with a camera's control port: one request token, one reply read
// with a bounded wait, the reply's head and length checked before its payload is used.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "findkelv/FindListDlg.h"

namespace findkelv {

inline constexpr uint16_t kControlPort = 6091;
inline constexpr uint32_t kConfigConnectTimeoutMs = 3000;
inline constexpr uint32_t kConfigReplyTimeoutMs = 3000;
inline constexpr uint32_t kConfigReplyCapacity = 1024;
inline constexpr uint8_t kConfigSelector = 2;

enum class ConfigReply {
  kRefused,  // no connection: nothing is written
  kInvalid,  // missing, incomplete, failing its head checks, too large, or another selector
  kValid,    // the payload holds what the camera sent
};

// A reply frame as it sits in memory (head, then payload): kValid with the payload when the head
// passes its checks, names the configuration selector, and its payload fits the capacity and
// was received whole.
ConfigReply ParseConfigurationReply(const uint8_t* frame, std::size_t size, std::vector<uint8_t>& payload);

// The 32-byte request for the configuration record.
std::array<uint8_t, 32> ConfigurationRequest();

// Connects to the address (surrounding blanks ignored) and port, sends the request and reads
// the reply's payload.
ConfigReply QueryConfiguration(const std::string& address, uint16_t port, std::vector<uint8_t>& payload);

// One exchange for an address, its result written to every extended entry of that address in
// table order: nothing when the connection fails, 13 for an unusable reply, otherwise the
// identification of each entry.
void CheckAddress(CFindListDlg& dlg, const std::string& address, uint16_t port = kControlPort);

}  // namespace findkelv
