#pragma once
// The report of a camera's download to the multi-camera control bar's download queue, posted
// with WM_APP+0x13 and the record's address in wParam. The bar makes it (CreateDloadMsg, which
// also flags the document's plan entry), the child frame fills it, and the bar owns and frees
// every record it receives; a record the frame could not post is freed by the frame.

#include <cstdint>

#include "platform/window/Messages.h"

namespace pelmora {

class CDevCtlDoc;

inline constexpr platform::window::UINT kMsgMultiDloadQueue = platform::window::WM_APP + 0x13;

struct CMultiDloadMsg {
  // What the record reports.
  enum Kind : int {
    kNextDownload = 0,  // start the camera's next pending plan entry
    kProgress = 1,      // a Saving report: the bar sends WM_APP+9 to the frame at once
    kDownloadStep = 2,  // the progress step: the bar answers with WM_APP+0x10
    kSaveEnd = 3,       // the end of a save: the bar sends WM_APP+0xA when it is free
    kStop = 4,          // a camera error: the bar hands it back with WM_APP+6
  };

  CDevCtlDoc* document = nullptr;
  int kind = kNextDownload;
  uint16_t node = 0;
  // 0 unless the kind carries one: the second message argument of a download step, the error
  // number x 65536 + error type of a camera error.
  int value = 0;
};

}  // namespace pelmora
