#pragma once
// The socket threads of a camera node, one per connection: "CmdSock" (tt command texts and
// their replies), "PKVDSock" (recording-data requests and the recorded data) and "LiveSock"
// (live requests and live images). Each connects when SIO asks, performs one request-and-reply
// exchange at a time in packets, notices when the camera closes the connection, and reports
// every change to SIO.

#include <sys/uio.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/SyncSocket.h"
#include "zelov56/SIO/Packet.h"
#include "zelov56/SIO/Sio.h"
#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CZeloThreadManager;
class CSockClientThread;

// The errors of the socket threads (source ".\SIO\SockClientThread").
class SockOSException : public ulvoException {
 public:
  SockOSException(int line, const std::string& text, int osError);
};
class SockConnectException : public ulvoException {
 public:
  SockConnectException(int line, const std::string& text, int socketError);
};
class InvalidTokenException : public ulvoException {
 public:
  InvalidTokenException(int line, const std::string& text, int socketError);
};
class PacketNoReturnException : public ulvoException {
 public:
  PacketNoReturnException(int line, const std::string& thread, int error);
};
class PacketWriteException : public ulvoException {
 public:
  PacketWriteException(int line, const std::string& thread, int socketError);
};

class CSockState : public CVeyTTStateBase {
 public:
  enum Kind { Connect, Ready, Disconnect, Error, Term };
  CSockState(Kind kind, const char* thread, const char* name, CZeloThreadManager* manager);
  void OnEnter(void* data) override;
  void OnEvent(int32_t event, void* data) override;

  Kind kind;
  CZeloThreadManager* node;

 private:
  CSockClientThread& Thread() const;
};

// Each state of a socket thread as the class that names it (the kind tells them apart).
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
                                                               CZeloThreadManager* manager);
  CSockClientHandler(const char* name, CZeloThreadManager* manager, bool readsMore,
                     ReadyStateMaker makeReady);
  int32_t EventOf(const CMsgObject& message) override;

  CSockClientThread* thread = nullptr;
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
  std::string EventLine(const CMsgObject& message, int32_t event) const override;
  // While connected the loop looks at the connection between messages, to notice a close.
  uint32_t WaitTime() override;
  void OnTimeout() override;

 private:
  bool readsMore_;
};

class CSockClientThread : public CVeyTTThread, public platform::net::CReadWriteSocket {
 public:
  CSockClientThread(CSockClientHandler* handler, const char* name, CZeloThreadManager* manager);
  ~CSockClientThread() override;

  void ConnectChannels() override;
  // Also ends a transfer under way, so the thread can stop at once.
  void RequestStop() override;

  // The camera closed the connection: queue a close for the thread.
  virtual void SockEventHandler();
  // One packet into `packet` and its data buffer (capacity = its length - 32 on entry): header
  // and data bytes, 0 when nothing could be read.
  virtual size_t ReadPacket(CVeyTTPacketV6& packet, int& error);
  // One packet of at most 2048 bytes: the bytes sent, 0 on failure or for a longer packet.
  virtual size_t WritePacket(const CVeyTTPacketV6& packet);
  // One request and its reply (message 1027).
  virtual void Exchange(CMsgObject& message) = 0;
  // The rest of a recording-data reply (message 1028).
  virtual void ReadMore(CMsgObject& message) {}
  // A download streamed into slots (message 1050, ZeloBdpStream).
  virtual void Stream(CMsgObject& message) {}
  // Ends an exchange or a connection attempt under way because the connection is to be closed
  // (any thread; SIO calls it with its close request). What that ends is no failure.
  void AbortExchange();

  void OpenConnection(const SockConnectInfo& info);
  void CloseConnection();
  bool Connected() const { return connected_; }
  // Reports a failure to the node and posts 6 (failed) to the thread itself, ahead of the
  // messages already queued; after AbortExchange only posts 7 (close).
  void Fail(const ulvoException& error, bool report = true);
  // How long a read waits for bytes before it takes the camera for dead (milliseconds).
  uint32_t DeadPeerTimeout() const { return m_dwRecvTimeout; }

