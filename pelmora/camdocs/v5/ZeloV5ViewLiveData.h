#pragma once
// What the QV camera view reads from the camera's live information: the fields as if the camera
// stood upright (a camera mounted at 270 degrees reports its frame turned), and the camera's
// photometry (AE) area computed from a rectangle the user drew on the displayed image.

#include <cstdint>
#include <string>

#include "common/camctl/LiveData.h"
#include "pelmora/camdocs/v5/ImageGeometry.h"

namespace pelmora {

// The live information of a camera, read upright: with m_bRotate270 the frame size, offset,
// scale and centre-mark fields (4 to 11) answer as for an upright camera.
class CLiveDataVRot : public CLiveData {
 public:
  CLiveDataVRot() = default;
  CLiveDataVRot(bool rotate270, int32_t imageWidth, int32_t imageHeight, const std::string& info)
      : m_bRotate270(rotate270 ? 1 : 0), m_nImageHeight(imageHeight), m_nImageWidth(imageWidth) {
    text = info;
  }
  std::string GetField(int index) const;
  // The field as a number: its leading decimal digits (with a sign), 0 for none.
  long GetNumber(int index) const;

  int32_t m_bRotate270 = 0;
  int32_t m_nImageHeight = 0;
  int32_t m_nImageWidth = 0;
};

// The smallest and largest values the AE area dialog allows.
struct AeAreaLimits {
  int32_t xMin = 0, xMax = 0;
  int32_t yMin = 0, yMax = 0;
  int32_t widthMin = 0, widthMax = 0;
  int32_t heightMin = 0, heightMax = 0;
};

// The camera's AE area text "x y w h" for a frame drawn on the displayed image (image pixels,
// the frame's outline one pixel outside the area), undoing the display rotation (0, 90, 180
// or 270) and the flips of an image of imageWidth x imageHeight. Empty when the live
// information has no usable scale.
std::string ComputeAeAreaText(const PixelRect& frame, int rotation, bool flipLeftRight,
                              bool flipTopBottom, int32_t imageWidth, int32_t imageHeight,
                              const CLiveDataVRot& live, const AeAreaLimits& limits);

}  // namespace pelmora
