#pragma once
// The actions a double click on a grid cell runs: each decides from the cameras of the row
// whether the setting can be edited now and opens the matching setting dialog or quick-select
// picker for them, through the camera dialog factory. Refusals are silent.

#include <string>
#include <vector>

#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"

namespace pelmora {

#define TVX_GRID_CELL_ACTION(name)                                                                  \
  void name(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective, \
            CMultiCameraTabList& grid);
TVX_GRID_CELL_ACTION(CellActionNone)
TVX_GRID_CELL_ACTION(CellActionDeviceId)
TVX_GRID_CELL_ACTION(CellActionFrameNo)
TVX_GRID_CELL_ACTION(CellActionVariableRate)
TVX_GRID_CELL_ACTION(CellActionSegment)
TVX_GRID_CELL_ACTION(CellActionAeCycle)
TVX_GRID_CELL_ACTION(CellActionExposurePhase)
TVX_GRID_CELL_ACTION(CellActionScene)
TVX_GRID_CELL_ACTION(CellActionSegmentCount)
TVX_GRID_CELL_ACTION(CellActionPicker)
TVX_GRID_CELL_ACTION(CellActionYcLivePicker)
TVX_GRID_CELL_ACTION(CellActionChromaPicker)
TVX_GRID_CELL_ACTION(CellActionAutoView)
TVX_GRID_CELL_ACTION(CellActionPcLock)
TVX_GRID_CELL_ACTION(CellActionScrollPosition)
TVX_GRID_CELL_ACTION(CellActionSaveRangeMode)
TVX_GRID_CELL_ACTION(CellActionFrameTime)
TVX_GRID_CELL_ACTION(CellActionCameraTime)
TVX_GRID_CELL_ACTION(CellActionEst)
TVX_GRID_CELL_ACTION(CellActionTrigger)
TVX_GRID_CELL_ACTION(CellActionDio)
TVX_GRID_CELL_ACTION(CellActionWarning)
TVX_GRID_CELL_ACTION(CellActionFrameSetting)
TVX_GRID_CELL_ACTION(CellActionBlocks)
TVX_GRID_CELL_ACTION(CellActionTriggerTiming)
TVX_GRID_CELL_ACTION(CellActionShutter)
TVX_GRID_CELL_ACTION(CellActionLowLight)
TVX_GRID_CELL_ACTION(CellActionAoi)
TVX_GRID_CELL_ACTION(CellActionImageTrigger)
TVX_GRID_CELL_ACTION(CellActionAe)
TVX_GRID_CELL_ACTION(CellActionComment)
TVX_GRID_CELL_ACTION(CellActionExposureTiming)
TVX_GRID_CELL_ACTION(CellActionFrameStraddling)
TVX_GRID_CELL_ACTION(CellActionPixelBitDepth)
TVX_GRID_CELL_ACTION(CellActionCameraSync)
TVX_GRID_CELL_ACTION(CellActionIiGate)
TVX_GRID_CELL_ACTION(CellActionIiGain)
TVX_GRID_CELL_ACTION(CellActionMultiExposure)
TVX_GRID_CELL_ACTION(CellActionBlackBalance)
TVX_GRID_CELL_ACTION(CellActionLuminanceEncoding)
TVX_GRID_CELL_ACTION(CellActionPlayRange)
#undef TVX_GRID_CELL_ACTION

// "%sSetup(%s)" with "Online" and "Collective" or "Individual".
std::string BuildSetupCaption(bool collective, bool online);
// The EST scan over the cameras in order.
bool IsEstAllowed(const std::vector<CDevCtlDoc*>& cameras);
// Every device-type code contains "qv3" (true for an empty list).
bool AreAllQv3(const std::vector<CDevCtlDoc*>& cameras);
// The play play-range dialog's block ranges: one (start, end) per block index.
struct GridBlockRange {
  double start = 0;
  double end = 0;
};
std::vector<GridBlockRange> ComputePlayRanges(const std::vector<CDevCtlDoc*>& cameras);

}  // namespace pelmora
