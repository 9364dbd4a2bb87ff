#pragma once
// Handles to the library's waitable objects (events, threads, queues) and the waits on them.
//
// A HANDLE names one object in the process-wide handle table. Handle values are never reused,
// so a closed or stale handle is reported as a failure instead of reaching another object.
// The waits follow the usual rules: a wait for any object returns WAIT_OBJECT_0 + the lowest
// index that is signalled; a wait for all returns WAIT_OBJECT_0 once every object is signalled
// at the same moment, and only then consumes the auto-reset ones; WAIT_TIMEOUT when the time-out
// elapsed; WAIT_FAILED for a bad argument (no handle, more than 64, a closed handle, the same
// handle twice in a wait for all).

#include <cstdint>

namespace ulvo {

struct WaitableHandle_;
using HANDLE = WaitableHandle_*;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

inline constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;
inline constexpr std::uint32_t WAIT_OBJECT_0 = 0;
inline constexpr std::uint32_t WAIT_TIMEOUT = 0x102;
inline constexpr std::uint32_t WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr std::uint32_t MAXIMUM_WAIT_OBJECTS = 64;

// Closes a handle. False for null, INVALID_HANDLE_VALUE or a handle that is not open.
bool CloseHandle(HANDLE handle);

std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t timeoutMs);
std::uint32_t WaitForMultipleObjects(std::uint32_t count, const HANDLE* handles, bool waitAll,
                                     std::uint32_t timeoutMs);

// Owner of one handle: the destructor closes it unless it is null or INVALID_HANDLE_VALUE.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : handle(h) {}
  virtual ~Handle();

  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE handle = nullptr;
};

}  // namespace ulvo
