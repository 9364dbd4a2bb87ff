#pragma once
// The live-image channel "YC" of a camera connection. While a node shows live it polls the
// transport for the next piece of live data: first a small TIFF image whose width and length
// give the live picture's size, then the picture as packed luminance/colour-difference words,
// possibly in several pieces. Each node (0 to 4 on one connection) has its own converter, turned
// by the node's rotation (parameter 1076) and stretched for the "jdp5" and "jhp5" cameras; a
// complete picture becomes a bitmap (a platform/gdi handle) posted to the node's API channel.
// The channel also keeps the live state of every node, which the API channels consult before
// they start or stop live on the camera, and a timing record per request for the live report.
//
// States: Idle, Ready, LiveOpen, Live, LiveClose, Term.
//
// A header whose picture would not fit a live buffer (2,621,440 bytes of words) or exceeds the
// largest sensor is refused like an unreadable one (302) and the header is asked for again.
// Buffers the transport still holds are never freed under it: they are set aside until they
// come back or the channel goes. An image held for the multi-camera delay is deleted when live
// closes or the node detaches.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/RingBuffer.h"
#include "ulvolib/image/YcConverter.h"
#include "zeloax3/Threads/VeyTTThread.h"
#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/YC/LiveHeader.h"
#include "zeloax3/YC/YcpLog.h"

namespace zeloax3 {

class CYc;
class CZeloThreadManager;

inline constexpr int kYcOsError = 301;
inline constexpr int kYcBadHeader = 302;
inline constexpr int kYcNoApiQueue = 305;
inline constexpr const char* kYcSource = "zeloax3/YC/yc";

// The node has no API queue in the channel's table (code 305, "Camera port = %d" and "API
// MessageQue Not Find.").
class YcMsgQNotFind : public ulvoException {
 public:
  YcMsgQNotFind(int line, std::int32_t node);
};

class CYcState : public CVeyTTStateBase {
 public:
  enum Kind { Ready, LiveOpen, Live, LiveClose, Term };
  CYcState(Kind kind, const char* name, CThreadManager* owner);
  void OnEnter(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;
  CYc& Yc() const;
  template <class Op>
  void Guard(Op&& operation, const char* label = "");
  const Kind kind;
};

// Each state of the channel as the class that names it (the kind tells them apart).
class CYcStateReady : public CYcState {
 public:
  using CYcState::CYcState;
};
class CYcStateLiveOpen : public CYcState {
 public:
  using CYcState::CYcState;
};
class CYcStateLive : public CYcState {
 public:
  using CYcState::CYcState;
};
class CYcStateLiveClose : public CYcState {
 public:
  using CYcState::CYcState;
};
class CYcStateTerm : public CYcState {
 public:
  using CYcState::CYcState;
};

class CYcHandler : public CVeyTTHandler {
 public:
  CYcHandler(const char* name, CThreadManager* owner);
  CYcStateReady ready;
  CYcStateLiveOpen liveOpen;
  CYcStateLive live;
  CYcStateLiveClose liveClose;
  CYcStateTerm term;

 protected:
  // The poll period ran out: event 10 with an empty message.
  void OnWaitTimeout() override;
};

class CYc : public CVeyTTThread {
 public:
  static constexpr std::size_t kNodes = 5;
  static constexpr std::uint32_t kDrainRetryMs = 50;
  static constexpr std::uint32_t kDefaultPollMs = 1000;
  // Node live states.
  enum : std::int32_t { kStartRequested = 2, kResumed = 3, kRunning = 4, kRefused = 5 };

  explicit CYc(CZeloThreadManager* owner);
  ~CYc() override;
  void BindChannels() override;

  // ---- the live table, for the API channels (any thread) ----
  bool IsAnyNodeLive();
  bool IsLiveBusy() { return IsAnyNodeLive(); }
  // Waits while another node's start is being settled, then marks the node starting.
  void MarkNodeOpening(std::int32_t node);
  void RequestNodeLive(std::int32_t node) { MarkNodeOpening(node); }
  // True when afterwards no node is starting, resumed or live.
  bool RemoveNode(std::int32_t node);
  bool ReleaseNodeLive(std::int32_t node) { return RemoveNode(node); }
  void MarkNodeRefused(std::int32_t node);
  void RefuseNodeLive(std::int32_t node) { MarkNodeRefused(node); }
  std::int32_t NodeLiveState(std::int32_t node);

