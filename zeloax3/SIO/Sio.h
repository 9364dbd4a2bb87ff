#pragma once
// The transport channel of a TCP node, "SIO". It brings the camera connection up in a fixed
// order (the control connection to camera port 6091, then the six data connections on the
// ports the camera's configuration record announces), checks that the camera is the one the
// node was registered for, turns the requests of the packet, download and live-image channels
// into token transfers on the right socket pair and every received token back into a message,
// and takes the connections down again.
//
// States: Idle, CtlpConnect, ComStart, Connect, Ready, ComStop, Disconnect, Error, Error2, Term.
// Error codes it reports to the packet channel with 1005: 13 (no control connection asked
// for), 18 (not the registered camera), and what the control connection reports.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ulvolib/Utility/RingBuffer.h"
#include "v3link/AccessArg.h"
#include "v3link/CtlRecords.h"
#include "v3link/Token.h"
#include "zeloax3/SIO/SockConnectArg.h"
#include "zeloax3/Threads/VeyTTThread.h"
#include "zeloax3/Util/LogFolders.h"

namespace zeloax3 {

class CRequestTxClientThread;
class CSio;
class CZeloThreadManager;
class ZeloConnectParam;

using CTokenPool = ulvo::CRingBuffer<v3link::CTcpToken>;

inline constexpr int kSioOSError = 601;
inline constexpr int kSioCtlpParamError = 602;
inline constexpr int kSioBlockError = 603;
inline constexpr const char* kSioSource = "zeloax3/SIO/sio";

// Error codes the channel itself puts into 1005.
inline constexpr std::intptr_t kSioNoControlConnection = 13;
inline constexpr std::intptr_t kSioNotRegisteredCamera = 18;

// The camera is not the registered one (code 602, "Not mutched CTLP Parameter.").
class SioCtlpParamError : public ulvoException {
 public:
  explicit SioCtlpParamError(int line)
      : ulvoException(kSioSource, line, kSioCtlpParamError, 0, "Not mutched CTLP Parameter.") {}
};

class CSioState : public CVeyTTStateBase {
 public:
  enum Kind { CtlpConnect, ComStart, Connect, Ready, ComStop, Disconnect, Error, Error2, Term };

  CSioState(Kind kind, const char* name, CThreadManager* owner);
  void OnEnter(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;
  // A connected or closed report from a connection that does not belong to this phase of the
  // connection is left out (a late answer of the previous connection).
  std::int32_t TranslateEvent(std::int32_t event, void* data) override;

  const Kind kind;

 private:
  CSio& Sio() const;
  template <class Op>
  void Guard(Op&& operation, const char* label = "");
};

// Each state of the channel as the class that names it (the kind tells them apart).
class CSioStateCtlpConnect : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateComStart : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateConnect : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateReady : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateComStop : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateDisconnect : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateError : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateError2 : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateTerm : public CSioState {
 public:
  using CSioState::CSioState;
};

class CSioHandler : public CVeyTTHandler {
 public:
  CSioHandler(const char* name, CThreadManager* owner);

  CSioStateCtlpConnect ctlpConnect;
  CSioStateComStart comStart;
  CSioStateConnect connect;
  CSioStateReady ready;
  CSioStateComStop comStop;
  CSioStateDisconnect disconnect;
  CSioStateError error;
  CSioStateError2 error2;
  CSioStateTerm term;

 protected:
  // The wait ran out: event 19 with an empty message.
  void OnWaitTimeout() override;
};

class CSio : public CVeyTTThread {
 public:
  static constexpr std::uint16_t kControlPort = 6091;
  static constexpr std::uint32_t kFramePoolSize = 16;
  static constexpr std::uint32_t kRetryDelayMs = 100;      // a request without access argument
  static constexpr std::uint32_t kCommandReplyDelayMs = 100;  // between a command and its read
  static constexpr std::int32_t kRetryAheadPriority = 3;
  // Indices of the seven connections.
  enum Connection { kCtlp, kYcTx, kYcRx, kPkvdTx, kPkvdRx, kCmdTx, kCmdRx, kConnections };
  static const char* const kConnectionNames[kConnections];

  explicit CSio(CZeloThreadManager* owner);
  ~CSio() override;

  // The local port of every connection: 0, the system chooses it.
  static std::uint16_t GetClientPort() { return 0; }

  void BindChannels() override;
  virtual void CreatePools();
  virtual void ClearPools();

