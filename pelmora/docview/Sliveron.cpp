#include "pelmora/docview/Sliveron.h"

#include <cstdio>
#include <filesystem>

#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/event_sink.h"
#include "platform/com/qt/control_widget.h"
#include "sliveron/SliveronIds.h"

namespace pelmora {

namespace com = platform::com;
using namespace sliveron;

namespace {

// Receives the slider's events and hands them to the slider's callbacks.
class SliderEvents : public com::EventSink<SliderEvents> {
 public:
  SliderEvents() : EventSink(DIID_DSliveronEvents) {}
  static const com::DispatchTable<SliderEvents>& members() {
    static const auto table =
        com::DispatchTable<SliderEvents>()
            .method(DISPID_ChangeFrame, "ChangeFrame", &SliderEvents::ChangeFrame)
            .method(DISPID_ChangeSubBegFrame, "ChangeSubBegFrame", &SliderEvents::ChangeSubBeg)
            .method(DISPID_ChangeSubEndFrame, "ChangeSubEndFrame", &SliderEvents::ChangeSubEnd);
    return table;
  }
  com::HRESULT ChangeFrame(int32_t frame) { return Fire(owner ? &owner->onChangeFrame : nullptr, frame); }
  com::HRESULT ChangeSubBeg(int32_t frame) { return Fire(owner ? &owner->onChangeSubBegFrame : nullptr, frame); }
  com::HRESULT ChangeSubEnd(int32_t frame) { return Fire(owner ? &owner->onChangeSubEndFrame : nullptr, frame); }

  IFrameSlider* owner = nullptr;

 private:
  static com::HRESULT Fire(std::function<void(int32_t)>* handler, int32_t frame) {
    if (handler && *handler) (*handler)(frame);
    return com::S_OK;
  }
};

}  // namespace

struct CSliveron::Impl {
  com::DispatchDriver control;
  com::ComPtr<SliderEvents> events;
  uint32_t cookie = 0;
  QWidget* face = nullptr;

