#pragma once
// Composing a QV camera's live frame into the bitmap its view shows: exposure false colour or
// over-exposure marks, the two mirror flips and the display rotation in one pass over the
// pixels, the camera-table entry's composite picture, and the superimposed status items (live
// time, IRIG and event texts, the event-mark lamp). One new 24-bit bitmap per frame; the
// source stays the caller's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/Bitmap.h"

class QImage;

namespace pelmora {

class CLiveData;

// The exposure colour conversions of the application, applied in place to a 24-bit picture
// (rows of blue, green, red; `stride` bytes apart, top row first). Unset: the picture stays as
// it is. The exposure settings' owner installs its table-driven converters here.
struct LiveExposureHooks {
  std::function<void(uint8_t* bits, int32_t width, int32_t height, size_t stride)> exposureColour;
  std::function<void(uint8_t* bits, int32_t width, int32_t height, size_t stride)> overExposure;
};
LiveExposureHooks& CurrentLiveExposureHooks();

// The options the composition reads, with their defaults.
struct LiveComposeOptions {
  bool liveTimeDisplay = false;   // [ZELO] LIVE_TIME_DISP
  bool irigLockEvent2 = false;    // [ZELO] IRIG_LOCK_EVENT2
  int spiEventDebug = 0;          // [DEBUG] SPI_EVENT_DEBUG
  bool eventMarkDisplay = false;  // [PROGRAM] DSP_EVTMK
};
// Where the document takes them from; unset: the defaults above.
std::function<LiveComposeOptions()>& LiveComposeOptionsHook();

// One superimposed text item.
struct LiveSpiItem {
  std::string text;
  platform::gdi::COLORREF colour = 0x00FFFFFF;
  bool visible = false;
};

// The superimposed items of one camera document; they keep their texts and colours from frame
// to frame (the live time is left alone while the camera waits).
struct LiveSpiItems {
  static constexpr platform::gdi::COLORREF kLiveTimeActive = 0x00FF00FF;  // magenta
  static constexpr platform::gdi::COLORREF kLiveTimeIdle = 0x00FFFF00;    // cyan
  static constexpr platform::gdi::COLORREF kExtraColour = 0x0000FFFF;     // yellow
  static constexpr int kExtraCount = 5;  // the items of live fields 15 to 19

  int32_t imageWidth = 0;   // the source picture's size, before rotation
  int32_t imageHeight = 0;
  LiveSpiItem liveTime{std::string(), kLiveTimeIdle, false};
  LiveSpiItem extra[kExtraCount];
  bool eventMarkDisplay = false;
  std::string eventText = "0";
  int debugValue = 0;
  platform::gdi::COLORREF lampColour = 0;
  platform::gdi::COLORREF lampFrameColour = 0;

  // The lamp's colours (lit yellow on black) and the extra items' colour.
  void SetColors();
  // Draws the visible items onto a 24-bit top-down picture: the live time in a black box along
  // the top, from 215 to 15 pixels left of the right edge of a picture `imageWidth` wide (on a
  // picture narrower than that the box begins left of it and the time is cut), the other texts
  // at the top-left, and, with the event-mark display on, the event lamp (lit for the event
  // text "1") in the top-right corner.
  void Draw(platform::gdi::Bitmap& target) const;
};

// What goes into one composition besides the source and the live text.
struct LiveComposeParams {
  int angle = 0;  // degrees; 90, 180 and 270 (modulo 360) turn the picture clockwise
  bool flipVertical = false;
  bool flipHorizontal = false;
  bool falseColour = false;
  bool overExposure = false;
  platform::gdi::Bitmap* composite = nullptr;  // not owned
  int compositeFit = 0;                        // 1: to the height; else to the width
  bool eventHit = false;
};

// The event text of a frame: "1" only for a recorded frame (field 14 "1") shown in PLAY, LOOP
// or READY that is flagged (field 20), is frame 0, or passed an event mark.
std::string LiveEventText(const CLiveData& live, bool eventHit);

// Builds the composed bitmap of `source` (8, 24 or 32 bits); null when the source is no
// readable bitmap. `items` get the source size, the live texts by the options and the event
// text, and are drawn onto the new bitmap.
platform::gdi::BitmapPtr ComposeLiveBitmap(const platform::gdi::Bitmap* source, const CLiveData& live,
                                           const LiveComposeParams& params,
                                           const LiveComposeOptions& options, LiveSpiItems& items);
// The same from a picture as the control bar receives it (32-bit or 24-bit rows are read in
// place; other formats are converted first).
platform::gdi::BitmapPtr ComposeLiveBitmap(const QImage& source, const CLiveData& live,
                                           const LiveComposeParams& params,
                                           const LiveComposeOptions& options, LiveSpiItems& items);

// The mirrored and turned copy alone (no colour conversion, composite or items): a 24-bit
// top-down bitmap; null for an unreadable source.
platform::gdi::BitmapPtr TransformLiveBitmap(const platform::gdi::Bitmap& source, int angle,
                                             bool flipVertical, bool flipHorizontal);

}  // namespace pelmora
