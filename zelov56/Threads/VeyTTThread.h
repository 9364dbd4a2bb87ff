#pragma once
// The thread framework of a camera node: a named thread (CVeyTTThread) runs a handler
// (CVeyTTHandler) that waits on its message queue and its stop event and feeds each message to a
// table-driven state machine whose states derive from CVeyTTStateBase. Threads never call each
// other: they post CMsgObject messages to the queues of named peers, found through the node's
// thread directory (CThreadManager).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ulvolib/Utility/CxState.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessageQueue.h"
#include "ulvolib/Utility/MyThread.h"
#include "ulvolib/Utility/WaitObjects.h"
#include "zelov56/Util/ZeloErrors.h"

namespace zelov56 {

using ulvo::CMsgObject;
using ulvo::CxState;

class CThreadManager;
class CVeyTTThread;

// Message priorities: everything goes at 5 unless a channel gives its own messages precedence.
inline constexpr int32_t kNormalPriority = 5;

// A small integer carried in a message's data field, and back.
inline void* IntData(intptr_t value) { return reinterpret_cast<void*>(value); }
inline int32_t DataInt(const void* data) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(data));
}

class CVeyTTStateBase : public CxState {
 public:
  CVeyTTStateBase(const char* threadName, CThreadManager* manager, const char* stateName);

  // Writes the log prefix as one line to the node's activity log.
  void OnEnter(void* data) override;

  // "%s:[%s] " of the thread name and the state name, at most 63 characters.
  std::string LogPrefix() const;
  // The prefix followed by the text.
  std::string LogLine(const std::string& text) const;
  // The state's thread in the node's directory (throws CThreadManager::XFind).
  CVeyTTThread* GetThread() const;

  const char* threadName;
  CThreadManager* manager;
};

class CVeyTTHandler : public ulvo::MyThreadHandler {
 public:
  CVeyTTHandler(const char* name, CThreadManager* manager);
  // Drops the queued messages. A handler that frees payloads (FreePayload) calls DropQueued in
  // its own destructor: by the time this one runs the override is gone.
  ~CVeyTTHandler() override;

  uint32_t Run() override;
  // Maps a message to the event number handed to the state machine.
  virtual int32_t EventOf(const CMsgObject& message) = 0;
  // Frees what a message still queued at destruction owns; most payloads belong to others.
  virtual void FreePayload(const CMsgObject& message) {}
  // Takes every queued message and frees its payload.
  void DropQueued();

  // Sets the stop event (any thread).
  void RequestStop() { stopEvent.Set(); }

  ulvo::CMessageQueue queue;
  ulvo::CWaitObjects waitSet;  // 0: queue event, 1: stop event, then any a handler adds
  bool terminate = false;
  CThreadManager* manager;
  CVeyTTStateBase idle;
  CxState* current;
  std::atomic<const char*> currentName{"Idle"};  // the current state's name, for other threads
  uint32_t waitTimeout = ulvo::INFINITE;
  const char* name;
  // The tag in the brackets of the trace line of each message; the handler's name when null.
  const char* eventTag = nullptr;
  ulvo::Event stopEvent{0};
  ulvo::Event startEvent{0};

 protected:
  // Loop variations of the channel threads.
  virtual std::string StartLine() const;
  virtual std::string DoneLine() const;
  virtual std::string EventLine(const CMsgObject& message, int32_t event) const;
  // The wait of one loop turn; the base waits without limit.
  virtual uint32_t WaitTime() { return ulvo::INFINITE; }
  // Called with the wait result before it is acted on; true when the turn is over.
  virtual bool BeforeWake(uint32_t result) { return false; }
  virtual void OnTimeout() {}
  // A handle that a handler added to the wait set (index 2 and up) was signalled.
  virtual void OnHandle(uint32_t index) {}

  // Takes every queued message and dispatches it.
  void DrainQueue();
  void Dispatch(int32_t event, CMsgObject* message);
};

class CVeyTTThread : public ulvo::MyThread {
 public:
  // The thread starts suspended; the directory owner resumes it.
  CVeyTTThread(CVeyTTHandler* handler, const char* name, CThreadManager* manager);
  ~CVeyTTThread() override;

  // Fills the channel map; run once by the manager right after the thread has started.
  virtual void ConnectChannels() = 0;
  // Asks the thread to end (the stop event; socket threads also end a transfer under way).
  virtual void RequestStop() { handler->RequestStop(); }

  // Posts a copy of the message to a peer of the channel map, signalled, not urgent. False,
  // with no effect, for a name that the map does not hold.
  bool PostToThread(const std::string& peer, const CMsgObject& message,
                    int32_t priority = kNormalPriority);
  bool Post(const std::string& peer, int32_t id, void* data = nullptr,
            int32_t priority = kNormalPriority) {
    return PostToThread(peer, CMsgObject(name, id, 0, data), priority);
  }
  // Hands an error to the node (error ring, error log, message 1025 to the API thread).
  void ReportError(const ulvoException& error);
  // Registers a peer's queue (CThreadManager::FindQueue) in the channel map.
  void AddChannel(const std::string& peer);

  CVeyTTHandler* handler;
  CThreadManager* manager;
  std::map<std::string, ulvo::CMessageQueue*> channels;
  bool resumed = false;  // set by the directory owner when it lets the thread run
};

class CThreadManager {
 public:
  struct XFind {
    std::string name;
  };

  CThreadManager() = default;
  CThreadManager(const CThreadManager&) = delete;
  CThreadManager& operator=(const CThreadManager&) = delete;
  // Deletes every thread object in the directory.
  virtual ~CThreadManager();

  virtual void Start() {}
  virtual void Stop() {}
  virtual void WriteActivityLog(const std::string& text) {}
  virtual void WriteErrorLog(const std::string& text) {}
  virtual void LogError(const ulvoException& error) {}
  virtual void ReportError(const char* sender, const ulvoException& error, bool notify) {}

  // The thread registered under the name; throws XFind when none is.
  CVeyTTThread* Find(const std::string& name) const;
  CVeyTTThread* TryFind(const std::string& name) const;
  ulvo::CMessageQueue* FindQueue(const std::string& name) const;
  // The name of the thread's current state; empty when the thread is not registered.
  std::string StateName(const std::string& name) const;

  // Thread objects by name, ordered by byte-wise comparison of the names.
  std::map<std::string, std::unique_ptr<CVeyTTThread>> directory;
};

// Runs one state operation and turns what it throws into an ulvoException: one of that kind
// gets `prefix` in front of its message; any other becomes code `code`, the current OS error,
// `source` and prefix + `osText`. The converted error goes to `report`.
void RunGuarded(const std::string& prefix, int code, const char* source, const char* osText,
                const std::function<void()>& operation,
                const std::function<void(const ulvoException&)>& report);

}  // namespace zelov56
