#pragma once
// The channel framework of a camera node. Every channel is one worker thread (CVeyTTThread)
// that runs a handler (CVeyTTHandler): the handler waits on its priority message queue, its
// stop event and any handle a channel adds, and feeds each message, as an event id, to a
// table-driven state machine whose states derive from CVeyTTStateBase. Channels reach each
// other only through the queues of named peers, found through the node's thread manager
// (CThreadManager), which owns the channels, starts them and stops them.
//
// Trace lines of every loop go to the node's activity log: "%s start !" when it starts,
// "    ev: %s => %s:[%d]" for every message (sender or "(NULL)", channel, event) and
// "%s Done !\n" when it ends.

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ulvolib/Utility/CxState.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessageQueue.h"
#include "ulvolib/Utility/MyThread.h"
#include "ulvolib/Utility/WaitObjects.h"
#include "ulvolib/Utility/ulvoException.h"

namespace zeloax3 {

using ulvo::CMsgObject;
using ulvo::CxState;
using ulvo::ulvoException;

class CThreadManager;
class CVeyTTThread;

// Priorities of the channel queues: a smaller number is taken first; 5 carries nearly all.
inline constexpr std::int32_t kNormalPriority = 5;

// A number carried in a message's data word, and back.
inline void* IntData(std::intptr_t value) { return reinterpret_cast<void*>(value); }
inline std::int32_t DataInt(const void* data) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(data));
}
// The message of an event: states receive the queued CMsgObject as their data.
inline CMsgObject* Msg(void* data) { return static_cast<CMsgObject*>(data); }
// The data word of the event's message, or null for an event without a message.
inline void* MsgData(void* data) { return data ? Msg(data)->data : nullptr; }

// The exception with another message (file, line, codes kept).
ulvoException WithMessage(const ulvoException& e, std::string message);

class CVeyTTStateBase : public CxState {
 public:
  CVeyTTStateBase(const char* channelName, CThreadManager* owner, const char* stateName);

  // The channel's name.
  const char* GetName() const { return channelName; }
  // The state's own channel thread (throws CThreadManager::XFind when it is not registered).
  CVeyTTThread* GetThread() const;
  // "%s:[%s] " of the channel name and the state name.
  std::string GetTracePrefix() const;
  std::string MakeTraceText() const { return GetTracePrefix(); }
  // The prefix and the text as one line of the node's activity log.
  void WriteTrace(const std::string& text = {}) const;

  const char* channelName;
  CThreadManager* owner;
};

class CVeyTTHandler : public ulvo::MyThreadHandler {
 public:
  CVeyTTHandler(const char* name, CThreadManager* owner);
  ~CVeyTTHandler() override;
  CVeyTTHandler(const CVeyTTHandler&) = delete;
  CVeyTTHandler& operator=(const CVeyTTHandler&) = delete;

  // The loop (see the header comment); returns 0 when the stop event has been seen.
  std::uint32_t Run() override;
  virtual void DefaultHook() {}
  // The event id of a message: its entry in `translation`, or the message id itself.
  virtual std::int32_t TranslateMessage(const CMsgObject& message);

  // Called on the channel's thread with every message the loop has dispatched (for tests and
  // traces); set before the thread runs or at any time.
  void Watch(std::function<void(const CMsgObject&)> watcher);

  // The name of the state the loop is in; readable from any thread.
  const char* CurrentStateName() const { return currentName_.load(); }

  // Dispatches what the queue holds on the caller's thread as the loop does, for a channel of a
  // node that is built and never started (its thread never runs); the first call begins in the
  // loop's initial state.
  void DispatchQueued();

  std::map<std::int32_t, std::int32_t> translation;
  ulvo::CMessageQueue queue;
  ulvo::CWaitObjects waitSet;  // 0: the queue's event, 1: the stop event, then a channel's own
  bool stopFlag = false;
  CThreadManager* owner;
  CVeyTTStateBase idle;
  std::uint32_t waitTimeout = ulvo::INFINITE;  // the loop's wait, in milliseconds
  const char* name;
  ulvo::Event stopEvent{0};
  ulvo::Event startedEvent{0};
  CVeyTTThread* thread = nullptr;  // the channel running this handler (its error path)

 protected:
  // The state the loop starts in: "Idle".
  virtual CxState* InitialState() { return &idle; }
  // Variations of the loop for the channels that run loops of their own.
  virtual std::string StartLine() const;
  virtual std::string DoneLine() const;
  virtual bool SignalStartedFirst() const { return false; }
  // The time the loop's next wait may take: the wait time-out, unless the channel counts down to
  // a deadline of its own.
  virtual std::uint32_t NextWaitTimeout() const { return waitTimeout; }
  // The wait ran out (only with a wait time-out other than INFINITE).
  virtual void OnWaitTimeout() {}
  // A handle the channel added to the wait set (index 2 and up) was signalled.
  virtual void OnHandle(std::uint32_t index) {}

  // Takes every queued message, also those posted meanwhile, and dispatches it; with `most`,
  // no more than that many.
  void DrainQueue(std::size_t most = SIZE_MAX);
  // One event to the current state; the state it answers becomes current.
  void Dispatch(std::int32_t event, CMsgObject* message);
  // Runs a loop step; whatever it throws goes to the channel's error path and the loop goes on.
  template <class F>
  void Guarded(F&& step);

  CxState* current_ = nullptr;
  std::atomic<const char*> currentName_{"Idle"};

 private:
  std::mutex watchLock_;
  std::function<void(const CMsgObject&)> watcher_;
};

class CVeyTTThread : public ulvo::MyThread {
 public:
  // Starts the thread suspended; the channel builds its handler afterwards, and the thread
  // manager lets the thread run once the whole node is built.
  CVeyTTThread(const char* name, CVeyTTHandler* handler, CThreadManager* owner);
  ~CVeyTTThread() override;

