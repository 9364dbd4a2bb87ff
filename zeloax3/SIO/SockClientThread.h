#pragma once
// The six socket threads of a TCP node, one per data connection: the transmit and receive
// connections of the command pair ("CmdTxSock", "CmdRxSock"), the recorded-data pair
// ("PKVDTxSock", "PKVDRxSock") and the live-image pair ("YcTxSock", "YcRxSock"). Each connects
// when the transport channel "SIO" asks, sends or receives one token per request, notices when
// the camera closes the connection, and reports every change to "SIO".
//
// States: Idle, Connect, Ready, Disconnect, Error, Term. Messages: 1001 connect (1), 1003
// disconnect (7), 1050 send (4, transmit threads), 1052 receive (3, receive threads), 1041 the
// keep-alive interval ran out (9); to itself 2 connected, 6 error (data: the code), 8 closed.
// The recorded-data requests are mostly sent from the thread that hands them to the transport
// (SendNow), not as 1050.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "v3link/AccessArg.h"
#include "zeloax3/SIO/Sio.h"
#include "zeloax3/SIO/SockConnectArg.h"
#include "zeloax3/SIO/TokenSocket.h"
#include "zeloax3/Threads/VeyTTThread.h"

namespace zeloax3 {

class CImc;
class CSockClientThread;
class CZeloThreadManager;

class CSockState : public CVeyTTStateBase {
 public:
  enum Kind { Connect, Ready, Disconnect, Error, Term };
  CSockState(Kind kind, const char* channel, const char* name, CThreadManager* owner);
  void OnEnter(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;

  const Kind kind;

 private:
  CSockClientThread& Thread() const;
};

// Each state of the connection as the class that names it (the kind tells them apart).
class CSockStateConnect : public CSockState {
 public:
  using CSockState::CSockState;
};
class CSockStateReady : public CSockState {
 public:
  using CSockState::CSockState;
};
class CSockStateDisconnect : public CSockState {
 public:
  using CSockState::CSockState;
};
class CSockStateError : public CSockState {
 public:
  using CSockState::CSockState;
};
class CSockStateTerm : public CSockState {
 public:
  using CSockState::CSockState;
};

class CSockClientHandler : public CVeyTTHandler {
 public:
  // Each connection's handler brings its own Ready state (made with the channel name).
  using ReadyStateMaker = std::unique_ptr<CSockStateReady> (*)(const char* channel,
                                                               CThreadManager* owner);
  CSockClientHandler(const char* name, CThreadManager* owner, bool transmit,
                     ReadyStateMaker makeReady);

  CSockStateConnect connect;

 private:
  std::unique_ptr<CSockStateReady> readyState_;

 public:
  CSockStateReady& ready;
  CSockStateDisconnect disconnect;
  CSockStateError error;
  CSockStateTerm term;

 protected:
  std::string StartLine() const override { return std::string(name) + "  start !"; }
  std::string DoneLine() const override { return std::string(name) + "  Done !"; }
  // The keep-alive interval ran out: 1041 to itself.
  void OnWaitTimeout() override;
  // The socket's network event.
  void OnHandle(std::uint32_t index) override;
};

class CSockClientThread : public CVeyTTThread, public CTokenSocket {
 public:
  static constexpr std::uint32_t kDataReadTimeoutMs = 60000;
  static constexpr std::int32_t kReplyPriority = 2;
  static constexpr std::int32_t kClosedPriority = 3;

  CSockClientThread(const char* name, CSockClientHandler* handler, CZeloThreadManager* owner);
  ~CSockClientThread() override;

  using CVeyTTThread::ReportError;

  // "SIO" and the thread itself.
  void BindChannels() override;
  // Also cuts a transfer short, so the thread can end at once.
  void SignalStop() override;
  void ReportLoopError(const ulvoException& error) override { HandleException(error); }

  // Posts 1003 to itself when the camera closed the connection, 1052 when data arrived.
  virtual void SockEventHandler();
  virtual void Send(CMsgObject& message) {}
  virtual void Receive(CMsgObject& message) {}
  virtual void KeepAlive() {}

  void Connect(const SockConnectArg& argument);
  void Disconnect();
  void ReportConnected();
  void ReportDisconnected();
  void ReportError(std::int32_t code);
  // Reports the error; unless it is an invalid token (703, no system error) the thread moves
  // to Error (6 with data 5).
  void HandleException(const ulvoException& error);

  // A frame of the thread's pair and direction; null (written to the error log) when the pool
  // has none free: then nothing is sent or received.
  v3link::CTcpToken* TakeToken(bool transmit);
  // Empties the frame and gives it back.
  void GiveToken(v3link::CTcpToken* token, bool transmit);

  CZeloThreadManager* node;
  std::uint32_t keepAliveInterval = ulvo::INFINITE;

 protected:
  CSio& Sio() const;
  // Joins the handler (built after this base) to the thread: its error path, the socket's
  // event as the wait set's third handle, the keep-alive interval as its wait.
  void AttachHandler();
  void TraceToken(const char* what, const v3link::CToken& token, std::size_t bytes);
  // Status of a received token: false when it is to be dropped (all bits set); another
  // non-zero status goes to the error log with `text` ("...(%08x).").
  bool CheckStatus(const v3link::CToken& token, const char* text);
  // A read the abort flag cut short counts as complete: logged; the payload bytes that came.
  std::uint32_t ReceivedPayload(ReadResult result, std::size_t bytes);
  // The token of an empty keep-alive: the default head, no payload.
  void WriteEmptyToken();
  // Reads one head-only token.
  void ReadEmptyToken();

