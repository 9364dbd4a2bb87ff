#pragma once
// Helpers the camera child frame's save sources share: the save hosts, the reports posted to
// the control bar's queue and the options the save code reads (with the texts of
// DevCtrlFrameSaveTexts.h).

#include <cstdint>
#include <string>

#include "pelmora/devdoc/DevCtrlFrameSaveTexts.h"

namespace pelmora {

class AppOptions;
class CDevCtlDoc;

// Makes a report of a kind for the control bar's queue and posts it; a report the bar did not
// take is freed here. False when no report reached the bar.
bool PostFrameDloadReport(CDevCtlDoc* doc, int kind, int node, int value);
// The options of the running application, or a set of defaults without one.
AppOptions& FrameSaveOptions();

}  // namespace pelmora
