#include "pkvdconv/ConvParam.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <unistd.h>

#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pkvdconv {

namespace {

// A value that no ini file holds: tells a missing key from a present one.
constexpr const char* kMissing = "\x01missing\x01";

class Reader {
 public:
  explicit Reader(const std::string& path) : ini_(path) {}

  bool Has(const char* key) const { return ini_.GetString(kConvParamSection, key, kMissing) != kMissing; }
  int32_t Int(const char* key, int32_t def) const { return ini_.GetInt(kConvParamSection, key, def); }
  // A 16-bit field keeps the low 16 bits of what was read.
  int16_t Short(const char* key, int32_t def) const { return static_cast<int16_t>(Int(key, def)); }
  std::string Text(const char* key, const char* def = "") const {
    return ini_.GetString(kConvParamSection, key, def);
  }
  // A decimal text; `empty` when the key is missing or its text is empty.
  double Real(const char* key, double empty) const {
    const std::string t = Text(key);
    return t.empty() ? empty : std::strtod(t.c_str(), nullptr);
  }
  int32_t IntText(const char* key, int32_t empty) const {
    const std::string t = Text(key);
    return t.empty() ? empty : static_cast<int32_t>(std::strtol(t.c_str(), nullptr, 10));
  }

 private:
  ulvo::RIniFile ini_;
};

std::string Key(const char* stem, int number) { return std::string(stem) + std::to_string(number); }

void ReadRangeKeys(const Reader& in, CConvParam& p) {
  const bool haveBegin = in.Has("BEGIN_FRAME"), haveEnd = in.Has("END_FRAME");
  const char* beginKey = "BEGIN_FRAME";
  const char* endKey = "END_FRAME";
  if (!haveBegin && !haveEnd) {
    beginKey = "BEGIN_FRAME1";
    endKey = "END_FRAME1";
  }
  p.beginFrame = in.Int(beginKey, CConvParam::kUnsetBeginFrame);
  p.endFrame = in.Int(endKey, CConvParam::kUnsetEndFrame);
  if (p.beginFrame != CConvParam::kUnsetBeginFrame) p.rangeKind = CConvParam::kFrameRange;
  if (p.endFrame != CConvParam::kUnsetEndFrame) p.rangeKind = CConvParam::kFrameRange;

  int begins = 0, ends = 0, times = 0, beginSlot = -1, endSlot = -1;
  for (int n = 0; n < CConvParam::kSlotCount; ++n) {
    const size_t i = static_cast<size_t>(n);
    p.slotBeginFrame[i] = in.Int(Key("BEGIN_FRAME", n + 1).c_str(), CConvParam::kUnsetBeginFrame);
    if (p.slotBeginFrame[i] != CConvParam::kUnsetBeginFrame) ++begins, beginSlot = n;
    p.slotEndFrame[i] = in.Int(Key("END_FRAME", n + 1).c_str(), CConvParam::kUnsetEndFrame);
    if (p.slotEndFrame[i] != CConvParam::kUnsetEndFrame) ++ends, endSlot = n;
    const std::string bt = in.Text(Key("BEGIN_TIME", n + 1).c_str());
    if (!bt.empty()) p.slotBeginTime[i] = std::strtod(bt.c_str(), nullptr), ++times;
    const std::string et = in.Text(Key("END_TIME", n + 1).c_str());
    if (!et.empty()) p.slotEndTime[i] = std::strtod(et.c_str(), nullptr), ++times;
  }

  if (begins == 1 && ends == 1) {
    if (beginSlot == endSlot)
      p.rangeKind = CConvParam::kSlotFrameRanges;
    else if (beginSlot < endSlot)
      p.rangeKind = CConvParam::kFrameRange;
  } else if (begins >= 1 || ends >= 1) {
    p.rangeKind = CConvParam::kSlotFrameRanges;
  } else if (times >= 1) {
    p.rangeKind = CConvParam::kTimeRanges;
  } else if (p.rangeKind == CConvParam::kFrameRange) {
    if (p.beginFrame != CConvParam::kUnsetBeginFrame && p.endFrame != CConvParam::kUnsetEndFrame &&
        p.beginFrame > p.endFrame) {
      p.rangeKind = CConvParam::kNoRange;
    } else {
      p.slotBeginFrame[0] = p.beginFrame;
      p.slotEndFrame[0] = p.endFrame;
      p.rangeKind = CConvParam::kSlotFrameRanges;
    }
  }
}

int16_t GainFromText(const std::string& t) {
  if (t.empty()) return -1;
  if (t == "LOW") return 0;
  if (t == "NORMAL") return 6;
  if (t == "HIGH") return 12;
  return static_cast<int16_t>(std::strtol(t.c_str(), nullptr, 10));
}

std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

}  // namespace

