#include "pelmora/cambar/JdEventSink.h"

#include <memory>

#include "pelmora/cambar/ZeloBarMessages.h"

namespace pelmora::cambar {

namespace com = platform::com;

namespace {

int32_t NumberArg(const com::DispParams& p, size_t i) {
  if (i >= p.args.size()) return 0;
  com::Variant v;
  return com::succeeded(com::changeType(v, p.args[i].dereferenced(), com::VT_I4)) ? v.i4() : 0;
}

intptr_t AddressArg(const com::DispParams& p, size_t i) {
  if (i >= p.args.size()) return 0;
  com::Variant v;
  return com::succeeded(com::changeType(v, p.args[i].dereferenced(), com::VT_I8))
             ? static_cast<intptr_t>(v.i8())
             : 0;
}

std::string TextArg(const com::DispParams& p, size_t i) {
  if (i >= p.args.size()) return {};
  com::Variant v;
  return com::succeeded(com::changeType(v, p.args[i].dereferenced(), com::VT_BSTR)) ? v.bstr()
                                                                                  : std::string();
}

// The image of FcPtrate with its length: a byte array's data. A number is no image: nothing
// tells how much memory it would name. `holder` keeps the argument while the image is used.
FcPtrateImage ImageArg(const com::DispParams& p, size_t i, com::Variant& holder) {
  if (i >= p.args.size()) return {};
  holder = p.args[i].dereferenced();
  if (holder.vt() != (com::VT_ARRAY | com::VT_UI1)) return {};
  const auto& bytes = holder.bytes();
  return FcPtrateImage{bytes.empty() ? nullptr : bytes.data(), bytes.size()};
}

}  // namespace

JdEventSink::JdEventSink(CZeloCtl& ctl, platform::window::TargetRef window, const std::atomic<int>* muted)
    : ctl_(&ctl), window_(std::move(window)), muted_(muted) {}

void JdEventSink::Detach() {
  std::lock_guard<std::mutex> hold(lock_);
  ctl_ = nullptr;
  window_ = {};
  muted_ = nullptr;
}

com::HRESULT JdEventSink::GetIDsOfNames(std::span<const std::string_view>, std::span<com::DISPID>) {
  return com::E_NOTIMPL;
}

void* JdEventSink::queryOther(const com::IID& iid) {
  return iid == kZeloAx3EventsIid ? static_cast<com::IDispatch*>(this) : nullptr;
}

com::HRESULT JdEventSink::Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& p,
                                 com::Variant*, com::ExcepInfo*, unsigned*) {
  std::unique_lock<std::mutex> hold(lock_);
  if (ctl_ == nullptr) return com::S_OK;
  auto event = std::make_unique<JdEvent>();
  event->dispid = id;
  event->node = static_cast<int16_t>(NumberArg(p, 0));
  event->muted = muted_ != nullptr && muted_->load() != 0;
  const int16_t node = event->node;
  bool forward = true;
  switch (id) {
    case jd_event::CommandEnd:
      event->a = NumberArg(p, 1);
      event->b = NumberArg(p, 2);
      ctl_->Complete(node, event->a, event->b);
      forward = !ctl_->IsStatusOk(event->b);
      break;
    case jd_event::Connected:
      event->a = NumberArg(p, 1);
      ctl_->OnNodeState(node, event->a);
      break;
    case jd_event::Disconnected:
      event->a = NumberArg(p, 1);
      ctl_->OnNodeState(node, 3);
      ctl_->CancelWait();
      break;
    case jd_event::InqAllEnd:
      ctl_->Complete(node, kZeloAx3InqAllCode, ctl_->IsNodeActive(node) ? NumberArg(p, 2) : 3);
      forward = false;
      break;
    case jd_event::DbgShellReply:
    case jd_event::DrpAuxPortReply:
    case jd_event::SaveStart:
    case jd_event::Saving:
    case jd_event::FcStart:
    case jd_event::FcIng:
      event->text = TextArg(p, 1);
      break;
    case jd_event::DrpError:
      event->a = NumberArg(p, 1);
      event->b = NumberArg(p, 2);
      event->text = TextArg(p, 3);
      break;
    case jd_event::DrpWarning:
      event->a = NumberArg(p, 1);
      event->text = TextArg(p, 2);
      break;
    case jd_event::LiveRedraw: {
      // Sent: the control may delete the image as soon as this call returns.
      event->address = AddressArg(p, 1);
      const platform::window::TargetRef window = window_;
      hold.unlock();  // the bar may be detaching the sink meanwhile
      window.send(kMsgJdLiveRedraw, 0, reinterpret_cast<platform::window::LPARAM>(event.get()));
      return com::S_OK;
    }
    case jd_event::FrameChanged:
    case jd_event::ModeChanged:
    case jd_event::ParameterChanged:
    case jd_event::SyncStarted:
      event->a = NumberArg(p, 1);
      break;
    case jd_event::FrameChanged2:
      event->a = NumberArg(p, 1);
      event->b = NumberArg(p, 2);
      break;
    case jd_event::FcPtrate: {
      // Sent: the image belongs to the control and is valid only during this call.
      com::Variant holder;
      const FcPtrateImage image = ImageArg(p, 1, holder);
      const platform::window::TargetRef window = window_;
      hold.unlock();  // the bar may be detaching the sink meanwhile
      window.send(kMsgFcPtrate, static_cast<platform::window::WPARAM>(static_cast<uint16_t>(node)),
                   reinterpret_cast<platform::window::LPARAM>(&image));
      return com::S_OK;
    }
    case jd_event::RecEnd:
    case jd_event::RecStart:
    case jd_event::SaveEnd:
    case jd_event::FcEnd:
      break;
    default:  // ZuvaRudavStoped, PlayEnd, SyncNotStabled and anything unknown
      return com::S_OK;
  }
  if (forward) {
    JdEvent* raw = event.release();
    if (!window_.post(kMsgJdEvent, 0, reinterpret_cast<platform::window::LPARAM>(raw))) delete raw;
  }
  return com::S_OK;
}

}  // namespace pelmora::cambar
