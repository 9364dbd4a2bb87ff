#include "pelmora/conversion/OutputTypes.h"

#include <strings.h>

namespace pelmora {

OutputTypeInfo OutputTypeOf(int type) {
  switch (type) {
    case kOutAvi: return {"avi", 24, 3, "RGB", false};
    case kOutTiff24: return {"tif", 24, 3, "RGB", true};
    case kOutBmp24: return {"bmp", 24, 3, "RGB", true};
    case kOutJpeg: return {"jpg", 24, 3, "RGB", true};
    case kOutBmpMono: return {"bmp", 8, 1, "BW", true};
    case kOutTiffMono8: return {"tif", 8, 1, "BW", true};
    case kOutTiffRaw16: return {"tif", 16, 1, "RAW2", true};
    case kOutTiffMono16: return {"tif", 16, 1, "BW", true};
    case kOutTiff48: return {"tif", 48, 3, "RGB", true};
    case kOutAviMono: return {"avi", 8, 1, "BW", false};
    default: return {"pkv", 24, 3, "RGB", false};
  }
}

std::string GetFileExtension(const FCTypeParam& type) { return OutputTypeOf(type.type).extension; }

int TypeFromExtension(std::string_view extension) {
  struct Entry {
    const char* extension;
    int type;
  };
  static constexpr Entry kEntries[] = {
      {"pkv", kOutPkvd}, {"avi", kOutAvi}, {"tif", kOutTiff24}, {"jpg", kOutJpeg}, {"bmp", kOutBmp24}};
  for (const Entry& e : kEntries) {
    if (extension.size() == 3 && strncasecmp(extension.data(), e.extension, 3) == 0) return e.type;
  }
  return -1;
}

bool IsSequenceType(int type) { return OutputTypeOf(type).sequence; }

FCTypeParam FCTypeFromSettings(const ConversionSettings& s) {
  FCTypeParam t;
  t.type = s.defConvType;
  t.codecName = s.compStr;
  t.codecCode = static_cast<uint32_t>(s.fcc);
  t.quality = s.quality;
  t.keyFrameInterval = s.compKeyFrm;
  t.dataRate = s.compBps;
  t.codecState = s.compState;
  t.aviRateScale = s.aviFpsScale;
  t.aviRate = s.aviFpsRate;
  t.softwareMjpeg = s.applyMjpeg;
  t.convFrameRate = s.convPps;
  t.secondAviFormat = s.applyAvi2;
  return t;
}

}  // namespace pelmora
