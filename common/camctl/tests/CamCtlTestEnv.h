#pragma once
// The environment of the tests that create camera servers: a temporary registry store with the
// servers' keys (command tables, log folder), temporary per-user folders, the registration of
// either the fake server library or the real servers, and a window stand-in that records the
// event messages and frees the objects they carry.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/camctl/tests/FakeZelo.h"
#include "platform/window/MessageTarget.h"

namespace camctl_test {

class CamCtlTestEnv {
 public:
  static CamCtlTestEnv& Get();
  ~CamCtlTestEnv();

  const std::string& Root() const { return root_; }
  std::string Folder(const std::string& name) const;

  // Registers the fake servers, or ZeloV6.so and ZeloV5.so from the build, under the ProgIDs.
  static void UseFakeServers();
  static void UseRealServers();
  // The fake object `index` (creation order among the live ones); null when there is none.
  static IFakeZelo* Fake(int index);
  static int FakeCount();
  // The next fake object made fails member `id` with `hr` from its start.
  static void FailInNextFake(platform::com::DISPID id, platform::com::HRESULT hr);

  static void SetDword(const std::string& key, const std::string& name, uint32_t value);
  static void SetText(const std::string& key, const std::string& name, const std::string& text);
  static void DeleteValue(const std::string& key, const std::string& name);
  static void DeleteKey(const std::string& key);

 private:
  CamCtlTestEnv();
  std::string root_;
};

// One received event message; `text` holds the text of an owned text object (freed on arrival),
// `image` the size of an owned image copy.
struct EventMessage {
  platform::window::UINT message = 0;
  uint16_t node = 0;
  uint16_t low = 0;
  platform::window::LPARAM lParam = 0;
  std::string text;
  size_t imageSize = 0;
};

// A queue target on the test thread standing in for the control bar: messages whose number is
// in `textMessages` carry a text object, `imageMessages` an image copy; both are freed at once.
class EventRecorder {
 public:
  EventRecorder(std::set<platform::window::UINT> textMessages,
                std::set<platform::window::UINT> imageMessages = {});
  platform::window::TargetRef Ref() const { return target_.ref(); }
  // Handles what is queued.
  void Pump();
  // Pumps until `predicate` holds for some message after `from` or the time is up; its position.
  int WaitFor(const std::function<bool(const EventMessage&)>& predicate, size_t from = 0,
              std::chrono::milliseconds timeout = std::chrono::seconds(20));
  int WaitFor(platform::window::UINT message, size_t from = 0,
              std::chrono::milliseconds timeout = std::chrono::seconds(20));
  std::vector<EventMessage> Messages();
  size_t Size();
  // Called for a sent message (Transfered): the handler's own check.
  std::function<void(const EventMessage&)> onSend;

 private:
  platform::window::LRESULT Handle(platform::window::UINT m, platform::window::WPARAM w,
                                   platform::window::LPARAM l);
  std::set<platform::window::UINT> textMessages_;
  std::set<platform::window::UINT> imageMessages_;
  std::mutex lock_;
  std::vector<EventMessage> messages_;
  platform::window::QueueTarget target_;
};

}  // namespace camctl_test
