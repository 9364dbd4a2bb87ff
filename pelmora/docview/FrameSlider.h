#pragma once
// The frame slider of the playback tool bar (control 1084): shows the current frame within a
// frame range, a sub-range with two thumbs, event marks and block ends, and reports the user's
// changes. The tool bar talks to it only through this interface, which the frame slider control
// offers; CFrameSliderStandIn serves where that control is not installed.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pelmora {

class IFrameSlider {
 public:
  virtual ~IFrameSlider() = default;
  // The control's window, placed where the tool bar keeps it.
  virtual QWidget* Widget() = 0;

  // Properties.
  virtual int32_t GetCurrentFrame() const = 0;
  // Moves the thumb (clamped into the range) and reports the change (ChangeFrame).
  virtual void PutCurrentFrame(int32_t frame) = 0;
  virtual bool GetSliderEnable() const = 0;
  virtual void PutSliderEnable(bool enable) = 0;
  virtual bool GetThumbVisible() const = 0;
  virtual void PutThumbVisible(bool visible) = 0;
  virtual int32_t GetSamplingTime() const = 0;
  // A negative value is ignored.
  virtual void PutSamplingTime(int32_t ms) = 0;
  virtual int32_t GetSubBegFrame() const = 0;
  virtual int32_t GetSubEndFrame() const = 0;
  // What the control adds to a slider position where it names the frame (thumb tool tip).
  virtual int32_t GetRangeOffset() const = 0;
  virtual void PutRangeOffset(int32_t offset) = 0;

  // Methods.
  virtual bool SetFrameRange(int32_t begin, int32_t end) = 0;
  virtual bool GetRange(int32_t& begin, int32_t& end) const = 0;
  virtual bool SetSubRange(int32_t begin, int32_t end) = 0;
  // Moves the thumb without reporting.
  virtual bool SetCurrent(int32_t frame) = 0;
  virtual bool SetEventFrameList(const std::string& list) = 0;
  virtual bool SetEventFrameList2(const std::string& list) = 0;
  virtual bool SetBlockInfo(int16_t type, const std::string& info) = 0;
  // Marks the trigger at a slider position; false when the position lies outside the range.
  virtual bool SetTrigger(int32_t frame) = 0;

  // Events.
  std::function<void(int32_t)> onChangeFrame;
  std::function<void(int32_t)> onChangeSubBegFrame;
  std::function<void(int32_t)> onChangeSubEndFrame;
};

// Makes the slider of the tool bar. The frame slider control installs a factory that makes it;
// without one the tool bar gets a CFrameSliderStandIn.
using FrameSliderFactory = std::function<std::unique_ptr<IFrameSlider>(QWidget* parent)>;
FrameSliderFactory& frameSliderFactory();
std::unique_ptr<IFrameSlider> CreateFrameSlider(QWidget* parent);

// A plain slider with the same properties, methods and events; it keeps the event marks and
// the sub-range but draws only the position.
class CFrameSliderStandIn : public IFrameSlider {
 public:
  explicit CFrameSliderStandIn(QWidget* parent);
  ~CFrameSliderStandIn() override;
  QWidget* Widget() override;
  int32_t GetCurrentFrame() const override { return current_; }
  void PutCurrentFrame(int32_t frame) override;
  bool GetSliderEnable() const override { return enabled_; }
  void PutSliderEnable(bool enable) override;
  bool GetThumbVisible() const override { return thumbVisible_; }
  void PutThumbVisible(bool visible) override;
  int32_t GetSamplingTime() const override { return samplingTime_; }
  void PutSamplingTime(int32_t ms) override;
  int32_t GetSubBegFrame() const override { return subBegin_; }
  int32_t GetSubEndFrame() const override { return subEnd_; }
  int32_t GetRangeOffset() const override { return rangeOffset_; }
  void PutRangeOffset(int32_t offset) override { rangeOffset_ = offset; }
  bool SetFrameRange(int32_t begin, int32_t end) override;
  bool GetRange(int32_t& begin, int32_t& end) const override;
  bool SetSubRange(int32_t begin, int32_t end) override;
  bool SetCurrent(int32_t frame) override;
  bool SetEventFrameList(const std::string& list) override;
  bool SetEventFrameList2(const std::string& list) override;
  bool SetBlockInfo(int16_t type, const std::string& info) override;
  bool SetTrigger(int32_t frame) override;
  int32_t Trigger() const { return trigger_; }
  const std::string& EventFrameList() const { return eventList_; }
  const std::string& EventFrameList2() const { return eventList2_; }

 private:
  class Slider;
  int32_t Clamp(int32_t frame) const;
  void Show();

  Slider* slider_;
  int32_t begin_ = 0;
  int32_t end_ = 0;
  int32_t current_ = 0;
  int32_t subBegin_ = 0;
  int32_t subEnd_ = 0;
  bool enabled_ = true;
  bool thumbVisible_ = true;
  int32_t samplingTime_ = 0;
  int32_t rangeOffset_ = 0;
  int32_t trigger_ = 0;
  std::string eventList_;
  std::string eventList2_;
  bool showing_ = false;
};

}  // namespace pelmora
