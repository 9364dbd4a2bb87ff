#pragma once
// One parameter set of the VOKA Eye (CV4): the setting tables with their selections, the
// trigger selection and frames, polarity, comment, scene count and rotation, and copies of the
// camera's settings block and of one frame image, whose header fields the set keeps. The
// controller holds a play set (CV4Play, which also keeps the saved trigger time) and a
// recording set (CV4Rec); CV4Settings adds the general settings around them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "voka_ctrl/CameraBlocks.h"
#include "voka_ctrl/SettingTables.h"

namespace voka_ctrl {

class CV4 : public CV4Dsp {
 public:
  enum TriggerSelection { kStart = 0, kCenter = 1, kEnd = 2, kCustom = 3 };
  static constexpr int kTriggerSelections = 4;

  CV4();
  ~CV4() override = default;
  CV4(const CV4&) = default;
  CV4& operator=(const CV4&) = default;

  const char* TriggerSelectionName() const;
  // "START" 0, "CENTER" 1, "END" 2, "CUSTOM" 3; any other text 1.
  static int ParseTriggerSelection(const std::string& text);
  int SetTriggerSelection(const std::string& text);
  // The frame of the current trigger selection: the controller's frame number of the trigger.
  int TriggerFrame() const { return trgFrames[static_cast<size_t>(trgSel)]; }
  // Takes frame rate, shutter and trigger frame from the frame image copy; true when both the
  // frame rate and the shutter were found.
  bool AdoptCameraTrigger();
  // Every field of another set.
  void CopyFrom(const CV4& other) { *this = other; }

  // Fields of the settings copy and of the frame image copy.
  uint16_t SetdWord(size_t at) const { return Le16(setd.data(), at); }
  void PutSetdWord(size_t at, uint16_t v) { PutLe16(setd.data(), at, v); }
  uint16_t ImageWord(size_t at) const { return Le16(image.data(), at); }
  void PutImageWord(size_t at, uint16_t v) { PutLe16(image.data(), at, v); }
  uint32_t GainSelect() const { return Le32(image.data(), FrameHead::kGainSelect); }
  void SetGainSelect(uint32_t v) { PutLe32(image.data(), FrameHead::kGainSelect, v); }
  // TRG_SEC, TRG_MSEC, TRG_USEC, TRG_NSEC (n = 0 to 3).
  uint16_t TriggerDelay(int n) const { return ImageWord(FrameHead::kTriggerDelay + 2 * static_cast<size_t>(n)); }
  void SetTriggerDelay(int n, uint16_t v) { PutImageWord(FrameHead::kTriggerDelay + 2 * static_cast<size_t>(n), v); }

  int trgSel = kCustom;
  std::array<uint16_t, kTriggerSelections> trgFrames{6, 60, 114, 0};  // START, CENTER, END, CUSTOM
  bool trgNega = true;
  bool trgFlag1 = false;
  bool trgFlag2 = false;
  std::string comment;
  uint16_t nscene = 0;
  uint8_t rotation = 0;
  std::vector<uint8_t> setd;   // kSetBytes
  std::vector<uint8_t> image;  // kImageBytes
};

class CV4Play : public CV4 {
 public:
  static constexpr size_t kTriggerTimeBytes = 8;
  // The trigger date and time the settings file was saved with, laid out as in the frame
  // image (bytes 64 to 71); all 0xFF when the saved text could not be read.
  std::array<uint8_t, kTriggerTimeBytes> savedTriggerTime{};
};

class CV4Rec : public CV4 {};

// The general settings and both parameter sets: what the settings file holds.
struct CV4Settings {
  uint8_t drpId = 0;
  bool lgtMode = true;
  int32_t plyRate = 0;
  uint16_t plyBeg = 0, plyEnd = kLastMemoryFrame;
  uint16_t svrMode = 0;
  uint16_t saveBeg = 0, saveEnd = kLastMemoryFrame;
  std::array<uint8_t, kCinBytes> cinfo{};  // the camera information taken at connect
  CV4Play play;
  CV4Rec rec;

  // "%02X" of the six MAC bytes of the camera information.
  std::string MacText() const;
};

}  // namespace voka_ctrl