CConvParam::CConvParam() { Reset(); }

void CConvParam::Reset() {
  bpc = 8;
  chCount = 3;
  imageType = "RGB";
  lutSel.clear();
  customLutMin = 32767;
  customLutMax = -32768;
  customLutGamma = -32768;
  softMjpeg = -1;
  resizeSel = cutSel = -1;
  crectX = crectY = crectBl0X = crectBl0Y = crectW = crectH = -1;
  siType = -1;
  spi = pelmora::CSpiParam();
  siRecComment = -1;
  siCommentPos = 4;
  siFrameType = siFontSizeType = -1;
  spiTestNo = 0;
  spiTestNoStr.clear();
  beginFrame = kUnsetBeginFrame;
  endFrame = kUnsetEndFrame;
  fileType.clear();
  videoCodec.clear();
  fccHandler = 0;
  quality = -1;
  compKeyFrm = 15;
  compBps = 0;
  compState.clear();
  jpegQuality = jpegIconQuality = jpegSeqQuality = 7500;
  segSel = -1;
  gainSel = gammaSel = enhSel = wbSel = chroma = knee = -1;
  lpfEnb = -1;
  chGainNum = chGainDenom = -1;
  hue = -9999;
  contrast = -1;
  brightness = -9999;
  gammaCoeff = -1.0f;
  enhIdx = lpfIdx = -1;
  convertType = 1;
  convertAngle = 0;
  tbRevers = lrRevers = false;
  awbFrmNo = kUnsetAwbFrame;
  wbYRGain = wbYBGain = wbYGGain = wbRGain = wbBGain = -1.0;
  slotBeginFrame.fill(kUnsetBeginFrame);
  slotEndFrame.fill(kUnsetEndFrame);
  slotBeginTime.fill(kUnsetBeginTime);
  slotEndTime.fill(kUnsetEndTime);
  aviFpsScale = aviFpsRate = -1;
  aviConvType = 1;
  inputBlackLevel = -9999;
  rgbMatrix = -1;
  rangeKind = kNoRange;
  frameRate = 0;
  nodeTitle = nodeName = " ";
  t0Offset = 0;
  frameTime = -1;
  coverBmpFile.clear();
  spiImgSet = false;
  spiImgFileName.clear();
  spiImgSize = 0;
  spiImgSWidth = 78;
  spiImgMWidth = 118;
  spiImgLWidth = 176;
  spiImgPosition = spiCornorPt = 4;
  irigLockEvent2 = spiEventDebug = 0;
  dspEvtMk = 0;
  dspEvtMkPresent = false;
}

