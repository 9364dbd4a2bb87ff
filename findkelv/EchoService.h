#pragma once
// What the network searches need of ICMP echo: a channel per attempt and one request on it
// with a payload, an optional hop limit and a time-out. Tests put a scripted service in place
// of the system's.

#include <cstdint>
#include <optional>
#include <string>

namespace findkelv {

class CEchoService {
 public:
  virtual ~CEchoService() = default;
  // Opens an echo channel: its handle, or -1 with the system's error code in `error`.
  virtual int Open(int& error) = 0;
  // Sends one echo request to an IPv4 address (host byte order) and waits at most `timeoutMs`;
  // true only for a success reply from that address. No hop limit: the system's default.
  virtual bool Echo(int handle, uint32_t address, std::optional<uint8_t> hopLimit, const std::string& payload,
                    uint32_t timeoutMs) = 0;
  virtual void Close(int handle) = 0;
};

}  // namespace findkelv
