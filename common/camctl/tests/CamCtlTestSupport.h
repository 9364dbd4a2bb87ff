#pragma once
// What the controller tests share: the test thread plays the user-interface thread (a message
// pump that runs the owner's queue is installed while a test runs), an owner target that
// takes the wait-error reports and hands completions to the controller, and a controller
// whose cameras are scripted.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/camctl/CamCtlBase.h"
#include "platform/window/MessageTarget.h"
#include "ulvolib/Utility/MessagePump.h"

namespace camctl_test {

using namespace platform::window;

inline constexpr UINT kCompletionMessage = WM_APP + 0x41E;  // wParam: MAKEWPARAM(code, node)
inline constexpr UINT kWaitErrorMessage = WM_APP + 0x19;

// Runs a queue target's messages whenever a wait on this thread pumps.
class QueuePump : public ulvo::MessagePump {
 public:
  explicit QueuePump(QueueTarget& target) : target_(target), thread_(std::this_thread::get_id()) {}
  bool IsPumpThread() const override { return std::this_thread::get_id() == thread_; }
  void Pump(std::uint32_t) override {
    dispatchIncomingSends();
    target_.dispatchPending();
  }

 private:
  QueueTarget& target_;
  std::thread::id thread_;
};

// The owner window: completions arrive as posted messages, wait errors as sent ones.
class TestOwner {
 public:
  TestOwner() : target([this](UINT m, WPARAM w, LPARAM l) { return Handle(m, w, l); }), pump(target) {
    previous = ulvo::setMessagePump(&pump);
  }
  ~TestOwner() { ulvo::setMessagePump(previous); }

  void Post(int16_t node, int code, int32_t status) const {
    target.post(kCompletionMessage,
                MAKEWPARAM(static_cast<uint16_t>(code), static_cast<uint16_t>(node)), status);
  }
  // Posts from another thread after a delay (joined by the destructor of `later`).
  void PostLater(int16_t node, int code, int32_t status, int delayMs) {
    TargetRef ref = target.ref();
    later.emplace_back([ref, node, code, status, delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      ref.post(kCompletionMessage,
               MAKEWPARAM(static_cast<uint16_t>(code), static_cast<uint16_t>(node)), status);
    });
  }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) {
    if (m == kCompletionMessage) {
      const auto node = static_cast<int16_t>(HIWORD(w));
      if (onCompletion) onCompletion(node, LOWORD(w), static_cast<int32_t>(l));
      if (controller != nullptr) controller->Complete(node, LOWORD(w), static_cast<int32_t>(l));
      return 0;
    }
    if (m == kWaitErrorMessage) {
      reports.emplace_back(static_cast<int16_t>(static_cast<intptr_t>(w)),
                           *reinterpret_cast<const std::string*>(l));
      return 0;
    }
    return 0;
  }

  QueueTarget target;
  QueuePump pump;
  ulvo::MessagePump* previous = nullptr;
  pelmora::CCamCtlBase* controller = nullptr;
  std::function<void(int16_t node, int code, int32_t status)> onCompletion;
  std::vector<std::pair<int16_t, std::string>> reports;
  std::vector<std::jthread> later;
};

// A controller over scripted cameras: nodes 1..n with a connected flag each; a command posts
// the completions its script gives (immediately or later from another thread).
class ScriptedCtl : public pelmora::CCamCtlBase {
 public:
  struct Completion {
    int16_t node;
    int code;
    int32_t status;
    int delayMs;  // 0: posted at once
  };

  explicit ScriptedCtl(TestOwner& owner) : owner_(owner) {
    owner.controller = this;
    SetOwnerWindow(owner.target.ref());
  }

  // Connected nodes and the completions that the next command brings.
  std::map<int16_t, bool> connected;
  std::vector<Completion> script;
  bool operationResult = true;
  bool throwInOperation = false;
  std::vector<std::string> sent;  // what reached the cameras

  bool SetParameter(int16_t node, int id, const std::string& value) override {
    return Send("Set " + std::to_string(node) + " " + std::to_string(id) + " " + value);
  }
  bool GetParameter(int16_t node, int id, std::string& out) override {
    auto it = parameters.find(id);
    if (it == parameters.end()) return false;
    out = it->second;
    return true;
  }
  bool View(int16_t node) override { return Send("View " + std::to_string(node)); }
  bool Arm(int16_t node) override { return Send("Arm " + std::to_string(node)); }
  bool Rec(int16_t node) override { return Send("Rec " + std::to_string(node)); }
  bool LoopPlay(int16_t node) override { return Send("LoopPlay " + std::to_string(node)); }
  bool Stop(int16_t node) override { return Send("Stop " + std::to_string(node)); }
  bool Save(int16_t node, const std::string& f) override { return Send("Save " + f); }
  bool LiveStart(int16_t node) override { return Send("LiveStart " + std::to_string(node)); }
  bool LiveStop(int16_t node) override { return Send("LiveStop " + std::to_string(node)); }

  int BuildNodeTable(int16_t node) override {
    if (node != 0) {
      m_nodeTable[node] = 1;
      return 2;
    }
    int slot = 1;
    for (const auto& [n, on] : connected)
      if (on) m_nodeTable[n] = slot++;
    return slot;
  }
  bool PrepareCommand(int16_t node, int code, const std::string&, bool& followUp) override {
    if (!BeginCommand(code)) return false;
    CreateWaitEvents(node);
    followUp = false;
    return true;
  }
  bool WaitComplete(int16_t node, bool) override { return WaitEvents(node); }
  // The server generations' rule: 0, 3 and 19 are success.
  bool IsStatusOk(int32_t status) override {
    if (status == 0 || status == 3 || status == 19) return true;
    m_lastRejected = static_cast<int16_t>(status);
    return false;
  }
  bool ReportWaitError(int16_t node, const std::string& text) override {
    OwnerWindow().send(kWaitErrorMessage, static_cast<WPARAM>(static_cast<intptr_t>(node)),
                       reinterpret_cast<LPARAM>(&text));
    return true;
  }
  bool IsConnected(int16_t node) override {
    auto it = connected.find(node);
    return node > 0 && it != connected.end() && it->second;
  }
  bool IsAnyConnected(int16_t node) override {
    if (node != 0) return IsConnected(node);
    for (const auto& entry : m_nodeTable)
      if (IsConnected(entry.first)) return true;
    return false;
  }
  void Cancel() { SignalCancel(); }

  std::map<int, std::string> parameters;

 private:
  bool Send(const std::string& what) {
    sent.push_back(what);
    if (throwInOperation) throw std::runtime_error("dispatch failed");
    if (!operationResult) return false;
    for (const Completion& c : script) {
      if (c.delayMs == 0)
        owner_.Post(c.node, c.code, c.status);
      else
        owner_.PostLater(c.node, c.code, c.status, c.delayMs);
    }
    return true;
  }

  TestOwner& owner_;
};

inline int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

}  // namespace camctl_test
