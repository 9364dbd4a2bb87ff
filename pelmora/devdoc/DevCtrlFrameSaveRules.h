#pragma once
// Helpers the camera child frame's save sources share: the save hosts, the reports posted to
// the control bar's queue and the options the save code reads (with the texts of
// DevCtrlFrameSaveTexts.h).

#include <cstdint>
#include <map>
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
// Every file of the map (path, expected bytes) stays below the file-size limit of its folder's
// file system (FAT32, FAT); false when one would reach it.
bool CheckDownloadFileSizes(const std::map<std::string, int64_t>& files);

}  // namespace pelmora
