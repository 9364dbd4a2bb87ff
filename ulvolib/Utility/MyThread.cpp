#include "ulvolib/Utility/MyThread.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/src/WaitCore.h"
#include "ulvolib/Utility/ulvoException.h"

namespace ulvo {
namespace {

// State of one thread; guarded by the dispatcher lock.
class ThreadObject : public detail::WaitObject {
 public:
  explicit ThreadObject(bool suspended) : suspended(suspended) {}

  bool Signalled() const override { return finished; }
  void Closed() override {
    if (suspended) {
      abandoned = true;
      gate.notify_all();
    }
  }

  std::condition_variable gate;  // start hand-shake and resumption
  bool started = false;
  bool suspended;
  bool abandoned = false;
  bool finished = false;
  std::uint32_t threadId = 0;
  std::uint32_t exitCode = STILL_ACTIVE;
};

std::uint32_t MyThreadProc(MyThreadHandler* handler) { return handler->Run(); }

void ThreadBody(std::shared_ptr<ThreadObject> self, MyThreadHandler* handler, const char* name) {
  if (name != nullptr && *name != '\0') {
    char shortName[16] = {};
    std::strncpy(shortName, name, sizeof shortName - 1);
    pthread_setname_np(pthread_self(), shortName);
  }
  detail::DispatcherGuard guard;
  std::unique_lock<std::mutex>& lock = guard.Lock();
  self->threadId = static_cast<std::uint32_t>(gettid());
  self->started = true;
  self->gate.notify_all();
  self->gate.wait(lock, [&] { return !self->suspended || self->abandoned; });
  if (!self->abandoned) {
    lock.unlock();
    const std::uint32_t code = MyThreadProc(handler);
    lock.lock();
    self->exitCode = code;
  }
  // From here on the handler is never touched again: a waiter may delete it at once.
  self->finished = true;
  self->WakeWaiters(guard);
}

// A thread marks itself finished and wakes its waiters a few instructions before it leaves
// this code (and the thread start-up code around it), so the last wait on it returns while it
// still runs here. When this code lives in a library loaded at run time, unloading that library
// then (at the program's exit, or when unused libraries are freed) pulls the code from under the
// thread. So the library that holds this code stays loaded for the rest of the process once it
// has started a thread. The main program needs nothing: it is never unloaded.
void KeepThisCodeLoaded() {
  static std::once_flag once;
  std::call_once(once, [] {
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(reinterpret_cast<const void*>(&ThreadBody), &info,
                reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        module == nullptr) {
      DebugOutput("MyThread : cannot find the library of the thread code\n");
      return;
    }
    if (module->l_name == nullptr || module->l_name[0] == '\0') return;  // the main program
    // The reference taken here is kept for the life of the process.
    if (dlopen(module->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) == nullptr) {
      const char* error = dlerror();
      DebugOutput("MyThread : cannot keep %s loaded: %s\n", module->l_name,
                  error != nullptr ? error : "unknown error");
    }
  });
}

}  // namespace

MyThread::MyThread(MyThreadHandler* handler, const char* name, std::uint32_t creationFlags,
                   void* securityAttributes, std::uint32_t stackSize)
    : name(name), handler(handler) {
  auto object = std::make_shared<ThreadObject>((creationFlags & CREATE_SUSPENDED) != 0);
  KeepThisCodeLoaded();
  HANDLE created = detail::OpenHandle(object);
  try {
    std::thread(ThreadBody, object, handler, name).detach();
  } catch (const std::system_error& e) {
    // The object never ran: closing its handle leaves nothing behind.
    CloseHandle(created);
    throw ulvoException(__FILE__, __LINE__, e.code().value(), e.code().value(),
                        "MyThread : Faile begin _beginthreadex");
  }
  std::unique_lock lock(detail::DispatcherLock());
  object->gate.wait(lock, [&] { return object->started; });
  threadId = object->threadId;
  handle = created;
}

std::uint32_t ResumeThread(HANDLE thread) {
  std::lock_guard lock(detail::DispatcherLock());
  auto object = detail::LookupAs<ThreadObject>(thread);
  if (!object) {
    errno = EBADF;
    return 0xFFFFFFFFu;
  }
  if (!object->suspended) return 0;
  object->suspended = false;
  object->gate.notify_all();
  return 1;
}

bool GetExitCodeThread(HANDLE thread, std::uint32_t* exitCode) {
  std::lock_guard lock(detail::DispatcherLock());
  auto object = detail::LookupAs<ThreadObject>(thread);
  if (!object || exitCode == nullptr) {
    errno = EBADF;
    return false;
  }
  *exitCode = object->exitCode;
  return true;
}

}  // namespace ulvo
