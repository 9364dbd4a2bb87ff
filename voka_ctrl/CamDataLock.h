#pragma once
// The lock of a controller's camera data. The worker holds it around every step it dispatches
// and the client's thread around a parameter read, so a read never sees a block or a set half
// written. It guards the data only: while the worker waits for the camera's answer to a request
// it lets the lock go (CCamDataLock::Released), and takes it back before the answer is stored,
// so a read answers at once also while the camera is slow or silent.
//
// Recursive for its owner: events fired on the worker may read parameters on that thread.

#include <atomic>
#include <mutex>
#include <thread>

namespace voka_ctrl {

class CCamDataLock {
 public:
  void lock();
  void unlock();
  bool HeldByThisThread() const { return owner_.load() == std::this_thread::get_id(); }

  // Lets the lock go for the scope when the calling thread holds it (at whatever depth) and
  // takes it back, at the same depth, at the end of the scope. Nothing when it does not hold it.
  class Released {
   public:
    explicit Released(CCamDataLock& lock);
    ~Released();
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;

   private:
    CCamDataLock& lock_;
    int depth_ = 0;
  };

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;  // the owner's alone
};

}  // namespace voka_ctrl
