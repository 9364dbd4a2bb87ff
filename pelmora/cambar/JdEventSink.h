#pragma once
// The event sink map of control 1080 (the V3 control). The control fires its events on its own
// thread: there the sink completes the control's waits (CommandEnd, InqAllEnd), keeps the node
// states (Connected, Disconnected) and signals the live-image rendezvous; everything that
// reaches a document or a frame is handed to the bar's window as a JdEvent record (posted; the
// bar's handler owns and frees it). FcPtrate is sent, so its image stays valid while the bar
// shows it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "common/camctl/ZeloCtl.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"
#include "platform/window/MessageTarget.h"

namespace pelmora::cambar {

// The V3 control's event interface.
inline constexpr platform::com::IID kZeloAx3EventsIid =
    platform::com::makeGuid("{8E65EB60-FB5D-4599-9F3C-845B0E830E17}");

// One event of the V3 control, copied off the control's thread.
struct JdEvent {
  int32_t dispid = 0;
  int16_t node = 0;
  int32_t a = 0;  // the first number after the node
  int32_t b = 0;  // the second
  // LiveRedraw: the live image's address, pointer-sized as the control fires it.
  intptr_t address = 0;
  std::string text;
  // The bar muted the JD forwarding when the control fired the event.
  bool muted = false;
};

class JdEventSink : public platform::com::Object<JdEventSink, platform::com::IDispatch> {
 public:
  // `muted`: the bar's flag that mutes the forwarding to the frames; it is read when the control
  // fires an event, since the bar may handle the event only after it has cleared the flag.
  JdEventSink(CZeloCtl& ctl, platform::window::TargetRef window, const std::atomic<int>* muted = nullptr);
  // The bar is going: later events are dropped.
  void Detach();

  platform::com::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                                       std::span<platform::com::DISPID> ids) override;
  platform::com::HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                                platform::com::DispParams& params, platform::com::Variant* result,
                                platform::com::ExcepInfo* excep, unsigned* argErr) override;

 protected:
  void* queryOther(const platform::com::IID& iid) override;

 private:
  std::mutex lock_;
  CZeloCtl* ctl_;
  platform::window::TargetRef window_;
  const std::atomic<int>* muted_;
};

}  // namespace pelmora::cambar
