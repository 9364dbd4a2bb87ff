#pragma once
// What the JD document's live view needs of the program around it: the options that time and
// shape the live image, the control bar's live-ignore flag and camera-list refresh, and the
// exposure colouring of the main frame. The program fills them; tests set their own. An unset
// function means the step is skipped.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

class CZeloDoc;

// Options of the options file the live view reads.
struct ZeloLiveOptions {
  bool liveView = true;            // the options dialog's live-view switch
  int liveOnDelayMs = 4000;        // [ZELO] LIVEONDELAY: how long live images are awaited
  int liveOffDelayMs = 4000;       // [ZELO] LIVEOFFDELAY: pause after the stream went off
  int kelvLiveEventCount = 2;      // [ZELO] KELV_LIVE_EVENT_COUNT (0 reads as 1)
  int rCamSelEnb = 1;              // [ZELO] R_CAMSEL_ENB: 0 refuses live display in ARM and REC
  int livePollingRate = 133;       // [ZELO] LIVEPOLINGRATE_JD
  int readyStopDelayMs = 0;        // [ZELO] READY_STOP_DELAY
  int hideRingPix1 = 5;            // [DEBUG] HIDE_RING_PIX_NUM_1
  int hideRingPix2 = 3;            // [DEBUG] HIDE_RING_PIX_NUM_2
  int hideRingPix4 = 2;            // [DEBUG] HIDE_RING_PIX_NUM_4
  int showEventMark = 0;           // [PROGRAM] DSP_EVTMK
  uint32_t centreMarkColour = 255; // [OPTION] DISP_CENTER_MARK (COLORREF)
};

struct ZeloLiveHosts {
  std::function<ZeloLiveOptions()> options;
  // The control bar's live-ignore flag: while set the bar neither shows nor counts live images.
  std::function<void(bool on)> setLiveIgnore;
  // The control bar refreshes the document's entry of the camera list.
  std::function<void(CZeloDoc&)> refreshCameraEntry;
  // The main frame's exposure colouring of a 24-bit live image in place: mode 1 marks
  // over-exposure, mode 2 draws the exposure colour map.
  std::function<void(platform::gdi::Bitmap&, int mode)> exposureColour;
  // The document's first view scrolls to its origin (after a rotation change).
  std::function<void(CZeloDoc&)> scrollViewHome;
  // The main frame's document registration (a camera document that took a table entry).
  std::function<void(CZeloDoc&)> registerDocument;
  // The control bar's controls are locked (context menu).
  std::function<bool()> controlsLocked;
};

ZeloLiveHosts& CurrentZeloLiveHosts();
ZeloLiveOptions CurrentZeloLiveOptions();

}  // namespace pelmora
