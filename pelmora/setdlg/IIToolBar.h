#pragma once
// CIIToolBar: dialog bar 388 of the main frame, the image-intensifier settings and status of
// the active camera: gate, gain and exposure mode lists, the multiple-exposure frequency and
// interval, the I.I. status icon and text, "I.I.Reset" and the recording's gate, gain and
// exposure mode. The bar keeps no values: the active camera's frame fills and reads its
// controls (found by the names "id<number>") and takes its commands: a choice in a list, an
// edit left, the reset button each reach the frame as the control's command id.

#include <functional>

#include "pelmora/shell/ControlBars.h"

namespace pelmora {

class CIIToolBar : public CDialogBar {
  Q_OBJECT
 public:
  static constexpr int kIdGate = 1472;
  static constexpr int kIdGain = 1473;
  static constexpr int kIdExposureMode = 1478;
  static constexpr int kIdFrequency = 1524;
  static constexpr int kIdFrequencySpin = 1526;
  static constexpr int kIdInterval = 1525;
  static constexpr int kIdIntervalSpin = 1527;
  static constexpr int kIdStatusIcon = 1477;
  static constexpr int kIdStatusText = 1476;
  static constexpr int kIdStatusGroup = 1486;
  static constexpr int kIdReset = 1475;
  static constexpr int kIdPlayGate = 1505;
  static constexpr int kIdPlayGain = 1507;
  static constexpr int kIdPlayExposureMode = 1509;

  explicit CIIToolBar(QWidget* parent = nullptr);

  // Places the bar in the parent (none: the parent it has), fills the controls from their
  // templates and disables the inputs; 0, or -1 when the bar cannot be made.
  int CreateBar(QWidget* parent = nullptr);
  // Gate, gain and exposure mode.
  void EnableInputs(bool enable);
  // Gate, gain, exposure mode, frequency and interval; switched off, the recording's three
  // values read "---".
  Q_INVOKABLE void EnableAll(bool enable);
  // The I.I. status 0 OFF, 1 READY, 2 WARNING, 3 PROTECTED as icon (395, 390, 392, 391) and
  // text; any other number shows OFF.
  void SetModeIcon(int status);
  int ModeIconId() const { return modeIconId_; }

  // Where the bar's commands go (tests); unset: the main frame's command routing.
  std::function<void(int id)> commandSink;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RouteCommand(int id);
  int modeIconId_ = 0;
};

// Installs the bar's factory for the main frame and hands the bar made to the JD camera frames.
void RegisterIIToolBar();

}  // namespace pelmora
