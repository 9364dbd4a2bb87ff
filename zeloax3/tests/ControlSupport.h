#pragma once
// What the control's tests share: one application object and an event sink that records every
// event of _DZeloAx3Events with its arguments, taken by number so that the four events beyond
// the declared ones arrive too.

#include <QApplication>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/object.h"
#include "platform/window/QtWindow.h"
#include "zeloax3/Control/ZeloAx3Ids.h"

namespace zeloax3::testing {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "zeloax3_control_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);  // lives until the process ends
    platform::window::installQtSupport();
    return a;
  }();
  return *app;
}

struct Event {
  platform::com::DISPID id;
  std::vector<platform::com::Variant> args;
  // The first argument (the node) as a number.
  int Node() const { return args.empty() ? -1 : args[0].i2(); }
};

class RecordingSink : public platform::com::Object<RecordingSink, platform::com::IDispatch> {
 public:
  platform::com::HRESULT GetIDsOfNames(std::span<const std::string_view>,
                                       std::span<platform::com::DISPID>) override {
    return platform::com::E_NOTIMPL;
  }
  platform::com::HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags,
                                platform::com::DispParams& params, platform::com::Variant*,
                                platform::com::ExcepInfo*, unsigned*) override {
    if (onEvent) onEvent(id, params.args);
    Event e{id, params.args};  // in declaration order
    {
      std::lock_guard guard(lock_);
      events_.push_back(std::move(e));
    }
    changed_.notify_all();
    return platform::com::S_OK;
  }
  // Called with every event as it is fired, on the firing thread (set before events come).
  std::function<void(platform::com::DISPID, const std::vector<platform::com::Variant>&)> onEvent;

  std::vector<Event> Events() const {
    std::lock_guard guard(lock_);
    return events_;
  }
  std::vector<Event> Of(platform::com::DISPID id) const {
    std::vector<Event> out;
    for (const Event& e : Events())
      if (e.id == id) out.push_back(e);
    return out;
  }
  void Clear() {
    std::lock_guard guard(lock_);
    events_.clear();
  }
  // Waits (running the application's events) until `done` holds for the recorded events.
  bool WaitFor(const std::function<bool(const std::vector<Event>&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (done(Events())) return true;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::unique_lock guard(lock_);
      changed_.wait_for(guard, std::chrono::milliseconds(10));
    }
    return done(Events());
  }
  bool WaitCount(platform::com::DISPID id, size_t count,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return WaitFor(
        [&](const std::vector<Event>& all) {
          size_t n = 0;
          for (const Event& e : all) n += e.id == id;
          return n >= count;
        },
        timeout);
  }

 protected:
  void* queryOther(const platform::com::IID& iid) override {
    return iid == DIID_DZeloAx3Events ? static_cast<platform::com::IDispatch*>(this) : nullptr;
  }

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

}  // namespace zeloax3::testing
