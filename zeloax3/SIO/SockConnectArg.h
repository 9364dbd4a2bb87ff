#pragma once
// What the transport channel hands a socket thread to connect with: the local port (0, the
// system chooses; traced only), the camera's host and the camera port.

#include <cstdint>
#include <string>

namespace zeloax3 {

struct SockConnectArg {
  std::uint16_t localPort = 0;
  const std::string* host = nullptr;  // the transport channel's host text
  std::uint16_t port = 0;
};

}  // namespace zeloax3