  // ---- for the transport threads ----
  void StampTokenSent();
  void StampTokenReceived();
  // The tick counts of the last stamps.
  std::uint32_t TokenSentTick() const { return tokenSent_; }
  std::uint32_t TokenReceivedTick() const { return tokenReceived_; }
  // A free live buffer for the receive connection's keep-alive, or null.
  ZeloBdpParam* AcquireLiveBuffer();
  void ReleaseLiveBuffer(ZeloBdpParam* buffer);

  std::uint32_t PollPeriod() const { return pollPeriod_; }
  std::int16_t Rotation(std::size_t node) const { return converters_[node].GetRotation(); }
  bool Stretches(std::size_t node) const { return converters_[node].GetFieldFlag(); }

  // ---- state operations (the channel's thread) ----
  void Open(CMsgObject* message);
  void AttachNode(std::int32_t node);
  void DetachNode(CMsgObject* message);
  void OpenLive(CMsgObject* message);
  void SelectNode(CMsgObject* message);
  void RequestHeader();
  void OnHeader(CMsgObject* message);
  void NotifyLiveStarted();
  void ResumeNode(CMsgObject* message);
  void PauseNode(CMsgObject* message);
  void Poll();
  void OnImage(CMsgObject* message);
  void SetParameter(CMsgObject* message, bool live = false);
  // A set for the live channel while live images run.
  void SetParameterLive(CMsgObject* message) { SetParameter(message, true); }
  void EndNodeLive(CMsgObject* message);
  void CheckDrained(CMsgObject* message);
  void Discard(CMsgObject* message);
  void CloseLive();
  void FreeBuffers();
  void ReportFailure(const ulvoException& error) { RaiseError(error); }

 private:
  struct OwnedBuffer : ZeloBdpParam {
    std::unique_ptr<std::uint8_t[]> storage;
  };
  static OwnedBuffer* NewBuffer();
  void PostToNodeApi(std::int32_t node, std::int32_t id, void* data = nullptr);
  CZeloThreadManager* NodeManager(std::int32_t node) const;
  void AppendPendingLog();
  CYcpLog TakePendingLog(const ZeloBdpParam& answer);
  // Reads the header's size into every converter; false (error 302 reported) when it cannot.
  bool ReadHeader(const ZeloBdpParam& answer);
  void ReturnBuffer(ZeloBdpParam* buffer);
  // A buffer that came back: false for one set aside from an earlier live (deleted now).
  bool Returned(ZeloBdpParam* buffer);
  void DeleteHeld();
  std::int32_t NodeOf(CMsgObject* message) const;

  CZeloThreadManager* node_;
  CYcHandler handler_;
  std::unique_ptr<OwnedBuffer> header_;
  ulvo::CRingBuffer<ZeloBdpParam> buffers_;
  std::vector<ZeloBdpParam*> strays_;  // out with the transport when the ring was emptied
  std::mutex bufferLock_;
  std::uint32_t packetSize_ = 0;
  std::uint32_t bufferCount_ = 0;
  std::atomic<std::uint32_t> pollPeriod_;
  std::uint32_t configuredPoll_;
  std::array<ulvo::YcConverter, kNodes> converters_{ulvo::YcConverter(0), ulvo::YcConverter(0),
                                                    ulvo::YcConverter(0), ulvo::YcConverter(0),
                                                    ulvo::YcConverter(0)};
  bool headerPending_ = false;
  std::mutex logLock_;
  std::deque<CYcpLog> pendingLog_;
  std::map<std::int32_t, ulvo::CMessageQueue*> nodeQueues_;
  std::int32_t currentNode_ = 0;
  std::map<std::int32_t, std::int32_t> nodeStates_;
  std::mutex nodeStateLock_;
  ulvo::Event liveEvent_{0};
  std::uint32_t lastReceived_ = 0;
  std::uint32_t multiCameraDelay_ = 0;
  std::uint32_t holdDeadline_ = 0;
  std::intptr_t held_ = 0;
  std::int32_t lastConverted_ = 0;
  std::atomic<std::uint32_t> tokenSent_{0};
  std::atomic<std::uint32_t> tokenReceived_{0};
};

}  // namespace zeloax3