bool CConvParam::Read(const std::string& path) {
  if (path.empty()) return false;
  std::vector<std::string> found;
  if (ulvo::FindFilesByPattern(path, found) <= 0) return false;
  fileName = path;
  const Reader in(path);

  resizeSel = in.Short("RESIZE_SEL", -1);
  cutSel = in.Short("CUT_SEL", -1);
  crectX = in.Int("CRECT_X", -1);
  crectY = in.Int("CRECT_Y", -1);
  crectBl0X = in.Int("CRECT_BL0_X", -1);
  crectBl0Y = in.Int("CRECT_BL0_Y", -1);
  crectW = in.Int("CRECT_W", -1);
  crectH = in.Int("CRECT_H", -1);
  siType = in.Short("SI_TYPE", -1);
  if (siType == 3) spi.ReadIni(path, kConvParamSection);
  siRecComment = in.Int("SI_REC_COMMENT", -1);
  if (siRecComment != 0) {
    siCommentPos = in.Short("SI_COMMENT_POS", 4);
    if (siCommentPos < 1 || siCommentPos > 4) siCommentPos = 4;
  }
  siFrameType = in.Short("SI_FRAME_TYPE", -1);
  siFontSizeType = in.Short("SI_FONTSIZE_TYPE", -1);
  if (siFontSizeType < 0 || siFontSizeType > 2) siFontSizeType = 0;
  ReadRangeKeys(in, *this);
  fileType = in.Text("FILE_TYPE");
  videoCodec = in.Text("VIDEO_CODEC");
  fccHandler = in.Int("FCC_HANDLER", 0);
  quality = in.Int("QUALITY", -1);
  jpegQuality = in.Int("JPEG_QUALITY", -1);
  if (jpegQuality == -1) jpegQuality = quality != -1 ? quality : 7500;
  jpegIconQuality = in.Int("JPEGICON_QUALITY", 7500);
  jpegSeqQuality = in.Int("JPEGSEQ_QUALITY", 7500);
  compKeyFrm = in.Int("COMP_KEYFRM", compKeyFrm);
  compBps = in.Int("COMP_BPS", compBps);
  compState = in.Text("COMP_STATE");
  segSel = in.Int("SEG_SEL", -1);
  gainSel = GainFromText(in.Text("GAIN_SEL"));
  gammaSel = in.Short("GAMMA_SEL", -1);
  enhSel = in.Short("ENH_SEL", -1);
  wbSel = in.Short("WB_SEL", -1);
  chroma = in.Short("CHROMA", -1);
  knee = in.Short("KNEE", -1);
  lpfEnb = in.Int("LPF_ENB", -1);
  chGainNum = in.Short("CHGAIN_NUM", -1);
  chGainDenom = in.Short("CHGAIN_DENOM", -1);
  hue = in.Short("HUE", -9999);
  contrast = in.Short("CONTRAST", -1);
  brightness = in.Short("BRIGHTNESS", -9999);
  const double gamma = in.Real("GAMMA_COEFF", -1.0);  // kept within what the field holds
  gammaCoeff = gamma > FLT_MAX ? FLT_MAX : gamma < -FLT_MAX ? -FLT_MAX : static_cast<float>(gamma);
  enhIdx = in.Short("ENH_IDX", -1);
  lpfIdx = in.Short("LPF_IDX", -1);
  convertType = in.Short("CONVERT_TYPE", 1);
  convertAngle = in.Short("CONVERT_ANGLE", 0);
  if (convertAngle < 0) convertAngle = 0;
  tbRevers = in.Int("TB_REVERS", 0) > 0;
  lrRevers = in.Int("LR_REVERS", 0) > 0;
  if (convertType == 1 && wbSel == 5) wbSel = 0;
  wbRGain = in.Real("WB_RGAIN", -1.0);
  wbBGain = in.Real("WB_BGAIN", -1.0);
  wbYRGain = in.Real("WB_YRGAIN", -1.0);
  wbYBGain = in.Real("WB_YBGAIN", -1.0);
  wbYGGain = in.Real("WB_YGGAIN", -1.0);
  awbFrmNo = in.Int("AWB_FRMNO", kUnsetAwbFrame);
  softMjpeg = in.Int("SOFT_MJPEG", -1);
  aviConvType = in.Short("AVI_CONV_TYPE", 1);
  aviFpsScale = in.IntText("AVI_FPS_SCALE", -1);
  aviFpsRate = in.IntText("AVI_FPS_RATE", -1);
  inputBlackLevel = in.Short("INPUT_BLACK_LEVEL", -9999);
  rgbMatrix = in.Int("RGB_MATRIX", -1);
  nodeTitle = in.Text("NODE_TITLE");
  if (nodeTitle.empty()) nodeTitle = " ";
  nodeName = in.Text("NODE_NAME");
  if (nodeName.empty()) nodeName = " ";
  t0Offset = in.Int("T0_OFFSET", 0);
  frameRate = in.Int("FRAME_RATE", frameRate);
  frameTime = in.Int("FRAME_TIME", frameTime);
  coverBmpFile = in.Text("CoverBMPFile");
  spiImgSet = in.Int("SPI_IMG_SET", 0) != 0;
  spiImgFileName = in.Text("SPI_IMG_FILENAME");
  spiImgSize = in.Int("SPI_IMG_SIZE", 0);
  if (spiImgSize < 0 || spiImgSize > 3) spiImgSize = 0;
  spiImgSWidth = in.Int("SPI_IMG_S_WIDTH", 78);
  if (spiImgSWidth <= 1) spiImgSWidth = 78;
  spiImgMWidth = in.Int("SPI_IMG_M_WIDTH", 118);
  if (spiImgMWidth <= 1) spiImgMWidth = 118;
  spiImgLWidth = in.Int("SPI_IMG_L_WIDTH", 176);
  if (spiImgLWidth <= 1) spiImgLWidth = 176;
  spiImgPosition = in.Int("SPI_IMG_POSITION", 4);
  if (spiImgPosition < 1 || spiImgPosition > 4) spiImgPosition = 4;
  spiCornorPt = in.Int("SPI_CORNOR_PT", 4);
  irigLockEvent2 = in.Int("IRIG_LOCK_EVENT2", irigLockEvent2);
  spiEventDebug = in.Int("SPI_EVENT_DEBUG", spiEventDebug);
  lutSel = in.Text("LUT_SEL");
  customLutMin = in.Short("CUSTOM_LUT_MIN", 32767);
  customLutMax = in.Short("CUSTOM_LUT_MAX", -32768);
  customLutGamma = in.Short("CUSTOM_LUT_GAMMA", -32768);
  bpc = in.Short("BPC", 8);
  chCount = in.Short("CH_COUNT", 3);
  imageType = in.Text("IMAGE_TYPE", "RGB");
  dspEvtMkPresent = !in.Text("DSP_EVTMK").empty();
  dspEvtMk = in.Int("DSP_EVTMK", 0);
  spiTestNo = in.Int("SPI_TESTNO", 0);
  spiTestNoStr = in.Text("SPI_TESTNO_STR");

  loaded = true;
  return true;
}

