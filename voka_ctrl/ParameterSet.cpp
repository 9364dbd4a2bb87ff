#include "voka_ctrl/ParameterSet.h"

#include <cstdio>

namespace voka_ctrl {

namespace {

constexpr const char* kSelectionNames[CV4::kTriggerSelections] = {"START", "CENTER", "END", "CUSTOM"};
constexpr int kCameraFrameOffset = 12;  // the camera numbers frames 12 above the controller

}  // namespace

CV4::CV4() : setd(kSetBytes, 0), image(kImageBytes, 0) {}

const char* CV4::TriggerSelectionName() const {
  return kSelectionNames[trgSel >= 0 && trgSel < kTriggerSelections ? trgSel : 0];
}

int CV4::ParseTriggerSelection(const std::string& text) {
  for (int i = 0; i < kTriggerSelections; ++i)
    if (text == kSelectionNames[i]) return i;
  return kCenter;
}

int CV4::SetTriggerSelection(const std::string& text) {
  const int selection = ParseTriggerSelection(text);
  trgSel = selection > kCustom ? kStart : selection;
  return selection;
}

bool CV4::AdoptCameraTrigger() {
  const bool rateFound = SelectFrameRateIndex(ImageWord(FrameHead::kFrameRate));
  bool shutterFound;
  if (ImageWord(FrameHead::kCustomShutter) != 0) {
    shutterFound = SetExposure(ImageWord(FrameHead::kShutter1), ImageWord(FrameHead::kShutter2),
                               ImageWord(FrameHead::kShutter3));
  } else {
    // Without the custom flag the camera names its shutter by the table index.
    shutterFound = SelectShutterIndex(ImageWord(FrameHead::kShutter1));
  }
  const int frame = static_cast<int>(ImageWord(FrameHead::kTriggerFrame)) - kCameraFrameOffset;
  trgSel = kCustom;
  for (int s = kStart; s <= kEnd; ++s) {
    if (trgFrames[static_cast<size_t>(s)] == frame) {
      trgSel = s;
      break;
    }
  }
  if (trgSel == kCustom) trgFrames[kCustom] = static_cast<uint16_t>(frame);
  comment.clear();
  nscene = 0;
  rotation = 0;
  return rateFound && shutterFound;
}

std::string CV4Settings::MacText() const {
  char text[16];
  const uint8_t* m = cinfo.data() + Cinfo::kMac;
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

}  // namespace voka_ctrl