  // Held while a token is written and while the connection closes, so that a token written
  // from another thread (CRequestTxClientThread::SendNow) goes out whole on an open socket.
  std::mutex socketLock_;
};

template <class State>
std::unique_ptr<CSockStateReady> MakeSockReady(const char* channel, CThreadManager* owner) {
  return std::make_unique<State>(CSockState::Ready, channel, "Ready", owner);
}

// The handler of each connection and its Ready state under their own names.
class CCmdTxStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CCmdTxHandler final : public CSockClientHandler {
 public:
  explicit CCmdTxHandler(CThreadManager* owner)
      : CSockClientHandler("CmdTxSock", owner, true, &MakeSockReady<CCmdTxStateReady>) {}
};
class CCmdRxStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CCmdRxHandler final : public CSockClientHandler {
 public:
  explicit CCmdRxHandler(CThreadManager* owner)
      : CSockClientHandler("CmdRxSock", owner, false, &MakeSockReady<CCmdRxStateReady>) {}
};
class CPkvdTxStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CPkvdTxHandler final : public CSockClientHandler {
 public:
  explicit CPkvdTxHandler(CThreadManager* owner)
      : CSockClientHandler("PKVDTxSock", owner, true, &MakeSockReady<CPkvdTxStateReady>) {}
};
class CPkvdRxStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CPkvdRxHandler final : public CSockClientHandler {
 public:
  explicit CPkvdRxHandler(CThreadManager* owner)
      : CSockClientHandler("PKVDRxSock", owner, false, &MakeSockReady<CPkvdRxStateReady>) {}
};
class CYcTxStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CYcTxHandler final : public CSockClientHandler {
 public:
  explicit CYcTxHandler(CThreadManager* owner)
      : CSockClientHandler("YcTxSock", owner, true, &MakeSockReady<CYcTxStateReady>) {}
};
class CYcRxStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CYcRxHandler final : public CSockClientHandler {
 public:
  explicit CYcRxHandler(CThreadManager* owner)
      : CSockClientHandler("YcRxSock", owner, false, &MakeSockReady<CYcRxStateReady>) {}
};

// "CmdTxSock": a packet list as its block in a command token.
class CCmdTxClientThread : public CSockClientThread {
 public:
  static constexpr std::size_t kCommandBufferSize = 1024;
  explicit CCmdTxClientThread(CZeloThreadManager* owner);
  void Send(CMsgObject& message) override;
  void KeepAlive() override { WriteEmptyToken(); }

 private:
  CCmdTxHandler handlerObject_;
  std::vector<char> block_;
};

// "CmdRxSock": the answer block, read into the list's own text area.
class CCmdRxClientThread : public CSockClientThread {
 public:
  explicit CCmdRxClientThread(CZeloThreadManager* owner);
  void Receive(CMsgObject& message) override;
  void KeepAlive() override { ReadEmptyToken(); }

 private:
  CCmdRxHandler handlerObject_;
};

// "PKVDTxSock" and "YcTxSock": a request token asking for at most the record's room.
class CRequestTxClientThread : public CSockClientThread {
 public:
  // The subclass owns the handler and attaches it once it is built.
  CRequestTxClientThread(const char* name, CSockClientHandler* handler, CZeloThreadManager* owner,
                         const char* keepAliveValue);
  void Send(CMsgObject& message) override;
  // The keep-alive token goes out only when no request has gone for the whole interval.
  void KeepAlive() override;
  // Sends the request of `argument` from the calling thread (any thread) as Send sends it, a
  // failure taking the thread's own error path; false, sending nothing, while the connection is
  // not Ready (the request then goes to the thread as 1050).
  bool SendNow(v3link::CSockAccessArg* argument);

 private:
  // Under socketLock_.
  void WriteRequest(v3link::CSockAccessArg& argument);
  std::chrono::steady_clock::time_point lastRequest_{};  // under socketLock_
};

class CPkvdTxClientThread : public CRequestTxClientThread {
 public:
  explicit CPkvdTxClientThread(CZeloThreadManager* owner);

 private:
  CPkvdTxHandler handlerObject_;
};

class CYcTxClientThread : public CRequestTxClientThread {
 public:
  explicit CYcTxClientThread(CZeloThreadManager* owner);

 private:
  CYcTxHandler handlerObject_;
};

// "PKVDRxSock": recorded data into the request record's buffer. The access argument goes back
// to the transport's pool. A file save's block is taken on this thread (CImc::BlockArrived: the
// next requests go out, the block is written and reported); any other block goes to the
// download channel ("IMC", 1053).
class CPkvdRxClientThread : public CSockClientThread {
 public:
  explicit CPkvdRxClientThread(CZeloThreadManager* owner);
  void BindChannels() override;
  void Receive(CMsgObject& message) override;
  void KeepAlive() override { ReadEmptyToken(); }

 protected:
  // The next block is not there yet: the download channel's held progress goes out first.
  void OnReceiveWait() override;

 private:
  CPkvdRxHandler handlerObject_;
  CImc* imc_ = nullptr;  // the node's download channel, when it is one
};

// "YcRxSock": a piece of a live image into the request record's buffer, with its kind.
class CYcRxClientThread : public CSockClientThread {
 public:
  explicit CYcRxClientThread(CZeloThreadManager* owner);
  void Receive(CMsgObject& message) override;
  void KeepAlive() override;

 private:
  CYcRxHandler handlerObject_;
};

}  // namespace zeloax3
