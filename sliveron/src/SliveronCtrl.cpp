#include "sliveron/src/SliveronCtrl.h"

#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "platform/window/WindowTarget.h"

namespace sliveron {

namespace win = platform::window;

namespace {

class SteadyClock final : public SliderClock {
 public:
  uint32_t TickCount() override {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void Sleep(uint32_t ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

constexpr int kSliderStyles = TrackBar::kNoTicks | TrackBar::kEnableSelRange | TrackBar::kFixedLength;

}  // namespace

// The control's own window. It paints nothing; the slider window fills it. It holds the control
// while it exists, as a container's site does.
class SliveronWindow : public QWidget {
 public:
  SliveronWindow(QWidget* parent, CSliveronCtrl& control)
      : QWidget(parent), control_(&control), target_([this](win::UINT msg, win::WPARAM w, win::LPARAM) {
          return Handle(msg, w);
        }) {
    setObjectName(QStringLiteral("SliveronCtrl"));
    resize(240, 32);
  }
  ~SliveronWindow() override {
    ComPtr<CSliveronCtrl> control = std::move(control_);
    control->WindowDestroyed();
  }

  win::TargetRef Target() const { return target_.ref(); }
  QSize sizeHint() const override { return {240, 32}; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (TrackBar* slider = control_ ? control_->Slider().Window() : nullptr)
      slider->setGeometry(0, 0, width(), height());
  }

 private:
  win::LRESULT Handle(win::UINT msg, win::WPARAM w) {
    if (!control_) return 0;
    if (msg == win::WM_HSCROLL) control_->OnHScroll(win::LOWORD(w));
    if (msg == WM_SUBRANGE_RELEASED) control_->OnSubRangeReleased();
    return 0;
  }

  ComPtr<CSliveronCtrl> control_;
  win::WindowTarget target_;
};

CSliveronCtrl::CSliveronCtrl() : clock_(std::make_shared<SteadyClock>()) {
  lastEventTick_ = clock_->TickCount();
}

CSliveronCtrl::~CSliveronCtrl() = default;

const DispatchTable<CSliveronCtrl>& CSliveronCtrl::members() {
  using C = CSliveronCtrl;
  static const auto table =
      DispatchTable<C>()
          .property(DISPID_CurrentFrame, "CurrentFrame", &C::get_CurrentFrame, &C::put_CurrentFrame)
          .property(DISPID_BegFrame, "BegFrame", &C::get_BegFrame, &C::put_BegFrame)
          .property(DISPID_EndFrame, "EndFrame", &C::get_EndFrame, &C::put_EndFrame)
          .property(DISPID_SubBegFrame, "SubBegFrame", &C::get_SubBegFrame, &C::put_SubBegFrame)
          .property(DISPID_SubEndFrame, "SubEndFrame", &C::get_SubEndFrame, &C::put_SubEndFrame)
          .property(DISPID_SliderEnable, "SliderEnable", &C::get_SliderEnable, &C::put_SliderEnable)
          .property(DISPID_PageSize, "PageSize", &C::get_PageSize, &C::put_PageSize)
          .property(DISPID_SamplingTime, "SamplingTime", &C::get_SamplingTime, &C::put_SamplingTime)
          .property(DISPID_LBtnUpInterval, "LBtnUpInterval", &C::get_LBtnUpInterval,
                    &C::put_LBtnUpInterval)
          .property(DISPID_ThumbVisible, "ThumbVisible", &C::get_ThumbVisible, &C::put_ThumbVisible)
          .property(DISPID_FrameRate, "FrameRate", &C::get_FrameRate, &C::put_FrameRate)
          .property(DISPID_DisplayType, "DisplayType", &C::get_DisplayType, &C::put_DisplayType)
          .property(DISPID_RangeOffset, "RangeOffset", &C::get_RangeOffset, &C::put_RangeOffset)
          .property(DISPID_FrameType, "FrameType", &C::get_FrameType, &C::put_FrameType)
          .property(DISPID_ThumToolTip, "ThumToolTip", &C::get_ThumToolTip, &C::put_ThumToolTip)
          .methodRet(DISPID_SetTrigger, "SetTrigger", &C::SetTrigger)
          .methodRet(DISPID_SetFrameRange, "SetFrameRange", &C::SetFrameRange)
          .methodRet(DISPID_SetSubRange, "SetSubRange", &C::SetSubRange)
          .methodRet(DISPID_GetRange, "GetRange", &C::GetRange)
          .methodRet(DISPID_SetCurrent, "SetCurrent", &C::SetCurrent)
          .methodRet(DISPID_GetCurrent, "GetCurrent", &C::GetCurrent)
          .methodRet(DISPID_SetEventFrameList, "SetEventFrameList", &C::SetEventFrameList)
          .methodRet(DISPID_SetBlockInfo, "SetBlockInfo", &C::SetBlockInfo)
          .methodRet(DISPID_SetEventFrameList2, "SetEventFrameList2", &C::SetEventFrameList2)
          .method(DISPID_ABOUTBOX, "AboutBox", &C::AboutBox);
  return table;
}

// --- properties ------------------------------------------------------------------------------

HRESULT CSliveronCtrl::get_CurrentFrame(int32_t* v) {
  *v = slider_.CurrentFrame();
  return S_OK;
}
HRESULT CSliveronCtrl::put_CurrentFrame(int32_t v) {
  slider_.SetPos(v);
  FireChangeFrame();
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_BegFrame(int32_t* v) {
  *v = slider_.GetFrameRange().first;
  return S_OK;
}
HRESULT CSliveronCtrl::put_BegFrame(int32_t v) {
  slider_.SetFrameRange(v, slider_.GetFrameRange().second);
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_EndFrame(int32_t* v) {
  *v = slider_.GetFrameRange().second;
  return S_OK;
}
HRESULT CSliveronCtrl::put_EndFrame(int32_t v) {
  slider_.SetFrameRange(slider_.GetFrameRange().first, v);
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_SubBegFrame(int32_t* v) {
  *v = slider_.GetSubRange().first;
  return S_OK;
}
HRESULT CSliveronCtrl::put_SubBegFrame(int32_t v) {
  slider_.SetSubRange(v, slider_.GetSubRange().second);
  lastSubBeg_ = slider_.GetSubRange().first;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_SubEndFrame(int32_t* v) {
  *v = slider_.GetSubRange().second;
  return S_OK;
}
HRESULT CSliveronCtrl::put_SubEndFrame(int32_t v) {
  slider_.SetSubRange(slider_.GetSubRange().first, v);
  lastSubEnd_ = slider_.GetSubRange().second;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_SliderEnable(bool* v) {
  *v = enabled_;
  return S_OK;
}
HRESULT CSliveronCtrl::put_SliderEnable(bool v) {
  enabled_ = v;
  if (TrackBar* w = slider_.Window()) w->setEnabled(v);
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_PageSize(int32_t* v) {
  TrackBar* w = slider_.Window();
  *v = w ? w->PageSize() : 0;
  return S_OK;
}
HRESULT CSliveronCtrl::put_PageSize(int32_t v) {
  if (TrackBar* w = slider_.Window()) {
    w->SetTicFreq(v);
    w->SetPageSize(v);
  }
  minChange_ = v;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_SamplingTime(int32_t* v) {
  *v = samplingTime_;
  return S_OK;
}
HRESULT CSliveronCtrl::put_SamplingTime(int32_t v) {
  if (v >= 0) samplingTime_ = v;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_LBtnUpInterval(int32_t* v) {
  *v = btnUpInterval_;
  return S_OK;
}
HRESULT CSliveronCtrl::put_LBtnUpInterval(int32_t v) {
  if (v >= 0) btnUpInterval_ = v;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_ThumbVisible(bool* v) {
  *v = thumbVisible_;
  return S_OK;
}
HRESULT CSliveronCtrl::put_ThumbVisible(bool v) {
  if (v == thumbVisible_) return S_OK;
  // Without a window the value is kept and applied when the window is created.
  if (TrackBar* w = slider_.Window()) w->SetStyles(w->Styles() ^ TrackBar::kNoThumb);
  thumbVisible_ = v;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_FrameRate(int32_t* v) {
  *v = slider_.Tips().frameRate;
  return S_OK;
}
HRESULT CSliveronCtrl::put_FrameRate(int32_t v) {
  slider_.Tips().frameRate = v;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_DisplayType(int32_t* v) {
  *v = slider_.Tips().displayType;
  return S_OK;
}
HRESULT CSliveronCtrl::put_DisplayType(int32_t v) {
  slider_.Tips().displayType = v;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_RangeOffset(int32_t* v) {
  *v = slider_.Tips().rangeOffset;
  return S_OK;
}
HRESULT CSliveronCtrl::put_RangeOffset(int32_t v) {
  slider_.SetRangeOffset(v);
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_FrameType(int32_t* v) {
  *v = slider_.Tips().frameType;
  return S_OK;
}
HRESULT CSliveronCtrl::put_FrameType(int32_t v) {
  slider_.Tips().frameType = v;
  modified_ = true;
  return S_OK;
}

HRESULT CSliveronCtrl::get_ThumToolTip(bool* v) {
  *v = slider_.thumToolTip;
  return S_OK;
}
HRESULT CSliveronCtrl::put_ThumToolTip(bool v) {
  slider_.thumToolTip = v;
  modified_ = true;
  return S_OK;
}

// --- methods ----------------------------------------------------------------------------------

HRESULT CSliveronCtrl::SetTrigger(int32_t frame, bool* result) {
  *result = slider_.SetTrigger(frame);
  return S_OK;
}

HRESULT CSliveronCtrl::SetFrameRange(int32_t begin, int32_t end, bool* result) {
  slider_.SetFrameRange(begin, std::max(begin, end));
  *result = true;
  return S_OK;
}

HRESULT CSliveronCtrl::SetSubRange(int32_t begin, int32_t end, bool* result) {
  *result = slider_.SetSubRange(begin, std::max(begin, end)) != 0;
  std::tie(lastSubBeg_, lastSubEnd_) = slider_.GetSubRange();
  return S_OK;
}

HRESULT CSliveronCtrl::GetRange(int32_t* begin, int32_t* end, bool* result) {
  if (!begin || !end) return E_POINTER;
  std::tie(*begin, *end) = slider_.GetFrameRange();
  *result = true;
  return S_OK;
}

HRESULT CSliveronCtrl::SetCurrent(int32_t frame, bool* result) {
  *result = slider_.SetPos(frame);
  return S_OK;
}

HRESULT CSliveronCtrl::GetCurrent(int32_t* frame, bool* result) {
  if (!frame) return E_POINTER;
  *frame = slider_.CurrentFrame();
  *result = true;
  return S_OK;
}

HRESULT CSliveronCtrl::SetEventFrameList(const std::string& list, bool* result) {
  *result = slider_.SetEventFrameList(list);
  return S_OK;
}

HRESULT CSliveronCtrl::SetBlockInfo(int16_t type, const std::string& info, bool* result) {
  *result = slider_.SetBlockInfo(type, info) != 0;
  return S_OK;
}

HRESULT CSliveronCtrl::SetEventFrameList2(const std::string& list, bool* result) {
  *result = slider_.SetEventFrameList2(list);
  return S_OK;
}

HRESULT CSliveronCtrl::AboutBox() {
  win::messageBox("Sliveron Control, Version 1.0", "About Sliveron Control",
                  win::MB_OK | win::MB_ICONINFORMATION, ControlWindow());
  return S_OK;
}

// --- events ------------------------------------------------------------------------------------

HRESULT CSliveronCtrl::EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) {
  ConnectionPoint* points[] = {&events_};
  return enumConnectionPoints(points, out);
}

HRESULT CSliveronCtrl::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
  ConnectionPoint* points[] = {&events_};
  return findConnectionPoint(points, iid, out);
}

void CSliveronCtrl::Fire(DISPID id, int32_t frame) { events_.fire(id, {Variant(frame)}); }

void CSliveronCtrl::FireChangeFrame() { Fire(DISPID_ChangeFrame, slider_.CurrentFrame()); }

void CSliveronCtrl::SetClock(std::shared_ptr<SliderClock> clock) {
  if (!clock) return;
  clock_ = std::move(clock);
  lastEventTick_ = clock_->TickCount();
}

void CSliveronCtrl::OnHScroll(int code) {
  int32_t pos = slider_.GetPos();
  bool throttled = false;
  const uint32_t sampling = static_cast<uint32_t>(samplingTime_);
  switch (code) {
    case TrackBar::kThumbPosition:
      clock_->Sleep(static_cast<uint32_t>(btnUpInterval_));
      lastEventTick_ = clock_->TickCount();
      break;
    case TrackBar::kThumbTrack: {
      const uint32_t now = clock_->TickCount();
      if (sampling != 0 && now - lastEventTick_ < sampling)
        throttled = true;
      else
        lastEventTick_ = now;
      break;
    }
    case TrackBar::kTop:
      pos = -999999;
      break;
    case TrackBar::kBottom:
      pos = 999999;
      break;
    default: {
      const uint32_t elapsed = clock_->TickCount() - lastEventTick_;
      if (elapsed < sampling) clock_->Sleep(sampling - elapsed);
      lastEventTick_ = clock_->TickCount();
      break;
    }
  }
  slider_.SetPos(pos);
  if (code == TrackBar::kEndTrack) {
    lastFiredPos_ = pos;
    FireChangeFrame();
  } else if (pos != lastComparedPos_) {
    const int64_t moved = std::llabs(int64_t{lastComparedPos_} - pos);
    if (moved >= minChange_ || changeCounter_ >= minChange_) {
      if (!throttled) {
        lastFiredPos_ = pos;
        FireChangeFrame();
      }
      lastComparedPos_ = pos;
      changeCounter_ = 0;
    }
    ++changeCounter_;
  } else if (pos != lastFiredPos_ && !throttled) {
    lastFiredPos_ = pos;
    FireChangeFrame();
  }
}

void CSliveronCtrl::OnSubRangeReleased() {
  const auto [begin, end] = slider_.GetSubRange();
  if (begin != lastSubBeg_) {
    Fire(DISPID_ChangeSubBegFrame, begin);
    lastSubBeg_ = begin;
  }
  if (end != lastSubEnd_) {
    Fire(DISPID_ChangeSubEndFrame, end);
    lastSubEnd_ = end;
  }
}

// --- window ------------------------------------------------------------------------------------

HRESULT CSliveronCtrl::CreateControlWindow(uintptr_t parent, uintptr_t* window) {
  if (!window) return E_POINTER;
  if (!window_) {
    auto* w = new SliveronWindow(reinterpret_cast<QWidget*>(parent), *this);
    window_ = w;
    OnCreate(*w);
  }
  *window = reinterpret_cast<uintptr_t>(static_cast<QWidget*>(window_));
  return S_OK;
}

void CSliveronCtrl::OnCreate(SliveronWindow& window) {
  // A server library keeps its own message-box presenter: this one's boxes are Qt boxes.
  static const bool qtBoxes = (win::installQtSupport(), true);
  (void)qtBoxes;
  slider_.Create(&window, Rect{0, 0, window.width(), window.height()}, kSliderWindowId,
                 kSliderStyles, window.Target());
  slider_.LoadEventBitmap();
  slider_.LoadTriggerBitmap();
  slider_.LoadSubRangeBitmaps();
  slider_.LoadBlockBitmap();
  slider_.SetFrameRange(slider_.RangeBegin(), slider_.StoredRangeEnd());
  std::tie(lastSubBeg_, lastSubEnd_) = slider_.GetSubRange();
  slider_.SetSubRange(lastSubBeg_, lastSubEnd_);
  // A thumb hidden or a slider disabled before the window existed stays so.
  TrackBar* track = slider_.Window();
  if (!thumbVisible_) track->SetStyles(track->Styles() | TrackBar::kNoThumb);
  track->setEnabled(enabled_);
}

QWidget* CSliveronCtrl::ControlWindow() const { return window_; }

void CSliveronCtrl::WindowDestroyed() {
  slider_.DetachWindow();
  window_ = nullptr;
}

}  // namespace sliveron