bool CConvParam::Write(const std::string& path) {
  if (path.empty()) return false;
  if (::access(path.c_str(), F_OK) == 0 && ::unlink(path.c_str()) != 0) return false;
  ulvo::WIniFile out(path);
  bool ok = true;
  const auto I = [&](const char* key, int32_t v) { ok = out.WriteInt(kConvParamSection, key, v) && ok; };
  const auto S = [&](const char* key, const std::string& v) {
    ok = out.WriteString(kConvParamSection, key, v.c_str()) && ok;
  };
  I("RESIZE_SEL", resizeSel);
  I("CUT_SEL", cutSel);
  I("CRECT_X", crectX);
  I("CRECT_Y", crectY);
  I("CRECT_BL0_X", crectBl0X);
  I("CRECT_BL0_Y", crectBl0Y);
  I("CRECT_W", crectW);
  I("CRECT_H", crectH);
  I("SI_TYPE", siType);
  if (siType == 3) ok = spi.WriteIni(path, kConvParamSection) != 0 && ok;
  I("SI_REC_COMMENT", siRecComment);
  I("SI_COMMENT_POS", siCommentPos);
  I("SI_FRAME_TYPE", siFrameType);
  I("SI_FONTSIZE_TYPE", siFontSizeType);
  if (writeRange) {
    I("BEGIN_FRAME", beginFrame);
    I("END_FRAME", endFrame);
    for (int n = 0; n < kSlotCount; ++n) {
      const size_t i = static_cast<size_t>(n);
      if (slotBeginFrame[i] != kUnsetBeginFrame) I(Key("BEGIN_FRAME", n + 1).c_str(), slotBeginFrame[i]);
      if (slotEndFrame[i] != kUnsetEndFrame) I(Key("END_FRAME", n + 1).c_str(), slotEndFrame[i]);
      if (slotBeginTime[i] != kUnsetBeginTime)
        S(Key("BEGIN_TIME", n + 1).c_str(), Format("%+.6lf", slotBeginTime[i]));
      if (slotEndTime[i] != kUnsetEndTime) S(Key("END_TIME", n + 1).c_str(), Format("%+.6lf", slotEndTime[i]));
    }
  }
  S("FILE_TYPE", fileType);
  S("VIDEO_CODEC", videoCodec);
  I("FCC_HANDLER", fccHandler);
  I("QUALITY", quality);
  I("JPEGICON_QUALITY", jpegIconQuality);
  I("JPEGSEQ_QUALITY", jpegSeqQuality);
  I("COMP_KEYFRM", compKeyFrm);
  I("COMP_BPS", compBps);
  S("COMP_STATE", compState);
  I("SEG_SEL", segSel);
  I("GAIN_SEL", gainSel);
  I("GAMMA_SEL", gammaSel);
  I("ENH_SEL", enhSel);
  I("WB_SEL", wbSel);
  I("CHROMA", chroma);
  I("KNEE", knee);
  I("LPF_ENB", lpfEnb);
  I("CHGAIN_NUM", chGainNum);
  I("CHGAIN_DENOM", chGainDenom);
  I("HUE", hue);
  I("CONTRAST", contrast);
  I("BRIGHTNESS", brightness);
  S("GAMMA_COEFF", Format("%.2lf", gammaCoeff));
  I("ENH_IDX", enhIdx);
  I("LPF_IDX", lpfIdx);
  I("CONVERT_TYPE", convertType);
  I("CONVERT_ANGLE", convertAngle);
  I("TB_REVERS", tbRevers ? 1 : 0);
  I("LR_REVERS", lrRevers ? 1 : 0);
  S("WB_RGAIN", Format("%.7lf", wbRGain));
  S("WB_BGAIN", Format("%.7lf", wbBGain));
  S("WB_YRGAIN", Format("%.7lf", wbYRGain));
  S("WB_YBGAIN", Format("%.7lf", wbYBGain));
  S("WB_YGGAIN", Format("%.7lf", wbYGGain));
  I("AWB_FRMNO", awbFrmNo);
  I("SOFT_MJPEG", softMjpeg);
  I("AVI_CONV_TYPE", aviConvType);
  S("AVI_FPS_SCALE", std::to_string(aviFpsScale));
  S("AVI_FPS_RATE", std::to_string(aviFpsRate));
  I("INPUT_BLACK_LEVEL", inputBlackLevel);
  I("RGB_MATRIX", rgbMatrix);
  S("NODE_TITLE", nodeTitle);
  S("NODE_NAME", nodeName);
  I("T0_OFFSET", t0Offset);
  I("FRAME_RATE", frameRate);
  I("FRAME_TIME", frameTime);
  if (!coverBmpFile.empty()) S("CoverBMPFile", coverBmpFile);
  I("SPI_IMG_SET", spiImgSet ? 1 : 0);
  S("SPI_IMG_FILENAME", spiImgFileName);
  I("SPI_IMG_SIZE", spiImgSize);
  I("SPI_IMG_S_WIDTH", spiImgSWidth);
  I("SPI_IMG_M_WIDTH", spiImgMWidth);
  I("SPI_IMG_L_WIDTH", spiImgLWidth);
  I("SPI_IMG_POSITION", spiImgPosition);
  I("SPI_CORNOR_PT", spiCornorPt);
  I("IRIG_LOCK_EVENT2", irigLockEvent2);
  I("SPI_EVENT_DEBUG", spiEventDebug);
  if (!lutSel.empty()) S("LUT_SEL", lutSel);
  I("CUSTOM_LUT_MIN", customLutMin);
  I("CUSTOM_LUT_MAX", customLutMax);
  I("CUSTOM_LUT_GAMMA", customLutGamma);
  I("BPC", bpc);
  I("CH_COUNT", chCount);
  S("IMAGE_TYPE", imageType);
  if (dspEvtMkPresent) I("DSP_EVTMK", dspEvtMk);
  I("SPI_TESTNO", spiTestNo);
  S("SPI_TESTNO_STR", spiTestNoStr);
  if (ok) fileName = path;
  return ok;
}

