// Whether a camera window has read its camera's recording settings. READY comes before the
// window's inquiry of them has ended: until then the window (and what it writes or shows in
// the grid and the bar) holds empty texts, and its saves of the settings are greyed until its
// set-up after the connection has run.
#pragma once

#include <string>

#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora::road {

inline bool ShowsItsSettings(CDevCtlDoc& doc) {
  return doc.HasReadCameraSettings() && !doc.GetRecRateText().empty() && !doc.GetFrameSizeText().empty() &&
         !doc.GetRecShutterText().empty() && !doc.GetRecTriggerSelectText().empty();
}

// The settings a window shows, for failure messages.
inline std::string SettingsShown(CDevCtlDoc& doc) {
  return "[" + doc.GetDisplayName() + (doc.HasReadCameraSettings() ? "" : " (set-up not done)") + ": rate " +
         doc.GetRecRateText() + ", size " + doc.GetFrameSizeText() + ", shutter " + doc.GetRecShutterText() +
         ", trigger " + doc.GetRecTriggerSelectText() + "]";
}

}  // namespace pelmora::road
