#pragma once
// CRecRateVariableDlg: "Variable Frame Rate" (template 505). A DA-8 records the first part of a
// recording at its full frame rate and the rest at that rate divided by a speed ratio. The
// dialog edits the switch, the speed ratio and the number of high-speed frames, shown also as a
// time, as a share of the camera memory and on a slider over the recording, with the begin and
// end times that result; OK sends them to the camera.

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/DialogBases.h"

namespace pelmora {

class CDevCtlDoc;
class CColorSlider;

class CRecRateVariableDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr int kIdOn = 2132;
  static constexpr int kIdOff = 2133;
  static constexpr int kIdRatio = 1765;
  static constexpr int kIdRatioSpin = 2012;
  static constexpr int kIdHighRate = 2015;
  static constexpr int kIdLowRate = 2016;
  static constexpr int kIdSlider = 2021;
  static constexpr int kIdFrames = 1766;
  static constexpr int kIdFramesSpin = 2013;
  static constexpr int kIdBeginFrame = 2017;
  static constexpr int kIdEndFrame = 1333;
  static constexpr int kIdTime = 1878;
  static constexpr int kIdTimeSpin = 1158;
  static constexpr int kIdBeginTime = 2019;
  static constexpr int kIdEndTime = 2020;
  static constexpr int kIdMemory = 2014;
  static constexpr int kIdMemorySpin = 1160;

  CRecRateVariableDlg(CDevCtlDoc* doc, int switchValue, QWidget* parent = nullptr);

  const std::string& GetFrameCountText() const { return frameCountText; }
  const std::string& GetSpeedRatioText() const { return speedRatioText; }

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }

  // Handlers (each runs when its edit loses focus or on Enter in it).
  void OnRatioChanged();
  void OnFramesChanged();
  void OnTimeChanged();
  void OnMemoryChanged();
  void OnRatioSpin(int delta);
  void OnFramesSpin(int delta);
  void OnTimeSpin(int delta);
  void OnMemorySpin(int delta);
  void OnSliderMoved(int position);
  void SetSwitch(int on);

  // Derived values.
  double TimeOfFrames(int32_t h) const;
  double MemoryShare(int32_t h) const;
  double BeginTime(int32_t k) const;
  double EndTime(int32_t k, int32_t h) const;

  CColorSlider* slider = nullptr;
  std::string frameCountText;
  std::string speedRatioText;
  int32_t lastFrame = 0;      // N - 1
  int32_t preTrigger = 0;     // T
  int32_t frameRate = 0;      // r
  CDevCtlDoc* document;       // not owned
  int32_t leastHighSpeed = 2;
  int32_t mostHighSpeed = INT32_MAX;
  int32_t switchOn;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int32_t Frames() const { return lastFrame + 1; }
  int32_t PositiveTrigger() const { return preTrigger > 0 ? preTrigger : 0; }
  void ShowFrames(int32_t h, bool writeFrames, bool writeTime, bool writeMemory);
  void ShowTimes();
  int32_t IntOf(int id) const;
  double DoubleOf(int id) const;
  bool updating_ = false;
};

// The main frame's variable-rate switch of the cameras whose first one is `camera`: switching on
// runs the Variable Frame Rate dialog for it and, when the camera's switch then reads "ON",
// gives every camera the dialog's speed ratio and high-speed frames and switches them on;
// switching off sets every camera's switch "OFF". Answers whether the switch is on afterwards.
bool ToggleVariableRate(CDevCtlDoc* camera, const std::vector<CDevCtlDoc*>& cameras, bool on, QWidget* parent);

}  // namespace pelmora
