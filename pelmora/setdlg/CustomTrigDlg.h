#pragma once
// CCustomTriggerDlg: "Custom Trigger" (template 283). The trigger position of one camera's
// recording shown at once as a slider, a percentage, the recorded begin and end frames
// relative to the trigger and their times; each accepted change goes to the camera at once,
// OK sends the position once more, Cancel undoes nothing. CQv8CustomTriggerDlg (DA-8 cameras:
// delays up to the post-trigger limit) and CV4CustomTrgDlg (VOKA Eye: no delay) adjust the
// range.
//
// Position p: the recorded begin frame is -p and the end frame after-range - p, both relative
// to the trigger frame 0.

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

class QKeyEvent;

namespace pelmora {

class CDevCtlDoc;
class CAttachSliderCtl;

class CCustomTriggerDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdPercent = 1248;
  static constexpr int kIdSlider = 1193;
  static constexpr int kIdBeginFrame = 1249;
  static constexpr int kIdEndFrame = 1251;
  static constexpr int kIdBeginTime = 1253;
  static constexpr int kIdEndTime = 1255;
  static constexpr int kIdHiddenSlider = 1956;
  static constexpr int kParamTriggerQv = 2006;
  static constexpr int kParamTriggerOther = 2021;

  CCustomTriggerDlg(CDevCtlDoc* doc, int fineTime, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  // The slider scrolled (4 thumb position, 5 thumb track, 8 end of scroll).
  virtual void HandleScroll(int code, int position);
  virtual void ApplyPercentText();
  virtual void ApplyBeginFrameText();
  virtual void ApplyEndFrameText();
  virtual void ApplyEndTimeText();
  virtual void ApplyBeginTimeText();
  virtual void InitRange();
  virtual void NotifyTriggerChanged();

  // Shows p everywhere without sending; with `remember` false (while the slider is dragged)
  // the position held for the next send stays as it was.
  void Show(int32_t p, bool remember = true);
  // Sends p when it differs from the shown position; a refusal shows the previous one again.
  void SetPosition(int32_t p);
  // 1 when the camera took p; 0 when busy, not connected or refused.
  int SendPosition(int32_t p);
  // Runs the handler of the edit with that id (what Enter and leaving the edit do).
  void ApplyEdit(int id);

  CDevCtlDoc* m_doc = nullptr;
  int32_t m_frameRate = 1;
  int32_t m_afterRange = 0;
  int32_t m_delayLimit = 0;
  int32_t m_position = 0;
  int32_t m_sliderReach = 0;
  CAttachSliderCtl* m_slider = nullptr;
  std::vector<int> m_editIds{kIdPercent, kIdBeginFrame, kIdEndFrame, kIdBeginTime, kIdEndTime};
  int32_t m_busy = 0;
  int32_t m_fineTime = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  std::string FormatFrameTime(int32_t frames) const;
};

class CQv8CustomTriggerDlg : public CCustomTriggerDlg {
  Q_OBJECT
 public:
  using CCustomTriggerDlg::CCustomTriggerDlg;
  void InitRange() override;
  // The application's post-trigger frame limit (POST_TRIG_FRAME_LIMIT; below 1 reads as 65536).
  int32_t m_postTriggerLimit = 65536;
};

class CV4CustomTrgDlg : public CCustomTriggerDlg {
  Q_OBJECT
 public:
  using CCustomTriggerDlg::CCustomTriggerDlg;
  void InitRange() override;
  void NotifyTriggerChanged() override;
};

}  // namespace pelmora
