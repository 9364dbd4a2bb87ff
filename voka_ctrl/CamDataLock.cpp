#include "voka_ctrl/CamDataLock.h"

namespace voka_ctrl {

void CCamDataLock::lock() {
  if (HeldByThisThread()) {
    ++depth_;
    return;
  }
  mutex_.lock();
  owner_ = std::this_thread::get_id();
  depth_ = 1;
}

void CCamDataLock::unlock() {
  if (--depth_ > 0) return;
  owner_ = std::thread::id();
  mutex_.unlock();
}

CCamDataLock::Released::Released(CCamDataLock& lock) : lock_(lock) {
  if (!lock_.HeldByThisThread()) return;
  depth_ = lock_.depth_;
  lock_.depth_ = 0;
  lock_.owner_ = std::thread::id();
  lock_.mutex_.unlock();
}

CCamDataLock::Released::~Released() {
  if (depth_ == 0) return;
  lock_.mutex_.lock();
  lock_.owner_ = std::this_thread::get_id();
  lock_.depth_ = depth_;
}

}  // namespace voka_ctrl
