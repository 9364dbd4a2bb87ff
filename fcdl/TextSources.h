#pragma once
// What the information texts of a conversion read besides the recording header: the node's
// conversion settings (its Fc* properties), the picture settings the colour converter worked
// with, and what the output writer and the converter add (extension, codec description,
// rotation and mirror, recorded frame size). The records are plain copies, so the texts
// depend neither on the control's own settings class nor on a live converter.

#include <cstdint>
#include <optional>
#include <string>

namespace fcdl {

class CPkvHedBuf;

// The conversion settings the texts print. Names and initial values are those of the node's
// conversion settings.
struct FcTextParams {
  int32_t FcType = 4;
  int32_t FcFileType = 0;
  uint32_t FcResizeType = 0;
  uint32_t FcAviFcc = 0x20424944;  // "DIB "
  int32_t FcAviQuality = 7500;
  int32_t FcAviKeyFrm = 15;
  int32_t FcAviBPS = 0;
  std::string FcAviCompState;
  uint8_t FcAviSoftMjpg = 0;
  int32_t FcAviFpsScale = 1;
  int32_t FcAviFpsRate = 30;
  uint8_t FcCutSw = 0;
  int32_t FcCutX = 0;
  int32_t FcCutY = 0;
  int32_t FcCutW = 640;
  int32_t FcCutH = 480;
  uint32_t FcSiType = 0;
  uint32_t FcSiFrmType = 0;
  uint32_t FcSiFontSize = 0;
  uint8_t FcSiComment = 0;
  uint32_t FcConvPps = 0;  // output frames per second, 0 = every frame
};

// The same fields taken from any settings record that carries them under these names (the
// control's conversion settings of a camera node).
template <class P>
FcTextParams TextParamsOf(const P& p) {
  FcTextParams t;
  t.FcType = static_cast<int32_t>(p.FcType);
  t.FcFileType = static_cast<int32_t>(p.FcFileType);
  t.FcResizeType = static_cast<uint32_t>(p.FcResizeType);
  t.FcAviFcc = static_cast<uint32_t>(p.FcAviFcc);
  t.FcAviQuality = static_cast<int32_t>(p.FcAviQuality);
  t.FcAviKeyFrm = static_cast<int32_t>(p.FcAviKeyFrm);
  t.FcAviBPS = static_cast<int32_t>(p.FcAviBPS);
  t.FcAviCompState = p.FcAviCompState;
  t.FcAviSoftMjpg = static_cast<uint8_t>(p.FcAviSoftMjpg != 0);
  t.FcAviFpsScale = static_cast<int32_t>(p.FcAviFpsScale);
  t.FcAviFpsRate = static_cast<int32_t>(p.FcAviFpsRate);
  t.FcCutSw = static_cast<uint8_t>(p.FcCutSw != 0);
  t.FcCutX = static_cast<int32_t>(p.FcCutX);
  t.FcCutY = static_cast<int32_t>(p.FcCutY);
  t.FcCutW = static_cast<int32_t>(p.FcCutW);
  t.FcCutH = static_cast<int32_t>(p.FcCutH);
  t.FcSiType = static_cast<uint32_t>(p.FcSiType);
  t.FcSiFrmType = static_cast<uint32_t>(p.FcSiFrmType);
  t.FcSiFontSize = static_cast<uint32_t>(p.FcSiFontSize);
  t.FcSiComment = static_cast<uint8_t>(p.FcSiComment != 0);
  t.FcConvPps = static_cast<uint32_t>(p.FcConvPps);
  return t;
}

// The picture settings of the colour converter that developed the frames. The initial values
// are a new converter's.
struct ColourSettings {
  int32_t wbSel = 0;                                // white-balance preset index
  double wbRed = 1.0, wbGreen = 1.0, wbBlue = 1.0;  // gains of that preset
  bool lpf = true;                                  // low-pass filter on
  int32_t chromaGain = 100;
  int32_t hue = 0;
  int32_t contrast = 100;
  int32_t brightness = 0;
  int32_t inputBlackLevel = 0;
  int32_t matrixCorrect = 1;  // RGB-matrix switch
  int32_t lutSel = 0;         // tone-curve kind: 0 normal, 1 linear, 2 custom
};

// The settings of a converter of the conversion library (public members of its base).
template <class Fc>
ColourSettings ColourSettingsOf(const Fc& fc) {
  ColourSettings c;
  c.wbSel = fc.wbSel;
  const auto& preset = fc.wbPreset[static_cast<size_t>(fc.wbSel) & 7];
  c.wbRed = preset.red;
  c.wbGreen = preset.green;
  c.wbBlue = preset.blue;
  c.lpf = fc.lpfEnabled;
  c.chromaGain = fc.chromaGain;
  c.hue = fc.hue;
  c.contrast = fc.contrast;
  c.brightness = fc.brightness;
  c.inputBlackLevel = fc.fpnBlackOffset;
  c.matrixCorrect = fc.matrixCorrect;
  c.lutSel = fc.lutSel;
  return c;
}

// What a conversion hands to its texts.
struct ConvTextSources {
  const CPkvHedBuf* header = nullptr;  // complete header of the recording
  FcTextParams params;
  std::optional<ColourSettings> colour;  // none for outputs developed without a converter
  std::string extension;                 // the writer's; empty: taken from FcFileType
  std::string codecDescription;          // the writer's description of FcAviFcc
  uint16_t angle = 0;                    // the converter's rotation, degrees
  int32_t mirror = 0;                    // bit 0 top-bottom, bit 1 left-right
  int32_t width = 0;                     // recorded frame size
  int32_t height = 0;
};

// Output kinds of FcFileType.
bool IsGreyOutput(int32_t fileType);       // 1, 3, 7, 10
bool IsAviOutput(int32_t fileType);        // 0, 10, 9 and 11 on
bool IsSixteenBitOutput(int32_t fileType);  // 6, 7, 8
// "avi", "tif", "bmp" or "jpg".
std::string OutputExtension(int32_t fileType);

}  // namespace fcdl
