#pragma once
// A thread that runs a separate handler object. The thread handle is signalled when the
// handler's Run has returned; its result is the thread's exit code.
//
// The owner keeps the MyThread until it has waited for the thread's end through `handle`.
// Destroying a MyThread neither stops nor waits for the thread. A thread created suspended
// runs only after ResumeThread; when its handle is closed before that, it ends without
// running the handler (nobody could resume it any more).

#include <cstdint>

#include "ulvolib/Utility/Handle.h"

namespace ulvo {

inline constexpr std::uint32_t CREATE_SUSPENDED = 4;
inline constexpr std::uint32_t STILL_ACTIVE = 259;

class MyThreadHandler {
 public:
  virtual ~MyThreadHandler() = default;
  virtual std::uint32_t Run() = 0;
};

// Lets a thread created suspended run. Returns the previous suspend count (1 or 0), or
// 0xFFFFFFFF when the handle does not name an open thread.
std::uint32_t ResumeThread(HANDLE thread);
// STILL_ACTIVE while the handler runs, then the result of Run. False for a bad handle.
bool GetExitCodeThread(HANDLE thread, std::uint32_t* exitCode);

class MyThread : public Handle {
 public:
  // securityAttributes and stackSize are accepted for the callers' sake; threads get the
  // system's default attributes and stack. Throws ulvoException
  // ("MyThread : Faile begin _beginthreadex") when the thread cannot be started.
  MyThread(MyThreadHandler* handler, const char* name, std::uint32_t creationFlags = 0,
           void* securityAttributes = nullptr, std::uint32_t stackSize = 0);

  std::uint32_t threadId = 0;             // the system's id of the thread
  const char* name = nullptr;             // not owned
  MyThreadHandler* handler = nullptr;     // not owned
};

}  // namespace ulvo
