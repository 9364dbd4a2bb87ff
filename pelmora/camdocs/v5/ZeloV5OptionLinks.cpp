// The QV camera classes' option hooks over the program's options. Options the program does not
// keep (hiding of saving to removable drives, the recorded-frame live switch, the live time-out
// and the download conversions) stay at the hooks' defaults.

#include "pelmora/camdocs/v5/ZeloV5OptionLinks.h"

#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"
#include "pelmora/camdocs/v5/LiveCompose.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5DocSettingHosts.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/AppSettings.h"

namespace pelmora {

namespace {

LiveComposeOptions V5oLiveComposeOptions() {
  LiveComposeOptions read;
  if (const AppOptions* options = DocOptions()) {
    read.liveTimeDisplay = options->zelo.liveTimeDisp != 0;
    read.irigLockEvent2 = options->zelo.irigLockEvent2 != 0;
    read.spiEventDebug = options->debug.spiEventDebug;
    read.eventMarkDisplay = options->program.dspEvtMk != 0;
  }
  return read;
}

ZeloV5ViewOptions V5oViewOptions() {
  ZeloV5ViewOptions read;
  if (AppOptions* options = DocOptions()) {
    // LIVE_ENABLE only starts the program's live-display switch; the switch is what counts.
    read.liveEnable = options->liveDisplay;
    read.liveZoomLabel = options->zelo.spiLiveZoomEnable != 0;
    read.lowLightColour = CAppSettings(*options).GetLowLightMarkColour();
    read.aeFrameColour = options->option.customAeAreaDispMarkClr;
    read.aeSettingColour = options->option.customAeAreaSettingMarkClr;
    read.aeDragSize = options->option.customAeAreaDragSize;
    read.aeMinSide = options->option.customAeAreaMiniSideSize;
    read.aeDragPosEx = options->option.customAeAreaDragPosEx;
    read.aeMoveAddSize = options->option.customAeAreaMoveAddSize;
  }
  return read;
}

ZeloV5DocOptions V5oDocOptions() {
  ZeloV5DocOptions read;
  if (const AppOptions* options = DocOptions()) {
    read.liveDisplay = options->liveDisplay;
    // The automatic loop's download: one-shot control saves the whole recording (times 0 and
    // 0), ALLRANGE the recording's own range.
    read.syncDownloadZeroTimes = IsOneShotControlRunning();
    read.syncDownloadSecondTimes = options->zelo.allRange != 0;
  }
  return read;
}

// The warning that a recording has no time stamps for the IRIG-lock and Event2 display follows
// the option that turns that display on.
bool V5oTimeStampWarning() {
  const AppOptions* options = DocOptions();
  return options != nullptr && options->zelo.irigLockEvent2 != 0;
}

}  // namespace

void InstallZeloV5OptionHooks() {
  LiveComposeOptionsHook() = V5oLiveComposeOptions;
  CZeloV5View::OptionsHook() = V5oViewOptions;
  CurrentZeloV5DocHosts().options = V5oDocOptions;
  // A change of the camera's display (the reticule, the live texts) restarts the live image
  // while the live display is on.
  CurrentZeloV5DocHosts().liveRestartOption = [] {
    const AppOptions* options = DocOptions();
    return options != nullptr && options->liveDisplay;
  };
  CurrentZeloV5SettingHosts().timeStampWarning = V5oTimeStampWarning;
}

}  // namespace pelmora
