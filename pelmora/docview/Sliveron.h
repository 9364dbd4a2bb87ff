#pragma once
// CSliveron: the frame slider control as the playback tool bar's slider, created by its ProgID
// through the component layer, driven through its dispatch members (one call each), its face
// placed in the bar and its events (ChangeFrame, ChangeSubBegFrame, ChangeSubEndFrame) handed
// to the bar. A failing member raises the component layer's exception (ComException) to the
// caller, except SetEventFrameList, which answers false instead.

#include <memory>
#include <string>

#include "pelmora/docview/FrameSlider.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

namespace pelmora {

class CSliveron : public IFrameSlider {
 public:
  // Null when the control cannot be created (not registered, library missing).
  static std::unique_ptr<CSliveron> Create(QWidget* parent);
  // Over a control that already exists (no face, no events).
  static std::unique_ptr<CSliveron> Attach(platform::com::ComPtr<platform::com::IDispatch> control);
  ~CSliveron() override;

  QWidget* Widget() override;
  int32_t GetCurrentFrame() const override;
  void PutCurrentFrame(int32_t frame) override;
  bool GetSliderEnable() const override;
  void PutSliderEnable(bool enable) override;
  bool GetThumbVisible() const override;
  void PutThumbVisible(bool visible) override;
  int32_t GetSamplingTime() const override;
  void PutSamplingTime(int32_t ms) override;
  int32_t GetSubBegFrame() const override;
  int32_t GetSubEndFrame() const override;
  int32_t GetRangeOffset() const override;
  void PutRangeOffset(int32_t offset) override;
  bool SetFrameRange(int32_t begin, int32_t end) override;
  bool GetRange(int32_t& begin, int32_t& end) const override;
  bool SetSubRange(int32_t begin, int32_t end) override;
  bool SetCurrent(int32_t frame) override;
  bool SetEventFrameList(const std::string& list) override;
  bool SetEventFrameList2(const std::string& list) override;
  bool SetBlockInfo(int16_t type, const std::string& info) override;
  bool SetTrigger(int32_t frame) override;

 private:
  struct Impl;
  explicit CSliveron(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Makes the tool bar use the frame slider control: registers the control's library from the
// program's folder when it is not registered yet, and installs the slider factory (which falls
// back to the stand-in when the control still cannot be created).
void UseSliveronControl(const std::string& programFolder);

}  // namespace pelmora