bool CConvParam::operator==(const CConvParam& o) const {
  if (!CParamFile::operator==(o)) return false;
  const auto fields = [](const CConvParam& p) {
    return std::tie(p.bpc, p.chCount, p.imageType, p.lutSel, p.customLutMin, p.customLutMax, p.customLutGamma,
                    p.softMjpeg, p.writeRange, p.resizeSel, p.cutSel, p.crectX, p.crectY, p.crectBl0X, p.crectBl0Y,
                    p.crectW, p.crectH, p.siType, p.spi, p.siRecComment, p.siCommentPos, p.siFrameType,
                    p.siFontSizeType, p.spiTestNo, p.spiTestNoStr, p.beginFrame, p.endFrame, p.fileType,
                    p.videoCodec, p.fccHandler, p.quality, p.compKeyFrm, p.compBps, p.compState, p.jpegQuality,
                    p.jpegIconQuality, p.jpegSeqQuality, p.segSel, p.gainSel, p.gammaSel, p.enhSel, p.wbSel,
                    p.chroma, p.knee, p.lpfEnb, p.chGainNum, p.chGainDenom, p.hue, p.contrast, p.brightness,
                    p.gammaCoeff, p.enhIdx, p.lpfIdx, p.convertType, p.convertAngle, p.tbRevers, p.lrRevers,
                    p.awbFrmNo, p.wbYRGain, p.wbYBGain, p.wbYGGain, p.wbRGain, p.wbBGain);
  };
  const auto more = [](const CConvParam& p) {
    return std::tie(p.slotBeginFrame, p.slotEndFrame, p.slotBeginTime, p.slotEndTime, p.aviFpsScale, p.aviFpsRate,
                    p.aviConvType, p.inputBlackLevel, p.rgbMatrix, p.rangeKind, p.frameRate, p.nodeTitle,
                    p.nodeName, p.t0Offset, p.frameTime, p.coverBmpFile, p.spiImgSet, p.spiImgFileName,
                    p.spiImgSize, p.spiImgSWidth, p.spiImgMWidth, p.spiImgLWidth, p.spiImgPosition,
                    p.spiCornorPt, p.irigLockEvent2, p.spiEventDebug, p.dspEvtMk, p.dspEvtMkPresent);
  };
  return fields(*this) == fields(o) && more(*this) == more(o);
}

