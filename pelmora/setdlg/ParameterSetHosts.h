#pragma once
// What the JD Detail settings dialog and the custom dialogs it opens need of the program
// around them: options of the application, the main frame's remembered playback frames, its
// play range display and message window, the camera list bar's priority buttons and the
// control bar's wave-input check. The program installs its adapters; tests plug their own. A
// missing function skips the step (the wave-input check then allows every change).

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace pelmora {

class CDevCtlDoc;

struct ParameterSetHosts {
  // Options: the EST option (shows the EST controls), the fine time display of the custom
  // trigger dialog, the post-trigger frame limit of the DA-8 form.
  std::function<bool()> estOption;
  std::function<int()> fineTimeDisplay;
  std::function<int()> postTriggerFrameLimit;
  // Frame-rate priority (1) or frame-size priority (0): read, and stored with the refresh of
  // the active camera's rate and size controls.
  std::function<int()> frameRatePriority;
  std::function<void(int priority)> setFrameRatePriority;
  // The camera list bar's " Frame Rate" / " Frame Size" radio buttons.
  std::function<void(bool rateFirst)> checkFrameRateOrSize;
  // The application's last low-light value (the text shown while low light is off).
  std::function<std::string()> lastLowLight;
  std::function<void(const std::string& text)> setLastLowLight;
  // The main frame: the play range display and the modeless message window over a dialog.
  std::function<void(int startBlock, int32_t startFrame, int endBlock, int32_t endFrame)> setPlayRange;
  std::function<void(const std::string& text, QWidget* over)> openMessageWindow;
  std::function<void()> closeMessageWindow;
  // The control bar: false when the change of the parameter rules out wave input.
  std::function<bool(CDevCtlDoc* doc, int paramId)> checkWaveInput;
  std::function<std::string(int paramId)> waveInputWarning;

  // The main frame's remembered playback frames (start, end, current).
  int32_t rememberedStart = 0;
  int32_t rememberedEnd = 0;
  int32_t rememberedCurrent = 0;
};

ParameterSetHosts& CurrentParameterSetHosts();

}  // namespace pelmora
