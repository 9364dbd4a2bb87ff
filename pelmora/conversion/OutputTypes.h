#pragma once
// Output types of a format conversion: the type codes with their extension, pixel layout and
// whether the output is one file or a sequence of images, and the output type the application's
// conversion settings choose.

#include <string>
#include <string_view>

#include "pelmora/settings/FcTypeParam.h"
#include "pelmora/settings/GeneralOptions.h"

namespace pelmora {

enum ConvOutputType : int {
  kOutAvi = 1,
  kOutTiff24 = 2,
  kOutBmp24 = 3,
  kOutJpeg = 4,
  kOutPkvd = 5,
  kOutBmpMono = 6,
  kOutTiffMono8 = 7,
  kOutTiffRaw16 = 8,
  kOutTiffMono16 = 9,
  kOutTiff48 = 10,
  kOutAviMono = 11,
};

struct OutputTypeInfo {
  const char* extension;
  int bitCount;
  int channels;
  const char* imageType;  // "RGB", "BW" or "RAW2"
  bool sequence;          // a sequence of image files rather than one file
};

// The layout of a type code; any code outside 1..11 is a recorded file ("pkv", 24 bits, 3
// channels, "RGB", one file).
OutputTypeInfo OutputTypeOf(int type);
std::string GetFileExtension(const FCTypeParam& type);
// "pkv" 5, "avi" 1, "tif" 2, "jpg" 4, "bmp" 3 (any case); -1 for anything else.
int TypeFromExtension(std::string_view extension);
// True for the image-sequence types 2, 3, 4, 6, 7, 8, 9 and 10.
bool IsSequenceType(int type);

// The output type and compression settings of section CONVERSION.
FCTypeParam FCTypeFromSettings(const ConversionSettings& settings);

}  // namespace pelmora
