#pragma once
// The superimposed items of one conversion: the twelve items of the shared item set (marks,
// values, texts and the comment box, shown by the SI_TYPE layouts), the event indicator, an
// optional picture in a corner, the colour schemes for colour and monochrome output, and the
// source's event frames with the passed-event test of playback.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "common/FramePos.h"
#include "common/superimpose/SiRItemSet.h"
#include "platform/gdi/Bitmap.h"

namespace platform::gdi {
class DC;
}

namespace pkvdconv {

class SBILIST;

class SpiManager {
 public:
  SpiManager();
  ~SpiManager();
  SpiManager(const SpiManager&) = delete;
  SpiManager& operator=(const SpiManager&) = delete;

  // Colour output: the template colours; monochrome ("BW"): fixed grey, white and black.
  void ApplyColourScheme(bool colour);
  // Loads a picture file (BMP, JPEG, TIFF, PNG or GIF, told by its first bytes, through the
  // suite's picture loader), scales it to the width of the size mode and turns it grey for
  // monochrome output. False (the earlier picture kept) when the file gives no picture.
  bool LoadPicture(const std::string& fileName, bool colour);
  // Values from 1000 on become "%dus" (at most 99999); smaller ones stay as given.
  void SetShutterValue(const std::string& text);
  // The logo text item's value: the product name of the code, "***" when there is none.
  void SetCameraType(const std::string& deviceCode);
  // The event frames of a space-separated list as positions (block 0, frame).
  void LoadEventPositions(const std::string& text);
  bool HasEvent(const pelmora::FramePos& position) const { return events_.count(position) != 0; }
  // Whether playback from the last position to `position` in `direction` passed an event.
  bool EventPassed(const pelmora::FramePos& position, const SBILIST& blocks, int direction);

  // The items, the picture and the event indicator on a frame of that size.
  void Draw(platform::gdi::DC& dc, int32_t width, int32_t height);
  // The picture alone in its corner, on the context and frame size set by Draw.
  void DrawPicture();

  pelmora::SiRItemSet& Items() { return items_; }
  const platform::gdi::Bitmap* Picture() const { return picture_.get(); }

  // The event indicator's values ("1", "2", "0"; empty: not shown).
  std::string lockValue, eventValue, bit4Value, bit8Value, bit16Value, bit32Value;

  bool pictureShown = false;  // SPI_IMG_SET
  int32_t pictureSizeMode = 0;
  int32_t smallWidth = 78, mediumWidth = 118, largeWidth = 176;
  int32_t pictureCorner = 4;
  int32_t pictureMargin = 4;
  int32_t frameWidth = 0, frameHeight = 0;

 private:
  pelmora::SiRItemSet items_;
  platform::gdi::BitmapPtr picture_;
  std::unique_ptr<platform::gdi::DC> pictureDc_;  // holds the picture selected
  platform::gdi::DC* dc_ = nullptr;
  std::set<pelmora::FramePos> events_;
  pelmora::FramePos last_{};
};

}  // namespace pkvdconv
