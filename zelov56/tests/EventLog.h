#pragma once
// Events as texts ("Connected(0)", "CommandEnd(1502,3,5)"), recorded from any thread and
// waited for with a generous time-out; and a COM sink of the control's events that records
// into one.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/event_sink.h"
#include "zelov56/API/EventTarget.h"
#include "zelov56/ZeloV6Ids.h"

namespace zelov56::testing {

class EventLog {
 public:
  void Add(const std::string& text) {
    std::lock_guard g(lock_);
    events_.push_back(text);
    changed_.notify_all();
  }
  // Waits until an event starting with `prefix` has arrived (after `from`); its index or -1.
  int WaitFor(const std::string& prefix, size_t from = 0,
              std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    std::unique_lock g(lock_);
    int found = -1;
    changed_.wait_for(g, timeout, [&] {
      for (size_t i = from; i < events_.size(); ++i)
        if (events_[i].rfind(prefix, 0) == 0) {
          found = static_cast<int>(i);
          return true;
        }
      return false;
    });
    return found;
  }
  // Waits until `count` events equal to `text` have arrived (after `from`); false after `timeout`.
  bool WaitForCount(const std::string& text, size_t count, size_t from = 0,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    std::unique_lock g(lock_);
    return changed_.wait_for(g, timeout, [&] {
      size_t seen = 0;
      for (size_t i = from; i < events_.size(); ++i) seen += events_[i] == text ? 1 : 0;
      return seen >= count;
    });
  }
  std::vector<std::string> Events() {
    std::lock_guard g(lock_);
    return events_;
  }
  size_t Size() {
    std::lock_guard g(lock_);
    return events_.size();
  }
  bool Contains(const std::string& text) {
    std::lock_guard g(lock_);
    for (const auto& e : events_)
      if (e == text) return true;
    return false;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

// The control's events as a client receives them.
class ControlEvents : public platform::com::EventSink<ControlEvents> {
 public:
  // `events`: the event interface of the server the sink is advised on.
  explicit ControlEvents(EventLog& log,
                         const platform::com::IID& events = DIID__IZeloV6CtrlEvents)
      : EventSink(events), log_(log) {}
  static const platform::com::DispatchTable<ControlEvents>& members() {
    using C = ControlEvents;
    static const auto table = platform::com::DispatchTable<C>()
                                  .method(DISPID_EvConnected, "Connected", &C::Connected)
                                  .method(DISPID_EvDisconnected, "Disconnected", &C::Disconnected)
                                  .method(DISPID_EvInqAllEnd, "InqAllEnd", &C::InqAllEnd)
                                  .method(DISPID_EvCommandEnd, "CommandEnd", &C::CommandEnd)
                                  .method(DISPID_EvModeChanged, "ModeChanged", &C::ModeChanged)
                                  .method(DISPID_EvParameterChanged, "ParameterChanged", &C::ParameterChanged)
                                  .method(DISPID_EvDrpError, "DrpError", &C::DrpError)
                                  .method(DISPID_EvSaveStarted, "SaveStarted", &C::SaveStarted)
                                  .method(DISPID_EvSaving, "Saving", &C::Saving)
                                  .method(DISPID_EvSaveEnd, "SaveEnd", &C::SaveEnd)
                                  .method(DISPID_EvLiveRedraw, "LiveRedraw", &C::LiveRedraw)
                                  .method(DISPID_EvArmStarted, "ArmStarted", &C::ArmStarted)
                                  .method(DISPID_EvRecStarted, "RecStarted", &C::RecStarted)
                                  .method(DISPID_EvRecEnded, "RecEnded", &C::RecEnded)
                                  .method(DISPID_EvAttentionInqEnd, "AttentionInqEnd", &C::AttentionInqEnd)
                                  .method(DISPID_EvTransfered, "Transfered", &C::Transfered)
                                  .method(DISPID_EvFcStart, "FcStart", &C::FcStart)
                                  .method(DISPID_EvFcEnd, "FcEnd", &C::FcEnd)
                                  .method(DISPID_EvFcIng, "FcIng", &C::FcIng)
                                  .method(DISPID_EvFcPtrate, "FcPtrate", &C::FcPtrate)
                                  .method(DISPID_EvDrpWarning, "DrpWarning", &C::DrpWarning);
    return table;
  }
  using HRESULT = platform::com::HRESULT;
  HRESULT Connected(int32_t s) { return Add("Connected(" + std::to_string(s) + ")"); }
  HRESULT Disconnected(int32_t s) { return Add("Disconnected(" + std::to_string(s) + ")"); }
  HRESULT InqAllEnd(int32_t s) { return Add("InqAllEnd(" + std::to_string(s) + ")"); }
  HRESULT CommandEnd(int16_t id, int32_t s, int32_t seq) {
    return Add("CommandEnd(" + std::to_string(id) + "," + std::to_string(s) + "," + std::to_string(seq) + ")");
  }
  HRESULT ModeChanged(const std::string& t) { return Add("ModeChanged(" + t + ")"); }
  HRESULT ParameterChanged(int16_t id, const std::string& t) {
    return Add("ParameterChanged(" + std::to_string(id) + "," + t + ")");
  }
  HRESULT DrpError(int32_t type, int32_t s) {
    return Add("DrpError(" + std::to_string(type) + "," + std::to_string(s) + ")");
  }
  HRESULT SaveStarted(const std::string& t) { return Add("SaveStarted(" + t + ")"); }
  HRESULT Saving(const std::string& t) { return Add("Saving(" + t + ")"); }
  HRESULT SaveEnd() { return Add("SaveEnd()"); }
  HRESULT LiveRedraw(const std::string& t, int64_t image) {
    return Add("LiveRedraw(" + t + (image ? ",image)" : ",none)"));
  }
  HRESULT ArmStarted() { return Add("ArmStarted()"); }
  HRESULT RecStarted() { return Add("RecStarted()"); }
  HRESULT RecEnded() { return Add("RecEnded()"); }
  HRESULT AttentionInqEnd(int32_t id) { return Add("AttentionInqEnd(" + std::to_string(id) + ")"); }
  HRESULT Transfered(int16_t head, int32_t* buffer, uint32_t size) {
    last = reinterpret_cast<uint8_t*>(buffer);
    {
      // The data are the container's only while the event lasts.
      std::lock_guard g(dataLock);
      transferred.insert(transferred.end(), last, last + size);
    }
    return Add("Transfered(" + std::to_string(head) + "," + std::to_string(size) + ")");
  }
  HRESULT FcStart(int32_t frames) { return Add("FcStart(" + std::to_string(frames) + ")"); }
  HRESULT FcEnd() { return Add("FcEnd()"); }
  HRESULT FcIng(const std::string& t) { return Add("FcIng(" + t + ")"); }
  HRESULT FcPtrate(int64_t image) { return Add(image ? "FcPtrate(image)" : "FcPtrate(none)"); }
  HRESULT DrpWarning(const std::string& t) { return Add("DrpWarning(" + t + ")"); }

  uint8_t* last = nullptr;
  std::mutex dataLock;
  std::vector<uint8_t> transferred;

 private:
  HRESULT Add(const std::string& text) {
    log_.Add(text);
    return platform::com::S_OK;
  }
  EventLog& log_;
};

}  // namespace zelov56::testing