  // Operations of the states (on the channel's own thread).
  virtual void ConnectControl(CMsgObject* message);
  virtual void StartControl(CMsgObject* message);
  virtual void StopControl(CMsgObject* message);
  virtual void DisconnectAll(CMsgObject* message);
  virtual void ReportTransportError(CMsgObject* message);
  virtual void DisconnectControl();
  virtual void ConnectSockets(CMsgObject* message);
  virtual void OnSocketConnected(CMsgObject* message);
  virtual void OnAllConnected(CMsgObject* message);
  virtual void SendCommand(CMsgObject* message);
  virtual void OnCommandReceived(CMsgObject* message);
  virtual void RequestPkvd(CMsgObject* message);
  // A block request of the download channel handed to the recorded-data socket threads from the
  // caller's thread (any thread), as RequestPkvd hands it on, without a turn through this
  // channel's queue (the request itself sent from there while the sending thread is Ready). False when the channel is not Ready or has no free access argument, and on
  // the transports that read the blocks on this channel's thread: the request then goes to the
  // channel as 1013.
  virtual bool PassPkvdRequest(void* record);
  virtual void OnPkvdReceived(CMsgObject* message);
  virtual void RequestLive(CMsgObject* message);
  virtual void OnLiveReceived(CMsgObject* message);
  // Ready, event 19 (the loop's wait ran out): the channel does not poll the camera (its wait
  // has no time-out; the packet channel sends a list on every tick of its own).
  virtual void PollCommand(CMsgObject* message) {}
  virtual void OnSocketDisconnected(CMsgObject* message);
  virtual void OnAllDisconnected(CMsgObject* message);
  // Ready, events 21 to 24 (1064 to 1067): the transfer logs of a transport that keeps them.
  virtual void OnLogEvent(std::int32_t event, CMsgObject* message) {}

  // A free access argument with a fresh TCP descriptor, or null.
  v3link::CSockAccessArg* PrepareAccessArg(std::uint8_t tokenType, std::uint32_t dataSize,
                                           void* data);
  // Gives an access argument back (any thread).
  void ReleaseAccessArg(v3link::CSockAccessArg* argument);
  void SetHost(const std::string& host);
  // The kept configuration record's connection entry of a pair (0 command, 1 recorded data,
  // 2 live image), or null.
  const v3link::CCtlTkp* GetTkp(int pair) const;
  // The same entry, as the working channels ask for it.
  const v3link::CCtlTkp* GetTokenPort(int pair) const { return GetTkp(pair); }

  // The frame pools of the socket threads and the control connection, by channel name; null
  // for a name without a pool.
  CTokenPool* TransmitPool(const std::string& channel);
  CTokenPool* ReceivePool(const std::string& channel);
  // The node's token log.
  ulvoLogWFile& TokenLog() { return *tokenLog_; }
  const v3link::CCtlCpp* Configuration() const { return configuration_; }
  std::uint32_t PoolSize() const { return poolSize_; }
  std::uint32_t CommandPolingTime() const { return commandPolingTime_; }

 protected:
  // The configuration record of the connection (null before one has arrived): the download
  // and live-image channels take their block sizes from it, whatever the transport.
  void KeepConfiguration(const v3link::CCtlCpp* record) { configuration_ = record; }

 private:
  int ConnectionOf(const char* sender) const;
  // A block request with its access argument to the recorded-data pair: the request sent (or
  // queued for the sending thread), then queued for the receiving one.
  void HandPkvdRequest(v3link::CSockAccessArg* argument);
  void Pause(std::uint32_t ms) const;

  CZeloThreadManager* node_;
  CSioHandler handlerObject_;
  ulvo::CRingBuffer<v3link::CSockAccessArg> accessArgs_;
  // A block request's send and its receive (1052) are handed on together, whichever thread
  // hands the request on: the receiving thread then reads the answers in the order their
  // requests went.
  std::mutex pkvdRequestLock_;
  // The recorded-data sending thread, which sends a request from the thread that hands it on
  // (else 1050 to it).
  CRequestTxClientThread* pkvdSender_ = nullptr;
  std::array<CTokenPool, 6> framePools_;
  std::map<std::string, CTokenPool*> transmitPools_;
  std::map<std::string, CTokenPool*> receivePools_;
  std::uint32_t poolSize_ = kFramePoolSize;
  std::string host_;
  ZeloConnectParam* connectRequest_ = nullptr;
  std::array<SockConnectArg, kConnections> connectArgs_{};
  const v3link::CCtlCpp* configuration_ = nullptr;
  ulvoLogWFile* tokenLog_;
  std::array<bool, kConnections> connected_{};
  std::uint32_t commandPolingTime_;
  bool disconnectRequested_ = false;
};

}  // namespace zeloax3
