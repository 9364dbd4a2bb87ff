#include "zelov56/Threads/VeyTTThread.h"

#include <cerrno>
#include <cstdio>

namespace zelov56 {

// ---- states ----

CVeyTTStateBase::CVeyTTStateBase(const char* threadName, CThreadManager* manager,
                                 const char* stateName)
    : CxState(stateName), threadName(threadName), manager(manager) {}

void CVeyTTStateBase::OnEnter(void*) {
  if (!manager) return;
  // The state is its thread's current one from here on: what its entry sends out (a command's
  // result, which the API thread reports at once) meets a reader of the thread's state, such as
  // the API's check that the live channel is live before a live stop, with this state, not the
  // one the thread is leaving.
  if (threadName)
    if (CVeyTTThread* thread = manager->TryFind(threadName)) thread->handler->currentName.store(name);
  manager->WriteActivityLog(LogPrefix());
}

std::string CVeyTTStateBase::LogPrefix() const {
  char text[64];
  std::snprintf(text, sizeof text, "%s:[%s] ", threadName ? threadName : "", name ? name : "");
  return text;
}

std::string CVeyTTStateBase::LogLine(const std::string& text) const { return LogPrefix() + text; }

CVeyTTThread* CVeyTTStateBase::GetThread() const { return manager->Find(threadName); }

// ---- handler ----

CVeyTTHandler::CVeyTTHandler(const char* name, CThreadManager* manager)
    : queue(name), manager(manager), idle(name, manager, "Idle"), current(&idle), name(name) {
  waitSet.Add(queue.handle);
  waitSet.Add(stopEvent.handle);
}

CVeyTTHandler::~CVeyTTHandler() { DropQueued(); }

void CVeyTTHandler::DropQueued() {
  CMsgObject message;
  while (queue.Pop(message)) FreePayload(message);
}

std::string CVeyTTHandler::StartLine() const { return std::string(name) + " start !"; }
std::string CVeyTTHandler::DoneLine() const { return std::string(name) + " Done !\n"; }

std::string CVeyTTHandler::EventLine(const CMsgObject& message, int32_t event) const {
  char text[160];
  std::snprintf(text, sizeof text, "[%s]     ev: %s => %s:[%d]", eventTag ? eventTag : name,
                message.sender ? message.sender : "(APP)", name, event);
  return text;
}

void CVeyTTHandler::Dispatch(int32_t event, CMsgObject* message) {
  if (manager) manager->WriteActivityLog(EventLine(*message, event));
  current = current->HandleEvent(event, message);
  currentName.store(current->name);
}

void CVeyTTHandler::DrainQueue() {
  CMsgObject message;
  while (queue.Pop(message)) Dispatch(EventOf(message), &message);
}

uint32_t CVeyTTHandler::Run() {
  current = &idle;
  currentName.store(idle.name);
  if (manager) manager->WriteActivityLog(StartLine());
  startEvent.Set();
  while (!terminate) {
    const uint32_t result = waitSet.Wait(false, WaitTime());
    if (BeforeWake(result)) continue;
    if (result == ulvo::WAIT_OBJECT_0) {
      DrainQueue();
    } else if (result == ulvo::WAIT_OBJECT_0 + 1) {
      terminate = true;
    } else if (result == ulvo::WAIT_TIMEOUT) {
      OnTimeout();
    } else if (result < ulvo::WAIT_OBJECT_0 + waitSet.Count()) {
      OnHandle(result - ulvo::WAIT_OBJECT_0);
    }
  }
  if (manager) manager->WriteActivityLog(DoneLine());
  return 0;
}

// ---- thread ----

CVeyTTThread::CVeyTTThread(CVeyTTHandler* handler, const char* name, CThreadManager* manager)
    : MyThread(handler, name, ulvo::CREATE_SUSPENDED), handler(handler), manager(manager) {}

CVeyTTThread::~CVeyTTThread() { channels.clear(); }

bool CVeyTTThread::PostToThread(const std::string& peer, const CMsgObject& message,
                                int32_t priority) {
  auto it = channels.find(peer);
  if (it == channels.end() || it->second == nullptr) return false;
  it->second->Post(message, priority, true, false);
  return true;
}

void CVeyTTThread::ReportError(const ulvoException& error) {
  if (manager) manager->ReportError(name, error, true);
}

void CVeyTTThread::AddChannel(const std::string& peer) { channels[peer] = manager->FindQueue(peer); }

// ---- directory ----

CThreadManager::~CThreadManager() { directory.clear(); }

CVeyTTThread* CThreadManager::Find(const std::string& name) const {
  CVeyTTThread* thread = TryFind(name);
  if (!thread) throw XFind{name};
  return thread;
}

CVeyTTThread* CThreadManager::TryFind(const std::string& name) const {
  auto it = directory.find(name);
  return it == directory.end() ? nullptr : it->second.get();
}

ulvo::CMessageQueue* CThreadManager::FindQueue(const std::string& name) const {
  return &Find(name)->handler->queue;
}

std::string CThreadManager::StateName(const std::string& name) const {
  CVeyTTThread* thread = TryFind(name);
  const char* state = thread ? thread->handler->currentName.load() : nullptr;
  return state ? state : "";
}

// ---- guards ----

void RunGuarded(const std::string& prefix, int code, const char* source, const char* osText,
                const std::function<void()>& operation,
                const std::function<void(const ulvoException&)>& report) {
  try {
    operation();
  } catch (const ulvoException& e) {
    report(WithMessage(e, prefix + e.message));
  } catch (...) {
    report(ulvoException(source, __LINE__, code, errno, prefix + osText));
  }
}

}  // namespace zelov56