  // Fills the channel map with the queues of the peers the channel posts to.
  virtual void BindChannels() = 0;
  // Asks the loop to end (the stop event).
  virtual void SignalStop();
  // Waits without time-out until the loop has started.
  void WaitStarted();

  // Posts a copy of the message to a peer of the channel map (signalled, not urgent). False,
  // posting nothing, for a name the map does not hold.
  bool PostMessageTo(const std::string& peer, const CMsgObject& message,
                     std::int32_t priority = kNormalPriority);
  // A message from this channel.
  bool Post(const std::string& peer, std::int32_t id, void* data = nullptr,
            std::int32_t priority = kNormalPriority) {
    return PostMessageTo(peer, CMsgObject(name, id, 0, data), priority);
  }
  // The same one priority step ahead (the queue's urgent flag).
  bool PostMessageAhead(const std::string& peer, const CMsgObject& message,
                        std::int32_t priority);

  std::int32_t GetNodeNumber() const;
  std::uint8_t GetLargeMemoryFlag() const;
  // Hands an error to the node's thread manager; with `notify` it also reaches the API channel.
  void ReportError(const ulvoException& error, bool notify = true);
  // An error of a state operation: filed by the node and passed on to the API channel.
  void RaiseError(const ulvoException& error) { ReportError(error, true); }
  // Where the loop's last resort sends what a state let escape.
  virtual void ReportLoopError(const ulvoException& error) { ReportError(error, true); }
  // Enters a peer's queue in the channel map (throws CThreadManager::XFind).
  void AddChannel(const std::string& peer);

  CVeyTTHandler* handler;
  CThreadManager* owner;
  std::map<std::string, ulvo::CMessageQueue*> channels;
  std::atomic<bool> resumed{false};  // set by the thread manager when it lets the thread run
  int loopErrorCode = 0;  // the code of a failure other than ulvoException escaping a state
};

class CThreadManager {
 public:
  // No channel is registered under the name.
  class XFind : public ulvoException {
   public:
    XFind(const std::string& channel, int line);
    std::string channel;
  };

  CThreadManager() = default;
  CThreadManager(const CThreadManager&) = delete;
  CThreadManager& operator=(const CThreadManager&) = delete;
  // Deletes the channel objects in name order.
  virtual ~CThreadManager();

  // Per channel, in byte order of the names: resume the thread, wait until its loop runs, let
  // it bind its peers; only then the next one.
  virtual void StartThreads();
  // Per channel, in the same order: signal the stop and wait for the thread to end. A thread
  // that was never resumed never ran; it ends when its object is destroyed.
  virtual void StopThreads();
  void StartChannels() { StartThreads(); }
  void StopChannels() { StopThreads(); }
  virtual void WriteActLog(const std::string& text) {}
  // False when activity lines go nowhere, so that a caller can leave them unformatted.
  virtual bool ActLogOn() const { return true; }
  virtual void WriteErrLog(const std::string& text) {}
  virtual void OnError(const ulvoException& error) {}
  virtual void ReportError(const char* sender, const ulvoException& error, bool notify) {
    OnError(error);
  }
  virtual std::int32_t NodeNumber() const { return 0; }
  virtual std::uint8_t LargeMemoryFlag() const { return 0; }

  // The channel, or its queue, registered under the name; XFind when there is none.
  virtual CVeyTTThread* GetChannel(const std::string& name) const;
  virtual ulvo::CMessageQueue* GetChannelQueue(const std::string& name) const;
  // The channel registered here under the name, or null.
  CVeyTTThread* FindChannel(const std::string& name) const;
  // Registers a channel; a name already present keeps its first channel.
  void AddChannel(const std::string& name, std::unique_ptr<CVeyTTThread> channel);
  // The current state's name of a channel; empty when there is no such channel.
  std::string StateName(const std::string& name) const;
  // The registered names, in byte order.
  std::vector<std::string> ChannelNames() const;

 protected:
  std::map<std::string, std::unique_ptr<CVeyTTThread>> channels_;
};

// The prefix of a guarded operation: a text, or a callable that gives it (called only once
// something failed, so that an operation that succeeds builds no text).
template <class Prefix>
std::string GuardPrefix(const Prefix& prefix) {
  if constexpr (std::is_invocable_v<const Prefix&>)
    return prefix();
  else
    return std::string(prefix);
}

// Runs one state operation and hands what it throws, as ulvoException, to `report`: an
// ulvoException with `prefix` in front of its message; anything else as a new record of
// `code`, the current system error, `source` and prefix + `osText`.
template <class Prefix, class Op, class Report>
void RunGuarded(const Prefix& prefix, int code, const char* source, const char* osText,
                Op&& operation, Report&& report) {
  try {
    operation();
  } catch (const ulvoException& e) {
    report(WithMessage(e, GuardPrefix(prefix) + e.message));
  } catch (...) {
    const int osError = errno;
    report(ulvoException(source, __LINE__, code, osError, GuardPrefix(prefix) + osText));
  }
}

template <class F>
void CVeyTTHandler::Guarded(F&& step) {
  try {
    step();
  } catch (const ulvoException& e) {
    if (thread) thread->ReportLoopError(e);
  } catch (const std::exception& e) {
    if (thread)
      thread->ReportLoopError(ulvoException(__FILE__, __LINE__, thread->loopErrorCode, 0,
                                            std::string(name) + " loop: " + e.what()));
  } catch (...) {
    if (thread)
      thread->ReportLoopError(ulvoException(__FILE__, __LINE__, thread->loopErrorCode, 0,
                                            std::string(name) + " loop: unknown exception"));
  }
}

}  // namespace zeloax3
