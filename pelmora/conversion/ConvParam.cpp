#include "pelmora/conversion/ConvParam.h"

#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <string>

#include "common/datetime.h"
#include "pelmora/conversion/src/IniValues.h"

namespace pelmora {

using detail::IniFileWriter;
using detail::IniValueReader;

namespace {

template <class T, class U>
bool SetUnless(const T& value, const U& marker, T& out) {
  if (value == static_cast<T>(marker)) return false;
  out = value;
  return true;
}

std::string BlockKey(const char* name, int block) { return name + std::to_string(block + 1); }

bool InBlocks(int block) { return block >= 0 && block < CConvParam::kBlockCount; }

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// --- CConvParam -----------------------------------------------------------------------------

CConvParam::CConvParam() { ResetBlockTables(); }

void CConvParam::ResetBlockTables() {
  blockBeginFrames.fill(kUnsetBeginFrame);
  blockEndFrames.fill(kUnsetEndFrame);
  blockBeginTimes.fill(kNoBeginTime);
  blockEndTimes.fill(kNoEndTime);
  blockT0Offsets.fill(kUnsetOffset);
}

void CConvParam::Reset() {
  const int32_t keepRangeFlag = rangeFlag;
  const bool keepLoaded = loaded;
  const std::string keepFile = fileName;
  static_cast<CConvParam&>(*this) = CConvParam();
  rangeFlag = keepRangeFlag;
  loaded = keepLoaded;
  fileName = keepFile;
}

bool CConvParam::Write(const std::string& path) {
  if (path.empty()) return false;
  fileName = path;
  IniFileWriter w(path, kConvParamSection);
  if (!w.ok()) return false;
  WriteKeys(w);
  return w.Commit();
}

bool CConvParam::Read(const std::string& path) {
  if (!IsRegularFile(path)) return false;
  fileName = path;
  ReadKeys(IniValueReader(path, kConvParamSection));
  loaded = true;
  return true;
}

void CConvParam::WriteKeys(IniFileWriter& w) const {
  w.Int("RESIZE_SEL", resizeSel);
  w.Int("CUT_SEL", cutSel);
  w.Int("CRECT_X", crectX);
  w.Int("CRECT_Y", crectY);
  w.Int("CRECT_BL0_X", crectBl0X);
  w.Int("CRECT_BL0_Y", crectBl0Y);
  w.Int("CRECT_H", crectH);
  w.Int("CRECT_W", crectW);
  w.Int("SI_TYPE", siType);
  if (siType == 3) {
    for (int i = 0; i < CSpiParam::kCount; ++i) w.Int(CSpiParam::kKeys[i], spi.values[i]);
  }
  w.Int("SI_REC_COMMENT", siRecComment);
  w.Int("SI_FRAME_TYPE", siFrameType);
  w.Int("SI_FONTSIZE_TYPE", siFontsizeType);
  if (rangeFlag != 0) WriteRangeKeys(w);
  w.Text("FILE_TYPE", fileType);
  w.Text("VIDEO_CODEC", videoCodec);
  w.Int("FCC_HANDLER", static_cast<int32_t>(fccHandler));
  w.Int("QUALITY", quality);
  w.Int("COMP_KEYFRM", compKeyfrm);
  w.Int("COMP_BPS", compBps);
  w.Text("COMP_STATE", compState);
  w.Int("SEG_SEL", segSel);
  w.Text("GAIN_SEL", gainSel);
  w.Int("GAMMA_SEL", gammaSel);
  w.Int("ENH_SEL", enhSel);
  w.Int("WB_SEL", wbSel);
  w.Int("CHROMA", chroma);
  w.Int("KNEE", knee);
  w.Int("LPF_ENB", lpfEnb);
  w.Int("CHGAIN_NUM", chgainNum);
  w.Int("CHGAIN_DENOM", chgainDenom);
  w.Int("HUE", hue);
  w.Int("CONTRAST", contrast);
  w.Int("BRIGHTNESS", brightness);
  w.Fixed("GAMMA_COEFF", gammaCoeff, 2);
  w.Int("ENH_IDX", enhIdx);
  w.Int("LPF_IDX", lpfIdx);
  w.Text("LUT_SEL", lutSel);
  w.Int("CUSTOM_LUT_MIN", customLutMin);
  w.Int("CUSTOM_LUT_MAX", customLutMax);
  w.Int("CUSTOM_LUT_GAMMA", customLutGamma);
  w.Int("CONVERT_TYPE", convertType);
  w.Int("CONVERT_ANGLE", convertAngle);
  w.Int("TB_REVERS", tbRevers);
  w.Int("LR_REVERS", lrRevers);
  w.Fixed("WB_RGAIN", wbRGain, 7);
  w.Fixed("WB_BGAIN", wbBGain, 7);
  w.Fixed("WB_YRGAIN", wbYRGain, 7);
  w.Fixed("WB_YBGAIN", wbYBGain, 7);
  w.Fixed("WB_YGGAIN", wbYGGain, 7);
  w.Int("SOFT_MJPEG", softMjpeg);
  w.Int("AVI_FPS_SCALE", aviFpsScale);
  w.Int("AVI_FPS_RATE", aviFpsRate);
  w.Int("INPUT_BLACK_LEVEL", inputBlackLevel);
  w.Int("RGB_MATRIX", rgbMatrix);
  w.Int("FRAME_RATE", frameRate);
  if (t0Offset != kUnsetOffset) w.Int("T0_OFFSET", t0Offset);
  for (int b = 0; b < kBlockCount; ++b)
    if (blockT0Offsets[b] != kUnsetOffset) w.Int(BlockKey("T0_OFFSET", b), blockT0Offsets[b]);
  w.Int("AVI_CONV_TYPE", aviConvType);
  w.Int("BPC", bpc);
  w.Int("CH_COUNT", chCount);
  w.Text("IMAGE_TYPE", imageType);
}

void CConvParam::WriteRangeKeys(IniFileWriter& w) const {
  if (beginFrame != kUnsetBeginFrame && endFrame != kUnsetEndFrame) {
    w.Int("BEGIN_FRAME", beginFrame);
    w.Int("END_FRAME", endFrame);
    // An unset time has no text that reads back as unset: it is left out.
    if (blockBeginTimes[0] != kNoBeginTime)
      w.Text("BEGIN_TIME", FormatTimeOrDash(blockBeginTimes[0]));
    if (blockEndTimes[0] != kNoEndTime) w.Text("END_TIME", FormatTimeOrDash(blockEndTimes[0]));
    return;
  }
  for (int b = 0; b < kBlockCount; ++b) {
    if (blockBeginFrames[b] != kUnsetBeginFrame)
      w.Int(BlockKey("BEGIN_FRAME", b), blockBeginFrames[b]);
    if (blockEndFrames[b] != kUnsetEndFrame)
      w.Int(BlockKey("END_FRAME", b), blockEndFrames[b]);
  }
  for (int b = 0; b < kBlockCount; ++b) {
    if (blockBeginTimes[b] != kNoBeginTime)
      w.Text(BlockKey("BEGIN_TIME", b), FormatTimeOrDash(blockBeginTimes[b]));
    if (blockEndTimes[b] != kNoEndTime)
      w.Text(BlockKey("END_TIME", b), FormatTimeOrDash(blockEndTimes[b]));
  }
}

void CConvParam::ReadKeys(const IniValueReader& r) {
  resizeSel = r.Int16("RESIZE_SEL", -1);
  cutSel = r.Int16("CUT_SEL", -1);
  if (cutSel == 0) resizeSel = 100;
  crectX = r.Int32("CRECT_X", -1);
  crectY = r.Int32("CRECT_Y", -1);
  crectBl0X = r.Int32("CRECT_BL0_X", -1);
  crectBl0Y = r.Int32("CRECT_BL0_Y", -1);
  crectH = r.Int32("CRECT_H", -1);
  crectW = r.Int32("CRECT_W", -1);
  siType = r.Int16("SI_TYPE", -1);
  if (siType == 3) {
    for (int i = 0; i < CSpiParam::kCount; ++i)
      spi.values[i] = r.Int32(CSpiParam::kKeys[i], spi.values[i]);
  }
  siRecComment = r.Int32("SI_REC_COMMENT", -1);
  siFrameType = r.Int16("SI_FRAME_TYPE", -1);
  siFontsizeType = r.Int16("SI_FONTSIZE_TYPE", -1);
  ReadRangeKeys(r);
  fileType = r.Text("FILE_TYPE", "");
  videoCodec = r.Text("VIDEO_CODEC", "");
  fccHandler = static_cast<uint32_t>(r.Integer("FCC_HANDLER", INT32_MIN, UINT32_MAX, 0));
  quality = r.Int32("QUALITY", -1);
  compKeyfrm = r.Int32("COMP_KEYFRM", compKeyfrm);
  compBps = r.Int32("COMP_BPS", compBps);
  compState = r.Text("COMP_STATE", "");
  segSel = r.Int32("SEG_SEL", -1);
  gainSel = r.Text("GAIN_SEL", "");
  gammaSel = r.Int16("GAMMA_SEL", -1);
  enhSel = r.Int16("ENH_SEL", -1);
  wbSel = r.Int16("WB_SEL", -1);
  chroma = r.Int16("CHROMA", -1);
  knee = r.Int16("KNEE", -1);
  lpfEnb = r.Int32("LPF_ENB", -1);
  chgainNum = r.Int16("CHGAIN_NUM", -1);
  chgainDenom = r.Int16("CHGAIN_DENOM", -1);
  hue = r.Int16("HUE", -9999);
  contrast = r.Int16("CONTRAST", -1);
  brightness = r.Int16("BRIGHTNESS", -9999);
  gammaCoeff = static_cast<float>(r.Number("GAMMA_COEFF", -1.0, FLT_MAX));
  enhIdx = r.Int16("ENH_IDX", -1);
  lpfIdx = r.Int16("LPF_IDX", -1);
  lutSel = r.Text("LUT_SEL", "");
  customLutMin = r.Int16("CUSTOM_LUT_MIN", 32767);
  customLutMax = r.Int16("CUSTOM_LUT_MAX", -32768);
  customLutGamma = r.Int16("CUSTOM_LUT_GAMMA", -32768);
  convertAngle = r.Int16("CONVERT_ANGLE", 0);
  tbRevers = r.Int16("TB_REVERS", 0);
  lrRevers = r.Int16("LR_REVERS", 0);
  wbGGain = -1.0;
  if (convertType == 1 && wbSel == 5) wbSel = 0;
  wbRGain = r.Number("WB_RGAIN", -1.0, DBL_MAX);
  wbBGain = r.Number("WB_BGAIN", -1.0, DBL_MAX);
  wbYRGain = r.Number("WB_YRGAIN", -1.0, DBL_MAX);
  wbYBGain = r.Number("WB_YBGAIN", -1.0, DBL_MAX);
  wbYGGain = r.Number("WB_YGGAIN", -1.0, DBL_MAX);
  softMjpeg = r.Int32("SOFT_MJPEG", -1);
  aviFpsScale = r.Has("AVI_FPS_SCALE") ? r.Int32("AVI_FPS_SCALE", -1) : -1;
  aviFpsRate = r.Has("AVI_FPS_RATE") ? r.Int32("AVI_FPS_RATE", -1) : -1;
  inputBlackLevel = r.Int16("INPUT_BLACK_LEVEL", -9999);
  rgbMatrix = r.Int32("RGB_MATRIX", -1);
  frameRate = r.Int32("FRAME_RATE", frameRate);
  aviConvType = r.Int16("AVI_CONV_TYPE", 1);
  bpc = r.Int16("BPC", 8);
  chCount = r.Int16("CH_COUNT", 3);
  imageType = r.Text("IMAGE_TYPE", "RGB");
}

void CConvParam::ReadRangeKeys(const IniValueReader& r) {
  beginFrame = r.Int32("BEGIN_FRAME", kUnsetBeginFrame);
  endFrame = r.Int32("END_FRAME", kUnsetEndFrame);
  const bool plainFrames = beginFrame != kUnsetBeginFrame || endFrame != kUnsetEndFrame;
  if (plainFrames) rangeKind = kFrameSpan;

  std::string beginText = r.Text("BEGIN_TIME", "");
  if (beginText.empty()) beginText = r.Text("BEG_TIME", "");
  const std::string endText = r.Text("END_TIME", "");
  bool plainTimes = false;
  if (const double t = IniValueReader::ParseNumber(beginText, kNoBeginTime, DBL_MAX);
      t != kNoBeginTime) {
    blockBeginTimes[0] = t;
    plainTimes = true;
  }
  if (const double t = IniValueReader::ParseNumber(endText, kNoEndTime, DBL_MAX);
      t != kNoEndTime) {
    blockEndTimes[0] = t;
    plainTimes = true;
  }

  int beginCount = 0, endCount = 0, beginBlock = -1, endBlock = -1;
  bool anyTimes = false;
  for (int b = 0; b < kBlockCount; ++b) {
    blockBeginFrames[b] = r.Int32(BlockKey("BEGIN_FRAME", b).c_str(), kUnsetBeginFrame);
    blockEndFrames[b] = r.Int32(BlockKey("END_FRAME", b).c_str(), kUnsetEndFrame);
    if (blockBeginFrames[b] != kUnsetBeginFrame) {
      ++beginCount;
      beginBlock = b;
    }
    if (blockEndFrames[b] != kUnsetEndFrame) {
      ++endCount;
      endBlock = b;
    }
    if (const double t = r.Number(BlockKey("BEGIN_TIME", b).c_str(), kNoBeginTime, DBL_MAX);
        t != kNoBeginTime) {
      blockBeginTimes[b] = t;
      anyTimes = true;
    }
    if (const double t = r.Number(BlockKey("END_TIME", b).c_str(), kNoEndTime, DBL_MAX);
        t != kNoEndTime) {
      blockEndTimes[b] = t;
      anyTimes = true;
    }
    blockT0Offsets[b] = r.Int32(BlockKey("T0_OFFSET", b).c_str(), kUnsetOffset);
  }
  t0Offset = blockT0Offsets[0];

  if (beginCount == 1) {
    if (endCount != 1 || endBlock == beginBlock)
      rangeKind = kBlockFrames;
    else if (endBlock > beginBlock)
      rangeKind = kFrameSpan;
    // An end in an earlier block leaves the kind as it was.
  } else if (beginCount > 1 || endCount > 0) {
    rangeKind = kBlockFrames;
  } else if (anyTimes) {
    rangeKind = kBlockTimes;
  } else if (plainFrames) {
    if (beginFrame != kUnsetBeginFrame && endFrame != kUnsetEndFrame && beginFrame > endFrame) {
      rangeKind = kNoRange;
    } else {
      blockBeginFrames[0] = beginFrame;
      blockEndFrames[0] = endFrame;
      rangeKind = kBlockFrames;
    }
  } else if (plainTimes) {
    rangeKind = kSingleTime;
  }
}

// --- accessors ------------------------------------------------------------------------------

bool CConvParam::GetAviConvType(int16_t& v) const { return SetUnless(aviConvType, 1, v); }
bool CConvParam::GetSoftMjpeg(int32_t& v) const { return SetUnless(softMjpeg, -1, v); }
bool CConvParam::GetResizeSel(int16_t& v) const { return SetUnless(resizeSel, -1, v); }
bool CConvParam::GetCutSel(int16_t& v) const { return SetUnless(cutSel, -1, v); }
bool CConvParam::GetCutRectPos(int32_t& x, int32_t& y) const {
  if (crectX == -1 || crectY == -1) return false;
  x = crectX;
  y = crectY;
  return true;
}
bool CConvParam::GetCutRectBlock0Pos(int32_t& x, int32_t& y) const {
  if (crectBl0X == -1 || crectBl0Y == -1) return false;
  x = crectBl0X;
  y = crectBl0Y;
  return true;
}
bool CConvParam::GetCutRectSize(int32_t& w, int32_t& h) const {
  if (crectW == -1 || crectH == -1) return false;
  w = crectW;
  h = crectH;
  return true;
}
bool CConvParam::GetSiType(int16_t& v) const { return SetUnless(siType, -1, v); }
bool CConvParam::GetSiRecComment(int32_t& v) const { return SetUnless(siRecComment, -1, v); }
bool CConvParam::GetSiFrameType(int16_t& v) const { return SetUnless(siFrameType, -1, v); }
bool CConvParam::GetSiFontsizeType(int16_t& v) const { return SetUnless(siFontsizeType, -1, v); }
bool CConvParam::GetSpiParam(CSpiParam& v) const {
  if (siType != 3) return false;
  v = spi;
  return true;
}
bool CConvParam::GetFileType(std::string& v) const { return SetUnless(fileType, "", v); }
bool CConvParam::GetVideoCodec(std::string& v) const { return SetUnless(videoCodec, "", v); }
bool CConvParam::GetFccHandler(uint32_t& v) const { return SetUnless(fccHandler, 0u, v); }
bool CConvParam::GetQuality(int32_t& v) const { return SetUnless(quality, -1, v); }
bool CConvParam::GetCompKeyfrm(int32_t& v) const { return SetUnless(compKeyfrm, 15, v); }
bool CConvParam::GetCompBps(int32_t& v) const { return SetUnless(compBps, 0, v); }
bool CConvParam::GetCompState(std::string& v) const { return SetUnless(compState, "", v); }
bool CConvParam::GetSegSel(int32_t& v) const { return SetUnless(segSel, -1, v); }
bool CConvParam::GetGammaSel(int16_t& v) const { return SetUnless(gammaSel, -1, v); }
bool CConvParam::GetEnhSel(int16_t& v) const { return SetUnless(enhSel, -1, v); }
bool CConvParam::GetWbSel(int16_t& v) const { return SetUnless(wbSel, -1, v); }
bool CConvParam::GetChroma(int16_t& v) const { return SetUnless(chroma, -1, v); }
bool CConvParam::GetKnee(int16_t& v) const { return SetUnless(knee, -1, v); }
bool CConvParam::GetLpfEnb(int32_t& v) const { return SetUnless(lpfEnb, -1, v); }
bool CConvParam::GetChgainNum(int16_t& v) const { return SetUnless(chgainNum, -1, v); }
bool CConvParam::GetChgainDenom(int16_t& v) const { return SetUnless(chgainDenom, -1, v); }
bool CConvParam::GetHue(int16_t& v) const { return SetUnless(hue, -9999, v); }
bool CConvParam::GetContrast(int16_t& v) const { return SetUnless(contrast, -1, v); }
bool CConvParam::GetBrightness(int16_t& v) const { return SetUnless(brightness, -9999, v); }
bool CConvParam::GetCustomLutMin(int16_t& v) const { return SetUnless(customLutMin, 32767, v); }
bool CConvParam::GetCustomLutMax(int16_t& v) const { return SetUnless(customLutMax, -32768, v); }
bool CConvParam::GetCustomLutGamma(int16_t& v) const {
  return SetUnless(customLutGamma, -32768, v);
}
bool CConvParam::GetConvertAngle(int16_t& v) const { return SetUnless(convertAngle, -1, v); }
bool CConvParam::GetTbRevers(int16_t& v) const { return SetUnless(tbRevers, -1, v); }
bool CConvParam::GetLrRevers(int16_t& v) const { return SetUnless(lrRevers, -1, v); }
bool CConvParam::GetWbRGain(double& v) const { return SetUnless(wbRGain, -1.0, v); }
bool CConvParam::GetWbBGain(double& v) const { return SetUnless(wbBGain, -1.0, v); }
bool CConvParam::GetWbYRGain(double& v) const { return SetUnless(wbYRGain, -1.0, v); }
bool CConvParam::GetWbYBGain(double& v) const { return SetUnless(wbYBGain, -1.0, v); }
bool CConvParam::GetWbYGGain(double& v) const { return SetUnless(wbYGGain, -1.0, v); }
bool CConvParam::GetAviFpsScale(int32_t& v) const { return SetUnless(aviFpsScale, -1, v); }
bool CConvParam::GetAviFpsRate(int32_t& v) const { return SetUnless(aviFpsRate, -1, v); }
bool CConvParam::GetInputBlackLevel(int16_t& v) const {
  return SetUnless(inputBlackLevel, -9999, v);
}
bool CConvParam::GetRgbMatrix(int32_t& v) const { return SetUnless(rgbMatrix, -1, v); }

bool CConvParam::GetBeginFrame(int32_t& v) const {
  if (beginFrame == kUnsetBeginFrame || endFrame == kUnsetEndFrame || beginFrame > endFrame)
    return false;
  v = beginFrame;
  return true;
}
bool CConvParam::GetEndFrame(int32_t& v) const {
  int32_t begin = 0;
  if (!GetBeginFrame(begin)) return false;
  v = endFrame;
  return true;
}

bool CConvParam::GetBlockBeginFrame(int block, int32_t& v) const {
  if (!InBlocks(block) || blockBeginFrames[block] == kUnsetBeginFrame) return false;
  if (blockEndFrames[block] != kUnsetEndFrame && blockBeginFrames[block] > blockEndFrames[block])
    return false;
  v = blockBeginFrames[block];
  return true;
}
bool CConvParam::GetBlockEndFrame(int block, int32_t& v) const {
  if (!InBlocks(block) || blockEndFrames[block] == kUnsetEndFrame) return false;
  if (blockBeginFrames[block] != kUnsetBeginFrame && blockBeginFrames[block] > blockEndFrames[block])
    return false;
  v = blockEndFrames[block];
  return true;
}
bool CConvParam::GetBlockBeginTime(int block, double& v) const {
  if (!InBlocks(block) || blockBeginTimes[block] == kNoBeginTime) return false;
  if (blockEndTimes[block] != kNoEndTime && blockBeginTimes[block] > blockEndTimes[block])
    return false;
  v = blockBeginTimes[block];
  return true;
}
bool CConvParam::GetBlockEndTime(int block, double& v) const {
  if (!InBlocks(block) || blockEndTimes[block] == kNoEndTime) return false;
  if (blockBeginTimes[block] != kNoBeginTime && blockBeginTimes[block] > blockEndTimes[block])
    return false;
  v = blockEndTimes[block];
  return true;
}
bool CConvParam::GetBeginTime(double& v) const { return SetUnless(blockBeginTimes[0], kNoBeginTime, v); }
bool CConvParam::GetEndTime(double& v) const { return SetUnless(blockEndTimes[0], kNoEndTime, v); }
bool CConvParam::GetBlockT0Offset(int block, int32_t& v) const {
  return InBlocks(block) && SetUnless(blockT0Offsets[block], kUnsetOffset, v);
}

void CConvParam::SetBlockBeginFrame(int block, int32_t v) {
  if (InBlocks(block)) blockBeginFrames[block] = v;
}
void CConvParam::SetBlockEndFrame(int block, int32_t v) {
  if (InBlocks(block)) blockEndFrames[block] = v;
}
void CConvParam::SetBlockBeginTime(int block, double v) {
  if (InBlocks(block)) blockBeginTimes[block] = v;
}
void CConvParam::SetBlockEndTime(int block, double v) {
  if (InBlocks(block)) blockEndTimes[block] = v;
}
void CConvParam::SetBlockT0Offset(int block, int32_t v) {
  if (InBlocks(block)) blockT0Offsets[block] = v;
}

void CConvParam::GetBlockFrameRanges(std::vector<BlockFrameRange>& out) const {
  for (int b = 0; b < kBlockCount; ++b)
    out.push_back({static_cast<int16_t>(b), blockBeginFrames[b], blockEndFrames[b]});
}

namespace {
constexpr const char* kLutNames[] = {"NORMAL", "LINEAR", "CUSTOM", "TABLE"};

struct GainRow {
  const char* family;
  const char* texts[3];  // 0, 6 and 12 dB; null: the number itself
};
constexpr GainRow kGainRows[] = {
    {"jd", {nullptr, nullptr, nullptr}},
    {"qv", {"LOW", "NORMAL", "HIGH"}},
    {"voka", {"0db", "+6db", "+12db"}},
};

const GainRow* FamilyOf(const std::string& typeName) {
  for (const GainRow& row : kGainRows)
    if (typeName.find(row.family) != std::string::npos) return &row;
  return nullptr;
}
}  // namespace

void CConvParam::SetLutSel(int code) {
  if (code == -1) lutSel.clear();
  else if (code >= 0 && code <= 3) lutSel = kLutNames[code];
}

bool CConvParam::GetLutSel(int& code) const {
  if (lutSel.empty()) return false;
  for (int i = 0; i < 4; ++i) {
    if (lutSel == kLutNames[i]) {
      code = i;
      return true;
    }
  }
  code = -1;
  return false;
}

void CConvParam::SetGainSel(int gainDb, const std::string& typeName) {
  const GainRow* row = FamilyOf(typeName);
  if (!row) return;
  if (!row->texts[0]) {
    gainSel = std::to_string(gainDb);
    return;
  }
  if (gainDb == 0 || gainDb == 6 || gainDb == 12) gainSel = row->texts[gainDb / 6];
}

bool CConvParam::GetGainSel(const std::string& typeName, int& gainDb) const {
  const GainRow* row = FamilyOf(typeName);
  if (!row) return true;
  if (gainSel.empty()) return false;
  if (!row->texts[0]) {
    const long v = std::strtol(gainSel.c_str(), nullptr, 10);
    if (v == 0 && gainSel != "0") return false;
    gainDb = static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    if (gainSel == row->texts[i]) {
      gainDb = i * 6;
      return true;
    }
  }
  return false;
}

// --- CTmpConvParam --------------------------------------------------------------------------

void CTmpConvParam::Reset() {
  wbAutoRGain = wbAutoBGain = wbAutoYRGain = wbAutoYBGain = wbAutoYGGain = -1.0;
}

bool CTmpConvParam::GetWbAutoRGain(double& v) const { return SetUnless(wbAutoRGain, -1.0, v); }
bool CTmpConvParam::GetWbAutoBGain(double& v) const { return SetUnless(wbAutoBGain, -1.0, v); }
bool CTmpConvParam::GetWbAutoYRGain(double& v) const { return SetUnless(wbAutoYRGain, -1.0, v); }
bool CTmpConvParam::GetWbAutoYBGain(double& v) const { return SetUnless(wbAutoYBGain, -1.0, v); }
bool CTmpConvParam::GetWbAutoYGGain(double& v) const { return SetUnless(wbAutoYGGain, -1.0, v); }

void CTmpConvParam::WriteKeys(IniFileWriter& w) const {
  CConvParam::WriteKeys(w);
  w.Fixed("WB_AUTO_RGAIN", wbAutoRGain, 7);
  w.Fixed("WB_AUTO_BGAIN", wbAutoBGain, 7);
  w.Fixed("WB_AUTO_YRGAIN", wbAutoYRGain, 7);
  w.Fixed("WB_AUTO_YBGAIN", wbAutoYBGain, 7);
  w.Fixed("WB_AUTO_YGGAIN", wbAutoYGGain, 7);
}

void CTmpConvParam::ReadKeys(const IniValueReader& r) {
  CConvParam::ReadKeys(r);
  wbAutoRGain = r.Number("WB_AUTO_RGAIN", -1.0, DBL_MAX);
  wbAutoBGain = r.Number("WB_AUTO_BGAIN", -1.0, DBL_MAX);
  wbAutoYRGain = r.Number("WB_AUTO_YRGAIN", -1.0, DBL_MAX);
  wbAutoYBGain = r.Number("WB_AUTO_YBGAIN", -1.0, DBL_MAX);
  wbAutoYGGain = r.Number("WB_AUTO_YGGAIN", -1.0, DBL_MAX);
}

// --- CConvCarsParam -------------------------------------------------------------------------

void CConvCarsParam::Reset() {
  const int32_t keepCommentPos = siCommentPos;
  jpegSeqQuality = -1;
  awbFrameNo = INT32_MIN;
  nodeTitle = nodeName = " ";
  jobT0Offset = 0;
  frameTime = -1;
  spiImgSet = 0;
  spiImgFilename.clear();
  spiImgSize = 0;
  spiImgSWidth = 78;
  spiImgMWidth = 118;
  spiImgLWidth = 176;
  spiImgPosition = 4;
  spiCornorPt = 4;
  siCommentPos = keepCommentPos;
  irigLockEvent2 = 0;
  spiEventDebug = 0;
  ResetBlockTables();
}

void CConvCarsParam::WriteKeys(IniFileWriter& w) const {
  CConvParam::WriteKeys(w);
  // Held times 100 from 100 on; a smaller value is written as it is.
  w.Int("JPEGSEQ_QUALITY",
        static_cast<uint32_t>(jpegSeqQuality) < 100u ? jpegSeqQuality : jpegSeqQuality / 100);
  w.Int("AWB_FRMNO", awbFrameNo);
  w.Text("NODE_TITLE", nodeTitle);
  w.Text("NODE_NAME", nodeName);
  w.Int("T0_OFFSET", jobT0Offset);
  w.Int("FRAME_TIME", frameTime);
  w.Int("SPI_IMG_SET", spiImgSet);
  w.Text("SPI_IMG_FILENAME", spiImgFilename);
  w.Int("SPI_IMG_SIZE", spiImgSize);
  w.Int("SPI_IMG_S_WIDTH", spiImgSWidth);
  w.Int("SPI_IMG_M_WIDTH", spiImgMWidth);
  w.Int("SPI_IMG_L_WIDTH", spiImgLWidth);
  w.Int("SPI_IMG_POSITION", spiImgPosition);
  w.Int("SPI_CORNOR_PT", spiCornorPt);
  w.Int("SI_COMMENT_POS", siCommentPos);
  w.Int("IRIG_LOCK_EVENT2", irigLockEvent2);
  w.Int("SPI_EVENT_DEBUG", spiEventDebug);
}

void CConvCarsParam::ReadKeys(const IniValueReader& r) {
  CConvParam::ReadKeys(r);
  int32_t q = r.Int32("JPEGSEQ_QUALITY", quality);
  if (q == -1) q = quality;
  if (static_cast<uint32_t>(q) <= 100u) q *= 100;
  jpegSeqQuality = q;
  awbFrameNo = r.Int32("AWB_FRMNO", INT32_MIN);
  nodeTitle = r.Text("NODE_TITLE", " ");
  if (nodeTitle.empty()) nodeTitle = " ";
  nodeName = r.Text("NODE_NAME", " ");
  if (nodeName.empty()) nodeName = " ";
  jobT0Offset = r.Int32("T0_OFFSET", 0);
  frameTime = r.Int32("FRAME_TIME", frameTime);
  spiImgSet = r.Int32("SPI_IMG_SET", 0) != 0 ? 1 : 0;
  spiImgFilename = r.Text("SPI_IMG_FILENAME", "");
  spiImgSize = r.Int32("SPI_IMG_SIZE", 0);
  spiImgSWidth = r.Int32("SPI_IMG_S_WIDTH", 78);
  spiImgMWidth = r.Int32("SPI_IMG_M_WIDTH", 118);
  spiImgLWidth = r.Int32("SPI_IMG_L_WIDTH", 176);
  spiImgPosition = r.Int32("SPI_IMG_POSITION", 4);
  spiCornorPt = r.Int32("SPI_CORNOR_PT", 4);
  siCommentPos = r.Int32("SI_COMMENT_POS", siCommentPos);
  irigLockEvent2 = r.Int32("IRIG_LOCK_EVENT2", irigLockEvent2);
  spiEventDebug = r.Int32("SPI_EVENT_DEBUG", spiEventDebug);
}

CConvBatParam::CConvBatParam() {
  convertAngle = 0;
  tbRevers = 0;
  lrRevers = 0;
  resizeSel = 0;
}

}  // namespace pelmora
