#pragma once
// The packet channel "DATAP" of a camera connection: it wraps every command line the command
// channel hands it (1050, a send item of RMC's send ring) into a V3 packet, gathers the packets
// in a packet list and hands whole lists to the transport "SIO" (1042), paced by its wait
// time-out: on every tick one list goes out when no list is in flight, even an empty one, so
// that the camera can answer with what it has pending. The answered list comes back (1043) and
// every reply text goes to the command channel in a receive item of RMC's receive ring.
//
// States: Idle, Connect, Ready, Disconnect, Stop, Term. Each packet is logged to the node's
// command log: "< " sent, "> " received, "! " not delivered.
//
// Where a line cannot be delivered (no list after a full one, a packet too large for an empty
// list, a line arriving in Stop) it is logged with "! " and handed back to RMC as not
// delivered (1051), which ends its request at once. A reply that finds no free receive item is
// kept with its list and handed on when an item frees (on the next tick).

#include <cstdint>
#include <deque>
#include <string>

#include "ulvolib/Utility/RingBuffer.h"
#include "v3link/CtlRecords.h"
#include "v3link/PacketList.h"
#include "zeloax3/Threads/VeyTTThread.h"

namespace zeloax3 {

class CZeloThreadManager;
class CRmc;
struct CIfRmcDatap;

// The packet ring of the channel.
class CPacketListBuf : public ulvo::CRingBuffer<v3link::CPacketList> {
 public:
  void Create(std::uint32_t count, std::uint32_t packetLimit, std::uint32_t blockSize);
  std::uint32_t PacketLimit() const { return packetLimit_; }

 private:
  std::uint32_t packetLimit_ = 0;
};

class CDatap;

class CDatapState : public CVeyTTStateBase {
 public:
  enum Kind { Idle, Connect, Ready, Disconnect, Stop, Term };
  CDatapState(Kind kind, const char* name, CThreadManager* owner);
  void OnEnter(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;
  template <class Op>
  void Guard(Op&& operation, const char* label = "");
  CDatap& Datap() const;
  const Kind kind;
};

// Each state of the channel as the class that names it (the kind tells them apart).
class CDatapStateConnect : public CDatapState {
 public:
  using CDatapState::CDatapState;
};
class CDatapStateReady : public CDatapState {
 public:
  using CDatapState::CDatapState;
};
class CDatapStateDisconnect : public CDatapState {
 public:
  using CDatapState::CDatapState;
};
class CDatapStateStop : public CDatapState {
 public:
  using CDatapState::CDatapState;
};
class CDatapStateTerm : public CDatapState {
 public:
  using CDatapState::CDatapState;
};

class CDatapHandler : public CVeyTTHandler {
 public:
  // The event number of a message: its id looked up in the handler's map (an id not in the map
  // is its own event).
  std::int32_t MapEvent(const CMsgObject& message) { return CVeyTTHandler::TranslateMessage(message); }
  std::int32_t TranslateMessage(const CMsgObject& message) override { return MapEvent(message); }
  CDatapHandler(const char* name, CThreadManager* owner);
  CDatapState idleState;
  CDatapStateConnect connect;
  CDatapStateReady ready;
  CDatapStateDisconnect disconnect;
  CDatapStateStop stop;
  CDatapStateTerm term;

 protected:
  CxState* InitialState() override { return &idleState; }
  void OnWaitTimeout() override;
};

class CDatap : public CVeyTTThread {
 public:
  static constexpr std::int32_t kDisconnectPriority = 1;
  static constexpr std::int32_t kListPriority = 4;
  static constexpr std::uint32_t kRetryDelayMs = 100;
  // What a list's block can encode: two hexadecimal digits of packets, four of position.
  static constexpr std::uint32_t kMaxPacketLimit = 255;
  static constexpr std::uint32_t kMaxBlockSize = 65535;
  // Log kinds.
  enum LogKind { kReceived = 0, kSent = 1, kNotDelivered = 2 };

  explicit CDatap(CZeloThreadManager* owner);
  ~CDatap() override;
  void BindChannels() override;

  // ---- operations of the states ----
  void OpenConnection(CMsgObject* message);
  void OnConnected(CMsgObject* message);
  void SendText(CMsgObject* message);
  void RefuseText(CMsgObject* message);
  void OnTick();
  void OnReceived(CMsgObject* message);
  void UseNormalPacing();
  void UseSavePacing();
  void ForwardFailure(CMsgObject* message);
  void CloseConnection();
  void OnDisconnected();
  void AnswerConnected();
  void LogPacket(int kind, const std::string& text);

  // Settings and state (for tests).
  std::uint32_t PacketSendTime() const { return packetSendTime_; }
  std::uint32_t SaveSendTime() const { return saveSendTime_; }
  std::uint32_t SendBufCount() const { return sendBufCount_; }
  std::uint32_t RecvBufCount() const { return recvBufCount_; }
  std::uint32_t BlockSize() const { return blockSize_; }
  std::uint32_t PacketLimit() const { return packetLimit_; }
  std::int32_t ListsInFlight() const { return inFlight_; }
  std::uint32_t TargetMode() const { return targetMode_; }
  CDatapHandler& Handler() { return handlerObject_; }

 private:
  CRmc* Rmc() const;
  // Sends the current list (1042) and takes the next.
  void SendCurrent();
  // A line that cannot go out: logged "! " and handed back to RMC (1051).
  void NotDelivered(CIfRmcDatap* item);
  // Hands the replies kept for want of a receive item on; false while some still wait.
  bool FlushHeldReplies();

  CZeloThreadManager* node_;
  CDatapHandler handlerObject_;
  CPacketListBuf packets_;
  v3link::CPacketList* current_ = nullptr;
  std::uint32_t packetSendTime_ = 300;
  std::uint32_t normalSendTime_ = 300;
  std::uint32_t saveSendTime_ = 1000;
  std::uint32_t sendBufCount_ = 16;
  std::uint32_t recvBufCount_ = 16;
  std::uint32_t blockSize_ = 0;
  std::uint32_t packetLimit_ = 0;
  std::uint32_t targetMode_ = 0;
  // The transport was asked to connect and has not answered yet.
  bool connectPending_ = false;
  std::int32_t lastTarget_ = 0;
  std::int32_t replyNode_ = 0;
  std::int32_t inFlight_ = 0;
  // Reply texts with their node that wait for a free receive item, in arrival order.
  std::deque<std::pair<std::int32_t, std::string>> heldReplies_;
};

}  // namespace zeloax3
