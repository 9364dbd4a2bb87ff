#pragma once
// The playback threads. Each document that plays owns one CLuvexPlayThread ("Player"); the sync
// display owns a CMultiPlayThread ("MultiPlayer") that steps all its documents together. The
// thread sleeps on its message queue and its stop event with a time-out and runs a two-state
// machine, Ready and Play; in Play every time-out is a tick that reads the next frame, shows it
// and computes the next time-out. The user-interface thread only posts to the queue; every
// window update a tick makes is a sent message that runs on the user-interface thread.

#include <atomic>
#include <cstdint>
#include <string>

#include "common/FramePos.h"
#include "ulvolib/Utility/CxState.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessageQueue.h"
#include "ulvolib/Utility/MyThread.h"
#include "ulvolib/Utility/WaitObjects.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

class CLuvexChildFrame;
class CLuvexDoc;
class CLuvexPlayThread;

// Milliseconds of a monotonic clock (wraps like the system's millisecond timer).
uint32_t timeGetTime();

// A request to move a player to a position while it does not play. The requester keeps it
// alive until the report (1006) arrives on its reply queue.
struct SeekRequest {
  FramePos position;
  CLuvexDoc* document = nullptr;
  ulvo::MessageQueue<ulvo::CMsgObject>* replyQueue = nullptr;
  std::atomic<int32_t> done{0};
};

class CLuvexPlayHandler : public ulvo::MyThreadHandler {
 public:
  CLuvexPlayHandler(const char* name, CLuvexPlayThread* owner);
  ~CLuvexPlayHandler() override = default;
  std::uint32_t Run() override;
  virtual int32_t GetEventId(const ulvo::CMsgObject& message) const { return message.id; }

  ulvo::CMessageQueue queue;
  ulvo::CWaitObjects waitList;
  bool quit = false;
  CLuvexPlayThread* owner;
  std::atomic<uint32_t> timeout{0xFFFFFFFFu};
  const char* name;
  ulvo::Event stopEvent{0};
  ulvo::Event startedEvent{0};
};

class CImagePlayStateBase : public ulvo::CxState {
 public:
  CImagePlayStateBase(const char* threadName, CLuvexPlayThread* owner, const char* stateName);
  void OnEnter(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;

 protected:
  virtual void Enter() = 0;
  // 1004 recomputes the period and 1006 goes to the seek report in both states; 1005 is a seek
  // in Ready and a tick in Play.
  void HandleStateEvent(std::int32_t event, const ulvo::CMsgObject* message);
  virtual void OnTickEvent(const ulvo::CMsgObject* message) = 0;
  CLuvexPlayThread* owner_;
  std::string threadName_;
  std::string stateName_;
};

class CImgPlayerReady : public CImagePlayStateBase {
 public:
  CImgPlayerReady(const char* threadName, CLuvexPlayThread* owner)
      : CImagePlayStateBase(threadName, owner, "Ready") {}

 protected:
  void Enter() override;
  void OnTickEvent(const ulvo::CMsgObject* message) override;
};

class CImgPlayerPlay : public CImagePlayStateBase {
 public:
  CImgPlayerPlay(const char* threadName, CLuvexPlayThread* owner)
      : CImagePlayStateBase(threadName, owner, "Play") {}

 protected:
  void Enter() override;
  void OnTickEvent(const ulvo::CMsgObject* message) override;
};

class CLuvexPlayThread : public ulvo::MyThread {
 public:
  // Created suspended; the document resumes it and waits for WaitStarted.
  CLuvexPlayThread(const char* name, CLuvexDoc* document, CLuvexChildFrame* frame);
  ~CLuvexPlayThread() override;

  virtual void RequestQuit();
  virtual void WaitStarted();
  virtual void ReportError(const ulvo::ulvoException& error) {}
  virtual void EnterPlay();
  virtual void EnterReady();
  virtual void ComputePeriod();
  virtual void OnTick();
  virtual void OnSeek(const ulvo::CMsgObject& message);
  virtual void OnSeekReport(const ulvo::CMsgObject& message) {}

  // Asks the thread to stop; WaitStopped then waits for its answer.
  void PostStop(const char* sender);
  // Waits, running the user interface, until the thread has handled the stop PostStop sent (it
  // is in Ready then); returns at once when the document does not play.
  void WaitStopped();
  // Posts a message to the thread's queue (priority 5, signalling).
  void Post(int32_t id, const char* sender, void* data = nullptr);

  CLuvexDoc* Document() const { return document_; }
  CLuvexChildFrame* Frame() const { return frame_.load(); }
  void SetFrame(CLuvexChildFrame* frame) { frame_.store(frame); }
  int32_t Period() const { return period_.load(); }
  uint32_t Timeout() const { return handler_.timeout.load(); }
  void SetTimeout(uint32_t ms) { handler_.timeout.store(ms); }
  bool IsInPlay() const { return inPlay_.load(); }

  ulvo::CMessageQueue& Queue() { return handler_.queue; }
  CImgPlayerReady& ReadyState() { return ready_; }
  CImgPlayerPlay& PlayState() { return play_; }
  ulvo::Event& StoppedEvent() { return stopped_; }

 private:
  friend class CLuvexPlayHandler;
  CLuvexPlayHandler handler_;
  CImgPlayerReady ready_;
  CImgPlayerPlay play_;
  std::atomic<int32_t> period_{0};
  ulvo::Event stopped_{0};
  CLuvexDoc* document_;
  std::atomic<CLuvexChildFrame*> frame_;
  std::atomic<bool> inPlay_{false};
  std::string name_;
};

// Steps every document of the sync display together.
class CMultiPlayThread : public CLuvexPlayThread {
 public:
  using CLuvexPlayThread::CLuvexPlayThread;
  void OnTick() override;
  void OnSeek(const ulvo::CMsgObject& message) override;
  void OnSeekReport(const ulvo::CMsgObject& message) override;
};

}  // namespace pelmora
