#pragma once
// The control-connection channel "CTLP": it opens the camera's control connection, reads the
// camera's configuration record, writes it back with this side's watchdog choice, asks the
// camera until it reports ready, starts it, keeps the connection alive while it is started,
// stops it and closes the connection. The transport channel "SIO" drives it and learns of
// every step.
//
// States: Idle, Connect, Stoped, GetConf, SetConf, ChkRedy, Start, Started, Stop, Disconnect,
// Error, Term. CCtlp holds the state machine's operations; each transport implements them
// (CCtlpSockThread over TCP).
//
// Error codes: 701 an unexpected failure in a state, 702-704 and 705 from the TCP form (socket,
// invalid token, ready check given up, reply never came).

#include <cstdint>
#include <string>

#include "v3link/CtlRecords.h"
#include "zeloax3/SIO/SockConnectArg.h"
#include "zeloax3/Threads/VeyTTThread.h"

namespace zeloax3 {

class CCtlp;
class CZeloThreadManager;

inline constexpr int kCtlpOSError = 701;
inline constexpr int kCtlpCheckReadyError = 704;
inline constexpr int kCtlpReplyTimeout = 705;
inline constexpr std::intptr_t kCtlpErrorEvent = 13;  // the event (and its data) of an error

class CCtlpState : public CVeyTTStateBase {
 public:
  enum Kind {
    Connect, Stoped, GetConf, SetConf, ChkRedy, Start, Started, Stop, Disconnect, Error, Term
  };
  CCtlpState(Kind kind, const char* name, CThreadManager* owner);
  void OnEnter(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;

  const Kind kind;

 private:
  CCtlp& Ctlp() const;
};

// Each state of the channel as the class that names it (the kind tells them apart).
class CCtlpStateConnect : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateStoped : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateGetConf : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateSetConf : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateChkRedy : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateStart : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateStarted : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateStop : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateDisconnect : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateError : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};
class CCtlpStateTerm : public CCtlpState {
 public:
  using CCtlpState::CCtlpState;
};

class CCtlpHandler : public CVeyTTHandler {
 public:
  CCtlpHandler(const char* name, CThreadManager* owner);

  CCtlpStateConnect connect;
  CCtlpStateStoped stoped;
  CCtlpStateGetConf getConf;
  CCtlpStateSetConf setConf;
  CCtlpStateChkRedy chkRedy;
  CCtlpStateStart start;
  CCtlpStateStarted started;
  CCtlpStateStop stop;
  CCtlpStateDisconnect disconnect;
  CCtlpStateError error;
  CCtlpStateTerm term;
};

class CCtlp : public CVeyTTThread {
 public:
  static constexpr std::uint32_t kReplyTimeoutMs = 5000;

  CCtlp(CCtlpHandler* handler, CZeloThreadManager* owner);

  // "CTLP" and "SIO".
  void BindChannels() override;

  // The operations of the states and transitions. ConnectFrom takes the data of the connect
  // message (a SockConnectArg with its host, unless a transport connects from something else).
  virtual void ConnectFrom(void* data);
  virtual void Connect(const SockConnectArg& argument) = 0;
  virtual void NotifyConnected() = 0;
  virtual void Disconnect() = 0;
  virtual void OnIdleTick() = 0;
  virtual void NotifyError(CMsgObject* message) = 0;
  virtual void RequestConfiguration() = 0;
  virtual void SendConfiguration() = 0;
  virtual void OnConfiguration() = 0;
  virtual void RequestReadyStatus() = 0;
  virtual void OnConfigurationSet() = 0;
  virtual void RequestStart() = 0;
  virtual void OnReadyStatus() = 0;
  virtual void NotifyStarted() = 0;
  virtual void OnStartReply() = 0;
  virtual void RequestStop() = 0;
  virtual void KeepAlive() = 0;
  virtual void OnStartedNotice() = 0;
  virtual void OnStartedData() = 0;
  virtual void NotifyStopped() = 0;
  virtual void OnStopReply() = 0;
  virtual void NotifyDisconnected() = 0;
  // Reports the error to the node (and the API channel); unless it is an invalid token (703,
  // 803) without a system error, moves the channel to Error (13 to itself).
  virtual void OnError(const ulvoException& error);
  void ReportLoopError(const ulvoException& error) override { OnError(error); }

  // The configuration the camera answered, as this side keeps it: the head and both lists
  // copied. False when the camera marks it not yet valid (ask again); otherwise the watchdog
  // byte is set and the CTLP Status reduced to its bit 0.
  bool TakeConfiguration(const v3link::CCtlCpp& answer);
  // The ready check of one answer (4 payload bytes): true when ready; false when not yet (the
  // count grows). Throws when the count reaches RetryCount (the form's exception).
  bool CountReady(const std::uint8_t* answer);
  // A new round of ready checks starts from no not-ready answer.
  void ResetNotReadyCount() { notReadyCount = 0; }

  CCtlpHandler* ctlpHandler;
  v3link::CCtlCpp configuration;
  v3link::CCtlChkStatus readyStatus;
  std::int32_t notReadyCount = 0;
  std::int32_t retryCount;
  bool watchdogEnabled;
  std::uint32_t retryInterval;
  std::uint32_t replyTimeout = kReplyTimeoutMs;

 protected:
  // The ready check gave up.
  virtual ulvoException CheckReadyRetryOver(int line) const = 0;
  CZeloThreadManager* node_;
};

}  // namespace zeloax3
