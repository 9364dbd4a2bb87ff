#pragma once
// The control connection of a TCP node: the "CTLP" channel over a TCP connection to camera
// port 6091. Each step is a token exchange whose SubCode names it:
//
//   GetConf 2 (read request, type 7, DataSize 1024) -> the camera's configuration record
//   SetConf 3 (write, type 6, the record's Length bytes as payload) -> head-only answer
//   CheckReady 4 (read, type 7, DataSize 1024) -> 4 status bytes (byte 0 bit 0: ready)
//   Start 5, Stop 6 (write, type 6) -> head-only answers
//
// A request waits at most the reply time-out (5000 ms) for its answer; an answer that does not
// come ends the step as an error (705). Once started, an idle connection sends an empty token
// every keep-alive interval (registry "KeepAliveInterval", minutes; none by default).

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "v3link/Token.h"
#include "zeloax3/CTLP/Ctlp.h"
#include "zeloax3/SIO/TokenSocket.h"

namespace zeloax3 {

class CSio;

inline constexpr std::uint32_t kCtlpReadSize = 1024;  // the largest answer of a read request

// The camera never reported ready (704).
class CTLPCheckReadyException : public ulvoException {
 public:
  explicit CTLPCheckReadyException(int line);
};

class CCtlpSockHandler : public CCtlpHandler {
 public:
  CCtlpSockHandler(const char* name, CThreadManager* owner);

  // The end of the reply time-out of the request that is out; none while no answer is awaited.
  std::optional<std::chrono::steady_clock::time_point> replyDeadline;

 protected:
  bool SignalStartedFirst() const override { return true; }
  std::string StartLine() const override { return std::string(name) + "  start !"; }
  std::string DoneLine() const override { return std::string(name) + "  Done !"; }
  // While an answer is awaited, what is left of its reply time-out: the step ends that long after
  // its request, however often the loop wakes for something else meanwhile.
  std::uint32_t NextWaitTimeout() const override;
  void OnWaitTimeout() override;
  void OnHandle(std::uint32_t index) override;
};

class CCtlpSockThread : public CCtlp, public CTokenSocket {
 public:
  // SubCodes of the steps.
  enum Request : std::uint8_t { kGetConf = 2, kSetConf = 3, kCheckReady = 4, kStart = 5, kStop = 6 };
  static constexpr std::uint32_t kReadTimeoutMs = 60000;

  explicit CCtlpSockThread(CZeloThreadManager* owner);
  ~CCtlpSockThread() override;

  using CVeyTTThread::ReportError;
  void SignalStop() override;

  void Connect(const SockConnectArg& argument) override;
  void ReportConnected();
  void NotifyConnected() override { ReportConnected(); }
  void Disconnect() override;
  void OnIdleTick() override;
  void NotifyError(CMsgObject* message) override;
  void SendGetConf() { SendRequest(kGetConf); }
  void RequestConfiguration() override { SendGetConf(); }
  void SendSetConf() { SendRequest(kSetConf); }
  void SendConfiguration() override { SendSetConf(); }
  void RecvGetConf();
  void OnConfiguration() override { RecvGetConf(); }
  void SendCheckReady() { SendRequest(kCheckReady); }
  void RequestReadyStatus() override { SendCheckReady(); }
  void RecvSetConf();
  void OnConfigurationSet() override { RecvSetConf(); }
  void SendStart() { SendRequest(kStart); }
  void RequestStart() override { SendStart(); }
  void RecvCheckReady();
  void OnReadyStatus() override { RecvCheckReady(); }
  void ReportStarted();
  void NotifyStarted() override { ReportStarted(); }
  void RecvStart();
  void OnStartReply() override { RecvStart(); }
  void SendStop() { SendRequest(kStop); }
  void RequestStop() override { SendStop(); }
  void KeepAlive() override;
  void OnStartedNotice() override {}
  void Drain();
  void OnStartedData() override { Drain(); }
  void ReportStopped();
  void NotifyStopped() override { ReportStopped(); }
  void RecvStop();
  void OnStopReply() override { RecvStop(); }
  void ReportDisconnected();
  void NotifyDisconnected() override { ReportDisconnected(); }

  // Posts 1003 to itself when the camera closed the connection, 1052 when data arrived.
  void SockEventHandler();

  std::uint32_t keepAliveInterval;

 protected:
  ulvoException CheckReadyRetryOver(int line) const override;

 private:
  CSio& Sio() const;
  void Arm();
  void Disarm();
  // Sends the request of a step and arms the reply time-out.
  void SendRequest(Request request);
  // Reads one answer: false when the read was cut short (the connection is being closed). The
  // answer's head is in `head`, its payload length in `payload`. `withBuffer` false accepts a
  // head-only answer only.
  bool ReadReply(bool withBuffer, v3link::CTokenHead& head, std::uint32_t& payload);
  void TraceToken(const char* what, std::uint8_t type, std::size_t bytes);

  CCtlpSockHandler handlerObject_;
  std::array<std::uint8_t, kCtlpReadSize> buffer_{};
  bool awaiting_ = false;  // a request is out and its answer has not come
  Request awaited_ = kGetConf;
};

}  // namespace zeloax3