  // The socket's receive wait (SO_RCVTIMEO, milliseconds): ReceiveWaitMs of the dead-peer time.
  int32_t rcvTimeoutOption = 5000;
  bool keepAlive = true;
  int32_t noDelay = 1;
  uint32_t eventMask = 0x20;  // the connection's close
  CZeloThreadManager* node;

 protected:
  size_t ReadHead(CVeyTTPacketV6Head& head, int& error);
  // Decodes a received packet head into `head`; a bad one raises InvalidTokenException.
  void CheckHead(uint8_t* bytes, CVeyTTPacketV6Head& head);
  size_t ReadData(CVeyTTPacketV6& packet, int& error);
  // Receives `size` bytes (the count so far when the camera closes the connection or the
  // thread is stopped, 0 with `error` set after a socket error); a read that gets no byte for the
  // dead-peer time raises PacketNoReturnException with WSAETIMEDOUT.
  size_t ReceiveAll(void* buffer, size_t size, int& error);
  // The same into several runs of bytes one after the other (advanced as they fill).
  size_t ReceiveParts(iovec* parts, int count, int& error);
  // Reads and drops `size` bytes of a reply; a short read raises InvalidTokenException.
  void Skip(uint32_t size, uint8_t type);
  // Wraps a read or write failure: an ulvoException gets `prefix`, anything else becomes a
  // SockOSException with `prefix`.
  template <class F>
  auto Wrapped(const char* prefix, F&& f) -> decltype(f());

 private:
  bool connected_ = false;
  std::atomic<bool> closing_{false};  // AbortExchange was called for this connection
  std::vector<uint8_t> sendBuffer_;
};

template <class State>
std::unique_ptr<CSockStateReady> MakeSockReady(const char* channel, CZeloThreadManager* manager) {
  return std::make_unique<State>(CSockState::Ready, channel, "Ready", manager);
}

// The handler of each connection and its Ready state under their own names.
class CCmdStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CCmdHandler final : public CSockClientHandler {
 public:
  explicit CCmdHandler(CZeloThreadManager* manager)
      : CSockClientHandler("CmdSock", manager, false, &MakeSockReady<CCmdStateReady>) {}
};
class CPkvdStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CPkvdHandler final : public CSockClientHandler {
 public:
  explicit CPkvdHandler(CZeloThreadManager* manager)
      : CSockClientHandler("PKVDSock", manager, true, &MakeSockReady<CPkvdStateReady>) {}
};
class CLiveSockStateReady final : public CSockStateReady {
 public:
  using CSockStateReady::CSockStateReady;
};
class CLiveSockHandler final : public CSockClientHandler {
 public:
  explicit CLiveSockHandler(CZeloThreadManager* manager)
      : CSockClientHandler("LiveSock", manager, false, &MakeSockReady<CLiveSockStateReady>) {}
};

// "CmdSock": a tt command text for its reply text (packet types 0 and 0).
class CCmdClientThread : public CSockClientThread {
 public:
  static constexpr size_t kReplyBufferSize = 1048576;
  // The largest command reply accepted; a camera announcing more loses the connection.
  static constexpr size_t kMaxReply = 4 * 1048576;

  explicit CCmdClientThread(CZeloThreadManager* manager);
  size_t ReadPacket(CVeyTTPacketV6& packet, int& error) override;
  void Exchange(CMsgObject& message) override;

 private:
  CCmdHandler handlerObject;
  std::vector<uint8_t> reply_;
};

// "PKVDSock": a recording-data request for recorded data (types 2 and 3).
class CPkvdClientThread : public CSockClientThread {
 public:
  explicit CPkvdClientThread(CZeloThreadManager* manager);
  void Exchange(CMsgObject& message) override;
  void ReadMore(CMsgObject& message) override;
  // Requests PKVD replies, several ahead, until the stream's total is in, an empty reply comes,
  // a write fails or the stream is stopped; each reply's data go to the stream's file as they
  // arrive.
  void Stream(CMsgObject& message) override;

 private:
  CPkvdHandler handlerObject;
};

// "LiveSock": a live request for a live image (types 4 and 5).
class CLiveClientThread : public CSockClientThread {
 public:
  explicit CLiveClientThread(CZeloThreadManager* manager);
  void Exchange(CMsgObject& message) override;

 private:
  CLiveSockHandler handlerObject;
};

}  // namespace zelov56
