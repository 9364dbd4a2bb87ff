#include "pelmora/devdoc/FcParams.h"

#include "pelmora/camparam/Conversions.h"

namespace pelmora {

int FileTypeCodeOfKind(int kind) { return ToServerConvertType(kind); }

LoopImageKind MapImageKind(int kind) {
  switch (kind) {
    case 0: return {".bmp", 0, 3};
    case 1: return {".bmp", 1, 6};
    case 2: return {".tif", 2, 2};
    case 3: return {".tif", 3, 7};
    case 4: return {".jpg", 4, 4};
    default: return {"", -1, 5};
  }
}

namespace {
constexpr uint32_t kFourccMjpg = 0x47504A4D;  // "MJPG"

void TakeAviGroup(CFcParams& p, const FCTypeParam& t) {
  p.aviFourcc = t.softwareMjpeg ? kFourccMjpg : t.codecCode;
  p.aviSoftMjpeg = t.softwareMjpeg;
  p.aviQuality = t.quality;
  p.aviKeyFrame = t.keyFrameInterval;
  p.aviBytesPerSecond = t.dataRate;
  p.aviFpsScale = t.aviRateScale;
  p.aviFpsRate = t.aviRate;
  p.aviVersion = t.secondAviFormat ? 2 : 1;
  p.aviCompState = t.codecState;
}
}  // namespace

void CFcParams::LoadFromOptions(const FcOptionSource& o, int fontSize) {
  convType = o.conversionType;
  fileType = FileTypeCodeOfKind(o.outputKind);
  playRate = o.playRate;
  TakeAviGroup(*this, o.typeRecord);
  siType = static_cast<uint8_t>(o.siType);
  siFrameType = static_cast<uint8_t>(o.siFrameType);
  siFontSize = static_cast<uint8_t>(fontSize);
  siComment = static_cast<uint8_t>(o.siComment);
  siCommentPos = o.siCommentPos;
  for (size_t i = 0; i < o.siItems.size(); ++i) siItems[i] = o.siItems[i];
  siItems[12] = o.siIrigLock;
  siImageSwitch = o.siImageSwitch;
  siImageFile = o.siImageFile;
  siImageSize = o.siImageSize;
  siImageWidthS = o.siImageWidthS;
  siImageWidthM = o.siImageWidthM;
  siImageWidthL = o.siImageWidthL;
  siImagePos = o.siImagePos;
  siImageOffset = o.siImageOffset;
  convPps = o.typeRecord.convFrameRate;
  textOutput = 1;
}

void CFcParams::LoadFromConversionType(const FCTypeParam& type, int rate) {
  TakeAviGroup(*this, type);
  fileType = FileTypeCodeOfKind(type.type);
  convPps = type.convFrameRate;
  playRate = rate;
  textOutput = 1;
}

}  // namespace pelmora
