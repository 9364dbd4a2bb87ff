#pragma once
// A UDP socket for the camera search: datagrams to an IPv4 address and port, broadcast
// permission (needed for limited and directed broadcasts alike), send and receive time-outs.
// Errors are kept as socket error numbers; a receive that times out reports WSAETIMEDOUT.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net {

class CUdpSocket {
 public:
  CUdpSocket() = default;
  CUdpSocket(const CUdpSocket&) = delete;
  CUdpSocket& operator=(const CUdpSocket&) = delete;
  ~CUdpSocket() { Close(); }

  // Creates the socket; false with LastError() on failure.
  bool Open();
  // Binds to an IPv4 address (host order; 0 = any) and port (0 = ephemeral).
  bool Bind(uint32_t address, uint16_t port);
  bool EnableBroadcast(bool on);
  bool SetSendTimeout(uint32_t ms);
  bool SetReceiveTimeout(uint32_t ms);
  // Sends one datagram; false on failure.
  bool SendTo(uint32_t address, uint16_t port, const void* data, size_t size);
  // Receives one datagram of at most `size` bytes: its length, or -1 with LastError() (the
  // receive time-out gives WSAETIMEDOUT). The sender is stored when the pointers are given.
  long ReceiveFrom(void* buffer, size_t size, uint32_t* fromAddress = nullptr,
                   uint16_t* fromPort = nullptr);
  // The bound port (after Bind or the first send), 0 when unknown.
  uint16_t LocalPort() const;
  void Close();

  bool IsOpen() const { return m_hSocket >= 0; }
  int Handle() const { return m_hSocket; }
  int LastError() const { return m_nLastError; }

 private:
  int m_hSocket = -1;
  int m_nLastError = 0;
};

// "%d.%d.%d.%d" of an address in host byte order, and back (false for a malformed text).
std::string AddressText(uint32_t address);
bool ParseAddress(const std::string& text, uint32_t& address);

}  // namespace platform::net
