#pragma once
// The output type of a conversion and its compression settings.

#include <cstdint>
#include <string>

namespace pelmora {

struct FCTypeParam {
  virtual ~FCTypeParam() = default;

  int type = 1;                 // output type code
  std::string codecName;        // AVI codec name shown to the user
  std::uint32_t codecCode = 0;  // AVI codec four-character code
  int quality = 75;             // compression quality
  int keyFrameInterval = 1;
  int dataRate = 0;
  std::string codecState;
  int aviRateScale = 1;
  int aviRate = 30;
  int softwareMjpeg = 0;
  int convFrameRate = 0;        // frames per second of the output, 0 = the recording's own
  int secondAviFormat = 0;
  int waveformOverlay = 0;
};

}  // namespace pelmora
