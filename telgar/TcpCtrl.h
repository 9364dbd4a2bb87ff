#pragma once
// The TCP transport of the telegrams: a client thread that runs one exchange per request on a
// fresh connection (connect, send the telegram, hand every received chunk to the receive
// handler while it asks for more, close with a reset). Every wait of an exchange is bounded by
// the time-out and ends at once when the connection's abort event (an eventfd) is signalled.
//
// Operations return 0 or a TCP code (TcpCodes below).

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace telgar {

namespace TcpCodes {
inline constexpr int kArgument = -1;       // pointer missing, size 0 or less, time-out out of range
inline constexpr int kNotStarted = -2;
inline constexpr int kEvent = -3;          // event cannot be created
inline constexpr int kThread = -4;         // client thread cannot be started
inline constexpr int kSocket = -5;         // socket cannot be created
inline constexpr int kOption = -7;         // socket option refused
inline constexpr int kConnect = -8;
inline constexpr int kConnectTimeout = -9;
inline constexpr int kSend = -11;
inline constexpr int kReceive = -12;
inline constexpr int kReceiveAborted = -13;
inline constexpr int kReceiveCompletion = -14;
inline constexpr int kWantMore = -16;      // from the receive handler: receive the next chunk
inline constexpr int kReceiveTimeout = -17;
inline constexpr int kMalformed = -18;
inline constexpr int kRefused = -19;
inline constexpr int kPort = -20;
inline constexpr int kConnectNotice = -21;
inline constexpr int kConnectAborted = -22;
inline constexpr int kLowest = -23;
}  // namespace TcpCodes

class CTcpCtrl {
 public:
  static constexpr int kChunkBytes = 1400;          // receive buffer and send buffer size
  static constexpr int kDefaultTimeoutMs = 5000;
  static constexpr int kClosePauseMs = 1;           // after the exchange, before the close
  static constexpr int kNextRequestPauseMs = 10;    // after the close, before the next request
  static constexpr int kAbortWaitMs = 2000;         // an aborted exchange ends within this

  CTcpCtrl();
  virtual ~CTcpCtrl();
  CTcpCtrl(const CTcpCtrl&) = delete;
  CTcpCtrl& operator=(const CTcpCtrl&) = delete;

  // Starts (or restarts) the client thread.
  int tcpInitProc();
  // Stops the client thread, ending an exchange in progress.
  int tcpDestroyProc();
  int tcpSetDstIpAddr(char* text, int size);
  int tcpGetDstIpAddr(char* buffer, int size);
  int tcpSetDstRecvPort(int port);
  int tcpGetDstRecvPort(int* port);
  int tcpSetSrcRecvPort(int port);  // stored only: each exchange uses an ephemeral local port
  int tcpGetSrcRecvPort(int* port);
  int tcpCheckIpAddress(char* text, int size);
  int tcpCheckPort(int port);
  // Hands a telegram (copied) to the client thread with the exchange's time-out.
  int tcpRequestEvent(const char* data, int length, int timeout);
  // Ends the pending or current exchange and waits until its connection is closed; -1 when
  // there is none.
  int tcpResetConnect();
  // The pause between the close of an exchange and the next request (kNextRequestPauseMs, at
  // most that): a harness that runs exchanges back to back shortens it.
  int tcpSetNextRequestPause(int ms);

  bool tcpIsRunning() const;
  // The code of a connection set-up failure that ended the client thread (0 when none); it
  // stays until the next start.
  int tcpSetupError() const;
  // The code that ended the last exchange without an answer (0 when it ended normally).
  int tcpLastExchangeError() const;

 protected:
  // Called on the client thread for every received chunk; kWantMore asks for the next one.
  virtual int tcpOnRecvEvent(char* data, int length) { return 0; }
  // Called on the client thread when setting up a connection failed and the thread ends.
  virtual void tcpOnSetupFailed(int code) {}
  // Called on the client thread when an exchange ended without an answer because the
  // connection failed: refused, cut by the camera before its answer ended, or a send or
  // receive that failed. Not called for a time-out (the requester's own wait ends then too)
  // nor for an exchange its requester ended.
  virtual void tcpOnExchangeFailed(int code) {}

 private:
  struct Exchange;
  void tcpClientThread();
  int tcpCreateSocket(Exchange& x);
  int tcpConnectSocket(Exchange& x);
  int tcpSendData(Exchange& x);
  int tcpRecvData(Exchange& x);
  void tcpCloseSocket(Exchange& x);
  void StopThread();

  mutable std::mutex lock_;
  std::condition_variable wake_;   // requests, stop, and the end of an exchange
  std::thread thread_;
  bool running_ = false;
  bool started_ = false;
  bool pending_ = false;         // a request waits for the thread
  bool inExchange_ = false;
  bool abortRequested_ = false;
  int abortFd_ = -1;             // the current connection's abort event
  int setupError_ = 0;
  int exchangeError_ = 0;

  int srcPort_;
  int dstPort_;
  char dstAddr_[16] = {};
  int timeoutMs_ = kDefaultTimeoutMs;
  int nextRequestPauseMs_ = kNextRequestPauseMs;
  std::vector<char> request_;
};

}  // namespace telgar
