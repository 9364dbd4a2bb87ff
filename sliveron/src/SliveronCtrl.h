#pragma once
// CSliveronCtrl: the frame slider control. Its dispatch interface _DSliveron sets and reads the
// range, the current frame, the sub-range, the trigger, the event marks and the block list; its
// event interface _DSliveronEvents reports ChangeFrame, ChangeSubBegFrame and ChangeSubEndFrame
// to the container. Its face is a QWidget (IControlWindow) holding the slider window; every
// member works before that window exists and takes effect when it is created. Properties are
// not saved with the container.
//
// Everything runs on the container's user-interface thread. While the user drags the thumb,
// ChangeFrame is reported at most once per SamplingTime, and small moves are held back until
// the position has moved PageSize frames or PageSize scroll messages have arrived.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/com/connection_point.h"
#include "platform/com/control.h"
#include "platform/com/dispatch_table.h"
#include "sliveron/SliveronIds.h"
#include "sliveron/src/SliderEx.h"

namespace sliveron {

using namespace platform::com;

class SliveronWindow;

// The dispatch interface _DSliveron (its members are reached through Invoke).
class DSliveron : public IDispatch {
 public:
  static constexpr const IID& iid = IID_DSliveron;

 protected:
  ~DSliveron() = default;
};

// The clock of scroll reporting: the tick count and the pauses it takes on the caller's thread.
class SliderClock {
 public:
  virtual ~SliderClock() = default;
  virtual uint32_t TickCount() = 0;  // milliseconds, wrapping
  virtual void Sleep(uint32_t ms) = 0;
};

class CSliveronCtrl : public DispatchObject<CSliveronCtrl, DSliveron, IConnectionPointContainer,
                                            IControlWindow> {
 public:
  CSliveronCtrl();
  ~CSliveronCtrl() override;

  static const DispatchTable<CSliveronCtrl>& members();

  // --- properties ---
  HRESULT get_CurrentFrame(int32_t* v);
  HRESULT put_CurrentFrame(int32_t v);
  HRESULT get_BegFrame(int32_t* v);
  HRESULT put_BegFrame(int32_t v);
  HRESULT get_EndFrame(int32_t* v);
  HRESULT put_EndFrame(int32_t v);
  HRESULT get_SubBegFrame(int32_t* v);
  HRESULT put_SubBegFrame(int32_t v);
  HRESULT get_SubEndFrame(int32_t* v);
  HRESULT put_SubEndFrame(int32_t v);
  HRESULT get_SliderEnable(bool* v);
  HRESULT put_SliderEnable(bool v);
  HRESULT get_PageSize(int32_t* v);
  HRESULT put_PageSize(int32_t v);
  HRESULT get_SamplingTime(int32_t* v);
  HRESULT put_SamplingTime(int32_t v);
  HRESULT get_LBtnUpInterval(int32_t* v);
  HRESULT put_LBtnUpInterval(int32_t v);
  HRESULT get_ThumbVisible(bool* v);
  HRESULT put_ThumbVisible(bool v);
  HRESULT get_FrameRate(int32_t* v);
  HRESULT put_FrameRate(int32_t v);
  HRESULT get_DisplayType(int32_t* v);
  HRESULT put_DisplayType(int32_t v);
  HRESULT get_RangeOffset(int32_t* v);
  HRESULT put_RangeOffset(int32_t v);
  HRESULT get_FrameType(int32_t* v);
  HRESULT put_FrameType(int32_t v);
  HRESULT get_ThumToolTip(bool* v);
  HRESULT put_ThumToolTip(bool v);

  // --- methods ---
  HRESULT SetTrigger(int32_t frame, bool* result);
  HRESULT SetFrameRange(int32_t begin, int32_t end, bool* result);
  // False when the pair leaves the range (the sub-range then stays as it was).
  HRESULT SetSubRange(int32_t begin, int32_t end, bool* result);
  HRESULT GetRange(int32_t* begin, int32_t* end, bool* result);
  HRESULT SetCurrent(int32_t frame, bool* result);
  HRESULT GetCurrent(int32_t* frame, bool* result);
  HRESULT SetEventFrameList(const std::string& list, bool* result);
  HRESULT SetBlockInfo(int16_t type, const std::string& info, bool* result);
  // True when at least one block:frame pair was read.
  HRESULT SetEventFrameList2(const std::string& list, bool* result);
  HRESULT AboutBox();

  // --- IConnectionPointContainer, IControlWindow ---
  HRESULT EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) override;
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override;
  HRESULT CreateControlWindow(uintptr_t parent, uintptr_t* window) override;

  // --- window messages (from the slider window) ---
  // WM_HSCROLL with a trackbar notification code.
  void OnHScroll(int code);
  // WM_USER + 1: the left button was released after a press on the slider.
  void OnSubRangeReleased();

  // The clock of scroll reporting (a steady clock unless replaced); the last report counts as
  // made at the new clock's present tick.
  void SetClock(std::shared_ptr<SliderClock> clock);
  CSliderEx& Slider() { return slider_; }
  QWidget* ControlWindow() const;
  bool IsModified() const { return modified_; }
  void WindowDestroyed();

 private:
  void FireChangeFrame();
  void Fire(DISPID id, int32_t frame);
  void OnCreate(SliveronWindow& window);

  CSliderEx slider_;
  ConnectionPoint events_{*this, DIID_DSliveronEvents};
  std::shared_ptr<SliderClock> clock_;
  SliveronWindow* window_ = nullptr;  // the face, while it exists
  bool modified_ = false;

  // Scroll reporting.
  int32_t lastComparedPos_ = 0;
  int32_t changeCounter_ = 0;
  int32_t minChange_ = 0;
  int32_t lastFiredPos_ = 0;
  uint32_t lastEventTick_ = 0;
  int32_t samplingTime_ = 0;
  int32_t btnUpInterval_ = 0;
  bool enabled_ = true;
  bool thumbVisible_ = true;
  int32_t lastSubBeg_ = 0;
  int32_t lastSubEnd_ = 100;
};

}  // namespace sliveron