  // One call; a failing member throws the component layer's exception.
  com::Variant Invoke(com::DISPID id, com::DispatchFlags flags, std::vector<com::Variant> args = {}) const {
    return control.invoke(id, flags, std::move(args));
  }
  int32_t GetInt(com::DISPID id) const { return Invoke(id, com::DISPATCH_PROPERTYGET).i4(); }
  bool GetBool(com::DISPID id) const { return Invoke(id, com::DISPATCH_PROPERTYGET).boolVal(); }
  void Put(com::DISPID id, com::Variant v) const { Invoke(id, com::DISPATCH_PROPERTYPUT, {std::move(v)}); }
  bool Call(com::DISPID id, std::vector<com::Variant> args) const {
    return Invoke(id, com::DISPATCH_METHOD, std::move(args)).boolVal();
  }
};

CSliveron::CSliveron(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<CSliveron> CSliveron::Create(QWidget* parent) {
  auto impl = std::make_unique<Impl>();
  if (com::failed(impl->control.createDispatch(kControlProgId))) return nullptr;
  impl->face = com::createControlWidget(impl->control.dispatch(), parent);
  if (!impl->face) return nullptr;
  impl->face->setObjectName(QStringLiteral("id%1").arg(kPlaybackBarControlId));
  impl->events = com::makeObject<SliderEvents>();
  std::unique_ptr<CSliveron> slider(new CSliveron(std::move(impl)));
  slider->impl_->events->owner = slider.get();
  if (com::failed(com::advise(slider->impl_->control.dispatch(), DIID_DSliveronEvents,
                              slider->impl_->events.get(), &slider->impl_->cookie))) {
    return nullptr;
  }
  // As the main program always set them up: reports while dragging at most every 200 ms. A
  // control that refuses them is not used.
  try {
    slider->impl_->Put(DISPID_LBtnUpInterval, com::Variant(int32_t{200}));
    slider->impl_->Put(DISPID_FrameType, com::Variant(int32_t{0}));
    slider->impl_->Put(DISPID_DisplayType, com::Variant(int32_t{0}));
    slider->impl_->Put(DISPID_ThumToolTip, com::Variant(true));
  } catch (const com::ComException& e) {
    std::fprintf(stderr, "Pelmora: the frame slider control refused its set-up: %s\n", e.what());
    return nullptr;
  }
  return slider;
}

std::unique_ptr<CSliveron> CSliveron::Attach(com::ComPtr<com::IDispatch> control) {
  if (!control) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->control.attach(std::move(control));
  return std::unique_ptr<CSliveron>(new CSliveron(std::move(impl)));
}

CSliveron::~CSliveron() {
  if (impl_->events) impl_->events->owner = nullptr;
  if (impl_->cookie != 0) com::unadvise(impl_->control.dispatch(), DIID_DSliveronEvents, impl_->cookie);
}

QWidget* CSliveron::Widget() { return impl_->face; }
int32_t CSliveron::GetCurrentFrame() const { return impl_->GetInt(DISPID_CurrentFrame); }
void CSliveron::PutCurrentFrame(int32_t frame) { impl_->Put(DISPID_CurrentFrame, com::Variant(frame)); }
bool CSliveron::GetSliderEnable() const { return impl_->GetBool(DISPID_SliderEnable); }
void CSliveron::PutSliderEnable(bool enable) { impl_->Put(DISPID_SliderEnable, com::Variant(enable)); }
bool CSliveron::GetThumbVisible() const { return impl_->GetBool(DISPID_ThumbVisible); }
void CSliveron::PutThumbVisible(bool visible) { impl_->Put(DISPID_ThumbVisible, com::Variant(visible)); }
int32_t CSliveron::GetSamplingTime() const { return impl_->GetInt(DISPID_SamplingTime); }
void CSliveron::PutSamplingTime(int32_t ms) { impl_->Put(DISPID_SamplingTime, com::Variant(ms)); }
int32_t CSliveron::GetSubBegFrame() const { return impl_->GetInt(DISPID_SubBegFrame); }
int32_t CSliveron::GetSubEndFrame() const { return impl_->GetInt(DISPID_SubEndFrame); }
int32_t CSliveron::GetRangeOffset() const { return impl_->GetInt(DISPID_RangeOffset); }
void CSliveron::PutRangeOffset(int32_t offset) { impl_->Put(DISPID_RangeOffset, com::Variant(offset)); }

bool CSliveron::SetFrameRange(int32_t begin, int32_t end) {
  return impl_->Call(DISPID_SetFrameRange, {com::Variant(begin), com::Variant(end)});
}

bool CSliveron::GetRange(int32_t& begin, int32_t& end) const {
  return impl_->Call(DISPID_GetRange, {com::Variant::byRef(&begin), com::Variant::byRef(&end)});
}

bool CSliveron::SetSubRange(int32_t begin, int32_t end) {
  return impl_->Call(DISPID_SetSubRange, {com::Variant(begin), com::Variant(end)});
}

bool CSliveron::SetCurrent(int32_t frame) { return impl_->Call(DISPID_SetCurrent, {com::Variant(frame)}); }

bool CSliveron::SetEventFrameList(const std::string& list) {
  // The one member whose failure the caller hears as false: the list is only shown.
  try {
    return impl_->Call(DISPID_SetEventFrameList, {com::Variant(list)});
  } catch (const com::ComException& e) {
    std::fprintf(stderr, "Pelmora: the frame slider refused the event list: %s\n", e.what());
    return false;
  }
}

bool CSliveron::SetEventFrameList2(const std::string& list) {
  return impl_->Call(DISPID_SetEventFrameList2, {com::Variant(list)});
}

bool CSliveron::SetTrigger(int32_t frame) { return impl_->Call(DISPID_SetTrigger, {com::Variant(frame)}); }

bool CSliveron::SetBlockInfo(int16_t type, const std::string& info) {
  return impl_->Call(DISPID_SetBlockInfo, {com::Variant(type), com::Variant(info)});
}

void UseSliveronControl(const std::string& programFolder) {
  frameSliderFactory() = [programFolder](QWidget* parent) -> std::unique_ptr<IFrameSlider> {
    if (auto slider = CSliveron::Create(parent)) return slider;
    // Not registered yet on this machine: the library beside the program registers itself.
    const std::string library = programFolder + "Sliveron.so";
    std::error_code ec;
    if (!programFolder.empty() && std::filesystem::is_regular_file(library, ec) &&
        com::succeeded(com::registerServerLibrary(library))) {
      if (auto slider = CSliveron::Create(parent)) return slider;
    }
    std::fprintf(stderr, "Pelmora: the frame slider control is not available; a plain slider stands in\n");
    return nullptr;
  };
}

}  // namespace pelmora
