#include "pelmora/docview/ExposureDisplay.h"

#include "pelmora/docview/LuvexDoc.h"

namespace pelmora {

ExposureDisplayConverter& CurrentExposureDisplayConverter() {
  static ExposureDisplayConverter converter;
  return converter;
}

platform::gdi::BitmapPtr ApplyExposureDisplay(const CLuvexDoc& doc, platform::gdi::BitmapPtr bitmap) {
  const int mode = doc.exposureDisplay;
  if (!bitmap || (mode != 1 && mode != 2)) return bitmap;
  const ExposureDisplayConverter& converter = CurrentExposureDisplayConverter();
  if (!converter) return bitmap;
  return converter(std::move(bitmap), mode);
}

}  // namespace pelmora