bool CConvParam::GetBeginFrame(int32_t& v) const {
  if (beginFrame == kUnsetBeginFrame || beginFrame > endFrame) return false;
  v = beginFrame;
  return true;
}

bool CConvParam::GetEndFrame(int32_t& v) const {
  if (endFrame == kUnsetEndFrame || beginFrame > endFrame) return false;
  v = endFrame;
  return true;
}

bool CConvParam::GetFileType(std::string& v) const {
  if (fileType.empty()) return false;
  v = fileType;
  return true;
}

bool CConvParam::GetVideoCodec(std::string& v) const {
  if (videoCodec.empty()) return false;
  v = videoCodec;
  return true;
}

bool CConvParam::GetSpiParam(pelmora::CSpiParam& out) const {
  if (siType != 3) return false;
  out = spi;
  return true;
}

bool CConvParam::GetLutType(int& out) const {
  if (lutSel.empty()) return false;
  if (lutSel == "NORMAL") out = 0;
  else if (lutSel == "LINEAR") out = 1;
  else if (lutSel == "CUSTOM") out = 2;
  else {
    out = -1;
    return false;
  }
  return true;
}

void CConvParam::SetLutType(int type) {
  switch (type) {
    case -1: lutSel.clear(); break;
    case 0: lutSel = "NORMAL"; break;
    case 1: lutSel = "LINEAR"; break;
    case 2: lutSel = "CUSTOM"; break;
    default: break;
  }
}

namespace {
bool SlotIndex(int slot) { return slot >= 0 && slot < CConvParam::kSlotCount; }
}  // namespace

bool CConvParam::GetSlotBeginFrame(int slot, int32_t& v) const {
  if (!SlotIndex(slot)) return false;
  const int32_t b = slotBeginFrame[static_cast<size_t>(slot)], e = slotEndFrame[static_cast<size_t>(slot)];
  if (b == kUnsetBeginFrame || (e != kUnsetEndFrame && b > e)) return false;
  v = b;
  return true;
}

bool CConvParam::GetSlotEndFrame(int slot, int32_t& v) const {
  if (!SlotIndex(slot)) return false;
  const int32_t b = slotBeginFrame[static_cast<size_t>(slot)], e = slotEndFrame[static_cast<size_t>(slot)];
  if (e == kUnsetEndFrame || (b != kUnsetBeginFrame && b > e)) return false;
  v = e;
  return true;
}

bool CConvParam::GetSlotBeginTime(int slot, double& v) const {
  if (!SlotIndex(slot)) return false;
  const double b = slotBeginTime[static_cast<size_t>(slot)], e = slotEndTime[static_cast<size_t>(slot)];
  if (b == kUnsetBeginTime || (e != kUnsetEndTime && b > e)) return false;
  v = b;
  return true;
}

bool CConvParam::GetSlotEndTime(int slot, double& v) const {
  if (!SlotIndex(slot)) return false;
  const double b = slotBeginTime[static_cast<size_t>(slot)], e = slotEndTime[static_cast<size_t>(slot)];
  if (e == kUnsetEndTime || (b != kUnsetBeginTime && b > e)) return false;
  v = e;
  return true;
}

void CConvParam::GetSlotRanges(std::vector<SlotRange>& list) const {
  for (int n = 0; n < kSlotCount; ++n)
    list.push_back({n, slotBeginFrame[static_cast<size_t>(n)], slotEndFrame[static_cast<size_t>(n)]});
}

void CConvParam::SetSlotBeginFrame(int slot, int32_t value) {
  slotBeginFrame.fill(kUnsetBeginFrame);
  if (SlotIndex(slot)) slotBeginFrame[static_cast<size_t>(slot)] = value;
}

void CConvParam::SetSlotEndFrame(int slot, int32_t value) {
  slotEndFrame.fill(kUnsetEndFrame);
  if (SlotIndex(slot)) slotEndFrame[static_cast<size_t>(slot)] = value;
}

}  // namespace pkvdconv
