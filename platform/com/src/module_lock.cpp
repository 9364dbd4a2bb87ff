#include <atomic>

#include "platform/com/object.h"

namespace platform::com::detail {

namespace {
std::atomic<long> g_locks{0};
}

void lockModule() { g_locks.fetch_add(1, std::memory_order_relaxed); }
void unlockModule() { g_locks.fetch_sub(1, std::memory_order_acq_rel); }
long moduleLockCount() { return g_locks.load(std::memory_order_acquire); }

}  // namespace platform::com::detail
