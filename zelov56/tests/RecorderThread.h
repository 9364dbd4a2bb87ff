#pragma once
// A thread that takes the place of one of a node's threads and records every message it gets,
// so a test can watch what the others send it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56::testing {

class RecorderHandler : public CVeyTTHandler {
 public:
  using CVeyTTHandler::CVeyTTHandler;
  int32_t EventOf(const CMsgObject& m) override {
    std::lock_guard g(lock);
    messages.push_back(m);
    changed.notify_all();
    return 0;
  }
  std::mutex lock;
  std::condition_variable changed;
  std::vector<CMsgObject> messages;
};

class RecorderThread : public CVeyTTThread {
 public:
  RecorderThread(const char* name, CThreadManager* manager)
      : CVeyTTThread(&handlerObject, name, manager), handlerObject(name, manager) {}
  void ConnectChannels() override {}

  // The first message with `id` at or after index `from`; false after the time-out.
  bool WaitFor(int32_t id, CMsgObject* out = nullptr, size_t from = 0,
               std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    std::unique_lock g(handlerObject.lock);
    return handlerObject.changed.wait_for(g, timeout, [&] {
      for (size_t i = from; i < handlerObject.messages.size(); ++i)
        if (handlerObject.messages[i].id == id) {
          if (out) *out = handlerObject.messages[i];
          return true;
        }
      return false;
    });
  }
  // Waits until `count` messages with `id` have arrived; the last of them in `out`.
  bool WaitForCount(int32_t id, size_t count, CMsgObject* out = nullptr,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    std::unique_lock g(handlerObject.lock);
    return handlerObject.changed.wait_for(g, timeout, [&] {
      size_t n = 0;
      for (const auto& m : handlerObject.messages)
        if (m.id == id && ++n == count) {
          if (out) *out = m;
          return true;
        }
      return false;
    });
  }
  std::vector<int32_t> Ids() {
    std::lock_guard g(handlerObject.lock);
    std::vector<int32_t> ids;
    for (const auto& m : handlerObject.messages) ids.push_back(m.id);
    return ids;
  }
  size_t Count() {
    std::lock_guard g(handlerObject.lock);
    return handlerObject.messages.size();
  }

  RecorderHandler handlerObject;
};

// Puts recorders in the places of the named threads of a node that has not started yet.
inline std::vector<RecorderThread*> ReplaceWithRecorders(CZeloThreadManager& node,
                                                         std::initializer_list<const char*> names) {
  std::vector<RecorderThread*> out;
  for (const char* name : names) {
    auto recorder = std::make_unique<RecorderThread>(name, &node);
    out.push_back(recorder.get());
    node.directory[name] = std::move(recorder);
  }
  return out;
}

}  // namespace zelov56::testing
