#pragma once
// TCP client sockets of the camera connections.
//
// CSyncSocket connects to a host (dotted address or host name) and port and owns the socket.
// CReadWriteSocket adds whole-buffer transfers with a receive time-out and a stop flag: a
// transfer waits for readiness (poll) in short slices, so another thread can end it at once
// with Abort(), which sets the flag and shuts the socket down without closing it. Errors are
// kept as socket error numbers (SocketErrors.h).

#include <atomic>
#include <mutex>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net {

class CSyncSocket {
 public:
  CSyncSocket() = default;
  CSyncSocket(const CSyncSocket&) = delete;
  CSyncSocket& operator=(const CSyncSocket&) = delete;
  // Closes the socket (shut down in both directions first) when it is open.
  virtual ~CSyncSocket();

  // Creates an IPv4 stream socket when none is open and connects it to host:serverPort. The
  // host is a dotted IPv4 address or a name (its first IPv4 address; a name that does not
  // resolve gives WSAEINVAL). The client port is not bound. The attempt ends after the connect
  // time-out, or at once when the stop flag of a CReadWriteSocket is set. The peer is recorded
  // whether or not the connect succeeds. False on failure, with the error in LastError().
  bool Connect(uint16_t clientPort, const std::string& host, uint16_t serverPort);
  // Shuts the socket down in both directions when `shutdownFirst`, closes it, handle -1.
  void Close(bool shutdownFirst);
  // setsockopt with a 32-bit value; SO_RCVTIMEO and SO_SNDTIMEO take milliseconds. 0 or
  // SOCKET_ERROR (the error in LastError()).
  int SetOption(int level, int name, int32_t value);

  bool IsOpen() const { return m_hSocket.load() >= 0; }
  int SocketHandle() const { return m_hSocket.load(); }
  int LastError() const { return m_nLastError; }
  void SetLastError(int error) { m_nLastError = error; }

  uint32_t m_nPeerAddress = 0;  // IPv4, host byte order
  uint16_t m_nPeerPort = 0;
  uint32_t m_dwConnectTimeout = 20000;  // milliseconds

 protected:
  virtual bool StopRequested() const { return false; }

  std::atomic<int> m_hSocket{-1};
  std::mutex m_closeLock;  // a shutdown from another thread never meets a reused descriptor
  int m_nLastError = 0;
};

class CReadWriteSocket : public CSyncSocket {
 public:
  static constexpr uint32_t kNoTimeout = 0xFFFFFFFFu;

  // Receives exactly `size` bytes unless: the receive time-out passes (the count so far),
  // the peer closes (the count so far), the stop flag is set (the count so far) or an error
  // occurs (0, the error in `error`). `error` is cleared first. Before it first waits for the
  // socket it calls OnReceiveWait.
  size_t Receive(void* buffer, size_t size, int& error);
  // Receives what is available, at least one byte, as Receive waits for it; the same ends.
  size_t ReceiveSome(void* buffer, size_t size, int& error);
  // Sends all bytes: the size, or 0 when a send fails, the peer is gone, the stop flag is set, or
  // the peer takes nothing for the send time-out (SO_SNDTIMEO, else kDefaultSendTimeoutMs;
  // WSAETIMEDOUT). A peer that keeps taking bytes is waited for however long the whole takes.
  size_t Send(const void* buffer, size_t size);
  static constexpr uint32_t kDefaultSendTimeoutMs = 60000;

  // Thread-safe: sets the stop flag and shuts the socket down, ending any transfer under way.
  void Abort();
  void ClearStop() { m_bStop = false; }
  bool Stopped() const { return m_bStop.load(); }

  uint32_t m_dwRecvTimeout = kNoTimeout;  // milliseconds; kNoTimeout waits without limit

 protected:
  bool StopRequested() const override { return m_bStop.load(); }
  // Receive has taken what the socket held and is about to wait for more: a subclass hands on
  // here what it keeps back while the bytes stream in. Nothing by default.
  virtual void OnReceiveWait() {}

 private:
  // Waits until the socket is ready for `events` (POLLIN/POLLOUT), the stop flag is set or
  // `deadline` (a tick in ms, 0 = none) passes: 1 ready, 0 time-out or stop, -1 error.
  int WaitReady(short events, uint64_t deadline, int& error);

  std::atomic<bool> m_bStop{false};
};

// Milliseconds of a monotonic clock.
uint64_t MonotonicMs();

}  // namespace platform::net
